/*
 * Registers data source names for database files in a table that lasts for the whole run, and runs
 * the basic operations over a connection or a CKeywordQuery: creating a file, opening a connection
 * through a name, executing statements, reading a table's columns, counting rows, looking up one
 * field and converting fields to CVariant. A name must be registered with AddDataSource before
 * OpenDataSource can use it, and every later call needs an open connection. Names are matched
 * after ASCII lowercasing. Results are KwdbStatus codes, except GetTableColumns, which returns the
 * column count on success.
 */
#include "core/kwdb/DataSource.h"

#include "core/kwdb/CKeywordQuery.h"
#include "core/kwdb/CSqliteDatabase.h"
#include "core/util/CaseFold.h"
#include "core/util/DateText.h"

#include <QFileInfo>
#include <QHash>
#include <climits>
#include <sqlite3.h>

namespace {

// The path is stored absolute, while the attribute text keeps the path exactly as the caller
// passed it.
struct DataSourceEntry {
    QString path;
    QString attributes;
    bool readOnly = false;
    bool exclusive = false;
};

// The data sources of this run, by name folded A-Z. Never destroyed: a
// database object that outlives main() still unregisters its name.
QHash<QString, DataSourceEntry>& DataSources() {
    // The hash is allocated once and never deleted, so it still exists for any lookup or removal
    // made during static destruction.
    static auto* sources = new QHash<QString, DataSourceEntry>;
    return *sources;
}

// Marks this program's keyword database files ("LXKW").
constexpr int kApplicationId = 0x4C584B57;

// Limits any failure reason appended to an installer message to its first 511 characters.
QString InstallerText(const QString& text) {
    return text.left(511);
}

} // namespace

// Refuses a path that already exists, so the call never overwrites or reuses a file. Only a
// brand-new file is created.
int CreateAccessFile(const QString& path, QString* message) {
    if (path.isEmpty())
        return KwdbStatus::MissingArgument;
    auto fail = [&](const QString& why) {
        if (message)
            *message = QStringLiteral("SQL Error - Unable to create data source.\n") + InstallerText(why);
        return KwdbStatus::InstallerFailed;
    };
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("%1: the file exists.").arg(path));
    CSqliteDatabase db;
    if (db.Open(path, CSqliteDatabase::Create) != SQLITE_OK)
        return fail(db.ErrorText());
    // Writing the header makes it a database file rather than an empty one.
    if (db.Exec(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId)) != SQLITE_OK) {
        const QString why = db.ErrorText();
        db.Close();
        QFile::remove(path);
        return fail(why);
    }
    return KwdbStatus::Ok;
}

int AddDataSource(const QString& path, const QString& name, const QString& description, bool readOnly,
                  bool exclusive, QString* message) {
    // The path must name an existing regular file. A directory or a missing file fails with
    // InstallerFailed and the reason in message.
    if (name.isEmpty() || path.isEmpty())
        return KwdbStatus::MissingArgument;
    const QFileInfo fi(path);
    if (!fi.isFile()) {
        if (message)
            *message = QStringLiteral("SQL Error - Unable to configure data source.\n") +
                       InstallerText(QStringLiteral("%1: no such file.").arg(path));
        return KwdbStatus::InstallerFailed;
    }
    DataSourceEntry e;
    e.path = fi.absoluteFilePath();
    e.readOnly = readOnly;
    e.exclusive = exclusive;
    // For name "Kw", path "a.db", no description, read-write and exclusive, the text is
    // "DSN=Kw;DBQ=a.db;READONLY=FALSE;EXCLUSIVE=TRUE;".
    e.attributes = QStringLiteral("DSN=") + name + QStringLiteral(";DBQ=") + path + u';';
    if (!description.isEmpty())
        e.attributes += QStringLiteral("DESCRIPTION=") + description + u';';
    e.attributes += readOnly ? QStringLiteral("READONLY=TRUE;") : QStringLiteral("READONLY=FALSE;");
    e.attributes += exclusive ? QStringLiteral("EXCLUSIVE=TRUE;") : QStringLiteral("EXCLUSIVE=FALSE;");
    // QHash::insert replaces an existing entry, so registering the same name again in any letter
    // case overwrites the earlier path and flags.
    DataSources().insert(AsciiCase::Lower(name), e);
    return KwdbStatus::Ok;
}

