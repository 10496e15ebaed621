/*
 * Schedules web requests by host, priority and tag, and starts each one on its own worker thread.
 * Queue files a request under its lowercased host, then its priority's ring of per-tag lanes, and
 * refuses exact repeats. Pump, run from a queued call, a completion, the due timer or the
 * heartbeat, starts requests while connections are free and the chosen host's pause has passed.
 * Workers report stages, progress and completion back through queued calls. OnRequestDone joins
 * the worker, hands the result to the result handler, stamps the host's throttle and pumps again.
 * Per-tag counts fire the tag-done handler when a tag has nothing left.
 */
#include "core/fetch/CRequestQueue.h"

#include "core/app/CSettingsStore.h"
#include "core/fetch/CHgSession.h"
#include "core/fetch/HostPacing.h"
#include "core/fetch/HttpTransfer.h"
#include "core/text/TextHelpers.h"
#include "core/util/CaseFold.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <limits>
#include <system_error>

namespace {

// A request line joins URL, tag and kind with "::", while a request's key joins only tag and kind
// with "::::".
constexpr QStringView kLineSeparator = u"::";
constexpr QStringView kKeySeparator = u"::::";

} // namespace

// The clock (UTC), the random draw (masked to 31 bits, so never negative) and the transfer
// procedure are stored callables. The rest of the file reads time only through Now, draws only
// through m_Random and starts transfers only through m_Transfer.
CRequestQueue::CRequestQueue(QObject* parent)
    : QObject(parent), m_Clock([] { return QDateTime::currentDateTimeUtc(); }),
      m_Random([] { return QRandomGenerator::global()->generate() & 0x7FFFFFFFu; }),
      m_Transfer(HttpTransfer) {}

CRequestQueue::~CRequestQueue() {
    // StopWorkers sets the closing flag, drops every waiting request and joins every worker, so no
    // transfer is still running when the pool's idle connections are closed.
    StopWorkers();
    // Kept-alive connections end with the queue that used them.
    CHgSession::CloseIdleConnections();
}

// Splits only at the first two "::". "u::t::k::x" gives URL "u", tag "t" and kind "k::x". "u::t"
// gives an empty kind, and a line without "::" is all URL.
void CRequestQueue::SplitRequestLine(const QString& line, QString& url, QString& tag, QString& kind) {
    const qsizetype first = line.indexOf(kLineSeparator);
    if (first < 0) {
        url = line;
        tag.clear();
        kind.clear();
        return;
    }
    url = line.left(first);
    const QStringView rest = QStringView(line).sliced(first + kLineSeparator.size());
    const qsizetype second = rest.indexOf(kLineSeparator);
    if (second < 0) {
        tag = rest.toString();
        kind.clear();
        return;
    }
    tag = rest.left(second).toString();
    kind = rest.sliced(second + kLineSeparator.size()).toString();
}

// Tag "t" and kind "k" give "t::::k". With only one of them set, the key is that one alone, and
// two empty parts give an empty key.
QString CRequestQueue::MakeRequestKey(const QString& tag, const QString& kind) {
    if (!tag.isEmpty() && !kind.isEmpty())
        return QString(tag).append(kKeySeparator).append(kind);
    return tag.isEmpty() ? kind : tag;
}

void CRequestQueue::SplitRequestKey(const QString& key, QString& tag, QString& kind) {
    // The tag is everything before the first "::::" and the kind everything after it.
    const qsizetype at = key.indexOf(kKeySeparator);
    if (at < 0) {
        tag.clear();
        kind.clear();
        return;
    }
    tag = key.left(at);
    kind = key.mid(at + kKeySeparator.size());
}

bool CRequestQueue::QueueRequest(const QString& kind, const QString& tag, const QString& url, bool atFront,
                                 RequestPriority priority) {
    // A request already waiting keeps its place; queuing it again is no failure.
    Queue(WebRequest{url, tag, kind, priority}, atFront);
    return true;
}

bool CRequestQueue::QueueRequestLine(const QString& line, bool atFront) {
    WebRequest request;
    SplitRequestLine(line, request.url, request.tag, request.kind);
    return Queue(request, atFront);
}

