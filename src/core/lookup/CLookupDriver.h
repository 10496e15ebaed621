#pragma once

#include "core/research/IRequestQueue.h"
#include "core/research/SearchSuggestions.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <memory>

class COrmondDoc;
class ITweetsView;

// Turns a base keyword into web lookups and their answers into research
// results. StartLookups queues, source by source, the requests of every
// source whose last answer is older than a day; ParseRequestResult receives
// each finished request and hands it by its kind to the handler that parses
// it into the keyword's research row.
//
// The driver keeps no state of its own: what is pending lives in the request
// queue, what is done in the "-Last Check At" stamps of the research table.
// Without a project (no document) nothing is queued or stored. User-interface
// thread only.
class CLookupDriver {
public:
    // The tweets view of the project, or none.
    using TweetsViewFinder = std::function<ITweetsView*()>;
    // The current local time as a day count (CDateValue::Now by default).
    using Clock = std::function<double()>;

    // Stamp names in the order StartLookups visits the sources.
    static constexpr size_t kSourceCount = 6;
    static const std::array<QStringView, kSourceCount>& SourceNames();
    // Minutes a source's answer stays fresh for an ordinary lookup.
    static constexpr int kMaxAgeMinutes = 1440;

    CLookupDriver(COrmondDoc* doc, IRequestQueue& queue);

    COrmondDoc* GetDocument() const { return m_pDoc; }
    void SetDocument(COrmondDoc* doc) { m_pDoc = doc; }
    IRequestQueue& Queue() const { return m_queue; }
    void SetTweetsViewFinder(TweetsViewFinder finder) { m_findTweetsView = std::move(finder); }
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // True when the source is due for the keyword: no research row with that
    // exact keyword, no usable stamp, or a stamp not later than now minus
    // maxAgeMinutes. With 0 a source is due unless its stamp lies ahead.
    bool NeedsSourceLookup(const QString& keyword, QStringView source, int maxAgeMinutes) const;

    // Queues the due lookups of one base keyword, the keyword being the tag
    // of every request. The selection ("all", "competition" or any other
    // text) restricts only the search engines; force makes every source due.
    // False only without a project. An empty keyword queues nothing.
    bool StartLookups(const QString& keyword, const QString& selection, bool force);

    // The finished request's answer, handed to the reader of its kind
    // (ignoring case) in the research source table; the trends client's
    // kinds go to StoreTrendsResponse; an unknown kind is dropped. The headers and the success flag
    // are not looked at: an error text is read like a page. A challenge,
    // consent or captcha page (IsBlockedAnswer) is not handed on: it is
    // reported as blocked, the host's pause doubles, and the source's stored
    // answer and stamp stay. Always true.
    bool ParseRequestResult(const QString& tag, const QString& kind, const QString& text,
                            const QString& headers = QString(), bool success = true);

    // Told of every blocked answer: the source ("Google", "Amazon", ...)
    // and the message "SOURCE: blocked (challenge page)".
    using BlockedHandler = std::function<void(const QString& source, const QString& message)>;
    void SetBlockedHandler(BlockedHandler handler) { m_onBlocked = std::move(handler); }
    // The sources that answered with a challenge page, first one first.
    const QStringList& BlockedSources() const { return m_blocked; }
    static QString BlockedMessage(const QString& source);
    // The source name of a request kind: the engine's name, or the stamp
    // name of the source ("Amazon", "News", "Ebay").
    static QString SourceOfKind(const QString& kind);

    // The search suggestions of a keyword in flight: requests answered and
    // asked; {0, 0} when none are.
    struct SuggestionProgress {
        int answered = 0;
        int asked = 0;
    };
    SuggestionProgress SuggestionsProgress(const QString& keyword) const;
    // Told after every suggestion answer: the keyword and "12 of 38".
    using ProgressHandler = std::function<void(const QString& keyword, const QString& progress)>;
    void SetSuggestionProgressHandler(ProgressHandler handler) {
        m_onSuggestionProgress = std::move(handler);
    }
    // Told when a suggestion service answered with something else than
    // suggestions: the message names the service.
    using NoticeHandler = std::function<void(const QString& message)>;
    void SetNoticeHandler(NoticeHandler handler) { m_onNotice = std::move(handler); }
    const QStringList& Notices() const { return m_notices; }

