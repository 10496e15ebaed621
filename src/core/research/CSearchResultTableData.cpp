/*
 * Keeps, per keyword row, the pages four search engines returned with their lookup, blocked and
 * pending marks, and turns them into ranked titles and phrase suggestions. QueueSearchLookups and
 * QueueLookupJob queue requests and set the pending mark; StoreLookupResult or MarkEngineBlocked
 * record the answer and clear it. Once AllEnginesLooked holds, AnalyzeSearchResults reads every
 * stored page and sums rank weights per title into m_TitleTable. It then either rebuilds the
 * suggestions through CollectPhrases and ReportPhrases or replays the cached suggestion text into
 * m_SuggestionTable.
 */
#include "core/research/CSearchResultTableData.h"

#include "core/app/CSettingsStore.h"
#include "core/text/TextHelpers.h"
#include "core/research/CStopWordFilter.h"
#include "core/research/IRequestQueue.h"
#include "core/research/MarkerSearch.h"
#include "core/research/PageReading.h"
#include "core/research/ResearchText.h"
#include "core/research/ResultParsers.h"
#include "core/research/SearchQueries.h"
#include "core/util/CaseFold.h"
#include "core/util/DateText.h"

#include <QHash>

#include <unordered_map>
#include <vector>

#include <algorithm>
#include <cmath>

namespace {

// A lookup-time cell as a date; anything but a stored date is not one.
CDateValue CellDate(const CVariant& v) {
    // Real-typed cells are read as OLE day counts as well; any other cell type yields a date with
    // Invalid status.
    if (v.Type() == VT_DATE || v.Type() == VT_R8 || v.Type() == VT_R4)
        return CDateValue(v.AsReal());
    CDateValue invalid;
    invalid.SetStatus(CDateValue::Invalid);
    return invalid;
}

QString ColumnName(QStringView name) {
    return name.toString();
}

// A token holding one of these sends its whole phrase to HasRepeatedWord in CollectPhrases instead
// of the token-by-token comparison.
bool HasInnerDelimiter(QStringView token) {
    for (QChar c : token)
        if (c == u'\r' || c == u'\n' || c == u'\t' || c == u';')
            return true;
    return false;
}

// Hash and equality both ignore ASCII case, so phrases that differ only in case share one key in
// ReportPhrases.
struct FoldHash {
    size_t operator()(QStringView s) const { return AsciiCase::Hash(s); }
};
struct FoldEqual {
    bool operator()(QStringView a, QStringView b) const { return AsciiCase::Equal(a, b); }
};

QString JoinWords(QStringView first, QStringView rest) {
    QString out;
    out.reserve(first.size() + 1 + rest.size());
    out += first;
    out += u' ';
    out += rest;
    return out;
}

} // namespace

const std::array<QString, CSearchResultTableData::kEngineCount>& CSearchResultTableData::EngineNames() {
    static const std::array<QString, kEngineCount> names = {QStringLiteral("Google"), QStringLiteral("Yahoo"),
                                                            QStringLiteral("Bing")};
    return names;
}

const std::array<QString, CSearchResultTableData::kSearchEngineCount>&
CSearchResultTableData::SearchEngineNames() {
    static const std::array<QString, kSearchEngineCount> names = {
        QStringLiteral("Google"), QStringLiteral("Yahoo"), QStringLiteral("Bing"), QStringLiteral("DuckDuckGo")};
    return names;
}

qsizetype CSearchResultTableData::ParseEnginePage(const QString& engine, const QString& page, QStringList& urls,
                                                  QStringList& titles, QStringList& snippets) {
    const auto& names = SearchEngineNames();
    if (AsciiCase::Equal(engine, names[0]))
        return ParseGoogleResults(page, urls, titles, snippets);
    if (AsciiCase::Equal(engine, names[1]))
        return ParseYahooResults(page, urls, titles, snippets);
    if (AsciiCase::Equal(engine, names[2]))
        return ParseBingResults(page, urls, titles, snippets);
    if (AsciiCase::Equal(engine, names[3]))
        return ParseDuckDuckGoResults(page, urls, titles, snippets);
    return 0;
}