// Refuses while closing, or when the same request line, folded to ignore case, is already waiting.
// The folded line stays in m_PendingFolded until the request is taken to run or is dropped, so the
// same line can be queued again as soon as it starts.
bool CRequestQueue::Queue(const WebRequest& request, bool atFront) {
    if (m_bClosing)
        return false;
    QString folded = FoldedNoCase(MakeRequestLine(request.url, request.tag, request.kind));
    if (m_PendingFolded.contains(folded))
        return false;
    m_PendingFolded.insert(folded);
    // HostFromUrl reduces the URL to its host. Hosts that differ only in ASCII case share one
    // queue, which keeps the first request's spelling.
    QString host = request.url;
    HostFromUrl(host);
    HostQueue& queue = m_Hosts[AsciiCase::Lower(host)];
    if (queue.host.isEmpty())
        queue.host = host;
    LaneRing& lanes = queue.lanes[size_t(request.priority)];
    const auto lane = lanes.LaneOf(request.tag);
    // Front requests count down from m_nFrontOrder and back ones count up from m_nBackOrder. With
    // both counters at zero, back A, back B, front C and front D get 1, 2, -1 and -2, so
    // PendingRequests lists D, C, A, B. The scheduler also prefers the smaller number on its last
    // tie.
    WaitingRequest w{request, std::move(folded), atFront ? --m_nFrontOrder : ++m_nBackOrder};
    if (atFront) {
        lane->items.push_front(std::move(w));
        // Its tag's turn comes first on this host too.
        lanes.order.splice(lanes.order.begin(), lanes.order, lane);
    } else {
        lane->items.push_back(std::move(w));
    }
    // TakeFront and DropWhere lower both waiting counts. The tag count rises here and falls only
    // when a scheduler-started request completes or a waiting one is dropped.
    ++queue.waiting;
    ++m_nWaiting;
    CountTag(request.tag, +1);
    // Starting waits for a queued Pump, so many requests queued in a row lead to one pass after
    // the caller returns.
    SchedulePump();
    return true;
}

// Each tag has at most one lane per ring. byTag maps the tag to the lane's list iterator, which
// stays valid while splice moves lanes. A new tag's lane joins at the back of the ring, so it
// waits for its turn.
std::list<CRequestQueue::Lane>::iterator CRequestQueue::LaneRing::LaneOf(const QString& tag) {
    const auto found = byTag.constFind(tag);
    if (found != byTag.constEnd())
        return *found;
    const auto lane = order.insert(order.end(), Lane{tag, {}});
    byTag.insert(tag, lane);
    return lane;
}

// Called right after the front lane gave up an item, so the ring must not be empty. An emptied
// lane leaves the ring and byTag; otherwise it moves to the back. For lanes A, B, C it gives B, C,
// A, so the tags of one host and priority take turns one request at a time.
void CRequestQueue::LaneRing::Rotate() {
    if (order.front().items.empty())
        Erase(order.begin());
    else
        order.splice(order.end(), order, order.begin());
}

// Removes the map entry and the list node together, keeping byTag and order in step. The iterator
// passed in is invalid afterwards.
void CRequestQueue::LaneRing::Erase(std::list<Lane>::iterator lane) {
    byTag.remove(lane->tag);
    order.erase(lane);
}

// Rings are scanned from index 0, so a lower priority value comes first. This relies on every lane
// in a ring holding at least one item: LaneOf's new lanes are filled at once, and Rotate and
// DropWhere erase emptied ones.
const CRequestQueue::WaitingRequest* CRequestQueue::HostQueue::Front() const {
    for (const LaneRing& byPriority : lanes)
        if (!byPriority.empty())
            return &byPriority.order.front().items.front();
    return nullptr;
}

// Pops the same item Front returns, from the first non-empty ring's front lane. Callers must copy
// that item before calling this.
void CRequestQueue::TakeFront(HostQueue& queue) {
    for (LaneRing& byPriority : queue.lanes) {
        if (byPriority.empty())
            continue;
        byPriority.order.front().items.pop_front();
        // The next tag's turn on this host.
        byPriority.Rotate();
        --queue.waiting;
        --m_nWaiting;
        return;
    }
}

// Clears only the duplicate guard; the caller adjusts the tag count.
void CRequestQueue::ForgetWaiting(const WaitingRequest& w) {
    m_PendingFolded.remove(w.folded);
}

