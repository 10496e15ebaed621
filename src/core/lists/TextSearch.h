#pragma once

#include <QStringView>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace TextSearch {

// The index of the first occurrence of `find` (not empty) in `text` at or
// after `from`, or -1; exact, code unit by code unit. Where the processor has
// SSE2, eight starting places are tried at once by their first and last code
// units, and only those that match both are compared whole: short entries
// and short terms, the lists' usual case, cost a few steps each.
inline qsizetype Find(QStringView text, QStringView find, qsizetype from = 0) {
    const qsizetype n = text.size();
    const qsizetype m = find.size();
    if (from < 0 || m == 0 || m > n - from)
        return m == 0 && from >= 0 && from <= n ? from : -1;
    const char16_t* t = text.utf16();
    const char16_t* f = find.utf16();
    const char16_t first = f[0];
    const char16_t last = f[m - 1];
    auto middleMatches = [&](qsizetype at) {
        return m <= 2 || std::memcmp(t + at + 1, f + 1, size_t(m - 2) * sizeof(char16_t)) == 0;
    };
    const qsizetype lastStart = n - m;
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i vFirst = _mm_set1_epi16(short(first));
    const __m128i vLast = _mm_set1_epi16(short(last));
    for (; i + 7 <= lastStart; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + m - 1));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, vFirst), _mm_cmpeq_epi16(b, vLast))));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            const qsizetype at = i + bit / 2;
            if (middleMatches(at))
                return at;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; i <= lastStart; ++i)
        if (t[i] == first && t[i + m - 1] == last && middleMatches(i))
            return i;
    return -1;
}

} // namespace TextSearch