int CSearchResultTableData::FindKeywordRow(const QString& keyword) const {
    return FindRowNoCase(ColumnName(kKeywordColumn), keyword);
}

bool CSearchResultTableData::StoreLookupResult(const QString& keyword, const QString& source,
                                               const QString& pageText) {
    if (keyword.isEmpty() || source.isEmpty())
        return false;
    int row = FindKeywordRow(keyword);
    if (row < 0) {
        row = GetRowCount();
        SetCellText(row, ColumnName(kKeywordColumn), keyword);
    }
    SetCellText(row, DataColumn(source), pageText);
    SetCellDate(row, LookupAtColumn(source), CDateValue::Now().GetOleDate());
    // The blocked and pending marks are cleared only when set, which makes WasBlocked and
    // IsPending false for the fresh answer.
    if (!GetCell(row, BlockedAtColumn(source)).IsEmpty())
        SetCell(row, BlockedAtColumn(source), CVariant());
    if (!GetCell(row, PendingColumn(source)).IsEmpty())
        SetCell(row, PendingColumn(source), CVariant());
    // A page of the engine the analysis does not wait for may arrive after
    // the suggestions were computed: they are computed again with it.
    if (AsciiCase::Equal(source, SearchEngineNames()[3]))
        SetCellText(row, ColumnName(kSuggestionsColumn), QString());
    return true;
}

bool CSearchResultTableData::NeedsLookup(const QString& keyword, const QString& source,
                                         int maxAgeMinutes) const {
    const int row = FindKeywordRow(keyword);
    if (row < 0)
        return true;
    const CDateValue lookedUp = CellDate(GetCell(row, LookupAtColumn(source)));
    if (!IsUsableDate(lookedUp))
        return true;
    // OLE dates count days, so the age is in days. Half a second is added away from zero before
    // truncating to whole minutes. With a limit of 10, an age of 10 min 0.4 s gives 10 and is
    // fresh, while 10 min 59.6 s gives 11 and needs a lookup. A future time gives a negative age,
    // which passes any non-negative limit.
    double days = CDateValue::Now().GetOleDate() - lookedUp.GetOleDate();
    const double halfSecond = 0.5 / 86400.0;
    days += days >= 0 ? halfSecond : -halfSecond;
    const double minutes = std::trunc(days * 1440.0);
    return !(minutes <= double(maxAgeMinutes));
}

bool CSearchResultTableData::QueueLookupJob(const QString& keyword, const QString& engine, const QString& url,
                                            bool force, IRequestQueue& jobs) {
    // The 10-minute freshness window is fixed here, and force bypasses it. When QueueRequest
    // fails, the function returns before the pending mark is set.
    if (!force && !NeedsLookup(keyword, engine, 10))
        return false;
    if (!QueueRequest(jobs, engine, keyword, url, false))
        return false;
    if (!keyword.isEmpty() && !engine.isEmpty()) {
        int row = FindKeywordRow(keyword);
        if (row < 0) {
            row = GetRowCount();
            SetCellText(row, ColumnName(kKeywordColumn), keyword);
        }
        SetCellShort(row, PendingColumn(engine), 1);
    }
    return true;
}

