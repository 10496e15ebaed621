/*
 * Implements the research and ideas subcommands. Research looks base keywords up on the research
 * sources through CLookupDriver and a CRequestQueue, and ideas prints what those lookups stored in
 * the research table. A research run is driven by CResearchRun inside a local QEventLoop:
 * StartNext feeds keywords to the driver up to a limit, and the queue's result handler passes each
 * reply to the driver. The driver's answer handler counts answers and tracks blocked sources, and
 * the queue's tag-done handler retires a keyword and starts the next. A 200 ms timer polls for
 * Ctrl+C, saves periodically, redraws progress and ends the loop. Afterwards research prints
 * per-source summaries read from the table, while ideas reads the newline-separated idea cells
 * directly.
 */
#include "cli/CliSupport.h"

#include "core/fetch/CRequestQueue.h"
#include "core/lookup/CLookupDriver.h"
#include "core/lookup/CompetitionSources.h"
#include "core/lookup/ResearchSources.h"
#include "core/project/COrmondDoc.h"
#include "core/research/CSearchResultTableData.h"
#include "core/research/IRequestQueue.h"
#include "core/research/SearchQueries.h"
#include "core/util/CaseFold.h"

#include "core/lists/CUndoStringArray.h"
#include "core/tables/RowText.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QSet>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const QPair<QString, QString> kKeywordArg{QStringLiteral("KEYWORD"), QStringLiteral("The base keyword.")};

// Ideas are the non-empty newline-separated lines of the cell, so an empty cell gives 0 and
// "a\n\nb\n" gives 2.
qsizetype CountIdeas(const COrmondDoc& doc, int row, QStringView column) {
    return doc.m_ResearchTable.GetCellText(row, column.toString()).split(u'\n', Qt::SkipEmptyParts).size();
}

// "us", "de" or "it" ("en" stands for "us"); empty for anything else.
QString RegionCode(const QString& code) {
    if (AsciiCase::Equal(code, u"en"))
        return QStringLiteral("us");
    // The returned code is always lower case, e.g. "DE" gives "de". Unlike project new, "en" is
    // also accepted.
    for (QStringView r : {u"us", u"de", u"it"})
        if (AsciiCase::Equal(code, r))
            return r.toString();
    return QString();
}

// Challenge pages in a row after which a source is left out of the run.
constexpr int kBlockedInARow = 3;
// Keywords whose lookups run at once; the next starts when one is done.
constexpr int kKeywordsInFlight = 64;
// The project is saved as the run goes, at least this often.
constexpr qint64 kSaveEveryMs = 30000;
// A save also becomes due after this many answers since the last one, whichever limit is reached
// first.
constexpr int kSaveEveryAnswers = 100;
// Without a terminal, a progress line this often.
constexpr qint64 kProgressLineEveryMs = 5000;

// Ctrl+C asks the run to stop; the second one ends the program at once.
volatile std::sig_atomic_t g_interrupted = 0;
// A first SIGINT only sets the flag that the run's timer polls. A second one, before the flag is
// reset, exits with 130 through _Exit, which runs no destructors and so saves nothing.
extern "C" void OnInterrupt(int) {
    if (g_interrupted)
        std::_Exit(130);
    g_interrupted = 1;
}

// Rounds up to whole seconds and shows the two largest units, the smaller padded to two digits: 1
// ms gives 1s, 61000 gives 1m01s, and 3725000 gives 1h02m.
QString Duration(qint64 ms) {
    const qint64 s = (ms + 999) / 1000;
    if (s >= 3600)
        return QStringLiteral("%1h%2m").arg(s / 3600).arg((s % 3600) / 60, 2, 10, QChar(u'0'));
    if (s >= 60)
        return QStringLiteral("%1m%2s").arg(s / 60).arg(s % 60, 2, 10, QChar(u'0'));
    return QStringLiteral("%1s").arg(s);
}

// The keywords of a list file ("-": standard input), one a line, trimmed,
// blank lines and repeats left out.
bool ReadKeywordFile(const QString& path, QStringList& keywords) {
    QString text;
    if (!Cli::ReadTextInput(path, text))
        return false;
    QSet<QString> seen;
    // Splits on '\n' only; trimming also removes the '\r' of CRLF lines. Repeats are compared
    // after trimming and case-sensitively, and the first occurrence is kept.
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QString keyword = line.trimmed().toString();
        if (!keyword.isEmpty() && !seen.contains(keyword)) {
            seen.insert(keyword);
            keywords << keyword;
        }
    }
    return true;
}

