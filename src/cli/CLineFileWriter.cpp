#include "cli/CLineFileWriter.h"

#include "cli/CliSupport.h"

#include <cerrno>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
constexpr qsizetype kBlock = 1 << 20;
}

CLineFileWriter::CLineFileWriter(const QString& path) : m_strPath(path) {}

CLineFileWriter::~CLineFileWriter() = default;

bool CLineFileWriter::Open() {
    m_Buffer.resize(kBlock);
    if (m_strPath.isEmpty()) {
        Cli::FlushOut(); // whatever was printed before comes first
        return true;
    }
    m_pFile = std::make_unique<QSaveFile>(m_strPath);
    // Our own buffer is enough; unbuffered, a failed write fails at once,
    // with the system's reason.
    return m_pFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered) || Failed();
}

bool CLineFileWriter::Reserve(qsizetype need) {
    if (m_bFailed)
        return false;
    if (m_nUsed + need > m_Buffer.size()) {
        // Queued pieces may point into the buffer: write them before it moves.
        if (!Flush())
            return false;
        if (need > m_Buffer.size())
            m_Buffer.resize(need);
    }
    return true;
}

bool CLineFileWriter::AppendUtf8(QByteArrayView entry) {
    // Room for the line feed too, so that the entry's copy stays in place.
    if (!Reserve(entry.size() + 1) || !AppendBytes(entry))
        return false;
    m_Buffer.data()[m_nUsed++] = '\n';
    return true;
}

bool CLineFileWriter::AppendBytes(QByteArrayView bytes) {
    if (!Reserve(bytes.size()))
        return false;
    std::memcpy(m_Buffer.data() + m_nUsed, bytes.data(), size_t(bytes.size()));
    m_nUsed += bytes.size();
    return true;
}

bool CLineFileWriter::AppendInPlace(QByteArrayView bytes) {
    // A piece of a write costs the system more than a copy of a short one.
    if (bytes.size() < 2048)
        return AppendBytes(bytes);
    if (m_bFailed)
        return false;
    QueueBuffered();
    m_Pieces.push_back({const_cast<char*>(bytes.data()), size_t(bytes.size())});
    // A write takes at most IOV_MAX pieces.
    return m_Pieces.size() + 1 < IOV_MAX || Flush();
}

void CLineFileWriter::QueueBuffered() {
    if (m_nUsed > m_nQueued)
        m_Pieces.push_back({m_Buffer.data() + m_nQueued, size_t(m_nUsed - m_nQueued)});
    m_nQueued = m_nUsed;
}

bool CLineFileWriter::Append(QStringView entry) {
    if (!Reserve(m_Encoder.requiredSpace(entry.size()) + 1))
        return false;
    char* begin = m_Buffer.data() + m_nUsed;
    char* end = begin;
    // The ASCII head of an entry, most often all of it, is copied straight;
    // the encoder takes the rest from the first other character on.
    const char16_t* text = entry.utf16();
    const qsizetype n = entry.size();
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero)) != 0xFFFF)
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(end), _mm_packus_epi16(v, v));
        end += 8;
    }
#endif
    for (; i < n && text[i] < 0x80; ++i)
        *end++ = char(text[i]);
    if (i < n)
        end = m_Encoder.appendToBuffer(end, entry.mid(i));
    *end++ = '\n';
    m_nUsed += end - begin;
    return true;
}

bool CLineFileWriter::Finish() {
    if (m_bFailed || !Flush())
        return false;
    if (m_pFile)
        return m_pFile->commit() || Failed();
    return std::fflush(stdout) == 0 || Failed();
}

bool CLineFileWriter::Flush() {
    QueueBuffered();
    if (m_Pieces.empty())
        return true;
    // The file is unbuffered and standard output was flushed when opened, so
    // the pieces go straight to the descriptor.
    const bool ok = WriteAll(m_pFile ? m_pFile->handle() : fileno(stdout));
    m_Pieces.clear();
    m_nUsed = m_nQueued = 0;
    return ok || Failed();
}

bool CLineFileWriter::WriteAll(int fd) {
    iovec* piece = m_Pieces.data();
    iovec* const end = piece + m_Pieces.size();
    while (piece < end) {
        const ssize_t written = writev(fd, piece, int(std::min<ptrdiff_t>(end - piece, IOV_MAX)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            m_nErrno = errno;
            return false;
        }
        // Past what went out; a short write leaves part of a piece.
        for (size_t left = size_t(written); left > 0;) {
            const size_t take = std::min(left, piece->iov_len);
            piece->iov_base = static_cast<char*>(piece->iov_base) + take;
            piece->iov_len -= take;
            left -= take;
            if (piece->iov_len == 0)
                ++piece;
        }
        while (piece < end && piece->iov_len == 0)
            ++piece;
    }
    return true;
}

bool CLineFileWriter::Failed() {
    if (!m_bFailed) {
        m_bFailed = true;
        const int error = m_nErrno != 0 ? m_nErrno : errno;
        QString reason = m_pFile ? m_pFile->errorString() : QString();
        if ((reason.isEmpty() || reason == QLatin1String("Unknown error")) && error != 0)
            reason = QString::fromLocal8Bit(std::strerror(error));
        if (m_pFile)
            Cli::Fail(QStringLiteral("%1: %2").arg(m_strPath, reason));
        else
            Cli::Fail(
                QStringLiteral("standard output: %1").arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    return false;
}
