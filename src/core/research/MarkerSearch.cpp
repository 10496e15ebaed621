/*
 * Marker search helpers built on CMarkerFinder: a cursor that remembers its last search, a span
 * extractor, a one-pass replace and two trims. ReplaceAll and the trims assign to the string only
 * when there is something to change.
 */
#include "core/research/MarkerSearch.h"

#include "core/text/TextHelpers.h"

namespace {

bool IsWhite(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

} // namespace

// The cached answer stands when the new start is not behind the old one and the cached match, if
// any, is not behind the new start. Example: searched from 10, found 25; Next(20) gives 25 with no
// search, Next(30) searches again, and after a miss from 10 every later start gives -1 at once.
qsizetype CMarkerCursor::Next(qsizetype from) {
    if (m_found != -2 && from >= m_from && (m_found == -1 || m_found >= from))
        return m_found;
    m_from = from;
    m_found = m_finder.IndexIn(m_text, from);
    return m_found;
}

namespace Markers {

qsizetype IndexOf(QStringView text, QStringView marker, CMarkerFinder::Case mode, qsizetype from) {
    return CMarkerFinder(marker, mode).IndexIn(text, from);
}

qsizetype ExtractAllSpans(QStringView source, QStringList& list, QStringView openMarker,
                          QStringView closeMarker, bool decode) {
    // An empty open marker ends the walk before it starts.
    if (openMarker.isEmpty())
        return 0;
    const CMarkerFinder open(openMarker, CMarkerFinder::AnyCase);
    const CMarkerFinder close(closeMarker, CMarkerFinder::AnyCase);
    qsizetype added = 0;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype o = open.IndexIn(source, pos);
        if (o < 0)
            break;
        const qsizetype start = o + open.Size();
        const qsizetype c = close.IndexIn(source, start);
        // An open marker with no close marker after it ends the walk, and the text after it is not
        // taken.
        if (c < 0)
            break;
        QString found = source.sliced(start, c - start).toString();
        if (decode)
            DecodeHtmlEntities(found);
        list.append(std::move(found));
        ++added;
        pos = c + close.Size();
    }
    return added;
}

void ReplaceAll(QString& text, QStringView marker, QStringView replacement) {
    const CMarkerFinder f(marker, CMarkerFinder::AsWritten);
    if (f.Size() == 0)
        return;
    qsizetype p = f.IndexIn(text);
    if (p < 0)
        return;
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    while (p >= 0) {
        out.append(QStringView(text).sliced(last, p - last));
        out.append(replacement);
        last = p + f.Size();
        p = f.IndexIn(text, last);
    }
    out.append(QStringView(text).sliced(last));
    text = std::move(out);
}

void TrimChars(QString& text, QStringView chars) {
    qsizetype end = text.size();
    // Trailing characters go first and the leading loop stops at end, so a string made only of
    // trimmed characters becomes empty.
    while (end > 0 && chars.contains(text[end - 1]))
        --end;
    qsizetype start = 0;
    while (start < end && chars.contains(text[start]))
        ++start;
    if (start > 0 || end < text.size())
        text = text.sliced(start, end - start);
}

void TrimWhite(QString& text) {
    qsizetype end = text.size();
    while (end > 0 && IsWhite(text[end - 1]))
        --end;
    qsizetype start = 0;
    while (start < end && IsWhite(text[start]))
        ++start;
    if (start > 0 || end < text.size())
        text = text.sliced(start, end - start);
}

} // namespace Markers