// Counts each tag's waiting requests plus its scheduler-started running ones. A negative delta for
// an unknown tag is ignored. When the count reaches zero or below, the tag's entry and its served
// stamp go, and the tag-done handler runs unless the queue is closing. That handler may queue
// again and so start a new count.
void CRequestQueue::CountTag(const QString& tag, int delta) {
    auto it = m_TagCounts.find(tag);
    if (it == m_TagCounts.end()) {
        if (delta > 0)
            m_TagCounts.insert(tag, delta);
        return;
    }
    *it += delta;
    if (*it > 0)
        return;
    m_TagCounts.erase(it);
    m_TagServed.remove(tag);
    if (m_TagDoneHandler && !m_bClosing)
        m_TagDoneHandler(tag);
}

// Settings read once while it lives (the outermost one counts).
class CRequestQueue::CSettingsPass {
public:
    // Only the outermost pass owns the cache. Nested passes find m_bInPass set and clear nothing,
    // so cached settings last until the outermost pass ends; the cache members are changed through
    // a const reference.
    explicit CSettingsPass(const CRequestQueue& q) : m_q(q), m_bOuter(!q.m_bInPass) {
        if (m_bOuter)
            m_q.m_bInPass = true;
    }
    // Emptying the cache here makes the next pass read the settings afresh.
    ~CSettingsPass() {
        if (!m_bOuter)
            return;
        m_q.m_bInPass = false;
        m_q.m_PassMaxConnections.reset();
        m_q.m_PassPauses.clear();
    }
    CSettingsPass(const CSettingsPass&) = delete;
    CSettingsPass& operator=(const CSettingsPass&) = delete;

private:
    const CRequestQueue& m_q;
    bool m_bOuter;
};

// Outside a pass, each call asks HostPauseFor. Inside a pass, each lowercased host's pause is read
// once and reused.
HostPause CRequestQueue::PauseOf(const HostQueue& queue) const {
    if (!m_bInPass)
        return HostPauseFor(queue.host);
    const QString key = AsciiCase::Lower(queue.host);
    auto it = m_PassPauses.constFind(key);
    if (it == m_PassPauses.constEnd())
        it = m_PassPauses.insert(key, HostPauseFor(queue.host));
    return *it;
}

// Read once per pass into the optional, so every start of a Pump loop compares against the same
// limit.
qint32 CRequestQueue::MaxConnections() const {
    if (!m_bInPass)
        return CSettingsStore::Get(SettingsKeys::MaxSimulHttpConnections);
    if (!m_PassMaxConnections)
        m_PassMaxConnections = CSettingsStore::Get(SettingsKeys::MaxSimulHttpConnections);
    return *m_PassMaxConnections;
}

// Returns 0 when the host may start now, -1 while a paced host has a request running, and
// otherwise the milliseconds left of its pause. A front request whose kind holds kNoHostWaitFlag
// is always due.
qint64 CRequestQueue::HostDueInMs(const HostQueue& queue, const QDateTime& now) const {
    const WaitingRequest* front = queue.Front();
    if (front && front->request.kind.contains(kNoHostWaitFlag))
        return 0;
    // Read at each use (once a pass), so a changed setting counts from the
    // next start on.
    const HostPause pause = PauseOf(queue);
    if (pause.IsZero())
        return 0;
    // A host that rests between requests is asked one at a time.
    if (queue.running > 0)
        return -1;
    const CHttpThrottle* throttle = FindThrottle(queue.host);
    // A host that never completed a request, or whose stamp falls outside 1971 to 2299, need not
    // wait. A factor doubled before any completion therefore takes effect only from the first
    // completion on.
    if (!throttle || !throttle->HasValidTime())
        return 0;
    // With minMs 2000, maxMs 3000, a draw of 7000 and factor 2, the wait is (2000 + 7000 % 3000) ×
    // 2 = 6000 ms after the last completion; 2500 ms later, 3500 ms are left.
    const qint64 wait =
        (qMax<qint64>(pause.minMs, 0) + (pause.maxMs > 0 ? qint64(throttle->m_nRandomDraw % quint64(pause.maxMs)) : 0)) *
        throttle->m_nPauseFactor;
    const qint64 left = now.msecsTo(throttle->m_LastCompleted.addMSecs(wait));
    return qMax<qint64>(left, 0);
}