// One run of `lexo research` over one keyword or a list.
class CResearchRun {
public:
    // isatty on standard error decides once whether progress is a redrawn bar or occasional lines.
    // m_requests and m_queue are declared before m_driver and so are built first, which the
    // driver, given the queue here, depends on.
    CResearchRun(COrmondDoc& doc, const QStringList& keywords, bool force, bool quiet)
        : m_doc(doc), m_keywords(keywords), m_bForce(force), m_bQuiet(quiet),
          m_bTerminal(isatty(STDERR_FILENO) == 1), m_queue(m_requests), m_driver(&doc, m_queue) {}

    // Runs until every keyword is done or the run is stopped; false when a
    // save failed.
    bool Run();
    bool Interrupted() const { return m_bInterrupted; }
    const CLookupDriver& Driver() const { return m_driver; }
    // Sources left out, with their messages, in order.
    const QStringList& LeftOutMessages() const { return m_leftOutMessages; }
    // Sources that stored an answer per keyword.
    const QHash<QString, QSet<QString>>& Answered() const { return m_answered; }
    // True only if the source was due when StartNext began this keyword. It is false for keywords
    // never started and for sources that were fresh then.
    bool Due(const QString& keyword, QStringView source) const {
        return m_due.value(keyword).contains(source.toString());
    }

private:
    void StartNext();
    void OnAnswer(const CLookupDriver::SourceAnswer& a);
    void OnKeywordDone(const QString& keyword);
    bool SaveNow();
    void ShowProgress(bool force);
    QString ProgressText() const;

    COrmondDoc& m_doc;
    const QStringList m_keywords;
    const bool m_bForce;
    const bool m_bQuiet;
    const bool m_bTerminal;
    CRequestQueue m_requests;
    CRequestQueueRef<CRequestQueue> m_queue;
    CLookupDriver m_driver;
    QEventLoop m_loop;
    // Index of the next keyword to start. m_nDone counts finished keywords, whether they needed
    // requests or none.
    qsizetype m_nNext = 0;
    qsizetype m_nDone = 0;
    // Keywords whose requests are still queued or running, never more than kKeywordsInFlight.
    int m_nInFlight = 0;
    // Replies handed to the driver. This count is also the basis of the single-keyword bar and its
    // time estimate.
    qint64 m_nRequestsDone = 0;
    int m_nUnsavedAnswers = 0;
    bool m_bInterrupted = false;
    bool m_bSaveFailed = false;
    QElapsedTimer m_clock;
    qint64 m_nLastSave = 0;
    // Starts one interval in the past, so the first line-mode progress line is not held back.
    qint64 m_nLastLine = -kProgressLineEveryMs;
    QHash<QString, QSet<QString>> m_due;      // keyword: the sources due when it started
    QHash<QString, QSet<QString>> m_answered; // keyword: the sources that stored an answer
    // A QMap, so the progress text lists sources in sorted name order.
    QMap<QString, int> m_perSource;           // source: answers stored
    QHash<QString, int> m_blockedInARow;      // blocked name: challenge pages in a row
    // Names left out during this run, in the order they were left out; m_leftOutMessages holds the
    // matching messages.
    QStringList m_leftOut;
    QStringList m_leftOutMessages;
    // Set once a bar has been drawn, so later messages and the end of the run clear that line
    // first.
    bool m_bDrawn = false;
};