    // What a typed or linked keyword did to the research table.
    struct KeywordEntry {
        QString keyword;    // the keyword researched (trimmed, tokens removed); empty: none
        int row = -1;       // its research row
        bool added = false; // the row is new
        bool started = false;
        bool regionOnly = false; // the text held region tokens and nothing else
    };
    // The research keyword box: region tokens applied (a chosen region is
    // stored in the project), the keyword left trimmed, its row found or
    // added, and its lookups started. Nothing but the tokens when no keyword
    // is left; nothing at all without a project or for blank text.
    KeywordEntry EnterResearchKeyword(const QString& boxText);
    // A keyword picked on the trends page: trimmed, its row found or added,
    // its lookups started. Nothing for blank text or without a project.
    KeywordEntry ResearchKeywordFromLink(const QString& keyword);

    // Delete Selected: removes the row whose keyword is exactly `keyword`
    // (shown at `selectedIndex` in the base keyword list), marks the project
    // modified and makes the row after the one that moved into its place
    // current (the last row when there is none after it). Returns the index
    // asked to become current, or -1.
    int DeleteKeyword(const QString& keyword, int selectedIndex);
    // Delete All: every research row goes, the headings stay; the current
    // row index is left as it was. False when there was nothing to delete.
    bool DeleteAllKeywords();

    // What one answer did: the keyword, the source's stamp name ("Amazon",
    // "Competition", "Suggestions"), the name a blocked answer is reported
    // under ("Google", "Suggest Bing"), and the outcome. A suggestion run is
    // reported once, when its last answer has come.
    struct SourceAnswer {
        enum Outcome { Stored, Blocked, Failed };
        QString keyword;
        QString source;
        QString name;
        Outcome outcome = Stored;
    };
    using AnswerHandler = std::function<void(const SourceAnswer& answer)>;
    void SetAnswerHandler(AnswerHandler handler) { m_onAnswer = std::move(handler); }

    // The queue has no request of the keyword left (all answered, stopped
    // or dropped): a suggestion run that did not finish ends; what it read
    // is stored already, without a stamp, so the source stays due.
    void EndKeyword(const QString& keyword);
    // Stop All: every run in flight ends as EndKeyword ends one.
    void StopAll();
    // Leaves a source out of every lookup started from now on, by the name
    // its blocked answers are reported under ("Bing", "Amazon", "Suggest
    // Google"); requests already queued are the caller's to drop.
    void LeaveOut(const QString& name) { m_leftOut.insert(name); }
    bool IsLeftOut(const QString& name) const { return m_leftOut.contains(name); }
    // The name a request kind's blocked answers are reported under.
    static QString BlockedNameOfKind(const QString& kind);

    // For the rows of the research source table: the tweets view, the
    // search suggestions' requests of a keyword (the number asked) and
    // their answers.
    ITweetsView* TweetsView() const;
    bool HasSuggestionRun(const QString& keyword) const { return m_suggestionRuns.contains(keyword); }
    int StartSuggestions(const QString& keyword, const QString& region);
    // status: the answer's HTTP status when known; a 429, or a refusal or
    // 200 whose page (text) is a challenge, marks the service blocked.
    void HandleSuggestionAnswer(const QString& tag, const QString& kind, const QString& text, bool success,
                                int status = 0);

private:
    void Notice(const QString& message);
    void Report(const QString& keyword, const QString& kind, SourceAnswer::Outcome outcome);
    // The queue the sources send to: the driver's, less the sources left out.
    class CLeftOutFilter : public IRequestQueue {
    public:
        explicit CLeftOutFilter(CLookupDriver& driver) : m_driver(driver) {}
        bool Queue(const WebRequest& request, bool atFront) override;
        void DoubleHostPause(const QString& host) override { m_driver.m_queue.DoubleHostPause(host); }

    private:
        CLookupDriver& m_driver;
    };
    double Now() const;

    COrmondDoc* m_pDoc;
    IRequestQueue& m_queue;
    TweetsViewFinder m_findTweetsView;
    Clock m_clock;
    BlockedHandler m_onBlocked;
    QStringList m_blocked;
    ProgressHandler m_onSuggestionProgress;
    NoticeHandler m_onNotice;
    AnswerHandler m_onAnswer;
    QStringList m_notices;
    QSet<QString> m_leftOut;
    std::unique_ptr<CLeftOutFilter> m_pFiltered;
    struct SuggestionRun {
        int asked = 0;
        int answered = 0;
        bool blocked = false;
        std::shared_ptr<CSuggestionTally> tally;
    };
    QHash<QString, SuggestionRun> m_suggestionRuns; // by keyword
};

// The same freshness test on any project, at a given time (a day count).
bool NeedsSourceLookup(const COrmondDoc& doc, const QString& keyword, QStringView source, int maxAgeMinutes,
                       double now);

// ApplyRegionTokens, storing a chosen region in the project (and its
// setting). Returns the keyword left.
QString ApplyRegionTokens(COrmondDoc& doc, const QString& text);
