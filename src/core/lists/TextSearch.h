#pragma once

#include <QStringView>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace TextSearch {

// The index of the first occurrence of the m code units at f (m > 0 or the
// answer is `from`) in the n at t, at or after `from`, or -1; exact, code unit
// by code unit, for UTF-16 (char16_t) and UTF-8 (char) alike. Where the
// processor has SSE2, 16 bytes of starting places are tried at once by their
// first and last code units, and only those that match both are compared
// whole: short entries and short terms, the lists' usual case, cost a few
// steps each.
template <typename Unit>
inline qsizetype FindUnits(const Unit* t, qsizetype n, const Unit* f, qsizetype m, qsizetype from = 0) {
    static_assert(sizeof(Unit) == 1 || sizeof(Unit) == 2);
    if (from < 0 || m == 0 || m > n - from)
        return m == 0 && from >= 0 && from <= n ? from : -1;
    const Unit first = f[0];
    const Unit last = f[m - 1];
    auto middleMatches = [&](qsizetype at) {
        return m <= 2 || std::memcmp(t + at + 1, f + 1, size_t(m - 2) * sizeof(Unit)) == 0;
    };
    const qsizetype lastStart = n - m;
    qsizetype i = from;
#ifdef __SSE2__
    constexpr bool kBytes = sizeof(Unit) == 1;
    constexpr qsizetype kLanes = 16 / sizeof(Unit);
    auto equal = [](__m128i a, __m128i b) { return kBytes ? _mm_cmpeq_epi8(a, b) : _mm_cmpeq_epi16(a, b); };
    const __m128i vFirst = kBytes ? _mm_set1_epi8(char(first)) : _mm_set1_epi16(short(first));
    const __m128i vLast = kBytes ? _mm_set1_epi8(char(last)) : _mm_set1_epi16(short(last));
    for (; i + kLanes - 1 <= lastStart; i += kLanes) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + m - 1));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(equal(a, vFirst), equal(b, vLast))));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            const qsizetype at = i + bit / int(sizeof(Unit));
            if (middleMatches(at))
                return at;
            mask &= ~((kBytes ? 1u : 3u) << bit);
        }
    }
#endif
    for (; i <= lastStart; ++i)
        if (t[i] == first && t[i + m - 1] == last && middleMatches(i))
            return i;
    return -1;
}

// The same in UTF-16 text.
inline qsizetype Find(QStringView text, QStringView find, qsizetype from = 0) {
    return FindUnits(text.utf16(), text.size(), find.utf16(), find.size(), from);
}

} // namespace TextSearch