QString DataSourceAttributes(const QString& name) {
    // An unknown name yields a default entry, whose attribute text is empty.
    return DataSources().value(AsciiCase::Lower(name)).attributes;
}

bool RemoveDataSource(const QString& name) {
    return DataSources().remove(AsciiCase::Lower(name)) > 0;
}

int OpenDataSource(CSqliteDatabase* connection, const QString& name, const QString& user,
                   const QString& password, bool readOnly, bool cursorLibrary) {
    if (!connection)
        return KwdbStatus::MissingArgument;
    if (connection->IsOpen())
        return KwdbStatus::AlreadyOpen;
    const auto it = DataSources().constFind(AsciiCase::Lower(name));
    if (it == DataSources().constEnd()) {
        connection->SetError(QStringLiteral("no data source named \"%1\"").arg(name));
        return KwdbStatus::ConnectFailed;
    }
    // Read-only if either the caller asks for it or the source was registered that way. The caller
    // cannot make a read-only source writable.
    const bool ro = readOnly || it->readOnly;
    if (connection->Open(it->path, ro ? CSqliteDatabase::ReadOnly : CSqliteDatabase::ReadWrite) != SQLITE_OK)
        return KwdbStatus::ConnectFailed;
    // Reading the schema tells a database file from any other file.
    if (connection->Exec(QStringLiteral("SELECT count(*) FROM sqlite_schema")) != SQLITE_OK) {
        const QString why = connection->ErrorText();
        connection->Close();
        connection->SetError(why);
        return KwdbStatus::ConnectFailed;
    }
    if (it->exclusive)
        connection->Exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    // For user "bob" and password ";", the connect text becomes "DSN=name;UID=bob;PWD=". The name
    // is used as the caller spelled it, not as registered.
    const QString u = user == QLatin1String(";") ? QString() : user;
    const QString p = password == QLatin1String(";") ? QString() : password;
    connection->SetConnect(QStringLiteral("DSN=") + name + QStringLiteral(";UID=") + u +
                           QStringLiteral(";PWD=") + p);
    Q_UNUSED(cursorLibrary);
    return KwdbStatus::Ok;
}

QString HideConnectPassword(const QString& connect) {
    // Only the first "PWD=", found in any letter case, is masked. "DSN=a;PWD=abc;X=1" becomes
    // "DSN=a;PWD=<hidden>;X=1", and a trailing "PWD=abc" becomes "PWD=<hidden>".
    const qsizetype start = connect.indexOf(QLatin1String("PWD="), 0, Qt::CaseInsensitive);
    if (start < 0)
        return connect;
    const qsizetype from = start + 4;
    const qsizetype end = connect.indexOf(u';', from);
    return connect.left(from) + QStringLiteral("<hidden>") + (end < 0 ? QString() : connect.mid(end));
}

int ExecuteSql(CSqliteDatabase* connection, const QString& statement) {
    if (!connection || statement.isEmpty())
        return KwdbStatus::MissingArgument;
    if (!connection->IsOpen())
        return KwdbStatus::NotOpen;
    return connection->Exec(statement) == SQLITE_OK ? KwdbStatus::Ok : KwdbStatus::StatementFailed;
}

