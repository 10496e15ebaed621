#include "LineFiles.h"

#include "CliSupport.h"

#include "project/ListEditing.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>

namespace {

// UTF-8 lines gathered in one large buffer and handed on a block at a time.
class CLineBlockWriter {
public:
    explicit CLineBlockWriter(QSaveFile* file) : m_pFile(file) { m_Buffer.resize(kBlock); }

    bool Append(QStringView entry) {
        const qsizetype need = m_Encoder.requiredSpace(entry.size()) + 1;
        if (m_nUsed + need > m_Buffer.size()) {
            if (!Flush())
                return false;
            if (need > m_Buffer.size())
                m_Buffer.resize(need);
        }
        char* begin = m_Buffer.data() + m_nUsed;
        char* end = m_Encoder.appendToBuffer(begin, entry);
        *end++ = '\n';
        m_nUsed += end - begin;
        return true;
    }

    bool Flush() {
        if (m_nUsed == 0)
            return true;
        bool ok;
        if (m_pFile) {
            ok = m_pFile->write(m_Buffer.constData(), m_nUsed) == m_nUsed;
        } else {
            ok = std::fwrite(m_Buffer.constData(), 1, size_t(m_nUsed), stdout) == size_t(m_nUsed);
            if (!ok)
                m_strError = QString::fromLocal8Bit(std::strerror(errno));
        }
        m_nUsed = 0;
        return ok;
    }

    QString ErrorText() const { return m_pFile ? m_pFile->errorString() : m_strError; }

private:
    static constexpr qsizetype kBlock = 1 << 20;
    QSaveFile* m_pFile;
    QByteArray m_Buffer;
    qsizetype m_nUsed = 0;
    // Stateless: a lone surrogate at the end of one entry stays that entry's.
    QStringEncoder m_Encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QString m_strError;
};

bool WriteAll(CLineBlockWriter& w, const QStringList& list, const RowList* rows) {
    if (rows) {
        for (qsizetype r : *rows)
            if (!w.Append(list.at(r)))
                return false;
    } else {
        for (const QString& s : list)
            if (!w.Append(s))
                return false;
    }
    return w.Flush();
}

// Asks the kernel to back a large buffer with huge pages: a list of millions
// of entries then costs a few dozen page faults instead of thousands.
void AdviseHugePages(void* data, size_t bytes) {
    const uintptr_t page = 2u << 20;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// The UTF-8 decoding of DecodeTextBytes, straight into a buffer of the
// largest size it can need. False when the bytes are something else.
bool DecodeUtf8Into(QByteArrayView bytes, QString& text) {
    if (bytes.startsWith("\xFF\xFE"))
        return false;
    QString out(bytes.size(), Qt::Uninitialized);
    AdviseHugePages(out.data(), size_t(bytes.size()) * sizeof(QChar));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar* end = utf8.appendToBuffer(out.data(), bytes);
    if (utf8.hasError())
        return false;
    out.truncate(end - out.constData());
    text = std::move(out);
    return true;
}

} // namespace

namespace Cli {

bool ReadListText(const QString& path, QString& text) {
    if (path == QLatin1String("-"))
        return ReadTextInput(path, text);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    // A mapped file is read without a copy; what cannot be mapped is read.
    const qint64 size = file.size();
    uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    if (!mapped) {
        file.close();
        return ReadTextInput(path, text);
    }
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size));
    if (!DecodeUtf8Into(bytes, text))
        text = DecodeTextBytes(bytes);
    file.unmap(mapped);
    return true;
}

bool WriteLines(const QStringList& list, const RowList* rows, const QString& path) {
    if (path.isEmpty()) {
        FlushOut();
        CLineBlockWriter w(nullptr);
        const bool written = WriteAll(w, list, rows);
        if (std::fflush(stdout) != 0 || !written) {
            Fail(QStringLiteral("standard output: %1")
                     .arg(written ? QString::fromLocal8Bit(std::strerror(errno)) : w.ErrorText()));
            return false;
        }
        return true;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    CLineBlockWriter w(&file);
    if (!WriteAll(w, list, rows) || !file.commit()) {
        Fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace Cli
