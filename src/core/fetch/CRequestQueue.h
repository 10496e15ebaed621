#pragma once

#include "core/fetch/CHttpGet.h"
#include "core/fetch/CHttpThrottle.h"
#include "core/fetch/HostPacing.h"
#include "core/fetch/WebRequest.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>

// The web fetch engine's waiting requests, its running requests and the
// pause of every host. It lives on the user-interface thread (the thread
// that creates it), which alone touches the queues and the tables; every
// started request runs its transfer on a worker thread of its own, which
// posts its progress, connection stages and completion to this thread.
//
// Requests wait in one queue per host. A request starts as soon as its host
// is due (its pause after the last completion is over) and a connection is
// free: right after it is queued, on every completion and from a timer set
// to the next due time, never behind another host's pause. A host with a
// pause runs one request at a time; one whose pause is zero may use every
// free connection. Among the requests that may start, the higher priority
// goes first, then the tag (keyword) served longest ago, so keywords take
// turns, then the order of queuing; a host's requests of one priority and
// tag keep their order.
class CRequestQueue : public QObject {
public:
    // The owner's result handler (ParseRequestResult). On success text is the
    // page text trimmed of white space and headers the response header block;
    // on failure text is the first line of the error and headers the response
    // header block, or the whole error text when no headers came.
    using ResultHandler = std::function<void(const QString& tag, const QString& kind, const QString& text,
                                             const QString& headers, bool success)>;
    // The owner's status line (SetStatusMessage); tag and kind are not shown.
    using StatusHandler = std::function<void(const QString& text, const QString& tag, const QString& kind)>;
    using Clock = std::function<QDateTime()>;
    // Any uniform non-negative integers.
    using RandomSource = std::function<quint32()>;
    // What a worker runs for its request before the completion is posted.
    using TransferProc = std::function<void(CHttpGet&)>;

    // TryStartNextRequest's answers.
    enum StartResult { NothingToDo = 0, MustWait = 1, Started = 2 };

    static constexpr QStringView kHttpConnectionWait = u"Http Connection Wait";
    static constexpr QStringView kNoHostWaitFlag = u"_NOHCW";
    static constexpr QStringView kNoRedirectFlag = u"_NOREDIR";

    explicit CRequestQueue(QObject* parent = nullptr);
    // Stops the running transfers and joins their workers; no handler is
    // called from here on.
    ~CRequestQueue() override;

    void SetResultHandler(ResultHandler handler) { m_ResultHandler = std::move(handler); }
    void SetStatusHandler(StatusHandler handler) { m_StatusHandler = std::move(handler); }
    // Told when the last waiting or running request of a tag has been handled
    // (or dropped by Stop All or StopTag).
    using TagDoneHandler = std::function<void(const QString& tag)>;
    void SetTagDoneHandler(TagDoneHandler handler) { m_TagDoneHandler = std::move(handler); }
    // The current time; the system clock by default.
    void SetClock(Clock clock) { m_Clock = std::move(clock); }
    void SetRandomSource(RandomSource random) { m_Random = std::move(random); }
    // The HTTP transfer by default.
    void SetTransfer(TransferProc transfer) { m_Transfer = std::move(transfer); }

    // Queues a request at the front or the back of its host's queue unless
    // an equal one (address, tag and kind, ignoring case) waits already,
    // which then keeps its place. True when it was added. Requests that may
    // start do so as soon as this thread's events run.
    bool Queue(const WebRequest& request, bool atFront = false);
    bool QueueRequest(const QString& kind, const QString& tag, const QString& url, bool atFront = false,
                      RequestPriority priority = RequestPriority::Lookup);
    // The same for a line "URL::tag::kind"; true when it was added.
    bool QueueRequestLine(const QString& line, bool atFront);
    // Starts the best request that may start now.
    StartResult TryStartNextRequest();
    // Starts every request that may start now and sets the timer to the
    // next time a waiting host is due; the number started.
    int Pump();
    // One heartbeat: pumps and shows "Http Connection Wait" while requests
    // wait and none may start.
    void OnHeartbeat();
    // Starts a request at once, whatever the limit and the pause.
    CHttpGet* StartRequest(const QString& url, const QString& tag, const QString& kind);
    // Handles a message of a worker: completion (HttpMessages::kFinishedOk or
    // kFinishedWithError, with the request), progress (kProgress, with the
    // request) or a stage (kStageBase plus the request id, with its text).
    void OnRequestDone(quint32 nParam, CHttpGet* pRequest, const QString& strStage = QString());

    // Stop All: empties the queues and cancels the running requests, which
    // complete as failed ("The transfer was cancelled").
    void StopAll();
    // The same for the requests of one tag; the number of waiting ones dropped.
    qsizetype StopTag(const QString& tag);
    // Drops the waiting requests the predicate picks; the number dropped.
    qsizetype DropWaiting(const std::function<bool(const WebRequest&)>& pick);
    bool CanStopAll() const { return m_nWaiting > 0 || !m_Requests.empty(); }
    // True while any started request has not been handled yet.
    bool IsLookupActive() const { return !m_Requests.empty(); }
    qsizetype GetRequestCount() const { return qsizetype(m_Requests.size()); }
    // Waiting requests, as lines "URL::tag::kind", in the order they were
    // queued (those queued at the front first).
    QStringList PendingRequests() const;
    qsizetype WaitingCount() const { return m_nWaiting; }
    // Waiting and running requests of a tag.
    qsizetype TagCount(const QString& tag) const { return m_TagCounts.value(tag); }
    // What waits: requests, the hosts they wait for, and the milliseconds
    // until the next host is due (-1: none is paused; a connection must free).
    struct WaitState {
        qsizetype requests = 0;
        qsizetype hosts = 0;
        qint64 nextInMs = -1;
    };
    WaitState Waiting() const;
    // "12 requests waiting for 3 hosts, next in 4 s"; empty when none waits.
    static QString WaitingText(const WaitState& w);
    quint16 NextRequestNumber() const { return m_nNextRequestId; }
    // The host's record (matched ignoring case), or null before its first
    // completion.
    const CHttpThrottle* FindThrottle(const QString& host) const;
    // The host answered with a challenge page: its pause is doubled for as
    // long as this queue lives (at most 64 times the settings' pause).
    void DoubleHostPause(const QString& host);