int GetTableColumns(const QString& table, QStringList& columns, CSqliteDatabase* connection,
                    QStringList* types) {
    // Both outputs are emptied before any check, so every failure returns them empty rather than
    // holding stale names.
    columns.clear();
    if (types)
        types->clear();
    if (!connection || table.isEmpty())
        return KwdbStatus::MissingArgument;
    if (!connection->IsOpen())
        return KwdbStatus::NotOpen;
    CSqliteStatement stmt;
    if (connection->Prepare(QStringLiteral("SELECT * FROM ") + QuoteIdentifier(table) + QStringLiteral(" LIMIT 1"),
                            stmt) != SQLITE_OK)
        return KwdbStatus::QueryFailed;
    // Run once: a statement only checks the schema when it runs, so the
    // columns another connection added show only then.
    stmt.Step();
    // A column count of zero or less can only come from a statement without a result set, and that
    // is reported as a separate failure code.
    const int n = stmt.ColumnCount();
    if (n <= 0)
        return KwdbStatus::ColumnNamesFailed;
    for (int c = 0; c < n; ++c) {
        columns << stmt.ColumnName(c);
        if (types)
            *types << stmt.ColumnDeclType(c);
    }
    // On success the result is the positive column count, not Ok. Callers tell success from
    // failure by the sign.
    return n;
}

int CountTableRows(CSqliteDatabase* connection, const QString& table, int& count) {
    if (!connection || table.isEmpty())
        return KwdbStatus::MissingArgument;
    if (!connection->IsOpen())
        return KwdbStatus::NotOpen;
    CSqliteStatement stmt;
    // A failed prepare and a step that yields no row both report InstallerFailed.
    if (connection->Prepare(QStringLiteral("SELECT COUNT(*) FROM ") + QuoteIdentifier(table), stmt) !=
            SQLITE_OK ||
        stmt.Step() != SQLITE_ROW)
        return KwdbStatus::InstallerFailed;
    // The count is clamped to 0..INT_MAX, so a table with more than INT_MAX rows reports INT_MAX.
    count = int(qBound<qint64>(0, stmt.ColumnInt64(0), qint64(INT_MAX)));
    return KwdbStatus::Ok;
}

// Every failure here gives 0 rather than a status code, including a missing query, a missing
// connection or a closed connection.
int CountQueryRows(CKeywordQuery* query, const QString& table, const QString& condition) {
    if (!query || !query->Database() || !query->Database()->IsOpen())
        return 0;
    CSqliteDatabase* db = query->Database();
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + QuoteIdentifier(table);
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    // The open query of all columns on the same condition has just counted
    // exactly these rows while collecting their ids: no second pass.
    if (query->IsOpen()) {
        const QString opened = query->GetSQL();
        const QString select = QStringLiteral("SELECT * FROM ") + QuoteIdentifier(table) +
                               (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition);
        // The shortcut applies when the open SQL equals the SELECT * text, or is that text
        // followed by one character and then ORDER BY. The ORDER BY search starts at the end of
        // the select text and must land exactly one position past it. An ordering changes neither
        // the rows nor their count.
        if (opened == select || (opened.startsWith(select) &&
                                 FindTopLevelWord(opened, u"ORDER BY", select.size()) == select.size() + 1))
            return query->GetRecordCount();
    }
    qint64 count = 0;
    CSqliteStatement stmt;
    // Only a read-only statement is stepped, so a condition that would turn the count into a
    // writing statement leaves the count at 0 instead.
    if (db->Prepare(sql, stmt) == SQLITE_OK && stmt.IsReadOnly() && stmt.Step() == SQLITE_ROW)
        count = stmt.ColumnInt64(0);
    // A zero count, whether real or caused by a failure, falls back to the rows the open query
    // holds.
    if (count == 0 && query->IsOpen())
        count = query->GetRecordCount();
    return int(qBound<qint64>(0, count, qint64(INT_MAX)));
}

int LookupValue(const QString& table, const QString& column, const QString& keyColumn, const QString& key,
                CVariant& out, bool unicode, CSqliteDatabase* connection) {
    Q_UNUSED(unicode);
    CDbField field;
    // The key, table and columns are passed on unchanged. Only a successful lookup is converted,
    // and any earlier status code is returned as it is.
    const int rc = LookupField(table, column, keyColumn, key, field, connection);
    return rc != KwdbStatus::Ok ? rc : FieldToVariant(out, field);
}

