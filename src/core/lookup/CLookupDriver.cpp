/*
 * Drives a keyword's web lookups and turns their answers into research-table results. StartLookups
 * walks the research source table and lets each due source queue its requests through
 * CLeftOutFilter, which drops the sources left out; a source is due when its "-Last Check At"
 * stamp is missing or too old for the clock. ParseRequestResult receives each finished request,
 * hands it by kind to its reader and reports Stored, Blocked or Failed through the answer handler.
 * Suggestion lookups are tracked per keyword in m_suggestionRuns, which counts asked and answered
 * requests and gathers results in a shared tally until the last answer stores them. The blocked
 * sources, the notices and the left-out names live in the driver; with a null document the
 * research table is neither read nor written.
 */
#include "core/lookup/CLookupDriver.h"

#include "core/app/CSettingsStore.h"
#include "core/fetch/HttpTransfer.h"
#include "core/text/TextHelpers.h"
#include "core/lookup/CompetitionSources.h"
#include "core/lookup/ResearchSources.h"
#include "core/pages/TrendsClient.h"
#include "core/project/COrmondDoc.h"
#include "core/research/CSearchResultTableData.h"
#include "core/research/IRequestQueue.h"
#include "core/research/ITweetsView.h"
#include "core/research/PageReading.h"
#include "core/research/SearchQueries.h"
#include "core/util/CDateValue.h"
#include "core/util/CaseFold.h"
#include "core/util/DateText.h"

namespace {

// A stamp cell as a date; anything but a stored number is not one.
CDateValue StampDate(const CVariant& v) {
    // Only date and real variants count as stamps. Text, empty or any other cell yields an Invalid
    // date, which makes the caller treat the source as due.
    if (v.Type() == VT_DATE || v.Type() == VT_R8 || v.Type() == VT_R4)
        return CDateValue(v.AsReal());
    CDateValue invalid;
    invalid.SetStatus(CDateValue::Invalid);
    return invalid;
}

int FindKeywordRow(const COrmondDoc& doc, const QString& keyword) {
    return doc.m_ResearchTable.FindRowByText(ResearchColumns::kKeyword.toString(), keyword);
}

} // namespace

bool NeedsSourceLookup(const COrmondDoc& doc, const QString& keyword, QStringView source, int maxAgeMinutes,
                       double now) {
    const int row = FindKeywordRow(doc, keyword);
    if (row < 0)
        return true;
    const CDateValue stamp = StampDate(doc.m_ResearchTable.GetCell(row, LastCheckColumn(source)));
    if (!IsUsableDate(stamp))
        return true;
    const double cutoff = now - double(maxAgeMinutes) / 1440.0;
    return !(stamp.GetOleDate() > cutoff);
}

// Built once, on first call, from ResearchSourceTable. The static_assert stops compilation when
// the table and kSourceCount differ in size, so the array never holds unset views.
const std::array<QStringView, CLookupDriver::kSourceCount>& CLookupDriver::SourceNames() {
    static_assert(kSourceCount == ResearchSourceTable.size());
    static const std::array<QStringView, kSourceCount> names = [] {
        std::array<QStringView, kSourceCount> n;
        for (size_t i = 0; i < kSourceCount; ++i)
            n[i] = ResearchSourceTable[i].name;
        return n;
    }();
    return names;
}

// The filter holds a reference to this driver and forwards to m_queue. Every source queues through
// it, so the left-out set applies to each request it sends.
CLookupDriver::CLookupDriver(COrmondDoc* doc, IRequestQueue& queue)
    : m_pDoc(doc), m_queue(queue), m_pFiltered(std::make_unique<CLeftOutFilter>(*this)) {}

// Requests are matched by the name their blocked answers are reported under, so leaving out
// "Suggest Bing" drops only that service's suggestion requests. A false return is what
// StartSuggestions counts as not asked.
bool CLookupDriver::CLeftOutFilter::Queue(const WebRequest& request, bool atFront) {
    if (!m_driver.m_leftOut.isEmpty() && m_driver.m_leftOut.contains(BlockedNameOfKind(request.kind)))
        return false;
    return m_driver.m_queue.Queue(request, atFront);
}

