#pragma once

#include <QString>
#include <QStringList>

#include "core/util/HugePages.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Cli {

#ifdef __SSE2__
// One bit per character of the eight at p, set for a carriage return or a
// line feed.
inline uint LineBreakBits(const QChar* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i isBreak =
        _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\r')), _mm_cmpeq_epi16(v, _mm_set1_epi16('\n')));
    return uint(_mm_movemask_epi8(_mm_packs_epi16(isBreak, isBreak))) & 0xFF;
}
#endif

// Calls fn(i) for the index of every carriage return and line feed of the n
// characters at p, in order; eight characters at a time where the processor
// has SSE2, so a line costs no more than its share of those steps.
template <typename Fn>
inline void ForEachLineBreak(const QChar* p, qsizetype n, Fn&& fn) {
    qsizetype i = 0;
#ifdef __SSE2__
    for (; i + 8 <= n; i += 8)
        for (uint bits = LineBreakBits(p + i); bits; bits &= bits - 1)
            fn(i + qCountTrailingZeroBits(bits));
#endif
    for (; i < n; ++i)
        if (p[i] == u'\r' || p[i] == u'\n')
            fn(i);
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
    // Room for the pieces at once, counted eight characters at a time: a
    // piece ends at each line break that follows a character of a line.
    qsizetype pieces = 0;
    uint afterBreak = 1; // the text's start counts as one
    qsizetype i = 0;
#ifdef __SSE2__
    for (; i + 8 <= n; i += 8) {
        const uint breaks = LineBreakBits(p + i);
        pieces += qPopulationCount(breaks & ~((breaks << 1) | afterBreak));
        afterBreak = breaks >> 7;
    }
#endif
    for (; i < n; ++i) {
        const uint isBreak = p[i] == u'\r' || p[i] == u'\n';
        pieces += isBreak & ~afterBreak;
        afterBreak = isBreak;
    }
    pieces += afterBreak ^ 1;
    list.clear();
    list.reserve(pieces);
    AdviseHugePages(list.data(), size_t(list.capacity()) * sizeof(QString));
    list.resize(pieces);
    QString* entry = list.data();
    qsizetype start = 0; // where the current piece began
    auto piece = [&](qsizetype at) {
        if (at > start)
            *entry++ = QString(QString::DataPointer::fromRawData(reinterpret_cast<const char16_t*>(p + start), at - start));
        start = at + 1;
    };
    ForEachLineBreak(p, n, piece);
    piece(n);
    Q_ASSERT(entry == list.constData() + list.size());
}

inline QStringList SplitSharedLines(const QString& text) {
    QStringList list;
    SplitSharedLines(QStringView(text), list);
    return list;
}

} // namespace Cli
