#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringEncoder>
#include <QStringView>
#include <memory>
#include <vector>

#include <sys/uio.h>

// Entries written one per line as UTF-8, gathered in one large buffer and
// handed on a block at a time: to a file that replaces its target only when
// complete, or to standard output. Lines that are already UTF-8 may be handed
// on in place, without a copy, in the same gathered writes. Each step prints
// the error and returns false when the text could not be written.
class CLineFileWriter {
public:
    // An empty path writes to standard output.
    explicit CLineFileWriter(const QString& path);
    ~CLineFileWriter();

    bool Open();
    bool Append(QStringView entry);
    // One entry given as UTF-8.
    bool AppendUtf8(QByteArrayView entry);
    // UTF-8 as it is, no line feed added: part of an entry.
    bool AppendBytes(QByteArrayView bytes);
    // UTF-8 as it is, written where it stands (a short piece is copied):
    // `bytes` must stay unchanged until Finish.
    bool AppendInPlace(QByteArrayView bytes);
    // Writes what is left and, for a file, puts it in place of the target.
    bool Finish();

private:
    bool Flush();
    bool Failed();
    bool Reserve(qsizetype need);
    void QueueBuffered();
    bool WriteAll(int fd);

    QString m_strPath;
    std::unique_ptr<QSaveFile> m_pFile;
    QByteArray m_Buffer;
    qsizetype m_nUsed = 0;
    qsizetype m_nQueued = 0;   // the buffer's bytes up to here are in m_Pieces
    std::vector<iovec> m_Pieces; // what the next write hands on, in order
    bool m_bFailed = false;
    int m_nErrno = 0; // the system's reason a write failed
    // Stateless: a lone surrogate at the end of one entry stays that entry's.
    QStringEncoder m_Encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};