int LookupField(const QString& table, const QString& column, const QString& keyColumn, const QString& key,
                CDbField& out, CSqliteDatabase* connection) {
    if (!connection || table.isEmpty() || column.isEmpty() || keyColumn.isEmpty())
        return KwdbStatus::MissingArgument;
    if (!connection->IsOpen())
        return KwdbStatus::NotOpen;
    CSqliteStatement stmt;
    // The table and column names are put into the SQL text through QuoteIdentifier, while the key
    // goes only through the ?1 parameter.
    if (connection->Prepare(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1")
                .arg(QuoteIdentifier(column), QuoteIdentifier(table), QuoteIdentifier(keyColumn)),
            stmt) != SQLITE_OK)
        return KwdbStatus::QueryFailed;
    stmt.BindText(1, key);
    const int rc = stmt.Step();
    // Only the first matching row is read. No match gives NoRow, and any step error gives
    // ReadFailed.
    if (rc == SQLITE_DONE)
        return KwdbStatus::NoRow;
    if (rc != SQLITE_ROW)
        return KwdbStatus::ReadFailed;
    out = stmt.ReadField(0);
    const QString type = AsciiCase::Lower(stmt.ColumnDeclType(0));
    // The declared type is matched on its lowercase text, so "DATETIME", "Date" and "TIMESTAMP"
    // all mark the field as a date. A column declared without a type is never a date.
    out.dateColumn = type.contains(u"date") || type.contains(u"time");
    return KwdbStatus::Ok;
}

int OpenQuery(const QString& statement, CKeywordQuery* query) {
    if (!query || statement.isEmpty())
        return KwdbStatus::MissingArgument;
    if (!query->Database() || !query->Database()->IsOpen())
        return KwdbStatus::NotOpen;
    // CKeywordQuery::Open signals success with 0. Any other value becomes QueryFailed.
    return query->Open(statement) == 0 ? KwdbStatus::Ok : KwdbStatus::QueryFailed;
}

int GetFieldAt(int column, int row, CKeywordQuery* query, CVariant& out) {
    if (column < 0 || row < 0 || !query || !query->IsOpen())
        return KwdbStatus::MissingArgument;
    CDbField field;
    const int rc = query->ReadField(column, row, field);
    // A nonzero code from the query's ReadField is passed through as it is, not mapped to a
    // KwdbStatus.
    if (rc != 0)
        return rc;
    return FieldToVariant(out, field);
}

int FieldToVariant(CVariant& out, const CDbField& field) {
    switch (field.kind) {
    case CDbField::Integer:
        // In a date column, an integer is treated as a date serial number. An unusable date leaves
        // out untouched and still returns Ok.
        if (field.dateColumn) {
            const CDateValue date(double(field.i));
            if (IsUsableDate(date))
                out = CVariant::Date(double(field.i));
            return KwdbStatus::Ok;
        }
        // Values that fit 32 bits become Long. For example, 3000000000 exceeds INT_MAX and is
        // stored as a VT_I8 integer instead.
        out = field.i >= INT_MIN && field.i <= INT_MAX ? CVariant::Long(qint32(field.i))
                                                       : CVariant::OfInteger(VT_I8, field.i);
        return KwdbStatus::Ok;
    case CDbField::Real:
        if (field.dateColumn) {
            const CDateValue date(field.d);
            if (IsUsableDate(date))
                out = CVariant::Date(field.d);
            return KwdbStatus::Ok;
        }
        out = CVariant::Double(field.d);
        return KwdbStatus::Ok;
    case CDbField::Text:
        out = CVariant::Text(field.text);
        return KwdbStatus::Ok;
    default:
        return KwdbStatus::NotConvertible;
    }
}