CRequestQueue::StartResult CRequestQueue::TryStartNextRequest() {
    // A nested call while a start is being chosen does nothing, and the guard below resets the
    // flag on every return path.
    if (m_bInTryStart || m_bClosing)
        return NothingToDo;
    m_bInTryStart = true;
    const auto clearGuard = qScopeGuard([this] { m_bInTryStart = false; });

    if (m_nWaiting == 0)
        return NothingToDo;
    // The comparison is strict, so a start is still tried when GetRequestCount equals
    // MaxConnections.
    if (GetRequestCount() > MaxConnections())
        return MustWait;

    const QDateTime now = Now();
    HostQueue* best = nullptr;
    const WaitingRequest* bestItem = nullptr;
    qint64 bestServed = 0;
    for (HostQueue& queue : m_Hosts) {
        const WaitingRequest* item = queue.Front();
        if (!item || HostDueInMs(queue, now) != 0)
            continue;
        // Candidates are compared by lower priority value first, then the tag served longest ago.
        // m_TagServed holds the sequence number of the tag's last start, or 0 for a tag not
        // started since it last emptied. If tag X was stamped 5 and Y 3 at equal priority, Y wins.
        const qint64 served = m_TagServed.value(item->request.tag, 0);
        if (bestItem) {
            // Then the host with fewer requests running, so free connections
            // spread over the hosts that may use them.
            const int p = int(item->request.priority), bp = int(bestItem->request.priority);
            if (p != bp ? p > bp
                        : served != bestServed       ? served > bestServed
                          : queue.running != best->running ? queue.running > best->running
                                                           : item->order > bestItem->order)
                continue;
        }
        best = &queue;
        bestItem = item;
        bestServed = served;
    }
    if (!best)
        return MustWait;

    // Copied before TakeFront, because bestItem points into the lane's deque and the pop destroys
    // that item.
    const WaitingRequest taken = *bestItem;
    TakeFront(*best);
    ForgetWaiting(taken);
    m_TagServed.insert(taken.request.tag, ++m_nServed);
    // Counted before the start, so HostDueInMs at once holds back this host's next paced request
    // with -1. OnRequestDone takes the count back.
    ++best->running;
    CHttpGet* request = StartRequest(taken.request.url, taken.request.tag, taken.request.kind);
    // Counted as the tag's already: it moved from waiting to running.
    m_RequestTags.emplace(request, taken.request.tag);
    return Started;
}

int CRequestQueue::Pump() {
    // The flag is cleared first, so a SchedulePump during this pass queues a new call instead of
    // being lost.
    m_bPumpScheduled = false;
    const CSettingsPass pass(*this);
    int started = 0;
    while (TryStartNextRequest() == Started)
        ++started;
    // A host due now waits for a free connection: a completion pumps again.
    // The timer is for hosts still resting.
    if (m_nWaiting > 0) {
        // Looks for the smallest positive wait. Hosts due now (0) or busy (-1) do not arm the
        // timer; they wait for a completion's pump.
        qint64 next = -1;
        const QDateTime now = Now();
        for (const HostQueue& queue : m_Hosts) {
            if (queue.waiting == 0)
                continue;
            const qint64 due = HostDueInMs(queue, now);
            if (due > 0 && (next < 0 || due < next))
                next = due;
        }
        if (next > 0)
            ArmDueTimer(next);
    }
    return started;
}

// Keeps at most one queued call, and none while closing. The queued call checks the flag again: if
// a timer or heartbeat Pump ran in between, it cleared the flag, and this call does nothing.
void CRequestQueue::SchedulePump() {
    if (m_bPumpScheduled || m_bClosing)
        return;
    m_bPumpScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_bPumpScheduled)
                Pump();
        },
        Qt::QueuedConnection);
}

void CRequestQueue::ArmDueTimer(qint64 ms) {
    // The timer is made on first use and owned by the queue as its parent.
    if (!m_pDueTimer) {
        m_pDueTimer = new QTimer(this);
        m_pDueTimer->setSingleShot(true);
        m_pDueTimer->setTimerType(Qt::PreciseTimer);
        connect(m_pDueTimer, &QTimer::timeout, this, [this] { Pump(); });
    }
    // Clamped to 0 up to 24 h (86,400,000 ms, which fits an int). A running timer is restarted
    // only for a sooner time, so the host due first wins, and the Pump it triggers arms the timer
    // again for the rest.
    const int interval = int(qBound<qint64>(0, ms, 24LL * 3600 * 1000));
    if (!m_pDueTimer->isActive() || m_pDueTimer->remainingTime() > interval)
        m_pDueTimer->start(interval);
}