    // A request line (MakeRequestLine) back into its parts; a URL or tag
    // holding "::" is cut there.
    static void SplitRequestLine(const QString& line, QString& url, QString& tag, QString& kind);
    // "tag::::kind" when both are set, else the one that is; split at the
    // first "::::", both empty when there is none.
    static QString MakeRequestKey(const QString& tag, const QString& kind);
    static void SplitRequestKey(const QString& key, QString& tag, QString& kind);

    // Worker side. Reports are posted to this queue's thread without waiting
    // and arrive in the order sent; they are skipped once the request is
    // cancelled. A read's progress report is left out while the previous one
    // has not been shown yet, so a fast transfer never floods this thread;
    // FlushProgress then sends the figure of the last read, and a final
    // report (the end of reading) is always sent.
    enum class ProgressReport { AfterRead, Final };
    static void SendProgress(CHttpGet& request, ProgressReport kind = ProgressReport::AfterRead);
    static void FlushProgress(CHttpGet& request);
    static void SendStage(CHttpGet& request, const QString& text);
    // Posts the completion; the worker touches nothing of the record after.
    static void FinishRequest(CHttpGet& request);

private:
    struct WaitingRequest {
        WebRequest request;
        QString folded; // the line folded, for the equality test
        qint64 order = 0;
    };
    // One tag's waiting requests of one priority on one host, in order.
    struct Lane {
        QString tag;
        std::deque<WaitingRequest> items;
    };
    // The tags' lanes of one priority in turn, the one to serve first in
    // front; found by tag at once, however many keywords wait.
    struct LaneRing {
        std::list<Lane> order;
        QHash<QString, std::list<Lane>::iterator> byTag;
        bool empty() const { return order.empty(); }
        // The tag's lane, made at the back when it has none.
        std::list<Lane>::iterator LaneOf(const QString& tag);
        // The front lane's turn is over: to the back, or gone when empty.
        void Rotate();
        void Erase(std::list<Lane>::iterator lane);
    };
    struct HostQueue {
        QString host; // as HostFromUrl gives it
        std::array<LaneRing, kRequestPriorityCount> lanes; // by priority
        qsizetype waiting = 0;
        int running = 0;
        const WaitingRequest* Front() const;
    };

    QDateTime Now() const;
    void ShowStatus(const QString& text, const QString& key);
    CHttpGet* FindRunning(quint16 id) const;
    void ShowProgress(CHttpGet* pRequest, qint64 chars);
    static void PostProgress(CHttpGet& request, qint64 chars);
    // Cancels the running transfers and joins them, answering their reports
    // meanwhile without passing anything on.
    void StopWorkers();
    // The milliseconds until the host may start a request (0: now); -1 when
    // it must wait for its running request to end first.
    qint64 HostDueInMs(const HostQueue& queue, const QDateTime& now) const;
    // The settings the pump reads, read once per pass of it: a pass looks
    // at every host for every start.
    HostPause PauseOf(const HostQueue& queue) const;
    qint32 MaxConnections() const;
    class CSettingsPass;
    // A pump once this thread's events run; several asks make one pump.
    void SchedulePump();
    void ArmDueTimer(qint64 ms);
    void TakeFront(HostQueue& queue);
    void ForgetWaiting(const WaitingRequest& w);
    void CountTag(const QString& tag, int delta);
    qsizetype DropWhere(const std::function<bool(const WebRequest&)>& pick);

    QHash<QString, HostQueue> m_Hosts; // by host folded to lower case
    QSet<QString> m_PendingFolded;     // the waiting lines, folded, for the equality test
    qsizetype m_nWaiting = 0;
    qint64 m_nFrontOrder = 0;
    qint64 m_nBackOrder = 0;
    QHash<QString, qint64> m_TagServed; // when each tag last had a request started
    qint64 m_nServed = 0;
    QHash<QString, qsizetype> m_TagCounts; // waiting and running requests per tag
    std::unordered_map<CHttpGet*, std::unique_ptr<CHttpGet>> m_Requests;
    std::unordered_map<CHttpGet*, QString> m_RequestTags;
    QHash<QString, CHttpThrottle> m_Throttles; // by host folded to lower case
    QTimer* m_pDueTimer = nullptr;
    mutable bool m_bInPass = false;
    mutable std::optional<qint32> m_PassMaxConnections;
    mutable QHash<QString, HostPause> m_PassPauses;
    bool m_bPumpScheduled = false;
    quint16 m_nNextRequestId = 0;
    bool m_bInTryStart = false;
    bool m_bClosing = false;

    ResultHandler m_ResultHandler;
    StatusHandler m_StatusHandler;
    TagDoneHandler m_TagDoneHandler;
    Clock m_Clock;
    RandomSource m_Random;
    TransferProc m_Transfer;
};
