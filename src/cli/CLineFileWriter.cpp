#include "CLineFileWriter.h"

#include "CliSupport.h"

#include <cerrno>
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
    return m_pFile->open(QIODevice::WriteOnly) || Failed();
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
    char* end = m_Encoder.appendToBuffer(begin, entry);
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
    const bool ok = m_pFile
                        ? m_pFile->write(m_Buffer.constData(), m_nUsed) == m_nUsed
                        : std::fwrite(m_Buffer.constData(), 1, size_t(m_nUsed), stdout) == size_t(m_nUsed);
    m_nUsed = 0;
    return ok || Failed();
}

bool CLineFileWriter::Failed() {
    if (!m_bFailed) {
        m_bFailed = true;
        if (m_pFile)
            Cli::Fail(QStringLiteral("%1: %2").arg(m_strPath, m_pFile->errorString()));
        else
            Cli::Fail(
                QStringLiteral("standard output: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    return false;
}
