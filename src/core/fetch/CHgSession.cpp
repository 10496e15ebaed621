#include "core/fetch/CHgSession.h"

#include "core/fetch/CHttpGet.h"
#include "core/fetch/CRequestQueue.h"
#include "core/fetch/HttpTransfer.h"

#include <curl/curl.h>

#include <sys/socket.h>
#include <unistd.h>

static_assert(CURL_ERROR_SIZE == 256, "error buffer size");

namespace {

using Clock = std::chrono::steady_clock;

CURL* Easy(void* p) {
    return static_cast<CURL*>(p);
}
CURLM* Multi(void* p) {
    return static_cast<CURLM*>(p);
}

QByteArrayView WithoutLineEnd(QByteArrayView line) {
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r'))
        line.chop(1);
    return line;
}

} // namespace

// The client's callbacks, with access to the session.
struct CHgSession::Callbacks {
    static int ResolverStart(void*, void*, void* self) {
        auto* s = static_cast<CHgSession*>(self);
        if (!s->m_bResolving) {
            s->m_bResolving = true;
            s->OnStatusCallback(ResolvingName);
        }
        return 0;
    }

    static curl_socket_t OpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
        auto* s = static_cast<CHgSession*>(self);
        if (!s->m_bConnecting) {
            // A numeric address is not looked up; the stages read the same.
            ResolverStart(nullptr, nullptr, s);
            s->OnStatusCallback(NameResolved);
            s->OnStatusCallback(ConnectingToServer);
            s->m_bConnecting = true;
        }
        const int fd = socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        return fd < 0 ? CURL_SOCKET_BAD : fd;
    }

    static int CloseSocket(void* self, curl_socket_t fd) {
        auto* s = static_cast<CHgSession*>(self);
        s->OnStatusCallback(ClosingConnection);
        const int rc = close(fd);
        s->OnStatusCallback(ConnectionClosed);
        return rc;
    }

    static int Prereq(void* self, char*, char*, int, int) {
        auto* s = static_cast<CHgSession*>(self);
        if (s->m_bConnecting)
            s->OnStatusCallback(ConnectedToServer);
        s->OnStatusCallback(SendingRequest);
        s->m_Phase = Phase::Send;
        s->Touch();
        return CURL_PREREQFUNC_OK;
    }

    static int Debug(CURL*, curl_infotype type, char*, size_t, void* self) {
        auto* s = static_cast<CHgSession*>(self);
        if (type == CURLINFO_HEADER_OUT && !s->m_bRequestSent) {
            s->m_bRequestSent = true;
            s->OnStatusCallback(RequestSent);
            s->m_Phase = Phase::Receive;
            s->Touch();
        }
        return 0;
    }

    static size_t Header(char* data, size_t size, size_t count, void* self) {
        auto* s = static_cast<CHgSession*>(self);
        const size_t n = size * count;
        s->Touch();
        s->m_Phase = Phase::Receive;
        const QByteArrayView line = WithoutLineEnd(QByteArrayView(data, qsizetype(n)));
        // A new status line starts the block again (after a 1xx answer).
        if (line.startsWith("HTTP/"))
            s->m_HeaderBlock.clear();
        s->m_HeaderBlock.append(line);
        s->m_HeaderBlock.append("\r\n");
        if (line.isEmpty()) {
            long code = 0;
            curl_easy_getinfo(Easy(s->m_pEasy), CURLINFO_RESPONSE_CODE, &code);
            if (code >= 100 && code < 200)
                return n;
            s->m_nStatus = int(code);
            if (code != 200) {
                // Only a 200 answer's body is read.
                s->m_bStoppedAtHeaders = true;
                return 0;
            }
        }
        return n;
    }

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* s = static_cast<CHgSession*>(self);
        const size_t n = size * count;
        if (s->m_nStatus != 200 || !s->m_pBody)
            return 0;
        for (size_t at = 0; at < n; at += HttpTransferLimits::kReadSize) {
            if (s->m_Request.IsCancelled())
                return 0;
            const size_t piece = qMin<size_t>(HttpTransferLimits::kReadSize, n - at);
            if (!(*s->m_pBody)(QByteArrayView(data + at, qsizetype(piece))))
                return 0;
        }
        s->Touch();
        return n;
    }
};

QString CHgSession::StageText(int stage) {
    switch (stage) {
    case ResolvingName:
        return QStringLiteral("Looking up server");
    case NameResolved:
        return QStringLiteral("Server located");
    case ConnectingToServer:
        return QStringLiteral("Connecting to server");
    case ConnectedToServer:
        return QStringLiteral("Connected to server");
    case SendingRequest:
        return QStringLiteral("Sending request to server");
    case RequestSent:
        return QStringLiteral("Request sent to server");
    case ClosingConnection:
        return QStringLiteral("Closing connection");
    case ConnectionClosed:
        return QStringLiteral("Connection closed");
    default:
        return QString();
    }
}

CHgSession::CHgSession(CHttpGet& request) : m_Request(request) {
    InitHttpTransfer();
    CURL* easy = curl_easy_init();
    m_pMulti = curl_multi_init();
    m_pEasy = easy;
    if (!easy || !m_pMulti)
        return;
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Sent only where the header lines carry no User-Agent.
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tamberlin");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_ErrorBuffer.data());
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, long(HttpTransferLimits::kReceiveBufferSize));

    curl_easy_setopt(easy, CURLOPT_RESOLVER_START_FUNCTION, &Callbacks::ResolverStart);
    curl_easy_setopt(easy, CURLOPT_RESOLVER_START_DATA, this);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &Callbacks::OpenSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &Callbacks::CloseSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Callbacks::Prereq);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
    // The debug hook tells when the request has gone out.
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &Callbacks::Debug);
    curl_easy_setopt(easy, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Callbacks::Header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Callbacks::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
}