bool CResearchRun::Run() {
    m_clock.start();
    // The handlers are installed before StartNext, which may already queue requests.
    m_requests.SetResultHandler([this](const QString& tag, const QString& kind, const QString& text,
                                       const QString& headers, bool success) {
        ++m_nRequestsDone;
        m_driver.ParseRequestResult(tag, kind, text, headers, success);
    });
    m_requests.SetTagDoneHandler([this](const QString& tag) { OnKeywordDone(tag); });
    m_driver.SetAnswerHandler([this](const CLookupDriver::SourceAnswer& a) { OnAnswer(a); });

    QTimer ticker; // progress, saving and Ctrl+C
    ticker.setInterval(200);
    // The timer's context object is m_requests, so the connection lives as long as the queue.
    // Polling g_interrupted here turns the signal flag into a stop in ordinary code, outside the
    // handler.
    QObject::connect(&ticker, &QTimer::timeout, &m_requests, [this] {
        if (g_interrupted && !m_bInterrupted) {
            m_bInterrupted = true;
            // m_bInterrupted also stops StartNext from starting more keywords. The loop still
            // quits only once m_nInFlight reaches zero.
            m_requests.StopAll();
            m_driver.StopAll();
        }
        // Time-based save, taken only when answers arrived since the last save; SaveNow resets
        // both the time and the count.
        if (m_clock.elapsed() - m_nLastSave >= kSaveEveryMs && m_nUnsavedAnswers > 0)
            SaveNow();
        ShowProgress(false);
        // The same end condition that OnKeywordDone checks, tested on every tick as well.
        if (m_nInFlight == 0 && (m_bInterrupted || m_nNext >= m_keywords.size()))
            m_loop.quit();
    });
    ticker.start();
    // If StartNext finished every keyword without a request, nothing is in flight and none is
    // next, so the loop is skipped rather than left waiting for a tick to quit it.
    StartNext();
    if (m_nInFlight > 0 || m_nNext < m_keywords.size())
        m_loop.exec();
    ticker.stop();
    // A drawn bar is erased with a carriage return and clear-to-end-of-line. Without a terminal, a
    // list run prints one last line, forced past the five-second limit.
    if (m_bDrawn)
        std::fputs("\r\x1b[K", stderr);
    else if (!m_bQuiet && !m_bTerminal && m_keywords.size() > 1)
        ShowProgress(true);
    // Success means no save failed. The caller still saves whatever changed after the last
    // periodic save.
    return !m_bSaveFailed;
}

void CResearchRun::StartNext() {
    // Runs at the start and again each time a keyword finishes, so up to 64 keywords stay in
    // flight while keywords remain and no stop has come.
    while (!m_bInterrupted && m_nInFlight < kKeywordsInFlight && m_nNext < m_keywords.size()) {
        const QString& keyword = m_keywords[m_nNext++];
        int row = -1;
        // Makes sure the keyword has a research-table row before any lookup; the row found is not
        // used here.
        m_doc.FindOrAddKeywordRow(keyword, row);
        // The due set is taken before StartLookups, so it reflects the state when the keyword
        // began. With --force the age limit is 0; otherwise it is kMaxAgeMinutes.
        QSet<QString>& due = m_due[keyword];
        for (const ResearchSourceRow& source : ResearchSourceTable)
            if (m_driver.NeedsSourceLookup(keyword, source.name, m_bForce ? 0 : CLookupDriver::kMaxAgeMinutes))
                due.insert(source.name.toString());
        m_driver.StartLookups(keyword, QStringLiteral("all"), m_bForce);
        // Requests are tagged with the keyword, so a zero count means nothing was queued. The
        // keyword is then ended and counted right away instead of in OnKeywordDone.
        if (m_requests.TagCount(keyword) > 0) {
            ++m_nInFlight;
        } else {
            // Fresh everywhere, or every due source left out.
            m_driver.EndKeyword(keyword);
            ++m_nDone;
        }
    }
}