int CSearchResultTableData::QueueSearchLookups(IRequestQueue& jobs, const QString& keyword,
                                               const QString& engineSelection, const QString& marketRegion,
                                               bool force) {
    // Force empties the lookup times, blocked marks and suggestion cache before queueing. The
    // analysis then waits for the new answers and recomputes the suggestions, and QueueLookupJob
    // skips its freshness test.
    if (force)
        ClearEngineLookups(keyword);
    const QString searchText = SearchTextOf(keyword);
    const bool all = AsciiCase::Equal(engineSelection, u"All");
    int queued = 0;
    for (int e = 0; e < kSearchEngineCount; ++e) {
        const QString& engine = SearchEngineNames()[size_t(e)];
        if (!all && !AsciiCase::Equal(engineSelection, engine))
            continue;
        // DuckDuckGo is queued only when its service setting is non-blank after trimming, even
        // under "All" or its own name.
        if (e == 3 && CSettingsStore::Get(SettingsKeys::ServiceDuckDuckGo).trimmed().isEmpty())
            continue;
        QString url;
        // The indices follow SearchEngineNames: Bing (2) takes the default branch, and the
        // DuckDuckGo address carries no result count.
        switch (e) {
        case 0:
            url = BuildGoogleSearchUrl(searchText, 100, marketRegion);
            break;
        case 1:
            url = BuildYahooSearchUrl(searchText, 100, marketRegion);
            break;
        case 3:
            url = BuildDuckDuckGoSearchUrl(searchText, marketRegion);
            break;
        default:
            url = BuildBingSearchUrl(searchText, 100, marketRegion);
            break;
        }
        if (QueueLookupJob(keyword, engine, url, force, jobs))
            ++queued;
    }
    return queued;
}

// Only the three EngineNames are checked, so a missing DuckDuckGo page does not hold the analysis
// back; a blocked engine counts as answered.
bool CSearchResultTableData::AllEnginesLooked(const QString& keyword) const {
    const int row = FindKeywordRow(keyword);
    if (row < 0)
        return false;
    for (const QString& engine : EngineNames())
        if (!IsUsableDate(CellDate(GetCell(row, LookupAtColumn(engine)))) && !WasBlocked(keyword, engine))
            return false;
    return true;
}

void CSearchResultTableData::MarkEngineBlocked(const QString& keyword, const QString& engine) {
    if (keyword.isEmpty() || engine.isEmpty())
        return;
    int row = FindKeywordRow(keyword);
    if (row < 0) {
        row = GetRowCount();
        SetCellText(row, ColumnName(kKeywordColumn), keyword);
    }
    SetCellDate(row, BlockedAtColumn(engine), CDateValue::Now().GetOleDate());
    if (!GetCell(row, PendingColumn(engine)).IsEmpty())
        SetCell(row, PendingColumn(engine), CVariant());
}

bool CSearchResultTableData::IsPending(const QString& keyword, const QString& engine) const {
    const int row = FindKeywordRow(keyword);
    return row >= 0 && !GetCell(row, PendingColumn(engine)).IsEmpty();
}

bool CSearchResultTableData::WasBlocked(const QString& keyword, const QString& engine) const {
    const int row = FindKeywordRow(keyword);
    if (row < 0)
        return false;
    const CDateValue blocked = CellDate(GetCell(row, BlockedAtColumn(engine)));
    if (!IsUsableDate(blocked))
        return false;
    const CDateValue looked = CellDate(GetCell(row, LookupAtColumn(engine)));
    // A block mark counts only when it is not older than the engine's last lookup time, so a later
    // successful lookup outweighs an earlier block.
    return !IsUsableDate(looked) || blocked.GetOleDate() >= looked.GetOleDate();
}

// Pending marks and stored pages stay as they are. Emptying the suggestions column makes the next
// AnalyzeSearchResults rebuild the suggestions.
void CSearchResultTableData::ClearEngineLookups(const QString& keyword) {
    const int row = FindKeywordRow(keyword);
    if (row < 0)
        return;
    for (const QString& engine : SearchEngineNames()) {
        SetCell(row, LookupAtColumn(engine), CVariant());
        if (!GetCell(row, BlockedAtColumn(engine)).IsEmpty())
            SetCell(row, BlockedAtColumn(engine), CVariant());
    }
    SetCellText(row, ColumnName(kSuggestionsColumn), QString());
}

