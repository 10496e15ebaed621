/*
 * Turns values into the archive's byte stream. Fixed-size writes take room from Grow in one buffer
 * of kBlock bytes, and FlushBuffer hands that buffer to the device when it fills. The destructor
 * writes nothing, so Flush must be called both to send the last partial block and to learn whether
 * every device write succeeded.
 */
#include "core/tables/CArchiveWriter.h"

#include "core/util/ShortCopy.h"

#include <QtEndian>
#include <cstring>

CArchiveWriter::CArchiveWriter(QIODevice* device)
    : m_pDevice(device), m_buf(kBlock, Qt::Uninitialized), m_pBuf(m_buf.data()) {}

CArchiveWriter::~CArchiveWriter() = default;

void CArchiveWriter::FlushBuffer() {
    if (m_nUsed == 0)
        return;
    // After one failed write, m_bOk stays false and later blocks are dropped, but m_nUsed is still
    // reset so the buffer keeps being reused.
    if (m_bOk && m_pDevice->write(m_pBuf, m_nUsed) != m_nUsed)
        m_bOk = false;
    m_nUsed = 0;
}

bool CArchiveWriter::Flush() {
    FlushBuffer();
    return m_bOk;
}

void CArchiveWriter::WriteBytes(const char* data, qsizetype n) {
    // A write longer than the buffer first flushes what is buffered, so the bytes land in order,
    // then goes to the device in one call.
    if (n > kBlock) {
        FlushBuffer();
        if (m_bOk && m_pDevice->write(data, n) != n)
            m_bOk = false;
        return;
    }
    CopyShort(Grow(n), data, size_t(n));
}

void CArchiveWriter::WriteU8(quint8 v) {
    *Grow(1) = char(v);
}

void CArchiveWriter::WriteU16(quint16 v) {
    qToLittleEndian(v, Grow(2));
}

void CArchiveWriter::WriteU32(quint32 v) {
    qToLittleEndian(v, Grow(4));
}

void CArchiveWriter::WriteU64(quint64 v) {
    qToLittleEndian(v, Grow(8));
}

void CArchiveWriter::WriteDouble(double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    WriteU64(bits);
}

void CArchiveWriter::WriteFloat(float v) {
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    WriteU32(bits);
}

void CArchiveWriter::WriteCount(quint32 n) {
    // 0xFFFF marks the long form, so a count of exactly 0xFFFF takes it too: 70000 is written as
    // FFFF followed by 70000 in 32 bits.
    if (n < 0xFFFF) {
        WriteU16(quint16(n));
    } else {
        WriteU16(0xFFFF);
        WriteU32(n);
    }
}

void CArchiveWriter::WriteString(const QString& s) {
    const quint64 len = quint64(s.size());
    constexpr bool kLittle = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    // The bytes FF FE FF come first, then a one-byte length. A 0xFF there means a 16-bit length
    // follows, whose 0xFFFF means a 32-bit one, and so on: 300 units give FF FE FF FF and then
    // 300.
    if (len < 0xFF) {
        // The common short form: marker, length and (little-endian) the
        // text in one step.
        const size_t bytes = kLittle ? size_t(len) * 2 : 0;
        char* p = Grow(qsizetype(4 + bytes));
        p[0] = char(0xFF);
        p[1] = char(0xFE);
        p[2] = char(0xFF);
        p[3] = char(len);
        if (kLittle) {
            CopyShort(p + 4, s.constData(), bytes);
            return;
        }
    } else {
        WriteU8(0xFF);
        WriteU16(0xFFFE);
        WriteU8(0xFF);
        if (len < 0xFFFE) {
            WriteU16(quint16(len));
        } else {
            WriteU16(0xFFFF);
            if (len < 0xFFFFFFFFull) {
                WriteU32(quint32(len));
            } else {
                WriteU32(0xFFFFFFFF);
                WriteU64(len);
            }
        }
    }
    if (kLittle) {
        // constData: utf16() would first copy a string that shares another
        // text (a list read from a file) to give it a terminating zero.
        WriteBytes(reinterpret_cast<const char*>(s.constData()), s.size() * 2);
    } else {
        for (QChar c : s)
            WriteU16(c.unicode());
    }
}

void CArchiveWriter::WriteObjectClass(const char* className) {
    const ClassNumber* known = nullptr;
    for (const ClassNumber& c : m_classes)
        if (c.name == className || std::strcmp(c.name, className) == 0) {
            known = &c;
            break;
        }
    if (!known) {
        const quint16 len = quint16(std::strlen(className));
        WriteU16(0xFFFF);
        WriteU16(1); // schema
        WriteU16(len);
        WriteBytes(className, len);
        // A new class takes the next number and its object the one after: the first class written
        // gets 1 and its object 2, so the next new class gets 3.
        m_classes.append({className, m_nMapCount++});
    } else if (known->number < 0x7FFF) {
        // A known class is referred to by its number with the top bit set, in 16 bits while it
        // fits and otherwise as 0x7FFF plus a 32-bit form.
        WriteU16(quint16(0x8000 | known->number));
    } else {
        WriteU16(0x7FFF);
        WriteU32(0x80000000u | known->number);
    }
    ++m_nMapCount; // the object itself
}

void CArchiveWriter::WriteNullObject() {
    // Archive number 0 stands for the null object.
    WriteU16(0);
}