// Every answer, stored or not, counts toward the next save. Challenge counts are keyed by the
// answer's name, falling back to the source, so answers that share a name share one count.
void CResearchRun::OnAnswer(const CLookupDriver::SourceAnswer& a) {
    ++m_nUnsavedAnswers;
    const QString name = a.name.isEmpty() ? a.source : a.name;
    // A stored answer clears the name's run of challenge pages, so only consecutive ones count
    // toward leaving it out.
    if (a.outcome == CLookupDriver::SourceAnswer::Stored) {
        m_answered[a.keyword].insert(a.source);
        ++m_perSource[a.source];
        m_blockedInARow.remove(name);
    } else if (a.outcome == CLookupDriver::SourceAnswer::Blocked && !m_driver.IsLeftOut(name) &&
               ++m_blockedInARow[name] >= kBlockedInARow && m_keywords.size() > 1) {
        // The host's pause has doubled at each of them: leave it alone now.
        m_driver.LeaveOut(name);
        // A name is left out only in list runs, after three challenge pages in a row. Once it is
        // left out, short-circuiting skips the increment. Requests still waiting whose kind maps
        // to that name are dropped from the queue.
        m_requests.DropWaiting(
            [&name](const WebRequest& r) { return CLookupDriver::BlockedNameOfKind(r.kind) == name; });
        m_leftOut << name;
        // m_nDone is the number of keywords finished so far, e.g. "... blocked after 12 keywords;
        // ...".
        const QString message = QStringLiteral("%1: blocked after %2 keywords; left out for the rest of this run")
                                    .arg(name)
                                    .arg(m_nDone);
        m_leftOutMessages << message;
        if (!m_bQuiet) {
            // Clears a drawn bar so the message starts on a clean line; the next tick redraws the
            // bar below it.
            if (m_bDrawn)
                std::fputs("\r\x1b[K", stderr);
            std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        }
    }
    // Count-based save; the timer covers periods when answers come slowly.
    if (m_nUnsavedAnswers >= kSaveEveryAnswers)
        SaveNow();
}

// Called when every request tagged with the keyword has finished. It ends the keyword in the
// driver, frees its slot and refills it at once, so the next keyword starts without waiting for a
// tick.
void CResearchRun::OnKeywordDone(const QString& keyword) {
    m_driver.EndKeyword(keyword);
    --m_nInFlight;
    ++m_nDone;
    StartNext();
    if (m_nInFlight == 0 && (m_bInterrupted || m_nNext >= m_keywords.size()))
        m_loop.quit();
}

// The time and count are reset even when nothing was modified, so an unchanged document does not
// prompt a save attempt on every tick.
bool CResearchRun::SaveNow() {
    m_nLastSave = m_clock.elapsed();
    m_nUnsavedAnswers = 0;
    if (!m_doc.IsModified())
        return true;
    // Written whole or not at all: a crash loses at most what came since.
    if (!Cli::SaveProject(m_doc)) {
        // A failed save is remembered and the run carries on; Run reports it at the end.
        m_bSaveFailed = true;
        return false;
    }
    return true;
}

// Parts joined by a middle dot: keywords done for lists, request counts, answers per source in
// name order, left-out names and an estimate of the time left.
QString CResearchRun::ProgressText() const {
    const CRequestQueue::WaitState w = m_requests.Waiting();
    QStringList parts;
    if (m_keywords.size() > 1)
        parts << QStringLiteral("%1 of %2 keywords").arg(m_nDone).arg(m_keywords.size());
    parts << QStringLiteral("%1 requests done, %2 running, %3 waiting")
                 .arg(m_nRequestsDone)
                 .arg(m_requests.GetRequestCount())
                 .arg(w.requests);
    QStringList sources;
    for (auto it = m_perSource.constBegin(); it != m_perSource.constEnd(); ++it)
        sources << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    if (!sources.isEmpty())
        parts << sources.join(u' ');
    if (!m_leftOut.isEmpty())
        parts << QStringLiteral("blocked: ") + m_leftOut.join(QStringLiteral(", "));
    // The pace so far: keywords for a list, requests for one keyword.
    const qint64 elapsed = m_clock.elapsed();
    qint64 left = -1;
    // Linear estimate from the pace so far. For example, 40 of 100 keywords after 120000 ms gives
    // 120000 * 60 / 40 = 180000 ms, shown as 3m00s. For one keyword, the running and waiting
    // requests are scaled by the requests done instead. No estimate is shown before the first
    // finished keyword or reply.
    if (m_keywords.size() > 1 && m_nDone > 0)
        left = elapsed * (m_keywords.size() - m_nDone) / m_nDone;
    else if (m_keywords.size() == 1 && m_nRequestsDone > 0)
        left = elapsed * (w.requests + m_requests.GetRequestCount()) / m_nRequestsDone;
    if (left >= 0)
        parts << Duration(left) + QStringLiteral(" left");
    return parts.join(QStringLiteral(" · "));
}

