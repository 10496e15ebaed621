/*
 * Small helpers that work through any IKeywordBackend: reading a keyword's column as text,
 * inserting a keyword only when it is absent, and opening an export file for import with the
 * message that import errors use.
 */
#include "core/kwdb/IKeywordBackend.h"

#include "core/kwdb/DataSource.h"
#include "core/kwdb/ImportText.h"
#include "core/util/CaseFold.h"

#include <QFileInfo>

QString KeywordValueText(IKeywordBackend& backend, const QString& keyword, const QString& column) {
    CDbField field;
    CVariant v;
    // A failed lookup and an unconvertible field (NULL or blob) both give an empty string, so a
    // caller cannot tell them apart.
    if (backend.LookupValue(keyword, column, field) != 0 || FieldToVariant(v, field) != KwdbStatus::Ok)
        return QString();
    return VariantToText(v).trimmed();
}

bool AddKeywordUnlessThere(IKeywordBackend& backend, const QString& lookFor, const QString& insert) {
    // The stored keyword is compared with lookFor ignoring ASCII case. When there is no match,
    // insert is added, and it may be spelled differently from lookFor.
    if (AsciiCase::Equal(KeywordValueText(backend, lookFor, KwdbColumns::Keyword), lookFor))
        return true;
    return backend.SetKeywordValue(insert, KwdbColumns::Keyword, nullptr);
}

bool OpenImportFile(QFile& file, QString& name, QString& message) {
    const QFileInfo fi(file.fileName());
    // The file name is set before the open, so the failure message and the caller both have it. A
    // directory is rejected without trying to open it.
    name = fi.fileName();
    if (fi.isDir() || !file.open(QIODevice::ReadOnly)) {
        message = QStringLiteral("%1: Unable To Open File.").arg(name);
        return false;
    }
    return true;
}
