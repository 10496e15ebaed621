/*
 * Runs one HTTP GET at a time through libcurl's multi interface, borrowing a pooled client (an
 * easy handle in its own multi handle) for the URL's origin so that its connection can serve the
 * next request to the same origin. Get borrows the client, which points the callbacks at this
 * session, then loops over perform, info read and poll, watching for cancellation, the overall
 * deadline and the idle limit of the send or receive phase. The callbacks report connection stages
 * to the request queue, move the phase forward, restart the idle clock, collect the final header
 * block and stream the body to the caller's sink. Close hands the client back to the pool only
 * when the last transfer ended cleanly; otherwise the client is destroyed and its connection
 * closed.
 */
#include "core/fetch/CHgSession.h"

#include "core/fetch/CHttpGet.h"
#include "core/fetch/CRequestQueue.h"
#include "core/fetch/HttpTransfer.h"

#include <curl/curl.h>

#include <QUrl>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

// libcurl writes up to CURL_ERROR_SIZE bytes into the buffer given as CURLOPT_ERRORBUFFER; the
// build stops if that size is ever other than 256.
static_assert(CURL_ERROR_SIZE == 256, "error buffer size");

namespace {

using Clock = std::chrono::steady_clock;

// The session keeps its handles as void*; these two cast them back to the libcurl types.
CURL* Easy(void* p) {
    return static_cast<CURL*>(p);
}
CURLM* Multi(void* p) {
    return static_cast<CURLM*>(p);
}

// Strips every trailing CR and LF: "Server: x\r\n" becomes "Server: x", and the blank line "\r\n"
// that ends a header block becomes empty.
QByteArrayView WithoutLineEnd(QByteArrayView line) {
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r'))
        line.chop(1);
    return line;
}

} // namespace

// The client's callbacks, with access to the session.
struct CHgSession::Callbacks {
    // Reports ResolvingName once per request, since Get clears m_bResolving; returning 0 lets the
    // lookup go on.
    static int ResolverStart(void*, void*, void* self) {
        auto* s = static_cast<CHgSession*>(self);
        if (!s->m_bResolving) {
            s->m_bResolving = true;
            s->OnStatusCallback(ResolvingName);
        }
        return 0;
    }

    // On the first socket of a request, reports the lookup and connect stages in order. A reused
    // connection opens no socket, so none of them are reported. SOCK_CLOEXEC keeps the socket out
    // of child processes. CURL_SOCKET_BAD makes libcurl fail the connect.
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

    // The connection outlives the session that opened it: it belongs to the
    // pooled client, which knows the session using it now, if any.
    static int CloseSocket(void* client, curl_socket_t fd);

    // Runs once the connection is ready, before the request goes out. ConnectedToServer is
    // reported only when this request opened the socket. Entering Send with a fresh Touch starts
    // the send idle limit from here.
    static int Prereq(void* self, char*, char*, int, int) {
        auto* s = static_cast<CHgSession*>(self);
        if (s->m_bConnecting)
            s->OnStatusCallback(ConnectedToServer);
        s->OnStatusCallback(SendingRequest);
        s->m_Phase = Phase::Send;
        s->Touch();
        return CURL_PREREQFUNC_OK;
    }

    // The first outgoing header data marks the request as sent. From then on the receive idle
    // limit applies; the other debug types are ignored.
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

    // Called once per header line. On the blank line that ends a block, a 1xx status keeps the
    // transfer going. Any other status except 200 or a refusal stops it by returning 0: libcurl
    // then ends with CURLE_WRITE_ERROR, and m_bStoppedAtHeaders lets Get still treat this as an
    // answer with that status.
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
            // An interim answer's final block follows; its status line clears the block collected
            // so far.
            if (code >= 100 && code < 200)
                return n;
            s->m_nStatus = int(code);
            if (code != 200 && !IsRefusalStatus(int(code))) {
                // Only a 200 answer's body is read, and a refusal's.
                s->m_bStoppedAtHeaders = true;
                return 0;
            }
        }
        return n;
    }

    // Returning less than n aborts the transfer. For a refusal, the body is passed on only until
    // kMaxRefusalBodyBytes have arrived in all; past that the transfer stops but still counts as
    // answered. A sink that returns false, or a cancellation, aborts it as an error instead.
    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* s = static_cast<CHgSession*>(self);
        const size_t n = size * count;
        if ((s->m_nStatus != 200 && !IsRefusalStatus(s->m_nStatus)) || !s->m_pBody)
            return 0;
        if (s->m_nStatus != 200) {
            // Of a refusal, its first bytes are enough; the rest is left unread.
            s->m_nRefusalBytes += qint64(n);
            if (s->m_nRefusalBytes > HttpTransferLimits::kMaxRefusalBodyBytes) {
                s->m_bStoppedAtHeaders = true;
                return 0;
            }
        }
        // Pieces are at most kReadSize bytes, with a cancellation check before each one. A chunk
        // of 3.5 times kReadSize reaches the sink as four calls, the last of half size.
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

