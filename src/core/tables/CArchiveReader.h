#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include "core/tables/CStringArena.h"

#include <utility>

// Reads the project file's archive. Every read checks the bytes left first,
// so a damaged file fails cleanly and no length or count can make it
// allocate more than the file holds. The first failure is sticky: every
// later read fails too.
class CArchiveReader {
public:
    // `device` must be open; its size bounds every read.
    explicit CArchiveReader(QIODevice* device);

    bool ReadU8(quint8& v) {
        if (m_nBufPos < m_nBufEnd && !m_bFailed) {
            v = quint8(m_pBuf[m_nBufPos++]);
            ++m_nPos;
            return true;
        }
        return ReadRaw(reinterpret_cast<char*>(&v), 1);
    }
    bool ReadU16(quint16& v);
    bool ReadU32(quint32& v);
    bool ReadU64(quint64& v);
    bool ReadDouble(double& v);
    bool ReadFloat(float& v);
    // Skips n bytes.
    bool Skip(qint64 n);

    bool ReadCount(quint32& n);
    // Both the UTF-16 and the 8-bit form; 8-bit text is read as Latin-1.
    // With an arena, short UTF-16 strings share its blocks.
    bool ReadString(QString& s, CStringArena* arena = nullptr);
    // n little-endian UTF-16 code units.
    bool ReadRaw16(char16_t* dst, qint64 n);
    // n little-endian UTF-16 code units as a string; short ones share the
    // blocks of the reader's own arena.
    bool ReadText16(QString& s, qint64 n);

    enum class ObjectKind { Null, Object };
    // Reads an object record that must be of `expectedClass` (or a class
    // derived from it). Fails on an unknown class name, a class of the wrong
    // kind, a number not seen, or a reference to an object read before
    // (tables never share objects). `expectedClass` is a name that lives as
    // long as the program: it is remembered by its address.
    bool ReadObjectHeader(const char* expectedClass, ObjectKind& kind);

    qint64 BytesLeft() const { return m_nSize - m_nPos; }
    // How many items to reserve for a count read from the file: never more
    // than the rest of the file could hold, and never more than a small cap,
    // since a record may end the list early and keep the reservation.
    qsizetype ReserveFor(quint32 count, qint64 minItemBytes) const {
        return qsizetype(qMin<qint64>(qMin<qint64>(count, BytesLeft() / minItemBytes), 256));
    }
    bool Failed() const { return m_bFailed; }
    // Marks the archive as failed from here on.
    void Fail() { m_bFailed = true; }
    // A value that could not be decoded but whose record ends where it
    // should: the caller keeps it empty and reads on; the count is reported.
    void NoteDamagedValue() { ++m_nDamagedValues; }
    qint64 DamagedValues() const { return m_nDamagedValues; }

    // Where reading goes on after a value whose length the file does not
    // give: at the next cell of the row, at the next row (this one ends
    // there), at the next table (this one ends there), or nowhere (the rest
    // of the file is lost).
    enum class Resume { Cell, Row, Table, Nothing };
    // Looks ahead for the first place a record can be read from: a record of
    // `cellClass` whose type `knownType` accepts, a record of `rowClass`
    // whose first cell is such a one, or a table's key and headings; skips
    // the bytes up to it. With Nothing, every later read fails.
    Resume SkipToReadableRecord(const char* rowClass, const char* cellClass, bool (*knownType)(quint16));
    // The last SkipToReadableRecord ended the row (Row, Table, Nothing); taken once.
    bool TakeRowEnd() { return std::exchange(m_bRowEnded, false); }
    // It ended the table (Table, Nothing); taken once.
    bool TakeTableEnd() { return std::exchange(m_bTableEnded, false); }
    // SkipToReadableRecord found nothing readable in the bytes left.
    bool LostRest() const { return m_bLostRest; }
    void NoteDamagedRow() { ++m_nDamagedRows; }
    qint64 DamagedRows() const { return m_nDamagedRows; }
    void NoteLostRows(qint64 n) { m_nLostRows += n; }
    qint64 LostRows() const { return m_nLostRows; }

private:
    bool Need(qint64 n);
    bool ReadRaw(char* dst, qint64 n);

    QIODevice* m_pDevice;
    qint64 m_nSize = 0;
    qint64 m_nPos = 0; // bytes consumed
    QByteArray m_buf;
    const char* m_pBuf = nullptr;
    qint64 m_nBufPos = 0;
    qint64 m_nBufEnd = 0;
    bool m_bFailed = false;
    qint64 m_nDamagedValues = 0;
    qint64 m_nDamagedRows = 0;
    qint64 m_nLostRows = 0;
    bool m_bRowEnded = false;
    bool m_bTableEnded = false;
    bool m_bLostRest = false;

    // The archive number of a class read so far, or -1.
    int ClassNumber(const char* className) const;
    // The table index of a class name the caller expects; the few names
    // callers pass are looked up once each.
    int ExpectedClassIndex(const char* className);
    struct ExpectedClass {
        const char* name = nullptr;
        int index = -1;
    };
    ExpectedClass m_expected[4];
    CStringArena m_arena;

    // Archive numbers: index 0 is the null object; a class entry holds the
    // class's table index, an object entry -1.
    QList<int> m_loaded;
};
