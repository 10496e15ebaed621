#pragma once

#include <QString>
#include <QUrl>
#include <QtGlobal>

class CHttpGet;

// Limits of one transfer.
namespace HttpTransferLimits {
// A URL of this many characters or more is refused.
inline constexpr int kMaxUrlLength = 2096;
// Redirects followed for one request before it fails.
inline constexpr int kMaxRedirects = 20;
// Bytes decoded and reported at a time.
inline constexpr int kReadSize = 2048;
// The HTTP client's receive buffer: what arrives at once is then decoded
// kReadSize bytes at a time.
inline constexpr int kReceiveBufferSize = 256 * 1024;
// Most bytes read of a refused answer's body (a 403, 429 or 503 page):
// enough for any challenge page, and no more.
inline constexpr qint64 kMaxRefusalBodyBytes = 256 * 1024;
// Longest error text taken from the HTTP client.
inline constexpr int kMaxErrorLength = 1024;
// Most characters set aside for a page before it arrives.
inline constexpr qint64 kMaxReservedChars = qint64(32) << 20;
} // namespace HttpTransferLimits

// A refusal: the server answered, but will not serve the page now. Its body
// is read (within kMaxRefusalBodyBytes), as it may be a challenge page.
inline bool IsRefusalStatus(int status) {
    return status == 403 || status == 429 || status == 503;
}

// The status of a raw header block ("HTTP/1.1 429 Too Many Requests"), 0
// when it has none.
int StatusOfHeaders(QStringView headers);
// What follows the first empty line of a raw answer: the queue hands a
// refusal on as its header block followed by its page.
QStringView PageAfterHeaders(QStringView answer);

// The value of the first header line that starts with "Location: ", else
// with "location: "; false when there is none.
bool FindRedirectLocation(const QString& headers, QString& location);
// Where a redirect from `current` to `location` leads: a relative location
// resolved against the current address, an absolute one as it stands.
QString ResolveRedirectTarget(const QUrl& current, const QString& location);

// The HTTP client's process-wide set-up; idempotent. The queue calls it
// before it starts any worker. False when the network layer cannot start.
bool InitHttpTransfer();

// Fetches the request's URL with a GET on the calling (worker) thread,
// following redirects itself, and fills the record's response headers, text
// and error text, with progress and stage reports to its queue on the way.
// The completion is left to the caller (CRequestQueue::FinishRequest).
void HttpTransfer(CHttpGet& request);