// An unknown stage gives empty text, which OnStatusCallback does not send.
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

// One pooled HTTP client: an easy handle in a multi handle of its own,
// whose connection cache keeps the origin's connection open between
// requests. Used by one session at a time.
struct CHgSession::Client {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    // Atomic because it is stored on lending and read by CloseSocket on whichever thread closes
    // the connection, possibly the pool's.
    std::atomic<CHgSession*> session{nullptr};

    // If either handle cannot be made, no options are set and IsValid is false, so Borrow fails.
    // Redirects are not followed: they come back as their own status, which Header stops at. The
    // close hook gets the client rather than a session, because a connection can close after the
    // session has let the client go.
    Client() {
        easy = curl_easy_init();
        multi = curl_multi_init();
        if (!easy || !multi)
            return;
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // HTTP/2 where a TLS server offers it.
        curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
        // Sent only where the header lines carry no User-Agent.
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tamberlin");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps a proxy's CONNECT answer out of Header, so the block holds only the origin's
        // headers.
        curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, long(HttpTransferLimits::kReceiveBufferSize));
        curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
        curl_easy_setopt(easy, CURLOPT_RESOLVER_START_FUNCTION, &Callbacks::ResolverStart);
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &Callbacks::OpenSocket);
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &Callbacks::CloseSocket);
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Callbacks::Prereq);
        // The debug hook tells when the request has gone out.
        curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &Callbacks::Debug);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Callbacks::Header);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Callbacks::Write);
    }
    // Clearing the session first means sockets closed during cleanup report nothing.
    ~Client() {
        // Closing the connections reports to nobody.
        session.store(nullptr);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    bool IsValid() const { return easy && multi; }

    // Points the client's callbacks at the session that borrows it.
    void Lend(CHgSession* s) {
        session.store(s);
        curl_easy_setopt(easy, CURLOPT_RESOLVER_START_DATA, s);
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, s);
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, s);
        curl_easy_setopt(easy, CURLOPT_DEBUGDATA, s);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, s);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, s);
        // The error buffer lives in the session, and Unlend takes it back before the client moves
        // on.
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, s->m_ErrorBuffer.data());
        // A negative connect time is clamped to 0, which libcurl reads as its default connect
        // timeout.
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(qMax<qint64>(s->m_nConnectMs, 0)));
    }
    void Unlend() {
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
        session.store(nullptr);
    }
};

namespace {

// Idle clients by origin; a few per origin, the oldest go first.
class ClientPool {
public:
    static ClientPool& Instance() {
        // Never destroyed: workers of other queues may still give back
        // clients while the program ends.
        static ClientPool* pool = new ClientPool;
        return *pool;
    }

    // Returns the client given back most recently for the origin, or null, in which case the
    // caller makes a new one.
    std::unique_ptr<CHgSession::Client> Take(const QByteArray& origin) {
        std::lock_guard lock(m_Mutex);
        auto it = m_Idle.find(origin);
        if (it == m_Idle.end() || it->second.empty())
            return nullptr;
        std::unique_ptr<CHgSession::Client> client = std::move(it->second.back());
        it->second.pop_back();
        --m_nIdle;
        return client;
    }

    // Keeps at most 8 idle clients per origin and 64 in all. A ninth client for an origin lands in
    // surplus, whose destructor closes it when the function returns, after the lock is released.
    void Give(const QByteArray& origin, std::unique_ptr<CHgSession::Client> client) {
        std::unique_ptr<CHgSession::Client> surplus;
        {
            std::lock_guard lock(m_Mutex);
            auto& idle = m_Idle[origin];
            if (idle.size() >= kIdlePerOrigin || m_nIdle >= kIdleTotal) {
                surplus = std::move(client); // closed outside the lock
            } else {
                idle.push_back(std::move(client));
                ++m_nIdle;
            }
        }
    }

