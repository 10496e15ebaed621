#pragma once

#include "core/fetch/CHttpGet.h"
#include "core/fetch/CHttpThrottle.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>

// The web fetch engine's pending request queue, its running requests and the
// per-host pause. It lives on the user-interface thread (the thread that
// creates it), which alone touches the queue and the tables; every started
// request runs its transfer on a worker thread of its own, which posts its
// progress, connection stages and completion to this thread.
//
// The owner drives the pump: the workbench calls OnHeartbeat from its
// 3-second timer, `lexo fetch` from a timer of its own. Results and status
// texts go to the handlers the owner sets.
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
    // The current time; the system clock by default.
    void SetClock(Clock clock) { m_Clock = std::move(clock); }
    void SetRandomSource(RandomSource random) { m_Random = std::move(random); }
    // The HTTP transfer by default.
    void SetTransfer(TransferProc transfer) { m_Transfer = std::move(transfer); }

    // Queues "URL::tag::kind" at the front or the back unless an equal line
    // (ignoring case) is queued already, which then keeps its place.
    bool QueueRequest(const QString& kind, const QString& tag, const QString& url, bool atFront = false);
    // The same for a line made already; true when it was added.
    bool QueueRequestLine(const QString& line, bool atFront);
    // The pump: starts the head request when the connection limit and its
    // host's pause allow.
    StartResult TryStartNextRequest();
    // One heartbeat: runs the pump once and shows "Http Connection Wait"
    // when the head has to wait.
    void OnHeartbeat();
    // Starts a request at once, whatever the limit and the pause.
    CHttpGet* StartRequest(const QString& url, const QString& tag, const QString& kind);
    // Handles a message of a worker: completion (HttpMessages::kFinishedOk or
    // kFinishedWithError, with the request), progress (kProgress, with the
    // request) or a stage (kStageBase plus the request id, with its text).
    void OnRequestDone(quint32 nParam, CHttpGet* pRequest, const QString& strStage = QString());

    // Stop All: empties the queue and cancels the running requests, which
    // complete as failed ("The transfer was cancelled").
    void StopAll();
    bool CanStopAll() const { return !m_PendingRequests.isEmpty() || !m_Requests.empty(); }
    // True while any started request has not been handled yet.
    bool IsLookupActive() const { return !m_Requests.empty(); }
    qsizetype GetRequestCount() const { return qsizetype(m_Requests.size()); }
    const QStringList& PendingRequests() const { return m_PendingRequests; }
    quint16 NextRequestNumber() const { return m_nNextRequestId; }
    // The host's record (matched ignoring case), or null before its first
    // completion.
    const CHttpThrottle* FindThrottle(const QString& host) const;
    // The host answered with a challenge page: its pause is doubled for as
    // long as this queue lives (at most 64 times the settings' pause).
    void DoubleHostPause(const QString& host);

    // "URL::tag::kind", and back; a URL or tag holding "::" is cut there.
    static QString MakeRequestLine(const QString& url, const QString& tag, const QString& kind);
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
    QDateTime Now() const;
    void ShowStatus(const QString& text, const QString& key);
    CHttpGet* FindRunning(quint16 id) const;
    void ShowProgress(CHttpGet* pRequest, qint64 chars);
    static void PostProgress(CHttpGet& request, qint64 chars);
    // Cancels the running transfers and joins them, answering their reports
    // meanwhile without passing anything on.
    void StopWorkers();

    QStringList m_PendingRequests;
    QSet<QString> m_PendingFolded; // the queued lines, folded, for the equality test
    std::unordered_map<CHttpGet*, std::unique_ptr<CHttpGet>> m_Requests;
    QHash<QString, CHttpThrottle> m_Throttles; // by host folded to lower case
    quint16 m_nNextRequestId = 0;
    bool m_bInTryStart = false;
    bool m_bClosing = false;

    ResultHandler m_ResultHandler;
    StatusHandler m_StatusHandler;
    Clock m_Clock;
    RandomSource m_Random;
    TransferProc m_Transfer;
};