// Counts waiting requests and the hosts holding them. nextInMs takes the smallest due time, 0
// included; busy hosts (-1) are skipped.
CRequestQueue::WaitState CRequestQueue::Waiting() const {
    const CSettingsPass pass(*this);
    WaitState w;
    const QDateTime now = Now();
    for (const HostQueue& queue : m_Hosts) {
        if (queue.waiting == 0)
            continue;
        w.requests += queue.waiting;
        ++w.hosts;
        const qint64 due = HostDueInMs(queue, now);
        if (due >= 0 && (w.nextInMs < 0 || due < w.nextInMs))
            w.nextInMs = due;
    }
    return w;
}

// Requests 3, hosts 2 and nextInMs 1500 give "3 requests waiting for 2 hosts, next in 2 s". The
// seconds are rounded up: (1500 + 999) / 1000 = 2.
QString CRequestQueue::WaitingText(const WaitState& w) {
    if (w.requests == 0)
        return QString();
    QString text = (w.requests == 1 ? QStringLiteral("1 request waiting") : QStringLiteral("%1 requests waiting").arg(w.requests)) +
                   (w.hosts == 1 ? QStringLiteral(" for 1 host") : QStringLiteral(" for %1 hosts").arg(w.hosts));
    if (w.nextInMs > 0)
        text += QStringLiteral(", next in %1 s").arg((w.nextInMs + 999) / 1000);
    return text;
}

// Collects every waiting request over all hosts, priorities and lanes, then sorts by order number.
// Front-queued requests come first, the newest first, followed by back-queued ones in the order
// they were queued.
QStringList CRequestQueue::PendingRequests() const {
    QList<const WaitingRequest*> all;
    all.reserve(m_nWaiting);
    for (const HostQueue& queue : m_Hosts)
        for (const LaneRing& byPriority : queue.lanes)
            for (const Lane& lane : byPriority.order)
                for (const WaitingRequest& w : lane.items)
                    all.append(&w);
    std::sort(all.begin(), all.end(), [](const WaitingRequest* a, const WaitingRequest* b) { return a->order < b->order; });
    QStringList lines;
    lines.reserve(all.size());
    for (const WaitingRequest* w : all)
        lines.append(MakeRequestLine(w->request.url, w->request.tag, w->request.kind));
    return lines;
}

// After the pump, a further try returns MustWait when requests remain but none may start. The
// connection-wait text is then shown with an empty key.
void CRequestQueue::OnHeartbeat() {
    Pump();
    if (m_nWaiting > 0 && TryStartNextRequest() == MustWait)
        ShowStatus(kHttpConnectionWait.toString(), QString());
}

// A timeout setting of 30 seconds becomes 30000 ms, clamped to the quint32 range; 0 or less means
// none. A page limit of 5 megabytes becomes 5 << 20 = 5,242,880 bytes.
CHttpGet* CRequestQueue::StartRequest(const QString& url, const QString& tag, const QString& kind) {
    const qint64 seconds = CSettingsStore::Get(SettingsKeys::HttpTimeout);
    auto owned = std::make_unique<CHttpGet>();
    CHttpGet* request = owned.get();
    request->m_strKey = MakeRequestKey(tag, kind);
    request->m_bNoRedirect = kind.contains(kNoRedirectFlag);
    request->m_strHeaders = CHttpGet::RequestHeaders(kind);
    request->m_nMsgId = HttpMessages::kRequestDone;
    // m_nId is 16 bits wide; stage reports carry it, and FindRunning matches on it.
    request->m_nId = m_nNextRequestId++;
    request->m_strUrl = url;
    request->m_dwTimeout =
        seconds > 0 ? quint32(qMin<qint64>(seconds * 1000, std::numeric_limits<quint32>::max())) : 0;
    const qint64 maxMegabytes = CSettingsStore::Get(SettingsKeys::MaxPageSize);
    request->m_nMaxBodyBytes = maxMegabytes > 0 ? maxMegabytes << 20 : 0;
    request->m_pTargetWnd = this;
    // Registered before any worker runs, so the completion always finds the record. The table's
    // unique_ptr owns it, and the record is erased only after its worker is joined.
    m_Requests.emplace(request, std::move(owned));

    // The worker gets its own copy of the transfer procedure and never reads the member.
    const TransferProc transfer = m_Transfer;
    // On the queue's thread before its first worker starts: the HTTP client's
    // global set-up is not thread-safe everywhere, and is left out of the
    // program's start.
    if (!InitHttpTransfer()) {
        request->m_strError = QStringLiteral("Network initialization failed.");
        FinishRequest(*request);
        return request;
    }
    // When no thread can be made, the error travels through the same queued completion as a failed
    // transfer.
    try {
        request->m_WorkerThread = std::thread([request, transfer] {
            transfer(*request);
            FinishRequest(*request);
        });
    } catch (const std::system_error& e) {
        request->m_strError =
            QStringLiteral("Cannot start the transfer: %1").arg(QString::fromLocal8Bit(e.what()));
        FinishRequest(*request);
    }
    return request;
}

