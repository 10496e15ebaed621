#include "core/fetch/CRequestQueue.h"

#include "core/app/CSettingsStore.h"
#include "core/fetch/HttpTransfer.h"
#include "core/fetch/TextHelpers.h"
#include "core/util/CaseFold.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <limits>
#include <system_error>

namespace {

constexpr QStringView kLineSeparator = u"::";
constexpr QStringView kKeySeparator = u"::::";

} // namespace

CRequestQueue::CRequestQueue(QObject* parent)
    : QObject(parent), m_Clock([] { return QDateTime::currentDateTimeUtc(); }),
      m_Random([] { return QRandomGenerator::global()->generate() & 0x7FFFFFFFu; }),
      m_Transfer(HttpTransfer) {
    // Before any worker exists: the HTTP client's global set-up is not
    // thread-safe everywhere.
    InitHttpTransfer();
}

CRequestQueue::~CRequestQueue() {
    StopWorkers();
}

QString CRequestQueue::MakeRequestLine(const QString& url, const QString& tag, const QString& kind) {
    QString line;
    line.reserve(url.size() + tag.size() + kind.size() + 2 * kLineSeparator.size());
    line.append(url).append(kLineSeparator).append(tag).append(kLineSeparator).append(kind);
    return line;
}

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

QString CRequestQueue::MakeRequestKey(const QString& tag, const QString& kind) {
    if (!tag.isEmpty() && !kind.isEmpty())
        return QString(tag).append(kKeySeparator).append(kind);
    return tag.isEmpty() ? kind : tag;
}

void CRequestQueue::SplitRequestKey(const QString& key, QString& tag, QString& kind) {
    const qsizetype at = key.indexOf(kKeySeparator);
    if (at < 0) {
        tag.clear();
        kind.clear();
        return;
    }
    tag = key.left(at);
    kind = key.mid(at + kKeySeparator.size());
}

bool CRequestQueue::QueueRequest(const QString& kind, const QString& tag, const QString& url, bool atFront) {
    QueueRequestLine(MakeRequestLine(url, tag, kind), atFront);
    return true;
}

bool CRequestQueue::QueueRequestLine(const QString& line, bool atFront) {
    const QString folded = FoldedNoCase(line);
    if (m_PendingFolded.contains(folded))
        return false;
    m_PendingFolded.insert(folded);
    if (atFront)
        m_PendingRequests.prepend(line);
    else
        m_PendingRequests.append(line);
    return true;
}

CRequestQueue::StartResult CRequestQueue::TryStartNextRequest() {
    if (m_bInTryStart)
        return NothingToDo;
    m_bInTryStart = true;
    const auto clearGuard = qScopeGuard([this] { m_bInTryStart = false; });

    // Read at each use, so a changed setting counts from the next beat on.
    const qint32 maxConnections = CSettingsStore::Get(SettingsKeys::MaxSimulHttpConnections);
    if (GetRequestCount() > maxConnections)
        return MustWait;
    if (m_PendingRequests.isEmpty())
        return NothingToDo;
    const QString line = m_PendingRequests.first();
    if (line.isEmpty())
        return NothingToDo;

    QString url, tag, kind;
    SplitRequestLine(line, url, tag, kind);
    QString host = url;
    HostFromUrl(host);
    const CHttpThrottle* throttle = FindThrottle(host);
    if (throttle && throttle->HasValidTime() && !kind.contains(kNoHostWaitFlag)) {
        const qint64 minWait = CSettingsStore::Get(SettingsKeys::ConnectionMinWait.In(host));
        const qint32 maxWait = CSettingsStore::Get(SettingsKeys::ConnectionMaxWait.In(host));
        // Drawn anew at every beat; a maximum of 0 or less has no random part.
        const qint64 wait = (minWait + (maxWait > 0 ? qint64(m_Random() % quint32(maxWait)) : 0)) *
                            throttle->m_nPauseFactor;
        if (Now() < throttle->m_LastCompleted.addSecs(wait))
            return MustWait;
    }

    StartRequest(url, tag, kind);
    m_PendingFolded.remove(FoldedNoCase(line));
    m_PendingRequests.removeFirst();
    return Started;
}

void CRequestQueue::OnHeartbeat() {
    if (TryStartNextRequest() == MustWait)
        ShowStatus(kHttpConnectionWait.toString(), QString());
}