void CResearchRun::ShowProgress(bool force) {
    if (m_bQuiet)
        return;
    // On a terminal every call redraws, and force matters only in line mode.
    if (m_bTerminal) {
        // A bar of the keywords (or requests) done, redrawn in place.
        const qint64 total = m_keywords.size() > 1 ? m_keywords.size()
                                                   : m_nRequestsDone + m_requests.WaitingCount() +
                                                         m_requests.GetRequestCount();
        // The total is keywords for a list; otherwise it is requests done plus waiting plus
        // running, so the single-keyword total grows as more requests are queued.
        const qint64 done = m_keywords.size() > 1 ? m_nDone : m_nRequestsDone;
        constexpr int kWidth = 20;
        // Integer scaling to 20 cells: 7 of 30 gives 7 * 20 / 30 = 4 filled cells, and a zero
        // total draws an empty bar.
        const int filled = total > 0 ? int(done * kWidth / total) : 0;
        const QString bar = u'[' + QString(filled, u'#') + QString(kWidth - filled, u'-') + u']';
        // \r returns to the start of the line and \x1b[K clears the rest, so a shorter text leaves
        // no trail.
        std::fprintf(stderr, "\r%s %s\x1b[K", bar.toUtf8().constData(), ProgressText().toUtf8().constData());
        std::fflush(stderr);
        m_bDrawn = true;
        return;
    }
    // As download tools do without a terminal: a line now and then.
    if (!force && m_clock.elapsed() - m_nLastLine < kProgressLineEveryMs)
        return;
    m_nLastLine = m_clock.elapsed();
    std::fprintf(stderr, "%s\n", ProgressText().toUtf8().constData());
}

