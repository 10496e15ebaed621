#include "cli/LineFiles.h"

#include "cli/CLineFileWriter.h"
#include "cli/CliSupport.h"

#include "core/lists/ListEditing.h"
#include "core/util/HugePages.h"

#include <QFile>
#include <QStringDecoder>

namespace {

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
    CLineFileWriter out(path);
    if (!out.Open())
        return false;
    if (rows) {
        for (qsizetype r : *rows)
            if (!out.Append(list.at(r)))
                return false;
    } else {
        for (const QString& s : list)
            if (!out.Append(s))
                return false;
    }
    return out.Finish();
}

} // namespace Cli