// A suggestion kind gives "Suggest " plus its service name. Any other kind goes through
// SourceOfKind: an engine label, a source name, or the kind itself when unknown.
QString CLookupDriver::BlockedNameOfKind(const QString& kind) {
    if (const SuggestionServiceRow* service = SuggestionServiceOfKind(kind))
        return QStringLiteral("Suggest ") + service->name.toString();
    return SourceOfKind(kind);
}

// Kinds without a reader and source row are not reported at all. The source field carries the
// stamp name, and the name field carries the name used for blocking.
void CLookupDriver::Report(const QString& keyword, const QString& kind, SourceAnswer::Outcome outcome) {
    if (!m_onAnswer)
        return;
    const ResearchSourceRow* source = nullptr;
    if (!FindResearchReader(kind, &source) || !source)
        return;
    m_onAnswer(SourceAnswer{keyword, source->name.toString(), BlockedNameOfKind(kind), outcome});
}

// The run is erased before the report. Any answer still arriving for the keyword then finds no run
// and is ignored by HandleSuggestionAnswer. Suggestions read so far were stored without a stamp
// while the run was open.
void CLookupDriver::EndKeyword(const QString& keyword) {
    const auto it = m_suggestionRuns.find(keyword);
    if (it == m_suggestionRuns.end())
        return;
    m_suggestionRuns.erase(it);
    if (m_onAnswer)
        m_onAnswer(SourceAnswer{keyword, ResearchColumns::kSuggestionsStamp.toString(), QString(),
                                SourceAnswer::Failed});
}

void CLookupDriver::StopAll() {
    // The keys are copied first because EndKeyword erases from m_suggestionRuns, and erasing while
    // iterating the hash itself would invalidate the loop.
    const QStringList keywords = m_suggestionRuns.keys();
    for (const QString& keyword : keywords)
        EndKeyword(keyword);
}

double CLookupDriver::Now() const {
    return m_clock ? m_clock() : CDateValue::Now().GetOleDate();
}

ITweetsView* CLookupDriver::TweetsView() const {
    return m_findTweetsView ? m_findTweetsView() : nullptr;
}

// With no project, every source counts as due.
bool CLookupDriver::NeedsSourceLookup(const QString& keyword, QStringView source, int maxAgeMinutes) const {
    return !m_pDoc || ::NeedsSourceLookup(*m_pDoc, keyword, source, maxAgeMinutes, Now());
}

bool CLookupDriver::StartLookups(const QString& keyword, const QString& selection, bool force) {
    if (!m_pDoc)
        return false;
    // A request whose tag is empty could never find its row.
    if (keyword.isEmpty())
        return true;
    COrmondDoc& doc = *m_pDoc;
    const QString region = doc.GetMarketRegion();
    const QString searchText = SearchTextOf(keyword);
    // Forcing sets the age to 0, so a source is skipped only when its stamp lies ahead of now.
    const int maxAge = force ? 0 : kMaxAgeMinutes;
    const auto due = [&](QStringView source) { return NeedsSourceLookup(keyword, source, maxAge); };

    // The sources in the order of their table; each due one sends its requests.
    const ResearchLookup lookup{*this, doc, *m_pFiltered, keyword, region, searchText, selection, force};
    // Here the left-out test uses the source's stamp name. The filter also tests each request by
    // its blocked name, so a source can be dropped either way.
    for (const ResearchSourceRow& source : ResearchSourceTable)
        if (!m_leftOut.contains(source.name.toString()) && due(source.name))
            source.start(lookup);
    return true;
}

