// Arbitrary bytes as an answer's header block and as a redirect's location:
// the Location search, the charset read from the headers, and the
// resolution of the location against the address that was asked for.
#include "FuzzCheck.h"
#include "core/fetch/HttpTransfer.h"
#include "core/text/TextHelpers.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Header bytes arrive as Latin-1, as the session keeps them.
    const QString headers = QString::fromLatin1(bytes);
    CodePageFromCharset(headers);

    QString location;
    if (FindRedirectLocation(headers, location)) {
        // One line's value, without its line end.
        Check(!location.contains(u'\n'));
        Check(!location.endsWith(u'\r'));
    }
    // The same bytes as a location of their own, relative or not.
    for (const char* base : {"http://127.0.0.1:8080/a/b?c=d#e", "https://www.example.com/", "http://h"}) {
        const QUrl current(QString::fromLatin1(base));
        const QString next = ResolveRedirectTarget(current, QString::fromUtf8(bytes));
        // A relative location stays on the current host and scheme.
        const QUrl target(QString::fromUtf8(bytes).trimmed(), QUrl::TolerantMode);
        if (target.isRelative() && !next.isEmpty()) {
            const QUrl resolved(next);
            if (resolved.isValid() && target.host().isEmpty())
                Check(resolved.scheme() == current.scheme());
        }
        if (!location.isEmpty())
            ResolveRedirectTarget(current, location);
    }
    return 0;
}
