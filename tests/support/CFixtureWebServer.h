#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

// A small HTTP/1.1 server for tests and benchmarks, in the same process, on
// 127.0.0.1 and a free port. It answers on threads of its own (one per
// connection), so it serves while the test's thread waits, and it joins them
// all when it is destroyed.
//
// Each request target ("/path?query") gets the reply set for it with Serve;
// a target without one is matched by its path alone, and otherwise gets 404.
// Replies choose status, headers, body, chunked transfer, delays before the
// headers and between body pieces, a stall in the middle of the body, and a
// gate that holds the answer until the test opens it.
//
// Constructing a server adds 127.0.0.1 to no_proxy, so a proxy set in the
// environment is never asked for these addresses.
class CFixtureWebServer {
public:
    struct Reply {
        int status = 200;
        QByteArray reason; // empty: the usual phrase of the status
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Transfer-Encoding: chunked instead of a Content-Length.
        bool chunked = false;
        // > 0: the body goes out in pieces (chunks) of this many bytes.
        int pieceSize = 0;
        // Milliseconds before the status line, and before each piece after
        // the first.
        int headerDelayMs = 0;
        int pieceDelayMs = 0;
        // >= 0: only this many body bytes are sent, then the connection is
        // held open until the client closes it or the server stops.
        qsizetype stallAfter = -1;
        // Not empty: the answer waits until OpenGate(gate).
        QString gate;
        // Not empty: these bytes are the whole answer, sent as they are, and
        // the connection is closed after them.
        QByteArray raw;

        Reply& Header(const QByteArray& name, const QByteArray& value) {
            headers.append({name, value});
            return *this;
        }
    };
    struct Request {
        QByteArray method;
        QByteArray target;
        QList<QPair<QByteArray, QByteArray>> headers;
        // The first header of that name (ignoring case), or a null array.
        QByteArray Header(const QByteArray& name) const;
    };

    CFixtureWebServer();
    ~CFixtureWebServer();
    CFixtureWebServer(const CFixtureWebServer&) = delete;
    CFixtureWebServer& operator=(const CFixtureWebServer&) = delete;

    bool IsListening() const;
    quint16 Port() const;
    // "127.0.0.1:PORT", the host part of every URL of this server.
    QString Host() const;
    // "http://127.0.0.1:PORT" followed by the target.
    QString Url(const QString& target = QStringLiteral("/")) const;

    void Serve(const QString& target, const Reply& reply);
    // A 200 page with the given body and Content-Type.
    static Reply Page(const QByteArray& body, const QByteArray& contentType = "text/html");
    // A redirect with a Location line (none when location is null).
    static Reply Redirect(int status, const QByteArray& location);

    void OpenGate(const QString& gate);
    // How many answers wait at the gate now.
    int HeldCount(const QString& gate) const;
    // Blocks until at least n answers are held at the gate; false when that
    // does not happen within limitMs. Only for clients in other processes: a
    // client in this process may need this thread's event loop to get there.
    bool WaitForHeld(const QString& gate, int n, int limitMs = 30000) const;

    // The requests received so far, in order.
    QList<Request> Requests() const;
    int RequestCount(const QString& target) const;

    // An address on 127.0.0.1 where connecting never completes: the port
    // listens with a full backlog and never accepts.
    QString UnconnectableUrl();

private:
    struct State;
    std::unique_ptr<State> m_pState;
};
