/*
 * Reads and writes a little-endian file of key/blob pairs. The layout is a 4-byte magic, a version
 * word, the stamp as a length word plus bytes, a record count, then each record's key and blob
 * length words followed by the key and blob bytes. Every byte run is zero-padded so the next item
 * starts at a multiple of 4; Write does this through AppendBytes and Read expects it through
 * CCursor::Bytes. Read rejects the whole input on any mismatch or leftover byte and keeps no
 * partial records.
 */
#include "core/util/KeyedBlobFile.h"

#include <QtEndian>

#include <cstdint>

namespace {

constexpr char kMagic[4] = {'L', 'X', 'K', 'B'};
constexpr quint32 kVersion = 1;

// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
qsizetype Padded(qsizetype n) {
    return (n + 3) & ~qsizetype(3);
}

// Reads little-endian words and byte runs, never past the end.
class CCursor {
public:
    explicit CCursor(QByteArrayView data) : m_data(data) {}

    bool Word(quint32& value) {
        if (m_data.size() - m_pos < 4)
            return false;
        value = qFromLittleEndian<quint32>(m_data.data() + m_pos);
        m_pos += 4;
        return true;
    }
    // `length` bytes, then the padding to the next multiple of 4.
    bool Bytes(quint32 length, QByteArrayView& out) {
        const qsizetype left = m_data.size() - m_pos;
        if (qsizetype(length) > left)
            return false;
        out = m_data.sliced(m_pos, length);
        m_pos += length;
        // Padding is counted from the start of the view, matching the writer's offsets from the
        // file start; a last run whose padding is cut short fails.
        const qsizetype pad = Padded(m_pos) - m_pos;
        if (pad > m_data.size() - m_pos)
            return false;
        m_pos += pad;
        return true;
    }
    bool AtEnd() const { return m_pos == m_data.size(); }
    qsizetype Left() const { return m_data.size() - m_pos; }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

void AppendWord(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void AppendBytes(QByteArray& out, QByteArrayView bytes) {
    out.append(bytes.data(), bytes.size());
    // The pad is taken from the whole output's size, so the next item lands on a file offset that
    // is a multiple of 4.
    out.append(Padded(out.size()) - out.size(), '\0');
}

} // namespace

bool KeyedBlobFile::Read(QByteArrayView data, QByteArrayView stamp, QList<Record>& records) {
    records.clear();
    CCursor in(data);
    QByteArrayView magic, fileStamp;
    quint32 version = 0, stampLength = 0, count = 0;
    if (!in.Bytes(4, magic) || magic != QByteArrayView(kMagic, 4) || !in.Word(version) || version != kVersion ||
        !in.Word(stampLength) || !in.Bytes(stampLength, fileStamp) || fileStamp != stamp || !in.Word(count))
        return false;
    // Each record takes at least its two length words.
    if (count > quint64(in.Left()) / 8)
        return false;
    // The count check above bounds this reservation: with 100 bytes left at most 12 records pass,
    // so a bogus count cannot reserve a huge list.
    records.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        quint32 keyLength = 0, blobLength = 0;
        Record r;
        if (!in.Word(keyLength) || !in.Word(blobLength) || !in.Bytes(keyLength, r.key) ||
            !in.Bytes(blobLength, r.blob)) {
            records.clear();
            return false;
        }
        // The record views point into data, so data must outlive them.
        records.append(r);
    }
    if (!in.AtEnd()) {
        records.clear();
        return false;
    }
    return true;
}

QByteArray KeyedBlobFile::Write(QByteArrayView stamp, const QList<Record>& records) {
    // 16 bytes cover the magic, version, stamp length and count words, so the buffer is reserved
    // once.
    qsizetype size = 16 + Padded(stamp.size());
    for (const Record& r : records)
        size += 8 + Padded(r.key.size()) + Padded(r.blob.size());
    QByteArray out;
    out.reserve(size);
    AppendBytes(out, QByteArrayView(kMagic, 4));
    AppendWord(out, kVersion);
    AppendWord(out, quint32(stamp.size()));
    AppendBytes(out, stamp);
    AppendWord(out, quint32(records.size()));
    for (const Record& r : records) {
        AppendWord(out, quint32(r.key.size()));
        AppendWord(out, quint32(r.blob.size()));
        AppendBytes(out, r.key);
        AppendBytes(out, r.blob);
    }
    return out;
}