// Queues every query of every suggestion service. An empty URL ends that service's queries but
// moves on to the next service. `asked` counts only requests the filter accepted. For example,
// with 2 services, 3 queries each and one service left out, asked is 3. A run is registered only
// when something was queued, and it replaces any earlier run of the same keyword.
int CLookupDriver::StartSuggestions(const QString& keyword, const QString& region) {
    SuggestionRun run;
    run.tally = std::make_shared<CSuggestionTally>();
    const QStringList queries = SuggestionQueries(keyword);
    for (const SuggestionServiceRow& service : SuggestionServiceTable) {
        const QString kind = kSuggestKindPrefix.toString() + service.name.toString();
        for (const QString& query : queries) {
            const QString url = SuggestionRequestUrl(service, query, region);
            if (url.isEmpty())
                break;
            if (QueueRequest(*m_pFiltered, kind, keyword, url, false, RequestPriority::Expansion))
                ++run.asked;
        }
    }
    if (run.asked > 0)
        m_suggestionRuns.insert(keyword, run);
    return run.asked;
}

CLookupDriver::SuggestionProgress CLookupDriver::SuggestionsProgress(const QString& keyword) const {
    const auto it = m_suggestionRuns.constFind(keyword);
    if (it == m_suggestionRuns.constEnd())
        return {};
    return {it->answered, it->asked};
}

// The notice list keeps one copy of each message, yet the handler hears every occurrence.
void CLookupDriver::Notice(const QString& message) {
    if (!m_notices.contains(message))
        m_notices.append(message);
    if (m_onNotice)
        m_onNotice(message);
}

// The branches are tried in order. First, a successful answer that parses as suggestions. Next, a
// 429 status, or a challenge page in a successful or refused answer, marks the service blocked and
// doubles its host's pause. Last, any other successful answer raises a notice. A failed answer
// outside these cases only counts as answered.
void CLookupDriver::HandleSuggestionAnswer(const QString& tag, const QString& kind, const QString& text,
                                           bool success, int status) {
    const SuggestionServiceRow* service = SuggestionServiceOfKind(kind);
    auto it = m_suggestionRuns.find(tag);
    if (!service || it == m_suggestionRuns.end())
        return;
    SuggestionRun& run = *it;
    // Every answer counts, whatever its outcome, so the run always finishes when answered reaches
    // asked.
    ++run.answered;
    QStringList suggestions;
    bool added = false;
    if (success && ParseSuggestionAnswer(text, suggestions)) {
        added = !suggestions.isEmpty();
        run.tally->Add(tag, suggestions);
    } else if (status == 429 || ((success || IsRefusalStatus(status)) && IsChallengePage(text))) {
        run.blocked = true;
        const QString source = QStringLiteral("Suggest ") + service->name.toString();
        m_queue.DoubleHostPause([&] {
            // The host is taken from a request URL rebuilt with the keyword and no region.
            QString host = SuggestionRequestUrl(*service, tag, QString());
            HostFromUrl(host);
            return host;
        }());
        if (!m_blocked.contains(source))
            m_blocked.append(source);
        if (m_onBlocked)
            m_onBlocked(source, BlockedMessage(source));
    } else if (success) {
        Notice(QStringLiteral("\"Suggest %1\" answered with something else than suggestions")
                   .arg(service->name.toString()));
    }
    if (m_onSuggestionProgress)
        m_onSuggestionProgress(tag, QStringLiteral("%1 of %2").arg(run.answered).arg(run.asked));
    if (run.answered < run.asked) {
        // Shown as they come, so a run stopped part-way keeps what it read;
        // only the last answer moves the stamp.
        if (added && m_pDoc)
            StoreSuggestions(*m_pDoc, tag, run.tally->Ordered(), false);
        return;
    }
    // The run is copied before erasing because erase invalidates the reference. The stamp moves
    // only when no service was blocked. For example, with 6 asked, a tally of 10 ideas and one
    // service blocked, the ideas are stored without a stamp and reported Stored, and the source
    // stays due.
    const SuggestionRun done = run;
    m_suggestionRuns.erase(it);
    // Nothing read from any service: nothing to store, and the source stays due.
    if (!done.tally->IsEmpty() && m_pDoc)
        StoreSuggestions(*m_pDoc, tag, done.tally->Ordered(), !done.blocked);
    if (m_onAnswer)
        m_onAnswer(SourceAnswer{tag, ResearchColumns::kSuggestionsStamp.toString(), QString(),
                                done.tally->IsEmpty() ? (done.blocked ? SourceAnswer::Blocked : SourceAnswer::Failed)
                                                      : SourceAnswer::Stored});
}

