#include "cli/CLineFileWriter.h"

#include "cli/CliSupport.h"

#include <cerrno>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstdio>
#include <cstring>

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

bool CLineFileWriter::Append(QStringView entry) {
    if (m_bFailed)
        return false;
    const qsizetype need = m_Encoder.requiredSpace(entry.size()) + 1;
    if (m_nUsed + need > m_Buffer.size()) {
        if (!Flush())
            return false;
        if (need > m_Buffer.size())
            m_Buffer.resize(need);
    }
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
    if (m_nUsed == 0)
        return true;
    errno = 0;
    const bool ok = m_pFile
                        ? m_pFile->write(m_Buffer.constData(), m_nUsed) == m_nUsed
                        : std::fwrite(m_Buffer.constData(), 1, size_t(m_nUsed), stdout) == size_t(m_nUsed);
    m_nUsed = 0;
    if (!ok)
        m_nErrno = errno;
    return ok || Failed();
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
                QStringLiteral("standard output: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    return false;
}
