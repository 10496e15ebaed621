#pragma once

#include <QString>
#include <QStringList>

#include "core/util/HugePages.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Cli {

// The index of the first carriage return or line feed at or after `from`, or
// `n`; eight characters at a time where the processor has SSE2.
inline qsizetype NextLineBreak(const QChar* p, qsizetype from, qsizetype n) {
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi16('\r');
    const __m128i lf = _mm_set1_epi16('\n');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf)));
        if (mask)
            return i + qCountTrailingZeroBits(uint(mask)) / 2;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == u'\r' || p[i] == u'\n')
            return i;
    return n;
}

// The entries of `text` as Add takes them: the pieces between runs of carriage
// returns and line feeds, empty pieces skipped. Each entry refers to the
// characters of `text` instead of copying them (an entry the operation
// rewrites gets its own copy), so `text` must stay alive and unchanged for as
// long as the list or any entry taken from it. The first form fills `list`
// in place of what it held.
inline void SplitSharedLines(QStringView text, QStringList& list) {
    const QChar* const p = text.data();
    const qsizetype n = text.size();
    // Room for the pieces at once, counted by a first pass.
    qsizetype pieces = 0;
    for (qsizetype i = 0, start = 0;;) {
        i = NextLineBreak(p, i, n);
        if (i > start)
            ++pieces;
        if (i == n)
            break;
        start = ++i;
    }
    list.clear();
    list.reserve(pieces);
    AdviseHugePages(list.data(), size_t(list.capacity()) * sizeof(QString));
    qsizetype start = 0; // where the current piece began
    for (qsizetype i = 0;;) {
        i = NextLineBreak(p, i, n);
        if (i > start)
            list.append(QString::fromRawData(p + start, i - start));
        if (i == n)
            break;
        start = ++i;
    }
}

inline QStringList SplitSharedLines(const QString& text) {
    QStringList list;
    SplitSharedLines(QStringView(text), list);
    return list;
}

} // namespace Cli
