#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

// A list file read a block of lines at a time, for the operations that take
// each entry alone: the file is mapped, and each block of about a megabyte,
// ending at a line break, is decoded into one buffer that every block reuses.
// Only a file that is UTF-8 throughout reads so: a UTF-16 file or bytes that
// are not UTF-8 decide the reading of the whole file (ReadListText), and so
// does standard input; Open says false for them and the caller reads the
// whole list instead, which also reports a file that cannot be read.
class CLineFileReader {
public:
    explicit CLineFileReader(const QString& path);
    ~CLineFileReader();

    bool Open();
    qint64 Size() const { return m_nSize; }
    qint64 Position() const { return m_nPos; }
    // The whole file's UTF-8 after a leading byte-order mark, for a caller
    // that reads the bytes itself; valid while the reader lives.
    QByteArrayView Text() const;
    // The entries of the next block (empty lines skipped), which refer to the
    // reader's buffer until the next call; false after the last.
    bool Next(QStringList& entries);

private:
    QFile m_File;
    const char* m_pBytes = nullptr;
    qint64 m_nSize = 0;
    qint64 m_nPos = 0;
    QString m_Buffer;
    // Kept across blocks, so that only the file's first bytes may be a
    // byte-order mark that is skipped, as when the whole file is decoded.
    QStringDecoder m_Decoder{QStringDecoder::Utf8};
};