// Handles three message kinds; while closing, all are ignored, because StopWorkers erases the
// records itself.
void CRequestQueue::OnRequestDone(quint32 nParam, CHttpGet* pRequest, const QString& strStage) {
    if (m_bClosing)
        return;
    if (nParam == HttpMessages::kProgress) {
        if (pRequest && m_Requests.count(pRequest))
            ShowProgress(pRequest, pRequest->m_strText.size());
        return;
    }
    // The request id sits in the low 16 bits. A stage arriving after its request left the table is
    // dropped.
    if ((nParam & 0xFFFF0000u) == HttpMessages::kStageBase) {
        if (m_Requests.empty())
            return;
        if (const CHttpGet* running = FindRunning(quint16(nParam & 0xFFFFu)))
            ShowStatus(strStage, running->m_strKey);
        return;
    }
    // Other parameter values are ignored.
    if (nParam != HttpMessages::kFinishedOk && nParam != HttpMessages::kFinishedWithError)
        return;
    const auto it = m_Requests.find(pRequest);
    if (it == m_Requests.end())
        return;
    CHttpGet& request = *it->second;
    // The worker has posted its last word; it only has to return.
    if (request.m_WorkerThread.joinable())
        request.m_WorkerThread.join();

    QString tag, kind;
    SplitRequestKey(request.m_strKey, tag, kind);
    if (m_ResultHandler) {
        if (nParam == HttpMessages::kFinishedOk) {
            // The text is moved out and trimmed, because the record is destroyed below.
            const QString text = std::move(request.m_strText).trimmed();
            m_ResultHandler(tag, kind, text, request.m_strResponseHeaders, true);
        } else {
            // For an error "Timeout\r\nmore", the message is "Timeout". The answer is the response
            // headers when any arrived, otherwise the whole error text.
            const QString& error = request.m_strError;
            const qsizetype lineEnd = error.indexOf(u"\r\n");
            QString answer = request.m_strResponseHeaders.isEmpty() ? error : request.m_strResponseHeaders;
            // A refusal's page follows its header block: it may be a challenge.
            if (!request.m_strResponseHeaders.isEmpty() && IsRefusalStatus(StatusOfHeaders(answer)))
                answer += request.m_strText;
            m_ResultHandler(tag, kind, lineEnd >= 0 ? error.left(lineEnd) : error, answer, false);
        }
    }

    // The URL asked for, not where it redirected: failing hosts rest too.
    QString host = request.m_strUrl;
    HostFromUrl(host);
    const QString hostKey = AsciiCase::Lower(host);
    // Made on a host's first completion and keeps the first spelling; stamping it now starts the
    // host's pause.
    CHttpThrottle& throttle = m_Throttles[hostKey];
    if (throttle.m_strHost.isEmpty())
        throttle.m_strHost = host;
    throttle.m_LastCompleted = Now();
    // The pause's random part, drawn once for this completion.
    throttle.m_nRandomDraw = HostPauseFor(host).maxMs > 0 ? m_Random() : 0;
    QString runningTag;
    bool counted = false;
    if (auto t = m_RequestTags.find(pRequest); t != m_RequestTags.end()) {
        // Started by the scheduler (not by StartRequest alone): its host counted it.
        runningTag = std::move(t->second);
        counted = true;
        m_RequestTags.erase(t);
        if (auto q = m_Hosts.find(hostKey); q != m_Hosts.end() && q->running > 0)
            --q->running;
    }
    // Erasing destroys the record, whose worker was joined above. CountTag comes after, because
    // its handler may queue new requests.
    m_Requests.erase(pRequest);
    if (counted)
        CountTag(runningTag, -1);
    // A connection is now free, and other hosts may already be due.
    SchedulePump();
}

