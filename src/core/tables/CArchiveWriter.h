#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

// Writes the project file's archive: little-endian integers, length-prefixed
// UTF-16 strings, and object records whose classes and objects share one
// running number. Output is buffered and written to the device in large
// blocks; any device error makes Ok() false for good.
class CArchiveWriter {
public:
    explicit CArchiveWriter(QIODevice* device);
    ~CArchiveWriter();

    void WriteU8(quint8 v);
    void WriteU16(quint16 v);
    void WriteU32(quint32 v);
    void WriteU64(quint64 v);
    void WriteDouble(double v);
    void WriteFloat(float v);
    void WriteBytes(const char* data, qsizetype n);

    // 16-bit count, or 0xFFFF and a 32-bit count.
    void WriteCount(quint32 n);
    // Always the UTF-16 form.
    void WriteString(const QString& s);
    // The class record of an object about to be written (a new class in
    // full, a known one by number); the object then takes the next number.
    void WriteObjectClass(const char* className);
    void WriteNullObject();

    bool Flush();
    bool Ok() const { return m_bOk; }

private:
    // Room for n more bytes (n <= kBlock); returns where to write them.
    char* Grow(qsizetype n) {
        if (m_nUsed + n > kBlock)
            FlushBuffer();
        char* p = m_pBuf + m_nUsed;
        m_nUsed += n;
        return p;
    }
    void FlushBuffer();

    static constexpr qsizetype kBlock = 1 << 20;
    QIODevice* m_pDevice;
    QByteArray m_buf; // kBlock bytes, of which m_nUsed are filled
    char* m_pBuf;
    qsizetype m_nUsed = 0;
    // Classes written so far with their numbers; a handful at most, looked up
    // by the name's address first since callers pass constants.
    struct ClassNumber {
        const char* name;
        quint32 number;
    };
    QList<ClassNumber> m_classes;
    quint32 m_nMapCount = 1;
    bool m_bOk = true;
};
