/*
 * Reads a little-endian serialized stream of tables from a QIODevice through one reused 64 KiB
 * buffer, counting the position against the size left at construction. Failure is sticky: once
 * m_bFailed is set, every later read returns false. Counts and strings have escalating length
 * escapes. Object headers carry class tags resolved through m_loaded, where each number maps to a
 * class index for class entries or -1 for objects and the null slot. SkipToReadableRecord lets a
 * caller resume after damage: it scans ahead for the first plausible cell, row or table and
 * reports which enclosing records have ended.
 */
#include "core/tables/CArchiveReader.h"

#include <QtEndian>
#include <cstring>

namespace {

// base links each class to its parent. IsKindOf walks these links, so CSearchResultTableData (7)
// goes 6, 5, 4, 3 and counts as a kind of CSortableObArray.
struct ClassInfo {
    const char* name;
    int base; // index into kClasses, -1 for none
};

// The classes a project file may name, each with its base class.
constexpr ClassInfo kClasses[] = {
    {"CGenericData", -1},     {"CGenericHeadings", -1},      {"CGenericDataRow", -1},
    {"CSortableObArray", -1}, {"CGenericTableData", 3},      {"CSimplePivotedTableData", 4},
    {"CPivotedTableData", 5}, {"CSearchResultTableData", 6},
};

// Exact, case-sensitive byte comparison; -1 for a name outside kClasses.
int ClassIndex(QByteArrayView name) {
    for (int i = 0; i < int(sizeof(kClasses) / sizeof(kClasses[0])); ++i)
        if (name == QByteArrayView(kClasses[i].name))
            return i;
    return -1;
}

bool IsKindOf(int cls, int expected) {
    for (; cls >= 0; cls = kClasses[cls].base)
        if (cls == expected)
            return true;
    return false;
}

constexpr qint64 kReadBlock = 1 << 16;
// Upper bound on m_loaded entries, checked before a new class is added.
constexpr quint32 kMaxMapCount = 0x3FFFFFFE;

} // namespace

// Only the bytes from the device's current position count. Slot 0 of m_loaded is the null
// reference, so class and object numbers start at 1.
CArchiveReader::CArchiveReader(QIODevice* device) : m_pDevice(device) {
    m_nSize = device->size() - device->pos();
    m_loaded.append(-1); // number 0: null
}

// A negative length or one beyond the bytes left fails without reading, so a damaged length never
// leads to a huge read or allocation.
bool CArchiveReader::Need(qint64 n) {
    if (m_bFailed)
        return false;
    if (n < 0 || n > BytesLeft()) {
        m_bFailed = true;
        return false;
    }
    return true;
}

// A null dst skips the bytes. Data is copied block by block from the buffer, which is refilled
// when empty, and a failed or empty device read marks the stream failed.
bool CArchiveReader::ReadRaw(char* dst, qint64 n) {
    if (!Need(n))
        return false;
    while (n > 0) {
        if (m_nBufPos >= m_nBufEnd) {
            // One buffer for every block: a fresh one each time would be
            // memory the system clears before each read.
            if (m_buf.size() < kReadBlock)
                m_buf = QByteArray(kReadBlock, Qt::Uninitialized);
            const qint64 got = m_pDevice->read(m_buf.data(), kReadBlock);
            m_pBuf = m_buf.constData();
            m_nBufPos = 0;
            // read returns -1 on error; clamping keeps the buffer end from going below its start.
            m_nBufEnd = qMax<qint64>(got, 0);
            if (got <= 0) {
                m_bFailed = true;
                return false;
            }
        }
        const qint64 take = qMin(n, m_nBufEnd - m_nBufPos);
        if (dst) {
            std::memcpy(dst, m_pBuf + m_nBufPos, size_t(take));
            dst += take;
        }
        m_nBufPos += take;
        m_nPos += take;
        n -= take;
    }
    return true;
}

bool CArchiveReader::Skip(qint64 n) {
    return ReadRaw(nullptr, n);
}

bool CArchiveReader::ReadRaw16(char16_t* dst, qint64 n) {
    // n is compared with half the bytes left before it is doubled, so n * 2 cannot overflow.
    if (n < 0 || n > BytesLeft() / 2) {
        m_bFailed = true;
        return false;
    }
    if (!ReadRaw(reinterpret_cast<char*>(dst), n * 2))
        return false;
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        for (qint64 i = 0; i < n; ++i)
            dst[i] = qFromLittleEndian(dst[i]);
    return true;
}

