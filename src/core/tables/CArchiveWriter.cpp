#include "tables/CArchiveWriter.h"

#include <QtEndian>
#include <cstring>

CArchiveWriter::CArchiveWriter(QIODevice* device) : m_pDevice(device) {
    m_buf.reserve(kBlock);
}

CArchiveWriter::~CArchiveWriter() = default;

void CArchiveWriter::FlushBuffer() {
    if (m_buf.isEmpty())
        return;
    if (m_bOk && m_pDevice->write(m_buf) != m_buf.size())
        m_bOk = false;
    m_buf.resize(0);
}

bool CArchiveWriter::Flush() {
    FlushBuffer();
    return m_bOk;
}

void CArchiveWriter::WriteBytes(const char* data, qsizetype n) {
    if (n > kBlock) {
        FlushBuffer();
        if (m_bOk && m_pDevice->write(data, n) != n)
            m_bOk = false;
        return;
    }
    Reserve(n);
    m_buf.append(data, n);
}

void CArchiveWriter::WriteU8(quint8 v) {
    Reserve(1);
    m_buf.append(char(v));
}

void CArchiveWriter::WriteU16(quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    WriteBytes(b, 2);
}

void CArchiveWriter::WriteU32(quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    WriteBytes(b, 4);
}

void CArchiveWriter::WriteU64(quint64 v) {
    char b[8];
    qToLittleEndian(v, b);
    WriteBytes(b, 8);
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
    if (n < 0xFFFF) {
        WriteU16(quint16(n));
    } else {
        WriteU16(0xFFFF);
        WriteU32(n);
    }
}

void CArchiveWriter::WriteString(const QString& s) {
    const quint64 len = quint64(s.size());
    WriteU8(0xFF);
    WriteU16(0xFFFE);
    if (len < 0xFF) {
        WriteU8(quint8(len));
    } else {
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
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        WriteBytes(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    } else {
        for (QChar c : s)
            WriteU16(c.unicode());
    }
}

void CArchiveWriter::WriteObjectClass(const char* className) {
    const QByteArray name(className);
    auto it = m_classes.constFind(name);
    if (it == m_classes.cend()) {
        WriteU16(0xFFFF);
        WriteU16(1); // schema
        WriteU16(quint16(name.size()));
        WriteBytes(name.constData(), name.size());
        m_classes.insert(name, m_nMapCount++);
    } else if (*it < 0x7FFF) {
        WriteU16(quint16(0x8000 | *it));
    } else {
        WriteU16(0x7FFF);
        WriteU32(0x80000000u | *it);
    }
    ++m_nMapCount; // the object itself
}

void CArchiveWriter::WriteNullObject() {
    WriteU16(0);
}
