#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <chrono>
#include <functional>

class CHttpGet;

// The internet session of one transfer, on its worker thread: it fetches
// one URL after another (redirects) with per-phase time-outs and connection
// stages reported to the request's queue. Redirects are never followed here.
//
// Connections are kept alive per host: each GET borrows an HTTP client of
// the URL's scheme, host and port from a process-wide pool and gives it back
// afterwards with its open connection, so the next request to that host
// (on whatever worker) skips the look-up, the connect and the TLS handshake.
class CHgSession {
public:
    // Connection stages, in the order a fresh connection passes them.
    enum Stage {
        ResolvingName,
        NameResolved,
        ConnectingToServer,
        ConnectedToServer,
        SendingRequest,
        RequestSent,
        ClosingConnection,
        ConnectionClosed,
    };
    // The status text of a stage ("Looking up server", ...), empty for any
    // other number.
    static QString StageText(int stage);

    // The outcome of one GET.
    struct Answer {
        bool ok = false; // an answer came; status and headers are set
        int status = 0;  // HTTP status code
        QString headers; // raw header block, each line ending in CR LF
        QString error;   // when not ok: the client's message, or a time-out
    };
    // Takes the body of a 200 answer (and of a refusal: IsRefusalStatus), at most HttpTransferLimits::kReadSize
    // bytes at a time; false stops the transfer (the answer fails).
    using BodySink = std::function<bool(QByteArrayView piece)>;

    explicit CHgSession(CHttpGet& request);
    ~CHgSession();
    CHgSession(const CHgSession&) = delete;
    CHgSession& operator=(const CHgSession&) = delete;

    // A pooled HTTP client (one origin's kept-alive connection).
    struct Client;

    // Closes the pool's idle connections (their clients are made anew when
    // next needed). Any thread.
    static void CloseIdleConnections();
    // Milliseconds; 0 or less: no limit of our own. Connecting includes the
    // name look-up and the TLS handshake; sending and receiving count from
    // the last bytes that moved.
    void SetTimeouts(qint64 connectMs, qint64 sendMs, qint64 receiveMs);
    // Milliseconds from now for everything that follows, however busy the
    // connection; 0 or less: none.
    void SetDeadline(qint64 ms);

    // One GET of an encoded absolute URL with the given header lines. Bodies
    // of answers other than 200 are not read.
    Answer Get(const QByteArray& url, const QList<QByteArray>& headerLines, const BodySink& onBody);
    // The header block of the answer being received.
    QString ResponseHeaders() const { return QString::fromLatin1(m_HeaderBlock); }
    // The body size the answer announces, or -1.
    qint64 ContentLength() const;

    // Gives the borrowed client back to the pool, its connection open.
    void Close();

    // Reports a stage to the request's queue (and waits until it is shown).
    void OnStatusCallback(int stage);

private:
    enum class Phase { Connect, Send, Receive };
    struct Callbacks;
    friend struct Callbacks;

    // Borrows the pool's client for the URL's origin, giving back the one
    // held for another origin; false when none can be made.
    bool Borrow(const QByteArray& origin);

    void Touch() { m_LastActivity = std::chrono::steady_clock::now(); }

    CHttpGet& m_Request;
    Client* m_pClient = nullptr;
    QByteArray m_Origin; // the borrowed client's scheme, host and port
    void* m_pEasy = nullptr;
    void* m_pMulti = nullptr;
    qint64 m_nConnectMs = 0;
    qint64 m_nSendMs = 0;
    qint64 m_nReceiveMs = 0;
    qint64 m_nDeadlineMs = 0;
    std::chrono::steady_clock::time_point m_Deadline;
    std::array<char, 256> m_ErrorBuffer{}; // CURL_ERROR_SIZE

    // State of the GET under way.
    const BodySink* m_pBody = nullptr;
    Phase m_Phase = Phase::Connect;
    std::chrono::steady_clock::time_point m_LastActivity;
    QByteArray m_HeaderBlock;
    int m_nStatus = 0;
    bool m_bResolving = false;
    bool m_bConnecting = false;
    bool m_bRequestSent = false;
    // Reading stopped on purpose: at the headers, or part-way through a refusal.
    bool m_bStoppedAtHeaders = false;
    qint64 m_nRefusalBytes = 0;
    bool m_bReusable = false; // the last GET ended cleanly: its connection may serve again
};
