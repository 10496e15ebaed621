/*
 * Runs one HTTP GET for a request on its worker thread and fills in the request's text, response
 * headers and error. The request's timeout is split into thirds for each timeout the session
 * takes, with the whole timeout as a deadline. A loop follows 301, 302 and 303 redirects up to a
 * limit. Body pieces are decoded into the text as they arrive, and progress is posted to the
 * queue. The free helpers read a status code, the page after the headers, and a redirect target
 * from the header text.
 */
#include "core/fetch/HttpTransfer.h"

#include "core/fetch/CHgSession.h"
#include "core/fetch/CHttpGet.h"
#include "core/fetch/CRequestQueue.h"
#include "core/text/TextHelpers.h"
#include "core/util/CaseFold.h"
#include "core/util/HugePages.h"

#include <QUrl>

#include <curl/curl.h>

namespace {

QList<QByteArray> SplitHeaderLines(const QString& lines) {
    QList<QByteArray> out;
    // The request's extra headers, one CRLF-separated line each, with blank lines dropped and each
    // line encoded as UTF-8.
    for (const QString& line : lines.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out.append(line.toUtf8());
    return out;
}

} // namespace

int StatusOfHeaders(QStringView headers) {
    // "HTTP/1.1 429 Too Many Requests": the number after the first space.
    if (!headers.startsWith(u"HTTP/"))
        return 0;
    const qsizetype space = headers.indexOf(u' ');
    if (space < 0)
        return 0;
    int status = 0;
    qsizetype i = space + 1;
    // Exactly three digits must follow the space. In "HTTP/1.1 429 ..." the space is at 8, the
    // digits at 9 to 11 stop i at 12, which is space + 4, so the result is 429. "HTTP/1.1 42"
    // stops at 11 and gives 0.
    for (; i < headers.size() && i < space + 4 && headers[i] >= u'0' && headers[i] <= u'9'; ++i)
        status = status * 10 + (headers[i].unicode() - u'0');
    return i == space + 4 ? status : 0;
}

QStringView PageAfterHeaders(QStringView answer) {
    const qsizetype end = answer.indexOf(u"\r\n\r\n");
    // With no blank line ending the headers there is no page, and the view is empty.
    return end < 0 ? QStringView() : answer.sliced(end + 4);
}

// The value of the first header line that starts with "Location: ", else
// with "location: " (HTTP/2 names are lower case); no other spelling counts.
// Only whole header names count, so "Content-Location: " is not taken for it.
bool FindRedirectLocation(const QString& headers, QString& location) {
    // Each marker gets a full pass over all lines, so a "Location: " line anywhere wins over an
    // earlier "location: " one.
    for (QStringView marker : {QStringView(u"Location: "), QStringView(u"location: ")}) {
        qsizetype lineStart = 0;
        while (lineStart < headers.size()) {
            qsizetype lineEnd = headers.indexOf(u'\n', lineStart);
            if (lineEnd < 0)
                lineEnd = headers.size();
            const QStringView line = QStringView(headers).sliced(lineStart, lineEnd - lineStart);
            if (line.startsWith(marker)) {
                QStringView value = line.sliced(marker.size());
                while (!value.isEmpty() && (value.back() == u'\r' || value.back() == u'\n'))
                    value.chop(1);
                location = value.toString();
                return true;
            }
            lineStart = lineEnd + 1;
        }
    }
    return false;
}

QString ResolveRedirectTarget(const QUrl& current, const QString& location) {
    // A relative location is resolved as a browser resolves it.
    const QUrl target(location.trimmed(), QUrl::TolerantMode);
    // An absolute location is returned as given, only trimmed, not re-encoded.
    return target.isRelative() ? current.resolved(target).toString(QUrl::FullyEncoded) : location.trimmed();
}

bool InitHttpTransfer() {
    // Runs once per process; the result is kept, so a failed start is never tried again.
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    return initialised;
}

void HttpTransfer(CHttpGet& request) {
    using namespace HttpTransferLimits;
    QString url = request.m_strUrl;
    const QList<QByteArray> headerLines = SplitHeaderLines(request.m_strHeaders);
    quint32 flags = request.m_dwFlags;
    // A scheme other than http is later accepted only while this flag is set, either by an https
    // address or by the request's own flags.
    if (AsciiCase::StartsWith(url, u"https://"))
        flags |= HttpOpenFlags::INTERNET_FLAG_SECURE;

    CHgSession session(request);
    request.m_pSession = &session;
    // A timeout of 30000 ms gives 10000 ms to each of the session's three timeouts, while the
    // whole transfer still ends at 30000 ms.
    const qint64 phaseMs = request.m_dwTimeout / 3;
    session.SetTimeouts(phaseMs, phaseMs, phaseMs);
    session.SetDeadline(request.m_dwTimeout);
    const qint64 maxBody = request.m_nMaxBodyBytes;

    int redirects = 0;
    for (;;) {
        if (url.size() >= kMaxUrlLength) {
            request.m_strError = QStringLiteral("URL is too long");
            break;
        }
        // Parsed as a browser reads an address: unsafe characters are
        // escaped, not refused.
        const QUrl parsed(url, QUrl::TolerantMode);
        if (!parsed.isValid() || parsed.scheme().isEmpty() || parsed.host().isEmpty()) {
            request.m_strError = QStringLiteral("Error Parsing URL");
            break;
        }
        if (!AsciiCase::Equal(parsed.scheme(), u"http") && !(flags & HttpOpenFlags::INTERNET_FLAG_SECURE)) {
            request.m_strError = QStringLiteral("Not an http request");
            break;
        }

        int codePage = 0;
        QByteArray pending;
        bool bodyStarted = false;
        bool tooLarge = false;
        qint64 bodyBytes = 0;
        const CHgSession::BodySink onBody = [&](QByteArrayView piece) {
            // The running byte count is checked before anything is decoded, so a body over the
            // limit is refused at the piece that crosses it.
            bodyBytes += piece.size();
            if (maxBody > 0 && bodyBytes > maxBody) {
                tooLarge = true;
                return false;
            }
            if (!bodyStarted) {
                bodyStarted = true;
                // The first piece fixes the headers and the code page that decode the rest of the
                // body.
                request.m_strResponseHeaders = session.ResponseHeaders();
                codePage = CodePageFromCharset(request.m_strResponseHeaders);
                // Room for the text at once (never more characters than
                // bytes), within reason whatever the server announces.
                const qint64 announced = session.ContentLength();
                // A Content-Length above the limit is refused before any byte is decoded.
                if (maxBody > 0 && announced > maxBody) {
                    tooLarge = true;
                    return false;
                }
                if (announced > 0) {
                    request.m_strText.reserve(request.m_strText.size() + qMin(announced, kMaxReservedChars));
                    // Filled at wire speed: spare a page fault every 4 KB.
                    AdviseHugePages(request.m_strText.data(),
                                    size_t(request.m_strText.capacity()) * sizeof(QChar));
                }
            }
            // pending carries the bytes AppendDecodedChunk leaves over between pieces;
            // FlushPendingBytes hands them on once the body is over.
            AppendDecodedChunk(codePage, QByteArray::fromRawData(piece.data(), piece.size()),
                               request.m_strText, &pending);
            CRequestQueue::SendProgress(request);
            return true;
        };
        const CHgSession::Answer answer = session.Get(parsed.toEncoded(), headerLines, onBody);
        // The last read is always reported, even when its report was left out.
        CRequestQueue::FlushProgress(request);
        // Text decoded so far is dropped, but the headers are kept for the owner's failure report.
        if (tooLarge) {
            request.m_strResponseHeaders = session.ResponseHeaders();
            request.m_strText = QString(); // gives the memory back at once
            request.m_strError = QStringLiteral("Page too large");
            break;
        }
        if (bodyStarted)
            FlushPendingBytes(codePage, pending, request.m_strText);
        if (!answer.ok) {
            // What was decoded stays, but the request has failed.
            request.m_strError = answer.error;
            break;
        }
        request.m_strResponseHeaders = answer.headers;
        const int status = answer.status;
        // 401 and 407 fail before the redirect test, whatever their headers hold.
        if (status == 401 || status == 407) {
            request.m_strError = QStringLiteral("Access Denied");
            break;
        }
        if (status == 301 || status == 302 || status == 303) {
            QString location;
            if (!FindRedirectLocation(answer.headers, location)) {
                request.m_strError = QStringLiteral("Site redirects with no new location");
                break;
            }
            const QString next = ResolveRedirectTarget(parsed, location);
            // Both the raw location and its resolved form are compared, ignoring case. A page that
            // sends back to itself fails here even when redirects are off, because this test comes
            // first.
            if (AsciiCase::Equal(location, url) || AsciiCase::Equal(next, url)) {
                request.m_strError = QStringLiteral("Site redirects to same location");
                break;
            }
            if (request.m_bNoRedirect) {
                request.m_strError = QStringLiteral("Site Redirects");
                break;
            }
            // kMaxRedirects hops are followed; the one after them fails.
            if (redirects >= kMaxRedirects) {
                request.m_strError = QStringLiteral("Too many redirects");
                break;
            }
            ++redirects;
            url = next;
            // Each hop sets the secure flag from its own scheme. Any other scheme leaves the flag
            // as it was, and the scheme check at the top of the loop then decides.
            if (AsciiCase::StartsWith(url, u"https://"))
                flags |= HttpOpenFlags::INTERNET_FLAG_SECURE;
            else if (AsciiCase::StartsWith(url, u"http://"))
                flags &= ~HttpOpenFlags::INTERNET_FLAG_SECURE;
            continue;
        }
        // Any other status fails with its number, for example "Error: 404".
        if (status != 200) {
            request.m_strError = QStringLiteral("Error: %1").arg(status);
            break;
        }
        // Once more when reading ends.
        CRequestQueue::SendProgress(request, CRequestQueue::ProgressReport::Final);
        break;
    }
    // The connection closes (with its stage reports) before the completion.
    session.Close();
    // The session lives on this stack, so the request must not keep pointing at it after return.
    request.m_pSession = nullptr;
}
