#pragma once

#include "core/util/CaseFold.h"
#include "core/util/HugePages.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

// The order of a list's entries compared ignoring case (A-Z/a-z folded),
// equal entries in list order. Sorting small records that carry eight folded
// characters of each entry settles most comparisons without touching the
// strings; records that tie are sorted again on the next eight characters,
// so each string is read once per level instead of once per comparison.
namespace FoldedOrder {

struct CSortKey {
    uint64_t m_nHead; // folded characters d..d+3, first in the top bits; 0 past the end
    uint64_t m_nNext; // characters d+4..d+7
    // In the top four bits the characters from d on, at most 9 (9 means the
    // entry goes on); below them the entry's index. Three words a key keep
    // the keys of a large list small.
    uint64_t m_nRestIndex;

    static constexpr int kRestShift = 60;
    static constexpr uint64_t kIndexMask = (uint64_t(1) << kRestShift) - 1;
    qsizetype Rest() const { return qsizetype(m_nRestIndex >> kRestShift); }
    qsizetype Index() const { return qsizetype(m_nRestIndex & kIndexMask); }
    void SetRestIndex(qsizetype rest, qsizetype index) {
        m_nRestIndex = (uint64_t(rest) << kRestShift) | (uint64_t(index) & kIndexMask);
    }
};

inline uint64_t PackFolded(const QChar* p, qsizetype size, qsizetype from) {
    uint64_t key = 0;
    for (qsizetype i = from; i < from + 4; ++i)
        key = (key << 16) | (i < size ? AsciiCase::Fold(p[i].unicode()) : 0);
    return key;
}

inline void FillKey(CSortKey& k, const QString& s, qsizetype depth, qsizetype index) {
    k.m_nHead = PackFolded(s.constData(), s.size(), depth);
    k.m_nNext = PackFolded(s.constData(), s.size(), depth + 4);
    k.SetRestIndex(std::clamp<qsizetype>(s.size() - depth, 0, 9), index);
}

// Ties on the eight characters go by the length left: the shorter entry ends
// where the other goes on, so it comes first.
inline int CompareKeys(const CSortKey& a, const CSortKey& b) {
    if (a.m_nHead != b.m_nHead)
        return a.m_nHead < b.m_nHead ? -1 : 1;
    if (a.m_nNext != b.m_nNext)
        return a.m_nNext < b.m_nNext ? -1 : 1;
    const qsizetype ra = a.Rest(), rb = b.Rest();
    if (ra != rb)
        return ra < rb ? -1 : 1;
    return 0;
}

namespace Detail {

struct CRange {
    size_t m_nBegin, m_nEnd;
    qsizetype m_nDepth;
};

// Keys of entries from character `depth` on. Past the first level the
// entries of a tie lie anywhere in memory: fetch them ahead.
inline void FillKeys(const QStringList& list, CSortKey* keys, size_t begin, size_t end, qsizetype depth) {
    if (depth == 0) {
        for (size_t i = begin; i < end; ++i)
            FillKey(keys[i], list.at(qsizetype(i)), 0, qsizetype(i));
        return;
    }
    constexpr size_t kAhead = 8;
    for (size_t i = begin; i < end; ++i) {
        if (i + 2 * kAhead < end)
            __builtin_prefetch(&list.at(keys[i + 2 * kAhead].Index()));
        if (i + kAhead < end)
            __builtin_prefetch(list.at(keys[i + kAhead].Index()).constData() + depth);
        const qsizetype index = keys[i].Index();
        FillKey(keys[i], list.at(index), depth, index);
    }
}

// After a sort of keys[begin, end): ties that go on are put on `work` for
// the next eight characters; entries equal to the one before are marked.
inline void ScanGroups(const CSortKey* keys, size_t begin, size_t end, qsizetype depth,
                       std::vector<CRange>& work, uint8_t* equal) {
    for (size_t g = begin; g < end;) {
        size_t e = g + 1;
        while (e < end && CompareKeys(keys[g], keys[e]) == 0)
            ++e;
        if (e - g > 1) {
            if (keys[g].Rest() == 9)
                work.push_back({g, e, depth + 8});
            else if (equal)
                for (size_t i = g + 1; i < e; ++i)
                    equal[i] = 1;
        }
        g = e;
    }
}

template <typename Less>
void ResolveTies(const QStringList& list, CSortKey* keys, std::vector<CRange> work, Less less,
                 uint8_t* equal) {
    while (!work.empty()) {
        const CRange r = work.back();
        work.pop_back();
        FillKeys(list, keys, r.m_nBegin, r.m_nEnd, r.m_nDepth);
        std::sort(keys + r.m_nBegin, keys + r.m_nEnd, less);
        ScanGroups(keys, r.m_nBegin, r.m_nEnd, r.m_nDepth, work, equal);
    }
}

// Below this many entries a second thread costs more than it saves.
inline constexpr size_t kParallelMinimum = 1 << 16;

inline bool UseTwoThreads(size_t n) {
    return n >= kParallelMinimum && std::thread::hardware_concurrency() >= 2;
}

} // namespace Detail

// Indices of the entries in sorted order. With `equalToPrevious`, also
// whether each position holds an entry equal (ignoring case) to the one
// before. A large list is sorted on two threads: each sorts a half, the
// halves are merged, and the ties that remain are shared out; the order is
// total (ties go by index), so the result is the same either way.
inline std::vector<qsizetype> Sorted(const QStringList& list, bool ascending = true,
                                     std::vector<bool>* equalToPrevious = nullptr) {
    using namespace Detail;
    const size_t n = size_t(list.size());
    // Every key is written before it is read: no need to clear them first.
    const std::unique_ptr<CSortKey[]> keys(new CSortKey[n]);
    AdviseHugePages(keys.get(), n * sizeof(CSortKey));
    auto less = [ascending](const CSortKey& a, const CSortKey& b) {
        const int c = CompareKeys(a, b);
        if (c != 0)
            return ascending ? c < 0 : c > 0;
        return a.Index() < b.Index();
    };
    std::vector<uint8_t> equal(equalToPrevious ? n : 0, 0);
    uint8_t* const equalAt = equalToPrevious ? equal.data() : nullptr;
    CSortKey* const k = keys.get();
    std::vector<CRange> ties;
    if (UseTwoThreads(n)) {
        const size_t mid = n / 2;
        std::thread second([&] {
            FillKeys(list, k, mid, n, 0);
            std::sort(k + mid, k + n, less);
        });
        FillKeys(list, k, 0, mid, 0);
        std::sort(k, k + mid, less);
        second.join();
        // Merge with the first half set aside: the output never overtakes
        // the second half's unread part.
        const std::vector<CSortKey> front(k, k + mid);
        std::merge(front.begin(), front.end(), k + mid, k + n, k, less);
        ScanGroups(k, 0, n, 0, ties, equalAt);
        // Each thread takes ties until its share of entries is about half.
        std::vector<CRange> mine, other;
        size_t mineSize = 0, otherSize = 0;
        for (const CRange& r : ties) {
            const size_t size = r.m_nEnd - r.m_nBegin;
            if (mineSize <= otherSize) {
                mine.push_back(r);
                mineSize += size;
            } else {
                other.push_back(r);
                otherSize += size;
            }
        }
        std::thread helper([&] { ResolveTies(list, k, std::move(other), less, equalAt); });
        ResolveTies(list, k, std::move(mine), less, equalAt);
        helper.join();
    } else {
        FillKeys(list, k, 0, n, 0);
        std::sort(k, k + n, less);
        ScanGroups(k, 0, n, 0, ties, equalAt);
        ResolveTies(list, k, std::move(ties), less, equalAt);
    }
    if (equalToPrevious) {
        equalToPrevious->assign(n, false);
        for (size_t i = 0; i < n; ++i)
            if (equal[i])
                (*equalToPrevious)[i] = true;
    }
    std::vector<qsizetype> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = keys[i].Index();
    return order;
}

// The list rebuilt in that order.
inline QStringList SortedList(const QStringList& list, bool ascending = true) {
    QStringList out;
    out.reserve(list.size());
    for (qsizetype i : Sorted(list, ascending))
        out.append(list.at(i));
    return out;
}

} // namespace FoldedOrder
