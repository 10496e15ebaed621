#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <chrono>
#include <functional>

class CHttpGet;

// The internet session of one transfer, on its worker thread: one HTTP
// client handle that fetches one URL after another (redirects reuse the open
// connection), with per-phase time-outs and connection stages reported to
// the request's queue. Redirects are never followed here.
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
    // Takes the body of a 200 answer, at most HttpTransferLimits::kReadSize
    // bytes at a time; false stops the transfer (the answer fails).
    using BodySink = std::function<bool(QByteArrayView piece)>;

    explicit CHgSession(CHttpGet& request);
    ~CHgSession();
    CHgSession(const CHgSession&) = delete;
    CHgSession& operator=(const CHgSession&) = delete;

    // False when the client could not be set up.
    bool IsValid() const { return m_pEasy && m_pMulti; }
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

    // Closes the open connection, with its stage reports.
    void Close();

    // Reports a stage to the request's queue (and waits until it is shown).
    void OnStatusCallback(int stage);

private:
    enum class Phase { Connect, Send, Receive };
    struct Callbacks;
    friend struct Callbacks;

    void Touch() { m_LastActivity = std::chrono::steady_clock::now(); }

    CHttpGet& m_Request;
    void* m_pEasy = nullptr;
    void* m_pMulti = nullptr;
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
    bool m_bStoppedAtHeaders = false;
};
