/*
 * Runs a loopback HTTP/1.1 server for tests. An acceptor thread hands each connection to its own
 * thread, which parses request heads, records them and answers from replies registered by target
 * with Serve. A reply can be delayed, sent in pieces, chunked, sent raw, cut short and held open,
 * or held at a named gate until OpenGate is called; HeldCount and WaitForHeld report how many are
 * waiting. All shared state lives in State under one mutex, and a single condition variable
 * signals stopping, gate openings and held-count changes. The destructor sets stopping, shuts down
 * the open sockets and joins every thread.
 */
#include "support/CFixtureWebServer.h"

#include <QHash>
#include <QSet>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// HTTP reason phrases for the statuses replies use here. Any other status is sent with the word
// "Status".
QByteArray ReasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 407:
        return "Proxy Authentication Required";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Loops until every byte is written, retrying on EINTR. MSG_NOSIGNAL makes a peer that has gone
// away produce an error instead of SIGPIPE. Returns false on any error or zero-length send.
bool SendAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool SendAll(int fd, const QByteArray& bytes) {
    return SendAll(fd, bytes.constData(), bytes.size());
}

// Binds to loopback with port 0, so the kernel picks a free port, and reads the chosen port back
// into `port` with getsockname. If any step fails, the socket is closed and -1 is returned.
int ListenOn127(int backlog, quint16& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, backlog) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

} // namespace

// Names match case-insensitively and the first match wins. A missing header gives a null array,
// which compares unequal to "close".
QByteArray CFixtureWebServer::Request::Header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return QByteArray();
}

struct CFixtureWebServer::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    // Keyed by the target's UTF-8 bytes.
    QHash<QByteArray, Reply> replies;
    QSet<QString> openGates;
    // Per gate, the number of requests currently waiting for it to open.
    QHash<QString, int> held;
    QList<Request> requests;
    // Sockets the destructor shuts down to wake blocked threads. Each one is removed before it is
    // closed.
    std::set<int> openFds;
    // One thread per accepted connection, all joined by the destructor.
    std::vector<std::thread> connections;

    int listenFd = -1;
    quint16 port = 0;
    std::thread acceptor;

    // The never-accepting listener and the connections that fill its backlog.
    std::vector<int> stalledFds;
    quint16 stalledPort = 0;

    void Accept();
    void Serve(int fd);
    bool Answer(int fd, const Request& request);
    // Waits for ms or until the server stops; false when it stops.
    bool Sleep(int ms) {
        std::unique_lock lock(mutex);
        // wait_for with a predicate returns the predicate's value, so true means stopping;
        // negating it makes true mean the full wait elapsed.
        return !changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }
};

CFixtureWebServer::CFixtureWebServer() : m_pState(std::make_unique<State>()) {
    QByteArray noProxy = qgetenv("no_proxy");
    // Compares whole comma-separated entries, so an entry that merely contains the address does
    // not count.
    if (!noProxy.split(',').contains("127.0.0.1")) {
        noProxy = noProxy.isEmpty() ? QByteArray("127.0.0.1") : noProxy + ",127.0.0.1";
        qputenv("no_proxy", noProxy);
        qputenv("NO_PROXY", noProxy);
    }
    State& s = *m_pState;
    s.listenFd = ListenOn127(64, s.port);
    // If listening fails no acceptor starts, and IsListening reports false.
    if (s.listenFd >= 0)
        s.acceptor = std::thread([&s] { s.Accept(); });
}

CFixtureWebServer::~CFixtureWebServer() {
    State& s = *m_pState;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
        // Wakes every blocked accept, recv, send and poll.
        for (int fd : s.openFds)
            shutdown(fd, SHUT_RDWR);
    }
    s.changed.notify_all();
    // Shutting down the listening socket wakes the blocked accept4, so the acceptor loop can
    // return and be joined.
    if (s.listenFd >= 0)
        shutdown(s.listenFd, SHUT_RDWR);
    if (s.acceptor.joinable())
        s.acceptor.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(s.mutex);
        // The threads are taken out under the lock but joined outside it, because each Serve takes
        // the mutex as it finishes, and joining while holding it would deadlock.
        connections.swap(s.connections);
    }
    for (std::thread& t : connections)
        t.join();
    // Closed only after every thread that used it has been joined.
    if (s.listenFd >= 0)
        close(s.listenFd);
    for (int fd : s.stalledFds)
        close(fd);
}