// m_PhraseLists[0] gets every word; [1], [2] and [3] get the two-, three- and four-word phrases
// ending at each token, the last from titles only. Phrases with a repeated word are left out.
void CSearchResultTableData::CollectPhrases(const QString& title, const QString& snippet) {
    // Addresses are no words, whichever reader left them in the text.
    QString plain[2] = {title, snippet};
    for (QString& text : plain)
        RemoveWebAddresses(text);
    const QString texts[2] = {TitleCase(plain[0]), TitleCase(plain[1])};
    QList<QStringView> tokens;
    QList<bool> inner; // the token holds a character the word test splits at
    for (int t = 0; t < 2; ++t) {
        const bool isTitle = t == 0;
        const QStringView text(texts[t]);
        tokens.clear();
        inner.clear();
        qsizetype start = 0;
        // Splits at spaces and commas, and i == size closes the last token. Adjacent separators
        // make no empty token, so "Red, Big Shoes" gives "Red", "Big", "Shoes".
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == u' ' || text[i] == u',') {
                if (i > start) {
                    const QStringView token = text.sliced(start, i - start);
                    tokens.append(token);
                    inner.append(HasInnerDelimiter(token));
                }
                start = i + 1;
            }
        }
        for (qsizetype j = 0; j < tokens.size(); ++j) {
            QStringView word = tokens[j];
            // Only the token that ends the phrase loses its leading and trailing apostrophes;
            // earlier tokens join the phrase as they stand.
            while (!word.isEmpty() && word.front() == u'\'')
                word = word.sliced(1);
            while (!word.isEmpty() && word.back() == u'\'')
                word.chop(1);
            m_PhraseLists[0].append(word.toString());
            if (j < 1)
                continue;
            // HasRepeatedWord on the phrase, asked of its tokens directly
            // unless one of them would be split further.
            const auto sameAsWord = [&](qsizetype k) {
                // An empty word never counts as a repeat, so a token made only of apostrophes
                // still yields phrases.
                return !word.isEmpty() && CStopWordFilter::SameWord(tokens[k], word);
            };
            // split only grows from two to four words. While it is false, the previous repeated
            // value came from the same pairwise test, so each longer phrase checks just its new
            // pairs. Once any token holds an inner delimiter, the whole phrase goes to
            // HasRepeatedWord.
            bool split = inner[j] || inner[j - 1];
            const QString two = JoinWords(tokens[j - 1], word);
            bool repeated = split ? HasRepeatedWord(two) : sameAsWord(j - 1);
            if (!repeated)
                m_PhraseLists[1].append(two);
            if (j < 2)
                continue;
            split = split || inner[j - 2];
            const QString three = JoinWords(tokens[j - 2], two);
            repeated = split ? HasRepeatedWord(three)
                             : repeated || sameAsWord(j - 2) ||
                                   CStopWordFilter::SameWord(tokens[j - 2], tokens[j - 1]);
            if (!repeated)
                m_PhraseLists[2].append(three);
            if (j < 3 || !isTitle)
                continue;
            split = split || inner[j - 3];
            const QString four = JoinWords(tokens[j - 3], three);
            repeated = split ? HasRepeatedWord(four)
                             : repeated || sameAsWord(j - 3) ||
                                   CStopWordFilter::SameWord(tokens[j - 3], tokens[j - 2]) ||
                                   CStopWordFilter::SameWord(tokens[j - 3], tokens[j - 1]);
            if (!repeated)
                m_PhraseLists[3].append(four);
        }
    }
}

