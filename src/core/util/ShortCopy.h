#pragma once

#include <cstddef>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Copies n bytes that do not overlap. The few dozen bytes of a keyword, the
// usual size in the project file's strings, are copied in place in
// overlapping 16-byte steps: for those, the library's call and its choice of
// method cost more than the copy.
inline void CopyShort(void* to, const void* from, size_t n) {
#ifdef __SSE2__
    if (n >= 16 && n <= 128) {
        auto* d = static_cast<char*>(to);
        const auto* s = static_cast<const char*>(from);
        for (size_t i = 0; i + 16 < n; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16)));
        return;
    }
#endif
    std::memcpy(to, from, n);
}
