#pragma once

#include "util/AsciiCase.h"

#include <QStringList>

#include <cstdint>
#include <vector>

// Remembers entries of one list "ignoring case" (A-Z/a-z folded) by their
// index, so a walk can tell in constant time whether an equal entry came
// before. Open addressing over a table of index + hash, sized once for the
// whole list.
class CFoldedStringSet {
public:
    CFoldedStringSet(const QStringList& list, qsizetype expected) : m_List(list) {
        size_t cap = 16;
        while (cap < size_t(expected) * 2)
            cap <<= 1;
        m_Slots.assign(cap, 0);
        m_nMask = cap - 1;
    }

    // Adds entry `index` of the list; false when an equal entry is already in.
    bool Insert(qsizetype index) {
        const QString& s = m_List.at(index);
        const uint64_t h = AsciiCase::Hash(s);
        const uint32_t tag = uint32_t(h >> 32) | 1u;
        for (size_t i = size_t(h) & m_nMask;; i = (i + 1) & m_nMask) {
            const uint64_t slot = m_Slots[i];
            if (slot == 0) {
                m_Slots[i] = (uint64_t(tag) << 32) | uint32_t(index);
                return true;
            }
            if (uint32_t(slot >> 32) == tag && AsciiCase::Equal(m_List.at(qsizetype(uint32_t(slot))), s))
                return false;
        }
    }

private:
    const QStringList& m_List;
    std::vector<uint64_t> m_Slots; // 0 = empty; else tag << 32 | index
    size_t m_nMask = 0;
};
