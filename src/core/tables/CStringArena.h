#pragma once

#include "core/util/ShortCopy.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>

// Many short strings read at once (a project's keyword lists) copied into
// shared blocks instead of one allocation each: each string refers to its
// place in a block and holds a reference to the block, so a block lives as
// long as any string in it. A string changed later gets its own copy as any
// shared QString does; a block's last string may grow in place over the
// places of strings already gone. Each string keeps a terminating zero.
class CStringArena {
public:
    CStringArena() = default;
    CStringArena(const CStringArena&) = delete;
    CStringArena& operator=(const CStringArena&) = delete;
    ~CStringArena() { ReturnSpareRefs(); }

    QString Make(const char16_t* text, qsizetype n) {
        if (n > kFirstBlock / 4)
            return QString(reinterpret_cast<const QChar*>(text), n);
        if (m_nUsed + n + 1 > m_nCapacity) {
            // Each block twice the one before, up to 8 MB: a small project
            // takes little, a large one few blocks backed by huge pages.
            const qsizetype size = m_nCapacity == 0 ? kFirstBlock : std::min(m_nCapacity * 2, kLastBlock);
            ReturnSpareRefs();
            // From 2 MB on, a block starts on a 2 MB boundary inside its
            // allocation, so that all of it can be huge pages: the part
            // skipped is never touched and costs no memory.
            const qsizetype slack = size >= kHugeUnits ? kHugeUnits : 0;
            m_Block = QString(size + slack, Qt::Uninitialized);
            m_pBase = reinterpret_cast<char16_t*>(m_Block.data());
            if (slack) {
                const uintptr_t huge = uintptr_t(kHugeUnits) * sizeof(char16_t);
                m_pBase = reinterpret_cast<char16_t*>((reinterpret_cast<uintptr_t>(m_pBase) + huge - 1) & ~(huge - 1));
                madvise(m_pBase, size_t(size) * sizeof(char16_t), MADV_HUGEPAGE);
            }
            m_nCapacity = size;
            m_nUsed = 0;
            // One reference for each string the block can hold (each takes
            // at least its zero), taken at once: a locked increment per
            // string costs more than the copy of its text.
            m_nSpareRefs = int(size);
            m_Block.data_ptr().d_ptr()->ref_.fetchAndAddRelaxed(m_nSpareRefs);
        }
        char16_t* at = m_pBase + m_nUsed;
        CopyShort(at, text, size_t(n) * sizeof(char16_t));
        at[n] = 0;
        m_nUsed += n + 1;
        --m_nSpareRefs;
        return QString(QString::DataPointer(m_Block.data_ptr().d_ptr(), at, n));
    }

private:
    // Gives back the references taken for strings the block did not get;
    // the block's own keeps it alive.
    void ReturnSpareRefs() {
        if (m_nSpareRefs > 0)
            m_Block.data_ptr().d_ptr()->ref_.fetchAndSubRelaxed(m_nSpareRefs);
        m_nSpareRefs = 0;
    }

    static constexpr qsizetype kFirstBlock = 1 << 14; // code units
    static constexpr qsizetype kLastBlock = 1 << 22;
    static constexpr qsizetype kHugeUnits = 1 << 20; // 2 MB
    QString m_Block;
    char16_t* m_pBase = nullptr;
    qsizetype m_nCapacity = 0; // code units of the block from m_pBase
    qsizetype m_nUsed = 0;
    int m_nSpareRefs = 0;
};