    // Swapping the map out under the lock lets the clients' destructors, which close sockets, run
    // after the lock is released.
    void Clear() {
        std::map<QByteArray, std::vector<std::unique_ptr<CHgSession::Client>>> idle;
        {
            std::lock_guard lock(m_Mutex);
            idle.swap(m_Idle);
            m_nIdle = 0;
        }
    }

private:
    static constexpr size_t kIdlePerOrigin = 8;
    static constexpr size_t kIdleTotal = 64;
    std::mutex m_Mutex;
    std::map<QByteArray, std::vector<std::unique_ptr<CHgSession::Client>>> m_Idle;
    size_t m_nIdle = 0;
};

// "scheme://host:port" of an encoded absolute URL, lower case.
QByteArray OriginOf(const QByteArray& url) {
    const QUrl parsed = QUrl::fromEncoded(url);
    const int port = parsed.port(parsed.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80);
    return (parsed.scheme() + QStringLiteral("://") + parsed.host() + u':' + QString::number(port)).toLower().toUtf8();
}

} // namespace

// With no session holding the client (idle in the pool, or being destroyed), the socket closes
// without reports. close's result is returned to libcurl.
int CHgSession::Callbacks::CloseSocket(void* client, curl_socket_t fd) {
    CHgSession* s = static_cast<CHgSession::Client*>(client)->session.load();
    if (s)
        s->OnStatusCallback(ClosingConnection);
    const int rc = close(fd);
    if (s)
        s->OnStatusCallback(ConnectionClosed);
    return rc;
}

CHgSession::CHgSession(CHttpGet& request) : m_Request(request) {
    InitHttpTransfer();
}

// Closes every idle pooled connection; clients lent to sessions are not touched.
void CHgSession::CloseIdleConnections() {
    ClientPool::Instance().Clear();
}

// Keeps the held client when the origin matches. Otherwise Close first, which may return the old
// client to the pool, then takes a pooled client or makes one. An invalid new client is destroyed
// on return, leaving the session with none. m_pClient owns the client until Close.
bool CHgSession::Borrow(const QByteArray& origin) {
    if (m_pClient && origin == m_Origin)
        return true;
    Close();
    std::unique_ptr<Client> client = ClientPool::Instance().Take(origin);
    if (!client)
        client = std::make_unique<Client>();
    if (!client->IsValid())
        return false;
    client->Lend(this);
    m_pClient = client.release();
    m_Origin = origin;
    m_pEasy = m_pClient->easy;
    m_pMulti = m_pClient->multi;
    return true;
}

CHgSession::~CHgSession() {
    Close();
}

// The connect timeout goes to libcurl now if a client is held, and again at each Lend. The send
// and receive limits are idle times checked by Get's loop; 0 or less turns them off.
void CHgSession::SetTimeouts(qint64 connectMs, qint64 sendMs, qint64 receiveMs) {
    m_nConnectMs = connectMs;
    if (m_pEasy)
        curl_easy_setopt(Easy(m_pEasy), CURLOPT_CONNECTTIMEOUT_MS, long(qMax<qint64>(connectMs, 0)));
    m_nSendMs = sendMs;
    m_nReceiveMs = receiveMs;
}

// Measured from this call, so it must come before Get. A value of 0 or less means no deadline.
void CHgSession::SetDeadline(qint64 ms) {
    m_nDeadlineMs = qMax<qint64>(ms, 0);
    m_Deadline = Clock::now() + std::chrono::milliseconds(m_nDeadlineMs);
}