// For each phrase length from 1 to 4 that is not shorter than the keyword, reports phrases seen at
// least twice. Single words need more than 100 occurrences, and phrases with a stray stop word of
// the keyword are dropped. Each kept phrase gets a suggestion row and a cache entry: "Red Shoes"
// found three times appends "Red Shoes|3*".
void CSearchResultTableData::ReportPhrases(const QString& keyword, QString& cacheText) {
    const int keywordWords = WordCount(keyword);
    const CStopWordFilter stopWords(keyword);
    const QString keywordColumn = ColumnName(kKeywordColumn);
    const QString frequencyColumn = ColumnName(kFrequencyColumn);
    for (int m = 1; m <= 4; ++m) {
        if (m < keywordWords)
            continue;
        // The runs of equal phrases (ignoring case) in sorted order, each
        // reported by its count and its last entry in list order, which is
        // where a stable sort leaves it. Grouping first sorts each distinct
        // phrase once instead of every entry.
        const QStringList& list = m_PhraseLists[size_t(m - 1)];
        struct Run {
            qsizetype count = 0;
            qsizetype last = 0;
        };
        // Keys are views into list, which is not changed while the map lives.
        std::unordered_map<QStringView, Run, FoldHash, FoldEqual> runs;
        runs.reserve(size_t(list.size()));
        for (qsizetype i = 0; i < list.size(); ++i) {
            Run& run = runs[QStringView(list[i])];
            ++run.count;
            run.last = i;
        }
        // Whether a run is reported does not depend on the order, so only
        // the runs reported are sorted: most phrases occur once.
        std::vector<const Run*> order;
        for (const auto& entry : runs) {
            const Run& run = entry.second;
            const QString& phrase = list[run.last];
            // An empty word (a token of apostrophes only) is no suggestion.
            if (run.count < 2 || phrase.isEmpty())
                continue;
            if (WordCount(phrase) <= 1 && run.count <= 100)
                continue;
            if (stopWords.ContainsStrayStopWord(phrase))
                continue;
            order.push_back(&run);
        }
        // Sorted alphabetically ignoring ASCII case; AnalyzeSearchResults later sorts the whole
        // table by frequency.
        std::sort(order.begin(), order.end(), [&list](const Run* a, const Run* b) {
            return AsciiCase::Compare(list[a->last], list[b->last]) < 0;
        });
        for (const Run* run : order) {
            const qsizetype count = run->count;
            const QString& phrase = list[run->last];
            const int row = m_SuggestionTable.GetRowCount();
            m_SuggestionTable.SetCellText(row, keywordColumn, phrase);
            m_SuggestionTable.SetCellShort(row, frequencyColumn, int(count));
            cacheText += phrase;
            cacheText += u'|';
            cacheText += QString::number(count);
            cacheText += u'*';
        }
    }
}

// Replays the text ReportPhrases wrote, split into "phrase|count" pieces at '*'. The empty piece
// after the final '*' and pieces with nothing before the '|' are skipped.
void CSearchResultTableData::ReadSuggestionCache(const QString& cacheText) {
    const QString keywordColumn = ColumnName(kKeywordColumn);
    const QString frequencyColumn = ColumnName(kFrequencyColumn);
    const QStringView text(cacheText);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'*')
            continue;
        const QStringView piece = text.sliced(start, i - start);
        start = i + 1;
        const qsizetype bar = piece.indexOf(u'|');
        if (bar < 1)
            continue;
        int frequency = 0;
        // Reads the digits that follow the bar and keeps the value to 16 bits at each step, which
        // matches masking once at the end: "70000" becomes 4464. When no digits follow, the
        // frequency is 0.
        for (qsizetype k = bar + 1; k < piece.size() && piece[k] >= u'0' && piece[k] <= u'9'; ++k)
            frequency = (frequency * 10 + (piece[k].unicode() - u'0')) & 0xFFFF;
        const int row = m_SuggestionTable.GetRowCount();
        m_SuggestionTable.SetCellText(row, keywordColumn, piece.left(bar).toString());
        m_SuggestionTable.SetCellShort(row, frequencyColumn, frequency);
    }
}

