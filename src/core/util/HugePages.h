#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>

// Asks the kernel to back the whole 2 MB pages inside a large buffer with
// huge pages, before it is first written: filling tens of megabytes then
// costs a few dozen page faults instead of thousands. Only a hint; smaller
// buffers are left alone.
inline void AdviseHugePages(void* data, size_t bytes) {
    const uintptr_t page = uintptr_t(2) << 20;
    if (bytes < 2 * page)
        return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