bool CArchiveReader::ReadText16(QString& s, qint64 n) {
    // On a little-endian host, text wholly inside the buffer is built by the arena straight from
    // the buffer. Otherwise the slower path sizes s and reads through ReadRaw16, which also swaps
    // bytes on big-endian hosts.
    if (n >= 0 && !m_bFailed && m_nBufPos + 2 * n <= m_nBufEnd && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        s = m_arena.Make(reinterpret_cast<const char16_t*>(m_pBuf + m_nBufPos), qsizetype(n));
        m_nBufPos += 2 * n;
        m_nPos += 2 * n;
        return true;
    }
    if (n < 0 || n > BytesLeft() / 2) {
        m_bFailed = true;
        return false;
    }
    s.resize(qsizetype(n));
    return ReadRaw16(reinterpret_cast<char16_t*>(s.data()), n);
}

bool CArchiveReader::ReadU16(quint16& v) {
    // The direct path needs both bytes buffered. Otherwise ReadRaw refills the buffer, so a value
    // straddling two blocks still reads correctly.
    if (m_nBufPos + 2 <= m_nBufEnd && !m_bFailed) {
        v = qFromLittleEndian<quint16>(m_pBuf + m_nBufPos);
        m_nBufPos += 2;
        m_nPos += 2;
        return true;
    }
    char b[2];
    if (!ReadRaw(b, 2))
        return false;
    v = qFromLittleEndian<quint16>(b);
    return true;
}

bool CArchiveReader::ReadU32(quint32& v) {
    if (m_nBufPos + 4 <= m_nBufEnd && !m_bFailed) {
        v = qFromLittleEndian<quint32>(m_pBuf + m_nBufPos);
        m_nBufPos += 4;
        m_nPos += 4;
        return true;
    }
    char b[4];
    if (!ReadRaw(b, 4))
        return false;
    v = qFromLittleEndian<quint32>(b);
    return true;
}

bool CArchiveReader::ReadU64(quint64& v) {
    char b[8];
    if (!ReadRaw(b, 8))
        return false;
    v = qFromLittleEndian<quint64>(b);
    return true;
}

bool CArchiveReader::ReadDouble(double& v) {
    quint64 bits;
    if (!ReadU64(bits))
        return false;
    // The stored bits are IEEE-754 doubles; memcpy reinterprets them without aliasing trouble.
    std::memcpy(&v, &bits, 8);
    return true;
}

bool CArchiveReader::ReadFloat(float& v) {
    quint32 bits;
    if (!ReadU32(bits))
        return false;
    std::memcpy(&v, &bits, 4);
    return true;
}

// A 16-bit count, where 0xFFFF escapes to a 32-bit one. Bytes 05 00 give 5, and FF FF 10 27 00 00
// give 10000.
bool CArchiveReader::ReadCount(quint32& n) {
    quint16 w;
    if (!ReadU16(w))
        return false;
    if (w != 0xFFFF) {
        n = w;
        return true;
    }
    return ReadU32(n);
}

bool CArchiveReader::ReadString(QString& s, CStringArena* arena) {
    // The common form, wholly inside the buffer: FF FE FF, a length byte
    // below 255, the text.
    if (!m_bFailed && m_nBufPos + 4 <= m_nBufEnd) {
        const uchar* p = reinterpret_cast<const uchar*>(m_pBuf + m_nBufPos);
        if (p[0] == 0xFF && p[1] == 0xFE && p[2] == 0xFF && p[3] < 0xFF &&
            m_nBufPos + 4 + 2 * p[3] <= m_nBufEnd && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            const qsizetype len = p[3];
            s = arena ? arena->Make(reinterpret_cast<const char16_t*>(p + 4), len)
                      : QString(reinterpret_cast<const QChar*>(p + 4), len);
            m_nBufPos += 4 + 2 * len;
            m_nPos += 4 + 2 * len;
            return true;
        }
    }
    // General form. A length byte, where 0xFF escapes to 16 bits; a 16-bit 0xFFFE after it marks
    // UTF-16 text followed by a fresh length byte. At 16 bits, 0xFFFF escapes to 32 bits, and
    // 0xFFFFFFFF escapes to 64. FF FE FF FF 2C 01 gives 300 wide characters, and 05 then five
    // bytes gives a 5-character Latin-1 text.
    quint8 b;
    if (!ReadU8(b))
        return false;
    bool wide = false;
    quint64 len = b;
    if (b == 0xFF) {
        quint16 w;
        if (!ReadU16(w))
            return false;
        if (w == 0xFFFE) {
            wide = true;
            if (!ReadU8(b))
                return false;
            len = b;
            if (b == 0xFF) {
                if (!ReadU16(w))
                    return false;
                len = w;
            } else {
                w = 0; // length already known
            }
        } else {
            len = w;
        }
        if (w == 0xFFFF) {
            quint32 d;
            if (!ReadU32(d))
                return false;
            len = d;
            if (d == 0xFFFFFFFF && !ReadU64(len))
                return false;
        }
    }
    const quint64 bytes = wide ? len * 2 : len;
    // len is checked on its own as well because len * 2 can wrap for 64-bit lengths. Both checks
    // come before any allocation.
    if (len > quint64(BytesLeft()) || bytes > quint64(BytesLeft())) {
        m_bFailed = true;
        return false;
    }
    if (wide) {
        s.resize(qsizetype(len));
        if (!ReadRaw16(reinterpret_cast<char16_t*>(s.data()), qint64(len)))
            return false;
    } else {
        QByteArray raw(qsizetype(len), Qt::Uninitialized);
        if (!ReadRaw(raw.data(), qint64(len)))
            return false;
        s = QString::fromLatin1(raw);
    }
    return true;
}