// Waiting requests go first, so no pump starts new work. Cancelled transfers still finish through
// their own completions.
void CRequestQueue::StopAll() {
    DropWhere([](const WebRequest&) { return true; });
    // Running transfers end at once with an error, so nothing keeps the
    // window from closing for long.
    for (const auto& [request, owned] : m_Requests)
        request->Cancel();
}

// Only running requests the scheduler started are found through m_RequestTags. The return value
// counts only the waiting requests dropped.
qsizetype CRequestQueue::StopTag(const QString& tag) {
    const qsizetype dropped = DropWhere([&tag](const WebRequest& r) { return r.tag == tag; });
    for (const auto& [request, runningTag] : m_RequestTags)
        if (runningTag == tag)
            request->Cancel();
    return dropped;
}

qsizetype CRequestQueue::DropWaiting(const std::function<bool(const WebRequest&)>& pick) {
    return DropWhere(pick);
}

// Each matching request loses its duplicate guard and its counts. Emptied lanes leave their ring,
// and the post-increment moves the iterator past a lane before it is erased. Host queues stay in
// m_Hosts even when empty.
qsizetype CRequestQueue::DropWhere(const std::function<bool(const WebRequest&)>& pick) {
    qsizetype dropped = 0;
    QStringList tags;
    for (HostQueue& queue : m_Hosts) {
        for (LaneRing& byPriority : queue.lanes) {
            for (auto lane = byPriority.order.begin(); lane != byPriority.order.end();) {
                for (auto it = lane->items.begin(); it != lane->items.end();) {
                    if (!pick(it->request)) {
                        ++it;
                        continue;
                    }
                    ForgetWaiting(*it);
                    tags.append(it->request.tag);
                    it = lane->items.erase(it);
                    --queue.waiting;
                    --m_nWaiting;
                    ++dropped;
                }
                if (lane->items.empty())
                    byPriority.Erase(lane++);
                else
                    ++lane;
            }
        }
    }
    // Told after the queues are whole again: a handler may queue anew.
    for (const QString& tag : tags)
        CountTag(tag, -1);
    return dropped;
}

// The factor goes 1, 2, 4 and so on up to 64, then stays at 64. A missing throttle is created, but
// HostDueInMs applies the factor only once the host has a valid completion time.
void CRequestQueue::DoubleHostPause(const QString& host) {
    if (host.isEmpty())
        return;
    CHttpThrottle& throttle = m_Throttles[AsciiCase::Lower(host)];
    if (throttle.m_strHost.isEmpty())
        throttle.m_strHost = host;
    throttle.m_nPauseFactor = std::min(throttle.m_nPauseFactor * 2, 64);
}

const CHttpThrottle* CRequestQueue::FindThrottle(const QString& host) const {
    // Hosts are looked up by their ASCII-lowercased form, as OnRequestDone and DoubleHostPause
    // store them.
    const auto it = m_Throttles.constFind(AsciiCase::Lower(host));
    return it == m_Throttles.constEnd() ? nullptr : &it.value();
}

QDateTime CRequestQueue::Now() const {
    return m_Clock();
}

void CRequestQueue::ShowStatus(const QString& text, const QString& key) {
    if (!m_StatusHandler)
        return;
    QString tag, kind;
    // The key is split back into tag and kind for the status handler; an empty key gives two empty
    // parts.
    SplitRequestKey(key, tag, kind);
    m_StatusHandler(text, tag, kind);
}

CHttpGet* CRequestQueue::FindRunning(quint16 id) const {
    // The table holds at most the connection limit plus one requests.
    for (const auto& [request, owned] : m_Requests)
        if (request->m_nId == id)
            return request;
    return nullptr;
}

void CRequestQueue::ShowProgress(CHttpGet* pRequest, qint64 chars) {
    // A count of zero or less shows nothing.
    if (chars > 0)
        ShowStatus(QStringLiteral("%1 bytes received").arg(chars), pRequest->m_strKey);
}