CHgSession::Answer CHgSession::Get(const QByteArray& url, const QList<QByteArray>& headerLines,
                                   const BodySink& onBody) {
    Answer answer;
    if (!Borrow(OriginOf(url))) {
        answer.error = QStringLiteral("The HTTP client could not be set up");
        return answer;
    }
    CURL* easy = Easy(m_pEasy);
    CURLM* multi = Multi(m_pMulti);

    curl_slist* headers = nullptr;
    // A line that cannot be appended is skipped; the rest are still sent.
    for (const QByteArray& line : headerLines)
        if (curl_slist* more = curl_slist_append(headers, line.constData()))
            headers = more;
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // Per-request state is reset so that each request reports its own stages and its own header
    // block.
    m_ErrorBuffer[0] = '\0';
    m_pBody = &onBody;
    m_Phase = Phase::Connect;
    m_HeaderBlock.clear();
    m_nStatus = 0;
    m_nRefusalBytes = 0;
    m_bResolving = m_bConnecting = m_bRequestSent = m_bStoppedAtHeaders = m_bReusable = false;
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
            // Waits for the least of 1 second, the time left to the deadline and the time left on
            // the phase idle limit. With 400 ms to the deadline and a 5000 ms receive limit after
            // 4800 ms idle, it waits 200 ms.
            int waitMs = 1000;
            if (m_nDeadlineMs > 0) {
                const qint64 left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(m_Deadline - Clock::now()).count();
                if (left <= 0) {
                    // Rounds up: a 1500 ms deadline reads as 2 seconds.
                    ownError = QStringLiteral("The request took longer than %1 seconds")
                                   .arg((m_nDeadlineMs + 999) / 1000);
                    break;
                }
                waitMs = int(qMin<qint64>(waitMs, left));
            }
            // The connect phase has no limit here; libcurl's connect timeout covers it.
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
            // Polling the cancel event wakes the wait as soon as the request is cancelled. With no
            // event (negative fd), only the transfer is polled.
            curl_waitfd cancelFd{m_Request.CancelEvent(), CURL_WAIT_POLLIN, 0};
            const bool hasCancelFd = cancelFd.fd >= 0;
            if (CURLMcode mc = curl_multi_poll(multi, hasCancelFd ? &cancelFd : nullptr, hasCancelFd ? 1 : 0,
                                               waitMs, nullptr);
                mc != CURLM_OK) {
                ownError = QString::fromUtf8(curl_multi_strerror(mc));
                break;
            }
        }
        // Removed so the easy handle can be added again by the next Get on this client.
        curl_multi_remove_handle(multi, easy);
    }
    // The list is unhooked before it is freed, so the handle keeps no pointer to freed lines.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    m_pBody = nullptr;

    // Only a transfer that ended with CURLE_OK leaves its connection fit to lend again; a stopped
    // or cut transfer does not.
    m_bReusable = ownError.isEmpty() && done && result == CURLE_OK;
    // A stop made by Header or Write, marked by m_bStoppedAtHeaders, counts as an answer; a sink
    // refusal or other write error does not.
    if (!ownError.isEmpty()) {
        answer.error = ownError;
    } else if (done && (result == CURLE_OK || (result == CURLE_WRITE_ERROR && m_bStoppedAtHeaders))) {
        answer.ok = true;
        answer.status = m_nStatus;
        // If Header never saw the end of a block, the status comes from libcurl instead.
        if (answer.status == 0) {
            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            answer.status = int(code);
        }
        answer.headers = QString::fromLatin1(m_HeaderBlock);
    } else {
        // libcurl's detailed message is preferred; the generic text for the result code is the
        // fallback.
        answer.error = m_ErrorBuffer[0] ? QString::fromLocal8Bit(m_ErrorBuffer.data())
                                        : QString::fromUtf8(curl_easy_strerror(result));
    }
    answer.error.truncate(HttpTransferLimits::kMaxErrorLength);
    return answer;
}

// Refers to the last transfer on the held client. Gives -1 with no client, on failure, or when the
// length is unknown.
qint64 CHgSession::ContentLength() const {
    curl_off_t length = -1;
    if (!m_pEasy || curl_easy_getinfo(Easy(m_pEasy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        return -1;
    return qint64(length);
}

// Unlend comes before Give, so a pooled client reports to no session. A client that is not
// reusable is destroyed when this returns, closing its connection.
void CHgSession::Close() {
    if (!m_pClient)
        return;
    std::unique_ptr<Client> client(m_pClient);
    m_pClient = nullptr;
    m_pEasy = nullptr;
    m_pMulti = nullptr;
    client->Unlend();
    // A cancelled or failed transfer may leave its connection half used:
    // the client is closed rather than lent again.
    if (m_bReusable)
        ClientPool::Instance().Give(m_Origin, std::move(client));
}

void CHgSession::OnStatusCallback(int stage) {
    const QString text = StageText(stage);
    if (!text.isEmpty())
        CRequestQueue::SendStage(m_Request, text);
}