bool CArchiveReader::ReadObjectHeader(const char* expectedClass, ObjectKind& kind) {
    quint16 tag;
    // A 16-bit tag, where 0x7FFF escapes to a 32-bit one. In the short form the 0x8000 class flag
    // moves to bit 31, so 0x8001 means class number 1.
    if (!ReadU16(tag))
        return false;
    quint32 obTag;
    if (tag == 0x7FFF) {
        if (!ReadU32(obTag))
            return false;
    } else {
        obTag = (quint32(tag & 0x8000) << 16) | (tag & 0x7FFF);
    }

    int cls = -1;
    // 0xFFFF introduces a new class by name. The name must be in kClasses, and the class takes the
    // next number in m_loaded.
    if (tag == 0xFFFF) {
        quint16 schema, nameLen;
        if (!ReadU16(schema) || !ReadU16(nameLen))
            return false;
        QByteArray name(nameLen, Qt::Uninitialized);
        if (!ReadRaw(name.data(), nameLen))
            return false;
        cls = ClassIndex(name);
        if (cls < 0 || quint32(m_loaded.size()) >= kMaxMapCount) {
            m_bFailed = true;
            return false;
        }
        m_loaded.append(cls);
    } else if (obTag & 0x80000000u) {
        const quint32 index = obTag & 0x7FFFFFFFu;
        if (index == 0 || index >= quint32(m_loaded.size()) || m_loaded[qsizetype(index)] < 0) {
            m_bFailed = true;
            return false;
        }
        cls = m_loaded[qsizetype(index)];
    } else if (obTag == 0) {
        kind = ObjectKind::Null;
        return true;
    } else {
        // A reference to an object read before: the tables own their rows
        // and cells and never write one twice.
        m_bFailed = true;
        return false;
    }

    // The class must be the expected one or derive from it, so expecting CGenericTableData accepts
    // CPivotedTableData (6, 5, 4).
    if (!IsKindOf(cls, ExpectedClassIndex(expectedClass))) {
        m_bFailed = true;
        return false;
    }
    // Objects take numbers too, so later class numbers keep matching the stream. After slot 0, a
    // new class is 1, its object 2, and the next new class 3.
    m_loaded.append(-1); // the object takes the next number
    kind = ObjectKind::Object;
    return true;
}

// m_expected caches by pointer, not text, so the same literal hits its slot. A new name fills the
// first empty slot, and once the cache is full every call searches kClasses again.
int CArchiveReader::ExpectedClassIndex(const char* className) {
    for (ExpectedClass& e : m_expected) {
        if (e.name == className)
            return e.index;
        if (!e.name) {
            e = {className, ClassIndex(QByteArrayView(className))};
            return e.index;
        }
    }
    return ClassIndex(QByteArrayView(className));
}

// The number of the first class entry read for className, or -1 when it has not appeared yet.
int CArchiveReader::ClassNumber(const char* className) const {
    const int cls = ClassIndex(QByteArrayView(className));
    for (qsizetype i = 1; i < m_loaded.size(); ++i)
        if (m_loaded[i] == cls)
            return int(i);
    return -1;
}