CHgSession::~CHgSession() {
    Close();
}

void CHgSession::SetTimeouts(qint64 connectMs, qint64 sendMs, qint64 receiveMs) {
    if (m_pEasy)
        curl_easy_setopt(Easy(m_pEasy), CURLOPT_CONNECTTIMEOUT_MS, long(qMax<qint64>(connectMs, 0)));
    m_nSendMs = sendMs;
    m_nReceiveMs = receiveMs;
}

void CHgSession::SetDeadline(qint64 ms) {
    m_nDeadlineMs = qMax<qint64>(ms, 0);
    m_Deadline = Clock::now() + std::chrono::milliseconds(m_nDeadlineMs);
}

CHgSession::Answer CHgSession::Get(const QByteArray& url, const QList<QByteArray>& headerLines,
                                   const BodySink& onBody) {
    Answer answer;
    if (!IsValid()) {
        answer.error = QStringLiteral("The HTTP client could not be set up");
        return answer;
    }
    CURL* easy = Easy(m_pEasy);
    CURLM* multi = Multi(m_pMulti);

    curl_slist* headers = nullptr;
    for (const QByteArray& line : headerLines)
        if (curl_slist* more = curl_slist_append(headers, line.constData()))
            headers = more;
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    m_ErrorBuffer[0] = '\0';
    m_pBody = &onBody;
    m_Phase = Phase::Connect;
    m_HeaderBlock.clear();
    m_nStatus = 0;
    m_bResolving = m_bConnecting = m_bRequestSent = m_bStoppedAtHeaders = false;
    Touch();

    QString ownError;
    CURLcode result = CURLE_OK;
    bool done = false;
    if (CURLMcode mc = curl_multi_add_handle(multi, easy); mc != CURLM_OK) {
        ownError = QString::fromUtf8(curl_multi_strerror(mc));
    } else {
        while (!done) {
            int running = 0;
            if (CURLMcode mc = curl_multi_perform(multi, &running); mc != CURLM_OK) {
                ownError = QString::fromUtf8(curl_multi_strerror(mc));
                break;
            }
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg == CURLMSG_DONE) {
                    result = msg->data.result;
                    done = true;
                }
            }
            if (done)
                break;
            if (m_Request.IsCancelled()) {
                ownError = QStringLiteral("The transfer was cancelled");
                break;
            }
            int waitMs = 1000;
            if (m_nDeadlineMs > 0) {
                const qint64 left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(m_Deadline - Clock::now()).count();
                if (left <= 0) {
                    ownError = QStringLiteral("The request took longer than %1 seconds")
                                   .arg((m_nDeadlineMs + 999) / 1000);
                    break;
                }
                waitMs = int(qMin<qint64>(waitMs, left));
            }
            const qint64 limit =
                m_Phase == Phase::Send ? m_nSendMs : (m_Phase == Phase::Receive ? m_nReceiveMs : 0);
            if (limit > 0) {
                const qint64 idle =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_LastActivity)
                        .count();
                if (idle >= limit) {
                    ownError =
                        (m_Phase == Phase::Send ? QStringLiteral("Send timed out after %1 milliseconds")
                                                : QStringLiteral("Receive timed out after %1 milliseconds"))
                            .arg(idle);
                    break;
                }
                waitMs = int(qMin<qint64>(waitMs, limit - idle));
            }
            curl_waitfd cancelFd{m_Request.CancelEvent(), CURL_WAIT_POLLIN, 0};
            const bool hasCancelFd = cancelFd.fd >= 0;
            if (CURLMcode mc = curl_multi_poll(multi, hasCancelFd ? &cancelFd : nullptr, hasCancelFd ? 1 : 0,
                                               waitMs, nullptr);
                mc != CURLM_OK) {
                ownError = QString::fromUtf8(curl_multi_strerror(mc));
                break;
            }
        }
        curl_multi_remove_handle(multi, easy);
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    m_pBody = nullptr;

    if (!ownError.isEmpty()) {
        answer.error = ownError;
    } else if (done && (result == CURLE_OK || (result == CURLE_WRITE_ERROR && m_bStoppedAtHeaders))) {
        answer.ok = true;
        answer.status = m_nStatus;
        if (answer.status == 0) {
            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            answer.status = int(code);
        }
        answer.headers = QString::fromLatin1(m_HeaderBlock);
    } else {
        answer.error = m_ErrorBuffer[0] ? QString::fromLocal8Bit(m_ErrorBuffer.data())
                                        : QString::fromUtf8(curl_easy_strerror(result));
    }
    answer.error.truncate(HttpTransferLimits::kMaxErrorLength);
    return answer;
}

qint64 CHgSession::ContentLength() const {
    curl_off_t length = -1;
    if (!m_pEasy || curl_easy_getinfo(Easy(m_pEasy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        return -1;
    return qint64(length);
}

void CHgSession::Close() {
    // The connections close with the multi handle, which holds them.
    if (m_pEasy)
        curl_easy_cleanup(Easy(m_pEasy));
    if (m_pMulti)
        curl_multi_cleanup(Multi(m_pMulti));
    m_pEasy = nullptr;
    m_pMulti = nullptr;
}

void CHgSession::OnStatusCallback(int stage) {
    const QString text = StageText(stage);
    if (!text.isEmpty())
        CRequestQueue::SendStage(m_Request, text);
}
