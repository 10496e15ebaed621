/*
 * Finds markers in page text by Knuth-Morris-Pratt matching, optionally folding ASCII and Latin-1
 * capitals, and builds the Markers helpers on it. A CMarkerFinder folds its marker once and builds
 * the failure table, so IndexIn can run on many texts and positions. CMarkerCursor pairs one
 * finder with one text and caches the last answer for forward-only walks. ExtractAllSpans and
 * ReplaceAll each build their finders once and move their position past every match.
 */
#include "research/CMarkerFinder.h"

#include "fetch/TextHelpers.h"

namespace {

char16_t Fold(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return char16_t(c + 32);
    return c;
}

bool IsWhite(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

} // namespace

CMarkerFinder::CMarkerFinder(QStringView marker, Case mode) : m_noCase(mode == AnyCase) {
    m_marker.reserve(size_t(marker.size()));
    for (QChar c : marker)
        m_marker.push_back(Conv(c.unicode()));
    // Knuth-Morris-Pratt failure table.
    m_fail.assign(m_marker.size(), 0);
    // m_fail[i] is the length of the longest proper prefix of the marker that also ends at i. For
    // "abab" the table is 0,0,1,2, so after a mismatch following "aba" the search resumes with k =
    // 1 instead of starting over.
    size_t k = 0;
    for (size_t i = 1; i < m_marker.size(); ++i) {
        while (k > 0 && m_marker[i] != m_marker[k])
            k = m_fail[k - 1];
        if (m_marker[i] == m_marker[k])
            ++k;
        m_fail[i] = k;
    }
    // The first character can be skipped to with a plain character search
    // when no other character folds to it.
    if (!m_marker.empty()) {
        // In AnyCase mode the stored first character is already folded. When it is a lowercase
        // letter, capitals in the text fold to it and a plain indexOf would miss them, so the skip
        // is turned off.
        const char16_t first = m_marker[0];
        m_plainFirst = !m_noCase || !((first >= u'a' && first <= u'z') ||
                                      (first >= 0xE0 && first <= 0xFE && first != 0xF7));
    }
}

char16_t CMarkerFinder::Conv(char16_t c) const {
    return m_noCase ? Fold(c) : c;
}

qsizetype CMarkerFinder::IndexIn(QStringView text, qsizetype from, qsizetype end) const {
    if (from < 0)
        from = 0;
    end = qMin(end, text.size());
    const size_t m = m_marker.size();
    if (m == 0)
        return from <= end ? from : -1;
    const QChar* hay = text.data();
    size_t k = 0;
    for (qsizetype i = from; i < end; ++i) {
        // With no partial match under way, jump to the next occurrence of the first character. The
        // continue lets ++i step past it with k = 1, and the KMP loop resumes on the following
        // character.
        if (k == 0 && m_plainFirst) {
            const qsizetype j = QStringView(hay + i, end - i).indexOf(QChar(m_marker[0]));
            if (j < 0)
                return -1;
            i += j;
            if (m == 1)
                return i;
            k = 1;
            continue;
        }
        const char16_t c = Conv(hay[i].unicode());
        while (k > 0 && c != m_marker[k])
            k = m_fail[k - 1];
        if (c == m_marker[k] && ++k == m)
            return i - qsizetype(m) + 1;
    }
    return -1;
}

// A cached -1 means nothing at or after m_from, so it answers any later from. A cached match is
// reused only while it lies at or after from: after a search from 10 found 40, a call from 25
// returns 40, and a call from 41 searches again.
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
                          QStringView closeMarker) {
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
        // The span starts right after the open marker; when no close marker follows, the walk
        // stops and that unterminated span is dropped.
        const qsizetype start = o + open.Size();
        const qsizetype c = close.IndexIn(source, start);
        if (c < 0)
            break;
        QString found = source.sliced(start, c - start).toString();
        DecodeHtmlEntities(found);
        list.append(std::move(found));
        ++added;
        pos = c + close.Size();
    }
    return added;
}

// Nothing is copied unless there is a match. Searching resumes after each match in the original
// text, so replacing "aa" in "aaa" with "b" gives "ba".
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
