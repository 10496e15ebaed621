// The keyword database on a server: the parts of CKeywordDatabase that
// differ from the file.
#include "core/app/CSettingsStore.h"
#include "core/kwdb/CKeywordDatabase.h"
#include "core/kwdb/CPgKeywordBackend.h"
#include "core/kwdb/DataSource.h"
#include "core/kwdb/ImportText.h"
#include "core/kwdb/KeywordAddress.h"
#include "core/util/CaseFold.h"

#include <libpq-fe.h>

bool CKeywordDatabase::OpenServer(const QString& address, bool create) {
    m_strLastError.clear();
    QString why;
    if (!KeywordAddress::CheckServerAddress(address, why)) {
        m_strLastError = why;
        return false;
    }
    auto backend = std::make_unique<CPgKeywordBackend>();
    backend->SetRunner(m_fnRunBlocking);
    bool ok = backend->Open(address, QString(), create);
    // Without a password from ~/.pgpass or PGPASSWORD, ask once.
    if (!ok && backend->Connection().Handle() == nullptr && m_fnPassword &&
        backend->ErrorText().contains(QLatin1String("password"), Qt::CaseInsensitive)) {
        QString password;
        if (m_fnPassword(address, password))
            ok = backend->Open(address, password, create);
        password.fill(u'\0');
    }
    if (!ok) {
        m_strLastError = backend->ErrorText();
        return false;
    }
    m_pBackend = std::move(backend);
    ReloadColumns();
    if (m_Columns.isEmpty()) {
        m_strLastError = m_pBackend->ErrorText();
        CloseKeywordDatabase(*this);
        ApplyFilter();
        return false;
    }
    RecountKeywords();
    ApplyFilter();
    if (m_bRememberPath) {
        CSettingsStore::Set(SettingsKeys::LastKeywordDatabase, address);
        KeywordAddress::RememberServer(address);
    }
    return true;
}

bool CKeywordDatabase::ServerSetKeywordValue(const QString& keyword, const QString& column,
                                             const QString& value) {
    const QString v = value.left(255);
    if (AsciiCase::Equal(column, KwdbColumns::Keyword)) {
        if (AsciiCase::Equal(GetKeywordValue(keyword, KwdbColumns::Keyword), keyword))
            return true;
        return m_pBackend->SetKeywordValue(v, KwdbColumns::Keyword, nullptr);
    }
    const int index = FindColumn(column);
    if (index < 0)
        return false;
    const std::optional<CDbValue> typed = ConvertForColumn(v, m_ColumnTypes.value(index));
    return typed && m_pBackend->SetKeywordValue(keyword, m_Columns[index], &*typed);
}

bool CKeywordDatabase::ServerSetMonthlyVolume(const QString& keyword, const QString& column, qint64 number) {
    if (FindColumn(column) < 0) {
        if (!AddColumnIfMissing(column, QStringLiteral("INTEGER")))
            return false;
        ApplyFilter();
    }
    const CDbValue value = CDbValue::OfInteger(number);
    return m_pBackend->SetKeywordValue(keyword, m_Columns[FindColumn(column)], &value);
}

QString CKeywordDatabase::ServerKeywordValue(const QString& keyword, const QString& column) {
    CDbField field;
    CVariant v;
    if (m_pBackend->LookupValue(keyword, column, field) != 0 || FieldToVariant(v, field) != KwdbStatus::Ok)
        return QString();
    return VariantToText(v).trimmed();
}