// An unknown kind is returned unchanged.
QString CLookupDriver::SourceOfKind(const QString& kind) {
    // A reader with a label of its own (an engine) names it; the others
    // their source.
    const ResearchSourceRow* source = nullptr;
    if (const ResearchReader* reader = FindResearchReader(kind, &source))
        return (reader->label.isEmpty() ? source->name : reader->label).toString();
    return kind;
}

QString CLookupDriver::BlockedMessage(const QString& source) {
    return source + QStringLiteral(": blocked (challenge page)");
}

bool CLookupDriver::ParseRequestResult(const QString& tag, const QString& kind, const QString& text,
                                       const QString& headers, bool success) {
    if (!m_pDoc)
        return true;
    COrmondDoc& doc = *m_pDoc;
    const ResearchReader* reader = FindResearchReader(kind);
    // Trends kinds are matched ignoring ASCII case. Every other kind without a reader is dropped,
    // and the call still returns true.
    if (!reader) {
        // The trends client's answers go to its cache, not the research table.
        if (AsciiCase::Equal(kind, u"ghs") || AsciiCase::Equal(kind, u"trends") ||
            AsciiCase::Equal(kind, u"trendsfeed"))
            StoreTrendsResponse(doc, tag, kind, text);
        return true;
    }
    // A refusal (403, 429, 503) is judged by its page, which follows its header block.
    const int status = StatusOfHeaders(headers);
    // When a refused request failed, its page is the text after the header block in `headers`.
    // Otherwise the body text is judged.
    const QString page = success || !IsRefusalStatus(status) ? text : PageAfterHeaders(headers).toString();
    const ResearchAnswer answer{*this, doc, *m_pFiltered, *reader, tag, kind, text, success, status, page};
    // An answer over the page cap stores nothing: said, with its source.
    if (!success && text == u"Page too large")
        Notice(SourceOfKind(kind) + QStringLiteral(": Page too large"));
    // The stored answer and the stamp are left untouched here, so the next lookup asks again. The
    // host comes from the reader's address for the project's market region; a reader without one
    // gives an empty host.
    if (IsBlockedAnswer(kind, page, status)) {
        // Said, not hidden: the stored answer and the stamp stay, so the
        // next lookup asks again, and the host is asked less often.
        const QString source = SourceOfKind(kind);
        if (reader->blocked)
            reader->blocked(answer);
        QString host = reader->address ? reader->address(doc.GetMarketRegion()) : QString();
        HostFromUrl(host);
        m_queue.DoubleHostPause(host);
        if (!m_blocked.contains(source))
            m_blocked.append(source);
        if (m_onBlocked)
            m_onBlocked(source, BlockedMessage(source));
        Report(tag, kind, SourceAnswer::Blocked);
        return true;
    }
    if (SuggestionServiceOfKind(kind)) {
        // Suggestion runs judge their own answers and report when their last is in.
        reader->read(answer);
        return true;
    }
    // Stored means the reader wrote the source's stamp. Stamps keep whole
    // seconds, so the old one is set aside while the reader runs.
    const ResearchSourceRow* source = nullptr;
    FindResearchReader(kind, &source);
    const QString stampColumn = LastCheckColumn(source->name);
    const int row = FindKeywordRow(doc, tag);
    CVariant before;
    if (row >= 0 && doc.m_ResearchTable.FindHeading(stampColumn) >= 0) {
        before = doc.m_ResearchTable.GetCell(row, stampColumn);
        doc.m_ResearchTable.SetCell(row, stampColumn, CVariant());
    }
    reader->read(answer);
    // Readers add no rows to a table that had the keyword's row.
    const int rowAfter = row >= 0 ? row : FindKeywordRow(doc, tag);
    const bool stored = rowAfter >= 0 && doc.m_ResearchTable.FindHeading(stampColumn) >= 0 &&
                        !doc.m_ResearchTable.GetCell(rowAfter, stampColumn).IsEmpty();
    if (!stored && row >= 0 && row == rowAfter && !before.IsEmpty())
        doc.m_ResearchTable.SetCell(row, stampColumn, before);
    Report(tag, kind, stored ? SourceAnswer::Stored : SourceAnswer::Failed);
    return true;
}

