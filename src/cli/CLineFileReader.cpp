/*
 * Reads a mapped list file in blocks of about a megabyte that end at a line break, decoding each
 * into one reused buffer and splitting it into entries. Open must succeed before Text or Next;
 * Next moves m_nPos forward and the decoder keeps its state from block to block.
 */
#include "cli/CLineFileReader.h"

#include "cli/SharedLines.h"

#include <QByteArrayView>
#include <algorithm>
#include <cstring>

namespace {
constexpr qint64 kBlock = 1 << 20;

bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}
} // namespace

CLineFileReader::CLineFileReader(const QString& path) : m_File(path) {}

CLineFileReader::~CLineFileReader() {
    if (m_pBytes)
        m_File.unmap(reinterpret_cast<uchar*>(const_cast<char*>(m_pBytes)));
}

bool CLineFileReader::Open() {
    if (m_File.fileName() == QLatin1String("-") || !m_File.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = m_File.size();
    // An empty file maps nothing, so Open says false for it as well.
    uchar* mapped = size > 0 ? m_File.map(0, size) : nullptr;
    if (!mapped)
        return false;
    m_pBytes = reinterpret_cast<const char*>(mapped);
    m_nSize = size;
    // A UTF-16 byte-order mark is no UTF-8 either.
    return QByteArrayView(m_pBytes, m_nSize).isValidUtf8();
}

QByteArrayView CLineFileReader::Text() const {
    const QByteArrayView bytes(m_pBytes, m_nSize);
    return bytes.startsWith("\xef\xbb\xbf") ? bytes.sliced(3) : bytes;
}

bool CLineFileReader::Next(QStringList& entries) {
    entries.clear();
    while (m_nPos < m_nSize) {
        // Cut after the block's last line break (UTF-8 never has those bytes
        // inside a character); a line longer than a block is taken whole.
        qint64 end = std::min(m_nPos + kBlock, m_nSize);
        if (end < m_nSize) {
            qint64 cut = end;
            // Step back to just after the block's last '\n' or '\r', so no line is split between
            // two blocks.
            while (cut > m_nPos && !IsLineBreak(m_pBytes[cut - 1]))
                --cut;
            // The block holds no line break: scan forward to the next one or to the file's end, so
            // the long line stays whole.
            if (cut == m_nPos) {
                cut = end;
                while (cut < m_nSize && !IsLineBreak(m_pBytes[cut]))
                    ++cut;
            }
            end = cut;
        }
        const QByteArrayView bytes(m_pBytes + m_nPos, end - m_nPos);
        // The buffer only grows; UTF-8 never decodes to more UTF-16 units than it has bytes, so
        // one unit per byte is enough.
        if (m_Buffer.size() < bytes.size())
            m_Buffer = QString(bytes.size(), Qt::Uninitialized);
        const QChar* stop = m_Decoder.appendToBuffer(m_Buffer.data(), bytes);
        m_nPos = end;
        Cli::SplitSharedLines(QStringView(m_Buffer.constData(), stop), entries);
        // A block of empty lines alone gives no entries, so the loop reads the next block instead
        // of reporting the end.
        if (!entries.isEmpty())
            return true;
    }
    return false;
}