// Runs on the worker. It marks a report as pending before posting, and the queued call clears that
// mark when it shows the report.
void CRequestQueue::PostProgress(CHttpGet& request, qint64 chars) {
    CRequestQueue* target = request.m_pTargetWnd;
    CHttpGet* pRequest = &request;
    request.m_bProgressPending.store(true, std::memory_order_release);
    request.m_nUnreportedChars = -1;
    QMetaObject::invokeMethod(
        target,
        [target, pRequest, chars] {
            // The completion comes after every report, so a request still in
            // the table is alive; while closing, none is touched.
            if (target->m_bClosing || !target->m_Requests.count(pRequest))
                return;
            pRequest->m_bProgressPending.store(false, std::memory_order_release);
            target->ShowProgress(pRequest, chars);
        },
        Qt::QueuedConnection);
}

// Coalesces reads. If reads at 100, 250 and 400 characters come while the first report is still
// pending, only 100 is posted and 400 is held. A final report at 500 first flushes 400, then posts
// 500. Nothing is reported for a cancelled request or a message id below WM_USER.
void CRequestQueue::SendProgress(CHttpGet& request, ProgressReport kind) {
    CRequestQueue* target = request.m_pTargetWnd;
    if (!target || request.m_nMsgId < HttpMessages::WM_USER || request.IsCancelled())
        return;
    const qint64 chars = request.m_strText.size();
    if (kind == ProgressReport::AfterRead && request.m_bProgressPending.load(std::memory_order_acquire)) {
        request.m_nUnreportedChars = chars;
        return;
    }
    if (kind == ProgressReport::Final)
        FlushProgress(request);
    PostProgress(request, chars);
}

// Posts the count held back by SendProgress, if there is one; PostProgress then resets it to -1.
void CRequestQueue::FlushProgress(CHttpGet& request) {
    CRequestQueue* target = request.m_pTargetWnd;
    if (!target || request.m_nMsgId < HttpMessages::WM_USER || request.IsCancelled() ||
        request.m_nUnreportedChars < 0)
        return;
    PostProgress(request, request.m_nUnreportedChars);
}

void CRequestQueue::SendStage(CHttpGet& request, const QString& text) {
    CRequestQueue* target = request.m_pTargetWnd;
    if (!target || request.m_nMsgId < HttpMessages::WM_USER || request.IsCancelled())
        return;
    // For id 7 this gives kStageBase + 7. OnRequestDone recognizes it by the high 16 bits and
    // finds the request by id, because nullptr is passed as the request.
    const quint32 param = HttpMessages::kStageBase + request.m_nId;
    QMetaObject::invokeMethod(
        target, [target, param, text] { target->OnRequestDone(param, nullptr, text); }, Qt::QueuedConnection);
}

// Runs on the worker, or on the queue's thread when no worker started. The completion kind follows
// from whether an error text is set. The finished flag is set after posting, and StopWorkers joins
// a worker only once it sees that flag or finds the thread not joinable.
void CRequestQueue::FinishRequest(CHttpGet& request) {
    request.m_pSession = nullptr;
    CRequestQueue* target = request.m_pTargetWnd;
    CHttpGet* pRequest = &request;
    const quint32 param =
        request.m_strError.isEmpty() ? HttpMessages::kFinishedOk : HttpMessages::kFinishedWithError;
    if (target)
        QMetaObject::invokeMethod(
            target, [target, pRequest, param] { target->OnRequestDone(param, pRequest); },
            Qt::QueuedConnection);
    // The record stays alive until the queue has joined this thread.
    request.m_bFinished.store(true, std::memory_order_release);
}

void CRequestQueue::StopWorkers() {
    // The closing flag comes first, so OnRequestDone, posted reports and the tag-done handler stay
    // silent from here on.
    m_bClosing = true;
    StopAll();
    for (const auto& [request, owned] : m_Requests)
        request->Cancel();
    while (!m_Requests.empty()) {
        // A worker may be waiting in a report to this thread: answer it.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        // Posted completions return early while closing, so records are erased here instead, each
        // one after its worker is joined. Records that never got a thread go at once.
        for (auto it = m_Requests.begin(); it != m_Requests.end();) {
            CHttpGet& request = *it->second;
            if (request.IsFinished() || !request.m_WorkerThread.joinable()) {
                if (request.m_WorkerThread.joinable())
                    request.m_WorkerThread.join();
                it = m_Requests.erase(it);
            } else {
                ++it;
            }
        }
        if (!m_Requests.empty())
            QThread::msleep(1);
    }
    m_RequestTags.clear();
}