// Checks the options and opens the project, then builds the keyword list from exactly one input.
// It runs the lookups with its own SIGINT handler installed and saves. It then prints a summary
// whose form depends on whether one keyword or a list was researched.
int Research(const QStringList& args) {
    QCommandLineParser p;
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("The project file (.LXWB)."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Look every source up again, however fresh its answer."));
    const QCommandLineOption region(QStringLiteral("region"),
                                    QStringLiteral("Set the project's market region first: us, de or it."),
                                    QStringLiteral("CODE"));
    const QCommandLineOption list(QStringLiteral("list"),
                                  QStringLiteral("Research every keyword of a text file (one a line; - for "
                                                 "standard input) instead of one KEYWORD."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption fromList(QStringLiteral("from-list"),
                                      QStringLiteral("Research every entry of one of the project's lists "
                                                     "(0 to 4 or its name) instead of one KEYWORD."),
                                      QStringLiteral("LIST"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("Show no progress on standard error."));
    p.addOptions({project, force, region, list, fromList, quiet});
    if (int rc = Cli::Parse(
            p, QStringLiteral("research"),
            QStringLiteral("Looks base keywords up on every source whose answer is older than a day, as the "
                           "research keyword box does, waits for the answers, saves the project (also as the "
                           "run goes, so a stopped run continues where it stopped) and prints the number of "
                           "ideas stored per source. Progress goes to standard error."),
            args, {kKeywordArg}, 0, 1);
        rc >= 0)
        return rc;
    if (!p.isSet(project))
        return Cli::Usage(QStringLiteral("research: --project FILE is required"));
    // Each of KEYWORD, --list and --from-list counts 1 when present, so giving none or two is a
    // usage error.
    const int sources = int(!p.positionalArguments().isEmpty()) + int(p.isSet(list)) + int(p.isSet(fromList));
    if (sources != 1)
        return Cli::Usage(QStringLiteral("research: give one KEYWORD, --list FILE or --from-list LIST"));
    QString code;
    if (p.isSet(region)) {
        code = RegionCode(p.value(region));
        if (code.isEmpty())
            return Cli::Usage(QStringLiteral("unknown region \"%1\": use us, de or it").arg(p.value(region)));
    }

    COrmondDoc doc;
    if (!Cli::OpenProject(doc, p.value(project)))
        return ExitFailed;
    // The region is set only when it differs, and marked modified so the final save writes it even
    // if no answer arrives.
    if (!code.isEmpty() && code != doc.GetMarketRegion()) {
        doc.SetMarketRegion(code);
        doc.SetModifiedFlag(true);
    }
    QStringList keywords;
    const bool single = !p.positionalArguments().isEmpty();
    if (single) {
        // Tokens such as "{de}" choose the region here as in the box.
        const QString keyword = ApplyRegionTokens(doc, p.positionalArguments().first());
        if (keyword.isEmpty())
            return Cli::Usage(QStringLiteral("research: the keyword is empty"));
        keywords << keyword;
    } else if (p.isSet(list)) {
        if (!ReadKeywordFile(p.value(list), keywords))
            return ExitFailed;
    } else {
        const CUndoStringArray* entries = Cli::ResolveList(doc, p.value(fromList));
        if (!entries)
            return ExitUsage;
        // The same trimming and first-wins de-duplication as ReadKeywordFile, applied to the
        // list's stored strings.
        QSet<QString> seen;
        for (const QString& entry : entries->Strings()) {
            const QString keyword = entry.trimmed();
            if (!keyword.isEmpty() && !seen.contains(keyword)) {
                seen.insert(keyword);
                keywords << keyword;
            }
        }
    }
    // Empty or all-blank inputs fail here, before any run starts.
    if (keywords.isEmpty())
        return Cli::Fail(QStringLiteral("research: no keywords to look up"));

    CResearchRun run(doc, keywords, p.isSet(force), p.isSet(quiet));
    // The previous Ctrl+C action comes back when the run ends.
    g_interrupted = 0;
    // With flags left at zero and an empty mask, only the handler is set. The previous action is
    // restored right after Run, before the final save and output.
    struct sigaction action = {}, previous = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previous);
    const bool saved = run.Run();
    sigaction(SIGINT, &previous, nullptr);
    // A failed periodic save fails the command. Otherwise a last save writes anything changed
    // since the last periodic save.
    if (!saved || (doc.IsModified() && !Cli::SaveProject(doc)))
        return ExitFailed;

    const CLookupDriver& driver = run.Driver();
    const QStringList& blocked = driver.BlockedSources();
    // The notices on standard error, and how a stopped run ends.
    const auto finish = [&] {
        for (const QString& notice : driver.Notices())
            std::fprintf(stderr, "%s\n", notice.toUtf8().constData());
        // A stopped run prints its notices and exits with 130, the usual status for SIGINT (128 +
        // 2).
        if (!run.Interrupted())
            return int(ExitOk);
        std::fprintf(stderr, "lexo: stopped; run the same command again to continue\n");
        return 130;
    };
    if (!single) {
        // Each keyword's row, found once: the table is searched row by row.
        QHash<QString, int> rows;
        const CGenericTableData& table = doc.m_ResearchTable;
        const QString keywordColumn = ResearchColumns::kKeyword.toString();
        // Walking backwards lets each insert overwrite the entry from a later duplicate row,
        // leaving the lowest row index for each keyword text.
        for (int row = table.GetRowCount() - 1; row >= 0; --row)
            rows.insert(table.GetCellText(row, keywordColumn), row); // the first row wins
        // One line per source: keywords answered and ideas stored.
        for (const ResearchSourceRow& source : ResearchSourceTable) {
            qsizetype answered = 0, fresh = 0, ideas = 0;
            // A keyword counts as answered if this run stored an answer, as fresh if it was not
            // due when it started, and otherwise as neither. Ideas are summed from the source's
            // first column for every keyword, looked up this run or not.
            for (const QString& keyword : keywords) {
                if (run.Answered().value(keyword).contains(source.name.toString()))
                    ++answered;
                else if (!run.Due(keyword, source.name))
                    ++fresh;
                const int row = rows.value(keyword, -1);
                // A source whose first column is empty contributes no ideas.
                if (row >= 0 && !source.columns[0].column.isEmpty())
                    ideas += CountIdeas(doc, row, source.columns[0].column);
            }
            QString text = QStringLiteral("%1: %2 of %3 keywords answered").arg(source.name).arg(answered).arg(keywords.size());
            if (fresh > 0)
                text += QStringLiteral(" (%1 fresh, not looked up)").arg(fresh);
            Cli::OutLine(text + QStringLiteral(", %1 %2").arg(ideas).arg(source.columns[0].noun));
        }
        // Left-out messages follow the per-source lines. Blocked sources the run did not leave out
        // get the driver's own message.
        for (const QString& message : run.LeftOutMessages())
            Cli::OutLine(message);
        for (const QString& source : blocked)
            if (!driver.IsLeftOut(source))
                Cli::OutLine(CLookupDriver::BlockedMessage(source));
        return finish();
    }

    // One keyword: one line per source, in the order they are looked up; a
    // source that answered with a challenge page says so instead.
    const QString& keyword = keywords.first();
    const int row = doc.m_ResearchTable.FindRowByText(ResearchColumns::kKeyword.toString(), keyword);
    const QSet<QString> answered = run.Answered().value(keyword);
    // i indexes both SourceNames and ResearchSourceTable. A blocked source prints only the blocked
    // message. Otherwise the suffix notes a fresh source that was skipped, or a due source that
    // stored nothing; the second note appears only when leftTo is empty.
    const auto line = [&](size_t source, const QString& ideas) {
        const QString name = CLookupDriver::SourceNames()[source].toString();
        if (blocked.contains(name)) {
            Cli::OutLine(CLookupDriver::BlockedMessage(name));
            return;
        }
        QString text = name + QStringLiteral(": ") + ideas;
        if (!run.Due(keyword, CLookupDriver::SourceNames()[source]))
            text += QStringLiteral(" (fresh, not looked up)");
        else if (!answered.contains(name) && ResearchSourceTable[source].leftTo.isEmpty())
            text += QStringLiteral(" (no answer stored)");
        Cli::OutLine(text);
    };
    // Counts every non-empty idea column of the source, joined as "N noun, M noun".
    const auto counts = [&](const ResearchSourceRow& source) {
        QStringList parts;
        for (const ResearchIdeaColumn& c : source.columns)
            if (!c.column.isEmpty())
                parts << QStringLiteral("%1 %2").arg(CountIdeas(doc, row, c.column)).arg(c.noun);
        return parts.join(QStringLiteral(", "));
    };
    for (size_t i = 0; i < ResearchSourceTable.size(); ++i) {
        const ResearchSourceRow& source = ResearchSourceTable[i];
        QString ideas = counts(source);
        // A due source with leftTo names the source its lookup is left to, and that note replaces
        // the missing-answer note.
        if (!source.leftTo.isEmpty() && run.Due(keyword, source.name))
            ideas += QStringLiteral(" (left to %1)").arg(source.leftTo);
        // detail is optional per source and appends its own text, read from the document.
        if (source.detail)
            ideas += source.detail(doc);
        line(i, ideas);
    }
    // Blocked answers of a source's own parts (the engines, in the table's
    // order), then any other (the suggestion services).
    QStringList said;
    // said keeps a label shared by several readers from being reported twice. The last loop covers
    // blocked names that were not said already and are not research sources.
    for (const ResearchSourceRow& source : ResearchSourceTable)
        for (const ResearchReader& reader : source.readers)
            if (!reader.label.isEmpty() && blocked.contains(reader.label) && !said.contains(reader.label)) {
                said << reader.label.toString();
                Cli::OutLine(CLookupDriver::BlockedMessage(reader.label.toString()));
            }
    for (const QString& source : blocked)
        if (!said.contains(source) && !FindResearchSource(source))
            Cli::OutLine(CLookupDriver::BlockedMessage(source));
    return finish();
}

// Every keyword's ideas as a table: keyword, source, rank, idea.
int AllIdeas(const QString& path, const ResearchIdeaColumn* only, bool tsv) {
    COrmondDoc doc;
    if (!Cli::OpenProject(doc, path))
        return ExitFailed;
    // Fields are quoted for CSV, or passed through Cli::TsvField for TSV. The keyword is escaped
    // once per row and reused. The header words go out unescaped.
    const auto field = [tsv](QString text) {
        if (tsv)
            return Cli::TsvField(text);
        RowText::QuoteCsvField(text);
        return text;
    };
    const QChar separator = tsv ? u'\t' : u',';
    Cli::OutLine(QStringList({QStringLiteral("keyword"), QStringLiteral("source"), QStringLiteral("rank"),
                              QStringLiteral("idea")})
                     .join(separator));
    const CGenericTableData& table = doc.m_ResearchTable;
    const QString keywordColumn = ResearchColumns::kKeyword.toString();
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const QString keyword = field(table.GetCellText(row, keywordColumn));
        for (const ResearchSourceRow& source : ResearchSourceTable) {
            for (const ResearchIdeaColumn& column : source.columns) {
                // Columns without a cell column or an ideas name are skipped. Rank restarts at 1
                // for each cell and follows line order.
                if (column.column.isEmpty() || column.ideasName.isEmpty() || (only && &column != only))
                    continue;
                const QString name = column.ideasName.toString();
                int rank = 0;
                for (const QString& idea :
                     table.GetCellText(row, column.column.toString()).split(u'\n', Qt::SkipEmptyParts))
                    Cli::OutLine(keyword + separator + name + separator + QString::number(++rank) + separator +
                                 field(idea));
            }
        }
    }
    return ExitOk;
}

// Without --all the source defaults to news. With --all, --source narrows the table, and leaving
// it out prints every column.
int Ideas(const QStringList& args) {
    QCommandLineParser p;
    const QCommandLineOption source(
        QStringLiteral("source"),
        QStringLiteral("Which ideas (news by default; every source with --all): ") + IdeaColumnNames() + u'.',
        QStringLiteral("NAME"));
    const QCommandLineOption all(QStringLiteral("all"),
                                 QStringLiteral("Print every base keyword's ideas as a table with a header line: "
                                                "keyword, source, rank, idea (no KEYWORD)."));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("With --all: csv (default) or tsv."),
                                    QStringLiteral("FORMAT"), QStringLiteral("csv"));
    p.addOptions({source, all, format});
    if (int rc = Cli::Parse(
            p, QStringLiteral("ideas"),
            QStringLiteral("Prints the keyword ideas a base keyword's research stored for "
                           "one source, one per line; with --all, every keyword's ideas as a table."),
            args, {{QStringLiteral("FILE"), QStringLiteral("The project file (.LXWB).")}, kKeywordArg}, 1, 2);
        rc >= 0)
        return rc;
    const ResearchIdeaColumn* chosen = nullptr;
    if (p.isSet(source) || !p.isSet(all)) {
        const QString name = p.isSet(source) ? p.value(source) : QStringLiteral("news");
        chosen = FindIdeaColumn(name);
        if (!chosen)
            return Cli::Usage(QStringLiteral("unknown source \"%1\": use %2").arg(name, IdeaColumnNames()));
    }
    const QStringList positional = p.positionalArguments();
    if (p.isSet(all)) {
        if (positional.size() != 1)
            return Cli::Usage(QStringLiteral("ideas: --all takes the FILE alone"));
        // The format is compared lower-cased, so "TSV" is accepted; the error message echoes the
        // value as given.
        const QString f = p.value(format).toLower();
        if (f != u"csv" && f != u"tsv")
            return Cli::Usage(QStringLiteral("unknown format \"%1\": use csv or tsv").arg(p.value(format)));
        return AllIdeas(positional[0], chosen, f == u"tsv");
    }
    if (positional.size() != 2)
        return Cli::Usage(QStringLiteral("ideas: give FILE and KEYWORD, or FILE with --all"));
    COrmondDoc doc;
    if (!Cli::OpenProject(doc, positional[0]))
        return ExitFailed;
    const QString keyword = positional[1];
    // The keyword is looked up as typed, with no region tokens applied as research does.
    const int row = doc.m_ResearchTable.FindRowByText(ResearchColumns::kKeyword.toString(), keyword);
    if (row < 0)
        return Cli::Fail(QStringLiteral("no base keyword \"%1\" in %2").arg(keyword, positional[0]));
    // chosen is set at this point: without --all, the code above either resolves a column or
    // returns.
    for (const QString& idea :
         doc.m_ResearchTable.GetCellText(row, chosen->column.toString()).split(u'\n', Qt::SkipEmptyParts))
        Cli::OutLine(idea);
    return ExitOk;
}

} // namespace

// The two research commands, each with its words as typed, its summary and its handler.
QList<CliCommand> ResearchCommands() {
    return {
        {QStringLiteral("research"), QStringLiteral("Look a base keyword up on the research sources."),
         Research},
        {QStringLiteral("ideas"), QStringLiteral("Print the keyword ideas of a base keyword."), Ideas},
    };
}
