#pragma once

#include <QString>
#include <QStringView>

#include <atomic>
#include <thread>

class CHgSession;
class CRequestQueue;

// Message numbers and parameters between a transfer and its queue.
namespace HttpMessages {
inline constexpr int WM_USER = 0x0400;
// The one message number of the fetch engine.
inline constexpr int kRequestDone = WM_USER + 5;
// First parameters of kRequestDone.
inline constexpr quint32 kFinishedOk = 0;
inline constexpr quint32 kFinishedWithError = 1;
inline constexpr quint32 kProgress = 3;
// Plus the low 16 bits of the request id.
inline constexpr quint32 kStageBase = 0x20000;
} // namespace HttpMessages

// The request's open flags, with the values the rest of the program knows
// them by.
namespace HttpOpenFlags {
inline constexpr quint32 INTERNET_FLAG_RELOAD = 0x80000000u;           // never from a cache
inline constexpr quint32 INTERNET_FLAG_EXISTING_CONNECT = 0x20000000u; // reuse an open connection
inline constexpr quint32 INTERNET_FLAG_NO_AUTO_REDIRECT = 0x00200000u; // the transfer follows redirects
inline constexpr quint32 INTERNET_FLAG_SECURE = 0x00800000u;           // TLS
} // namespace HttpOpenFlags

// One started web request. Created and deleted on the thread of its queue;
// while its worker runs, the worker alone writes the text, the response
// headers and the error text. Progress and stage reports carry their figures
// and texts, so the queue reads the record itself only after the completion
// has arrived.
class CHttpGet {
public:
    static constexpr QStringView kUserAgent =
        u"Mozilla/4.0 (compatible; Windows XP 5.1; MSIE 8.0.6001.18702)";
    // In a request kind: the request names the program in its User-Agent
    // (name, version, what it is) instead of the browser one, as public
    // interfaces such as Reddit's ask.
    static constexpr QStringView kOwnAgentFlag = u"_AGENT";
    // "linux:lexo-workbench:VERSION (keyword research workbench)".
    static QString OwnUserAgent();
    // The header lines a request of the kind sends: Accept and User-Agent.
    static QString RequestHeaders(QStringView kind);

    CHttpGet();
    ~CHttpGet();
    CHttpGet(const CHttpGet&) = delete;
    CHttpGet& operator=(const CHttpGet&) = delete;

    // Asks a running transfer to stop as soon as it can (any thread).
    void Cancel();
    bool IsCancelled() const { return m_bCancel.load(std::memory_order_acquire); }
    // True once the worker has posted its completion and is about to end.
    bool IsFinished() const { return m_bFinished.load(std::memory_order_acquire); }
    // Descriptor that becomes readable when Cancel is called; the transfer
    // waits on it beside its sockets.
    int CancelEvent() const { return m_nCancelFd; }

    CHgSession* m_pSession = nullptr; // the worker's, while the transfer runs
    std::thread m_WorkerThread;       // joined by the queue before the record dies
    CRequestQueue* m_pTargetWnd = nullptr;
    QString m_strKey;   // "tag::::kind", or whichever of the two is not empty
    QString m_strError; // not empty: the request failed
    quint16 m_nId = 0;
    QString m_strHeaders;
    quint32 m_dwFlags;
    QString m_strUrl;
    quint32 m_dwTimeout = 0; // milliseconds, for the whole request, redirects included
    qint64 m_nMaxBodyBytes = 0; // a longer body fails the request; 0: no cap
    int m_nMsgId = HttpMessages::kRequestDone;
    bool m_bNoRedirect = false;
    QString m_strResponseHeaders; // raw block, lines ending in CR LF
    QString m_strText;            // decoded page text

private:
    friend class CRequestQueue;
    // A progress report posted and not shown yet; the worker posts no other
    // report of a read meanwhile.
    std::atomic<bool> m_bProgressPending{false};
    // Worker side: the characters after the last read whose report was skipped,
    // or -1.
    qint64 m_nUnreportedChars = -1;
    std::atomic<bool> m_bCancel{false};
    std::atomic<bool> m_bFinished{false};
    int m_nCancelFd = -1;
};