// Region tokens are applied first and may change the project's market region. Text holding only
// tokens ends with regionOnly set, and no row or lookup.
CLookupDriver::KeywordEntry CLookupDriver::EnterResearchKeyword(const QString& boxText) {
    KeywordEntry entry;
    const QString text = boxText.trimmed();
    if (text.isEmpty() || !m_pDoc)
        return entry;
    // The keyword left is trimmed again, so the tag of every lookup is the
    // text its research row stores.
    entry.keyword = ApplyRegionTokens(*m_pDoc, text);
    if (entry.keyword.isEmpty()) {
        entry.regionOnly = true;
        return entry;
    }
    entry.added = m_pDoc->FindOrAddKeywordRow(entry.keyword, entry.row);
    entry.started = StartLookups(entry.keyword, QStringLiteral("all"), false);
    return entry;
}

// Unlike the keyword box, no region tokens are read here.
CLookupDriver::KeywordEntry CLookupDriver::ResearchKeywordFromLink(const QString& keyword) {
    KeywordEntry entry;
    if (!m_pDoc)
        return entry;
    // Trimmed as the stored row is, so the answers find it.
    entry.keyword = keyword.trimmed();
    if (entry.keyword.isEmpty())
        return entry;
    entry.added = m_pDoc->FindOrAddKeywordRow(entry.keyword, entry.row);
    entry.started = StartLookups(entry.keyword, QStringLiteral("all"), false);
    return entry;
}

// The project is marked modified even when no row matched. The next index is one past the selected
// index, clipped to the last row. For example, deleting index 4 of 5 rows leaves 4, so 5 becomes
// 3. Deleting index 1 of 5 selects index 2, the row first at index 3. An emptied table selects -1.
int CLookupDriver::DeleteKeyword(const QString& keyword, int selectedIndex) {
    if (!m_pDoc || keyword.isEmpty())
        return -1;
    CPivotedTableData& table = m_pDoc->m_ResearchTable;
    const int row = table.FindRow(ResearchColumns::kKeyword.toString(), CVariant::Text(keyword));
    if (row >= 0)
        table.RemoveRow(row);
    m_pDoc->SetModifiedFlag(true);
    int next = selectedIndex + 1;
    if (next >= table.GetRowCount())
        next = table.GetRowCount() - 1;
    m_pDoc->SelectKeywordRow(next);
    return next;
}

bool CLookupDriver::DeleteAllKeywords() {
    if (!m_pDoc || m_pDoc->m_ResearchTable.GetRowCount() == 0)
        return false;
    m_pDoc->m_ResearchTable.RemoveAllRows(false);
    m_pDoc->SetModifiedFlag(true);
    return true;
}

// The setting stores the region as the document holds it after SetMarketRegion, not the token
// text.
QString ApplyRegionTokens(COrmondDoc& doc, const QString& text) {
    RegionTokenResult r = ApplyRegionTokens(text);
    if (!r.region.isEmpty()) {
        doc.SetMarketRegion(r.region);
        // The next project starts in the region chosen last.
        CSettingsStore::Set(SettingsKeys::MarketRegion, doc.GetMarketRegion());
    }
    return r.keyword;
}