CArchiveReader::Resume CArchiveReader::SkipToReadableRecord(const char* rowClass, const char* cellClass,
                                                            bool (*knownType)(quint16)) {
    // The flags are cleared first so that every outcome, including the early failure, sets them.
    m_bRowEnded = m_bTableEnded = false;
    if (m_bFailed)
        return Resume::Nothing;
    // The rest of the file into the buffer once, so that it can be looked at
    // before it is read; the next damaged value finds it there.
    if (m_nBufEnd - m_nBufPos < BytesLeft()) {
        QByteArray rest(m_pBuf + m_nBufPos, m_nBufEnd - m_nBufPos);
        rest += m_pDevice->read(BytesLeft() - rest.size());
        if (rest.size() < BytesLeft()) {
            m_bFailed = true;
            return Resume::Nothing;
        }
        m_buf = rest;
        m_pBuf = m_buf.constData();
        m_nBufPos = 0;
        m_nBufEnd = m_buf.size();
    }

    const auto* d = reinterpret_cast<const uchar*>(m_pBuf + m_nBufPos);
    const qint64 n = m_nBufEnd - m_nBufPos;
    // These helpers give -1 outside the buffer, so chained checks fail instead of reading past it.
    const auto u16 = [&](qint64 p) -> qint64 { return p >= 0 && p + 2 <= n ? qint64(d[p] | d[p + 1] << 8) : -1; };
    const auto u32 = [&](qint64 p) -> qint64 {
        return p >= 0 && p + 4 <= n ? qint64(qFromLittleEndian<quint32>(d + p)) : -1;
    };
    const int rowNumber = ClassNumber(rowClass);
    const int cellNumber = ClassNumber(cellClass);
    // The length of a record tag of class `number` at p; 0 for none.
    const auto tagAt = [&](qint64 p, int number) -> qint64 {
        if (number < 0)
            return 0;
        const qint64 tag = u16(p);
        // The short form 0x8000 | number exists only for numbers below 0x7FFF. Otherwise the tag
        // is 7FFF followed by 0x80000000 | number. Row class 1 appears as the bytes 01 80.
        if (number < 0x7FFF && tag == (0x8000 | number))
            return 2;
        if (tag == 0x7FFF && u32(p + 2) == qint64(0x80000000u | quint32(number)))
            return 6;
        return 0;
    };
    const auto cellAt = [&](qint64 p) {
        const qint64 tag = tagAt(p, cellNumber);
        const qint64 type = tag ? u16(p + tag) : -1;
        // knownType decides which cell types are accepted.
        if (type < 0 || !knownType(quint16(type)))
            return false;
        // Text carries its length: it must fit.
        return type != 8 /* text */ || (u32(p + tag + 2) >= 0 && u32(p + tag + 2) <= n - (p + tag + 6));
    };
    const auto rowAt = [&](qint64 p) {
        const qint64 tag = tagAt(p, rowNumber);
        const qint64 cells = tag ? u32(p + tag) : -1;
        // A row needs at least one cell, no more cells than four bytes each could fill, and a
        // readable first cell right after its count.
        return cells >= 1 && cells <= (n - p) / 4 && cellAt(p + tag + 4);
    };
    // A table's key and its headings: a short text, a count, and the first
    // heading's text when there is one.
    const auto shortTextEnd = [&](qint64 p) -> qint64 {
        if (p < 0 || p + 4 > n || d[p] != 0xFF || d[p + 1] != 0xFE || d[p + 2] != 0xFF || d[p + 3] == 0xFF)
            return -1;
        const qint64 end = p + 4 + 2 * qint64(d[p + 3]);
        return end <= n ? end : -1;
    };
    const auto tableAt = [&](qint64 p) {
        const qint64 keyEnd = shortTextEnd(p);
        const qint64 headings = u16(keyEnd);
        // A headings count of 0xFFFF is rejected. A non-zero count needs a short text right after
        // it for the first heading.
        if (keyEnd < 0 || headings < 0 || headings == 0xFFFF)
            return false;
        return headings == 0 || shortTextEnd(keyEnd + 2) >= 0;
    };

    for (qint64 p = 0; p < n; ++p) {
        Resume found;
        // A cell is tried first, so a spot that also looks like a row or table resumes as a cell.
        if (cellAt(p))
            found = Resume::Cell;
        else if (rowAt(p))
            found = Resume::Row;
        else if (tableAt(p))
            found = Resume::Table;
        else
            continue;
        m_nBufPos += p;
        m_nPos += p;
        // Resuming at a row ends the current row; resuming at a table ends both the row and its
        // table.
        m_bRowEnded = found != Resume::Cell;
        m_bTableEnded = found == Resume::Table;
        return found;
    }
    // Nothing readable follows: the row and its table end with the file.
    m_nBufPos += n;
    m_nPos += n;
    m_bRowEnded = m_bTableEnded = true;
    // m_bLostRest is set only when some bytes were passed over without being read.
    m_bLostRest = n > 0;
    return Resume::Nothing;
}