CHttpGet* CRequestQueue::StartRequest(const QString& url, const QString& tag, const QString& kind) {
    const qint64 seconds = CSettingsStore::Get(SettingsKeys::HttpTimeout);
    auto owned = std::make_unique<CHttpGet>();
    CHttpGet* request = owned.get();
    request->m_strKey = MakeRequestKey(tag, kind);
    request->m_bNoRedirect = kind.contains(kNoRedirectFlag);
    request->m_strHeaders = CHttpGet::RequestHeaders(kind);
    request->m_nMsgId = HttpMessages::kRequestDone;
    request->m_nId = m_nNextRequestId++;
    request->m_strUrl = url;
    request->m_dwTimeout =
        seconds > 0 ? quint32(qMin<qint64>(seconds * 1000, std::numeric_limits<quint32>::max())) : 0;
    const qint64 maxMegabytes = CSettingsStore::Get(SettingsKeys::MaxPageSize);
    request->m_nMaxBodyBytes = maxMegabytes > 0 ? maxMegabytes << 20 : 0;
    request->m_pTargetWnd = this;
    m_Requests.emplace(request, std::move(owned));

    const TransferProc transfer = m_Transfer;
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

void CRequestQueue::OnRequestDone(quint32 nParam, CHttpGet* pRequest, const QString& strStage) {
    if (m_bClosing)
        return;
    if (nParam == HttpMessages::kProgress) {
        if (pRequest && m_Requests.count(pRequest))
            ShowProgress(pRequest, pRequest->m_strText.size());
        return;
    }
    if ((nParam & 0xFFFF0000u) == HttpMessages::kStageBase) {
        if (m_Requests.empty())
            return;
        if (const CHttpGet* running = FindRunning(quint16(nParam & 0xFFFFu)))
            ShowStatus(strStage, running->m_strKey);
        return;
    }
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
            const QString text = std::move(request.m_strText).trimmed();
            m_ResultHandler(tag, kind, text, request.m_strResponseHeaders, true);
        } else {
            const QString& error = request.m_strError;
            const qsizetype lineEnd = error.indexOf(u"\r\n");
            m_ResultHandler(tag, kind, lineEnd >= 0 ? error.left(lineEnd) : error,
                            request.m_strResponseHeaders.isEmpty() ? error : request.m_strResponseHeaders,
                            false);
        }
    }

    // The URL asked for, not where it redirected: failing hosts rest too.
    QString host = request.m_strUrl;
    HostFromUrl(host);
    CHttpThrottle& throttle = m_Throttles[AsciiCase::Lower(host)];
    if (throttle.m_strHost.isEmpty())
        throttle.m_strHost = host;
    throttle.m_LastCompleted = Now();
    m_Requests.erase(pRequest);
}

void CRequestQueue::StopAll() {
    m_PendingRequests.clear();
    m_PendingFolded.clear();
    // Running transfers end at once with an error, so nothing keeps the
    // window from closing for long.
    for (const auto& [request, owned] : m_Requests)
        request->Cancel();
}

void CRequestQueue::DoubleHostPause(const QString& host) {
    if (host.isEmpty())
        return;
    CHttpThrottle& throttle = m_Throttles[AsciiCase::Lower(host)];
    if (throttle.m_strHost.isEmpty())
        throttle.m_strHost = host;
    throttle.m_nPauseFactor = std::min(throttle.m_nPauseFactor * 2, 64);
}

const CHttpThrottle* CRequestQueue::FindThrottle(const QString& host) const {
    const auto it = m_Throttles.constFind(AsciiCase::Lower(host));
    return it == m_Throttles.constEnd() ? nullptr : &it.value();
}

QDateTime CRequestQueue::Now() const {
    const QDateTime now = m_Clock();
    return now.isValid() ? now.addMSecs(-now.time().msec()) : now;
}

void CRequestQueue::ShowStatus(const QString& text, const QString& key) {
    if (!m_StatusHandler)
        return;
    QString tag, kind;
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
    if (chars > 0)
        ShowStatus(QStringLiteral("%1 bytes received").arg(chars), pRequest->m_strKey);
}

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
    const quint32 param = HttpMessages::kStageBase + request.m_nId;
    QMetaObject::invokeMethod(
        target, [target, param, text] { target->OnRequestDone(param, nullptr, text); }, Qt::QueuedConnection);
}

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
    m_bClosing = true;
    StopAll();
    for (const auto& [request, owned] : m_Requests)
        request->Cancel();
    while (!m_Requests.empty()) {
        // A worker may be waiting in a report to this thread: answer it.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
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
}