// The tables and per-engine lists are emptied first, so they stay empty when the keyword has no
// row or not every engine has answered.
bool CSearchResultTableData::AnalyzeSearchResults(const QString& keyword) {
    m_TitleTable.RemoveAllRows(false);
    m_SuggestionTable.RemoveAllRows(false);
    for (int e = 0; e < kSearchEngineCount; ++e) {
        m_ResultUrls[size_t(e)].clear();
        m_ResultTitles[size_t(e)].clear();
        m_ResultSnippets[size_t(e)].clear();
    }
    const int row = FindKeywordRow(keyword);
    if (row < 0)
        return false;
    if (!AllEnginesLooked(keyword))
        return true;

    // Each engine's results in page order; the ranks count only those not
    // sponsored.
    std::array<QList<qsizetype>, kSearchEngineCount> organic;
    // All four engines are read, DuckDuckGo included whenever its page is stored. organic[e] lists
    // the positions of non-sponsored results, so rank i means the i-th organic result.
    for (size_t e = 0; e < size_t(kSearchEngineCount); ++e) {
        ResultPage page;
        ReadResultPage(ResultReader(e), GetCellText(row, DataColumn(SearchEngineNames()[e])), page);
        m_ResultUrls[e] = std::move(page.urls);
        m_ResultTitles[e] = std::move(page.titles);
        m_ResultSnippets[e] = std::move(page.snippets);
        m_ResultSponsored[e] = std::move(page.sponsored);
        for (qsizetype i = 0; i < m_ResultSponsored[e].size(); ++i)
            if (!m_ResultSponsored[e][i])
                organic[e].append(i);
    }

    const QString cacheText = GetCellText(row, ColumnName(kSuggestionsColumn));
    const bool recompute = cacheText.isEmpty();
    // Phrase lists are cleared only when suggestions are recomputed; when a cache is present they
    // keep what an earlier run collected.
    if (recompute)
        for (QStringList& list : m_PhraseLists)
            list.clear();

    const QString titleColumn = ColumnName(kTitleColumn);
    const QString strengthColumn = ColumnName(kStrengthColumn);
    QHash<QString, int> titleRows;
    qsizetype n = 0;
    for (const QList<qsizetype>& ranks : organic)
        n = std::max(n, ranks.size());
    // Ranks are walked across engines in step, so each title's row is created at its best rank.
    // Weight falls with the square of the rank: 1,000,000 at rank 0, 250,000 at rank 1, 10,000 at
    // rank 9. The weights are summed when the exact same title appears in several engines or
    // positions.
    for (qsizetype i = 0; i < n; ++i) {
        for (size_t e = 0; e < size_t(kSearchEngineCount); ++e) {
            if (i >= organic[e].size())
                continue;
            const qsizetype at = organic[e][i];
            const QString& title = m_ResultTitles[e][at];
            const double weight = TitleWeight(i);
            const auto found = titleRows.constFind(title);
            if (found == titleRows.constEnd()) {
                const int r = m_TitleTable.GetRowCount();
                m_TitleTable.SetCellText(r, titleColumn, title);
                m_TitleTable.SetCellDouble(r, strengthColumn, weight);
                titleRows.insert(title, r);
            } else {
                const int r = found.value();
                m_TitleTable.SetCellDouble(r, strengthColumn, m_TitleTable.GetCell(r, strengthColumn).AsReal() + weight);
            }
            // Phrases come only from the first 50 organic results of each engine, and only when no
            // cached suggestions exist.
            if (recompute && i < 50)
                CollectPhrases(title, m_ResultSnippets[e][at]);
        }
    }
    m_TitleTable.SortByHeading(strengthColumn, true);

    // The fresh cache is stored in the keyword's row, so later analyses replay it through
    // ReadSuggestionCache instead of counting phrases again.
    if (recompute) {
        QString newCache;
        ReportPhrases(keyword, newCache);
        SetCellText(row, ColumnName(kSuggestionsColumn), newCache);
    } else {
        ReadSuggestionCache(cacheText);
    }
    m_SuggestionTable.SortByHeading(ColumnName(kFrequencyColumn), true);
    return true;
}
