#pragma once

#include "core/util/CaseFold.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <vector>

// The order of a list's entries compared ignoring case (A-Z/a-z folded),
// equal entries in list order. Sorting small records that carry eight folded
// characters of each entry settles most comparisons without touching the
// strings; records that tie are sorted again on the next eight characters,
// so each string is read once per level instead of once per comparison.
namespace FoldedOrder {

struct CSortKey {
    uint64_t m_nHead;   // folded characters d..d+3, first in the top bits; 0 past the end
    uint64_t m_nNext;   // characters d+4..d+7
    qsizetype m_nRest;  // characters from d on, at most 9: 9 means the entry goes on
    qsizetype m_nIndex; // the entry
};

inline uint64_t PackFolded(const QChar* p, qsizetype size, qsizetype from) {
    uint64_t key = 0;
    for (qsizetype i = from; i < from + 4; ++i)
        key = (key << 16) | (i < size ? AsciiCase::Fold(p[i].unicode()) : 0);
    return key;
}

inline void FillKey(CSortKey& k, const QString& s, qsizetype depth) {
    k.m_nHead = PackFolded(s.constData(), s.size(), depth);
    k.m_nNext = PackFolded(s.constData(), s.size(), depth + 4);
    k.m_nRest = std::clamp<qsizetype>(s.size() - depth, 0, 9);
}

// Ties on the eight characters go by the length left: the shorter entry ends
// where the other goes on, so it comes first.
inline int CompareKeys(const CSortKey& a, const CSortKey& b) {
    if (a.m_nHead != b.m_nHead)
        return a.m_nHead < b.m_nHead ? -1 : 1;
    if (a.m_nNext != b.m_nNext)
        return a.m_nNext < b.m_nNext ? -1 : 1;
    if (a.m_nRest != b.m_nRest)
        return a.m_nRest < b.m_nRest ? -1 : 1;
    return 0;
}

// Indices of the entries in sorted order. With `equalToPrevious`, also
// whether each position holds an entry equal (ignoring case) to the one before.
inline std::vector<qsizetype> Sorted(const QStringList& list, bool ascending = true,
                                     std::vector<bool>* equalToPrevious = nullptr) {
    const size_t n = size_t(list.size());
    std::vector<CSortKey> keys(n);
    for (size_t i = 0; i < n; ++i) {
        keys[i].m_nIndex = qsizetype(i);
        FillKey(keys[i], list.at(qsizetype(i)), 0);
    }
    if (equalToPrevious)
        equalToPrevious->assign(n, false);
    auto less = [ascending](const CSortKey& a, const CSortKey& b) {
        const int c = CompareKeys(a, b);
        if (c != 0)
            return ascending ? c < 0 : c > 0;
        return a.m_nIndex < b.m_nIndex;
    };
    struct CRange {
        size_t m_nBegin, m_nEnd;
        qsizetype m_nDepth;
    };
    std::vector<CRange> work{{0, n, 0}};
    while (!work.empty()) {
        const CRange r = work.back();
        work.pop_back();
        if (r.m_nDepth > 0) {
            // The entries of a tie lie anywhere in memory: fetch them ahead.
            constexpr size_t kAhead = 8;
            for (size_t i = r.m_nBegin; i < r.m_nEnd; ++i) {
                if (i + 2 * kAhead < r.m_nEnd)
                    __builtin_prefetch(&list.at(keys[i + 2 * kAhead].m_nIndex));
                if (i + kAhead < r.m_nEnd)
                    __builtin_prefetch(list.at(keys[i + kAhead].m_nIndex).constData() + r.m_nDepth);
                FillKey(keys[i], list.at(keys[i].m_nIndex), r.m_nDepth);
            }
        }
        std::sort(keys.begin() + r.m_nBegin, keys.begin() + r.m_nEnd, less);
        for (size_t g = r.m_nBegin; g < r.m_nEnd;) {
            size_t e = g + 1;
            while (e < r.m_nEnd && CompareKeys(keys[g], keys[e]) == 0)
                ++e;
            if (e - g > 1) {
                if (keys[g].m_nRest == 9)
                    work.push_back({g, e, r.m_nDepth + 8});
                else if (equalToPrevious)
                    for (size_t i = g + 1; i < e; ++i)
                        (*equalToPrevious)[i] = true;
            }
            g = e;
        }
    }
    std::vector<qsizetype> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = keys[i].m_nIndex;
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