void CFixtureWebServer::State::Accept() {
    for (;;) {
        const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0 && errno == EINTR)
            continue;
        // stopping is checked under the same lock the destructor uses to set it. A socket accepted
        // after shutdown is closed here rather than added to openFds after the destructor has
        // already shut those down.
        std::lock_guard lock(mutex);
        if (fd < 0 || stopping) {
            if (fd >= 0)
                close(fd);
            return;
        }
        // Heads and bodies go out in separate writes: no waiting for ACKs.
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        openFds.insert(fd);
        // The thread is stored for the destructor to join; it is not detached.
        connections.emplace_back([this, fd] { Serve(fd); });
    }
}

void CFixtureWebServer::State::Serve(int fd) {
    QByteArray buffer;
    for (;;) {
        qsizetype end;
        // Reads until a full head has arrived. Bytes after the blank line stay in the buffer and
        // start the next request.
        while ((end = buffer.indexOf("\r\n\r\n")) < 0) {
            char chunk[4096];
            const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                goto done;
            buffer.append(chunk, n);
        }
        {
            // Lines are split on '\n', and trimming then removes each trailing '\r'.
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            buffer.remove(0, end + 4);
            Request request;
            // "GET /a?b=1 HTTP/1.1" gives method "GET" and target "/a?b=1".
            const QList<QByteArray> first = lines.first().trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                // Lines with no name before the colon are skipped.
                if (colon > 0)
                    request.headers.append(
                        {lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
            }
            {
                std::lock_guard lock(mutex);
                // The request is recorded before answering, so a test can see it even while its
                // reply is held at a gate.
                requests.append(request);
            }
            // The connection is kept alive unless Answer asks for it to close or the client sent
            // "Connection: close".
            if (!Answer(fd, request) ||
                request.Header("Connection").compare("close", Qt::CaseInsensitive) == 0)
                goto done;
        }
    }
done:
    std::lock_guard lock(mutex);
    // Removing the socket from openFds before closing it means the destructor never shuts down a
    // descriptor number that may since have been reused.
    openFds.erase(fd);
    close(fd);
}

bool CFixtureWebServer::State::Answer(int fd, const Request& request) {
    Reply reply;
    {
        std::unique_lock lock(mutex);
        // The exact target is tried first; "/find?q=x" then falls back to "/find".
        auto it = replies.constFind(request.target);
        if (it == replies.constEnd()) {
            const qsizetype query = request.target.indexOf('?');
            it = query >= 0 ? replies.constFind(request.target.left(query)) : replies.constEnd();
        }
        if (it != replies.constEnd()) {
            reply = *it;
        } else {
            // An unregistered target gets a 404 whose body names the target.
            reply.status = 404;
            reply.body = "no reply for " + request.target;
        }
        if (!reply.gate.isEmpty()) {
            // Notifying after the increment wakes WaitForHeld. The wait then ends when the gate
            // opens or the server stops; OpenGate only adds gates, so an opened gate releases
            // every later request as well.
            ++held[reply.gate];
            changed.notify_all();
            changed.wait(lock, [&] { return stopping || openGates.contains(reply.gate); });
            --held[reply.gate];
        }
        // Stopping ends the connection without sending anything.
        if (stopping)
            return false;
    }
    if (!reply.raw.isEmpty()) {
        // Raw bytes go out exactly as given, and the connection then closes.
        SendAll(fd, reply.raw);
        return false;
    }
    // Sleep returns false when the server stops during the delay.
    if (reply.headerDelayMs > 0 && !Sleep(reply.headerDelayMs))
        return false;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                      (reply.reason.isEmpty() ? ReasonPhrase(reply.status) : reply.reason) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // Content-Length states the whole body even when stallAfter sends less, so the client keeps
    // waiting for the rest.
    head += reply.chunked ? QByteArray("Transfer-Encoding: chunked\r\n")
                          : "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "\r\n";
    if (!SendAll(fd, head))
        return false;

    // With a 10-byte body, stallAfter 4 and pieceSize 3, pieces of 3 and then 1 bytes are sent.
    const qsizetype total =
        reply.stallAfter >= 0 ? qMin(reply.stallAfter, reply.body.size()) : reply.body.size();
    // A pieceSize of 0 sends everything in one piece; the minimum of 1 keeps the step above zero.
    const qsizetype pieceSize = reply.pieceSize > 0 ? reply.pieceSize : qMax<qsizetype>(total, 1);
    for (qsizetype at = 0; at < total; at += pieceSize) {
        // The delay comes before every piece except the first.
        if (at > 0 && reply.pieceDelayMs > 0 && !Sleep(reply.pieceDelayMs))
            return false;
        const qsizetype n = qMin(pieceSize, total - at);
        // Chunk sizes are written in hexadecimal, as chunked encoding requires.
        if (reply.chunked && !SendAll(fd, QByteArray::number(n, 16) + "\r\n"))
            return false;
        if (!SendAll(fd, reply.body.constData() + at, n))
            return false;
        if (reply.chunked && !SendAll(fd, "\r\n", 2))
            return false;
    }
    if (reply.stallAfter >= 0) {
        // Held until the client gives up (or the server stops).
        pollfd p{fd, POLLIN, 0};
        // Blocks until the client closes or sends data, or until the destructor's shutdown wakes
        // it, retrying on EINTR.
        while (poll(&p, 1, -1) < 0 && errno == EINTR) {
        }
        return false;
    }
    // The zero-length chunk ends a chunked body.
    if (reply.chunked && !SendAll(fd, "0\r\n\r\n", 5))
        return false;
    return true;
}

bool CFixtureWebServer::IsListening() const {
    return m_pState->listenFd >= 0;
}
quint16 CFixtureWebServer::Port() const {
    return m_pState->port;
}
QString CFixtureWebServer::Host() const {
    return QStringLiteral("127.0.0.1:%1").arg(Port());
}

QString CFixtureWebServer::Url(const QString& target) const {
    return QStringLiteral("http://") + Host() + target;
}

void CFixtureWebServer::Serve(const QString& target, const Reply& reply) {
    std::lock_guard lock(m_pState->mutex);
    // A later Serve for the same target replaces the earlier reply.
    m_pState->replies.insert(target.toUtf8(), reply);
}

CFixtureWebServer::Reply CFixtureWebServer::Page(const QByteArray& body, const QByteArray& contentType) {
    Reply r;
    r.body = body;
    r.headers.append({"Content-Type", contentType});
    return r;
}

CFixtureWebServer::Reply CFixtureWebServer::Redirect(int status, const QByteArray& location) {
    Reply r;
    r.status = status;
    // A null location adds no Location header, while an empty but non-null one adds an empty
    // header.
    if (!location.isNull())
        r.headers.append({"Location", location});
    return r;
}

void CFixtureWebServer::OpenGate(const QString& gate) {
    {
        std::lock_guard lock(m_pState->mutex);
        m_pState->openGates.insert(gate);
    }
    // Waiting requests are woken after the lock is released.
    m_pState->changed.notify_all();
}

int CFixtureWebServer::HeldCount(const QString& gate) const {
    std::lock_guard lock(m_pState->mutex);
    return m_pState->held.value(gate);
}

// Returns true once at least n requests are waiting at the gate, or false after limitMs. The count
// drops as soon as the gate opens, so this needs to be called before OpenGate.
bool CFixtureWebServer::WaitForHeld(const QString& gate, int n, int limitMs) const {
    std::unique_lock lock(m_pState->mutex);
    return m_pState->changed.wait_for(lock, std::chrono::milliseconds(limitMs),
                                      [&] { return m_pState->held.value(gate) >= n; });
}

QList<CFixtureWebServer::Request> CFixtureWebServer::Requests() const {
    std::lock_guard lock(m_pState->mutex);
    return m_pState->requests;
}

// Counts exact target matches, including any query string.
int CFixtureWebServer::RequestCount(const QString& target) const {
    const QByteArray t = target.toUtf8();
    std::lock_guard lock(m_pState->mutex);
    int n = 0;
    for (const Request& r : m_pState->requests)
        n += r.target == t ? 1 : 0;
    return n;
}

// Created on the first call and reused afterwards. Returns an empty string if the listener cannot
// be made.
QString CFixtureWebServer::UnconnectableUrl() {
    State& s = *m_pState;
    if (s.stalledFds.empty()) {
        // The listener uses a backlog of 0 and is never accepted from.
        const int listener = ListenOn127(0, s.stalledPort);
        if (listener < 0)
            return QString();
        s.stalledFds.push_back(listener);
        // Fill the accept queue; further connection attempts get no answer.
        for (int i = 0; i < 2; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(s.stalledPort);
            // The non-blocking connect returns at once; the connection is left pending in the
            // listener's queue.
            connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            s.stalledFds.push_back(fd);
        }
    }
    return QStringLiteral("http://127.0.0.1:%1/").arg(s.stalledPort);
}
