/*
 * Implements IKeywordBackend on an SQLite file through the data-source helpers. Create builds the
 * schema in a new file; when a file already exists there, the new one is built beside it and
 * renamed over it. Open registers a data source and probes the table, and Close drops the query,
 * the cached columns and the data source named in the connect text. m_Names and m_Types cache the
 * table's columns: ReadColumns refreshes them, AddColumn extends them, and FindColumn and
 * ColumnType read them. A CSV import runs inside one BEGIN IMMEDIATE transaction when that can be
 * started, so a failed file is rolled back, columns included.
 */
#include "core/kwdb/CSqliteKeywordBackend.h"

#include "core/kwdb/CKeywordImporter.h"
#include "core/kwdb/DataSource.h"
#include "core/kwdb/ImportText.h"
#include "core/util/CaseFold.h"
#include "core/util/IProgressSink.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sqlite3.h>

namespace {

const QString kTable = QStringLiteral("Keywords");

// The table as the workbench creates it (see the class).
const char16_t* const kSchema[] = {
    u"CREATE TABLE [Keywords] (SID INTEGER PRIMARY KEY AUTOINCREMENT, Keyword TEXT COLLATE NOCASE) STRICT",
    u"CREATE UNIQUE INDEX KeywordIndex ON [Keywords] (Keyword)",
    u"ALTER TABLE [Keywords] ADD [Avg Search Volume] INTEGER",
    u"ALTER TABLE [Keywords] ADD [Advertiser Competition] REAL",
};

// The column types a strict table takes; a type from elsewhere (a copied
// database's) is one of them or refused, never spliced into a statement.
bool IsColumnTypeName(const QString& type) {
    // The comparison ignores A-Z case, so "integer" passes, and the type is then spliced into the
    // statement as given.
    for (const char16_t* name : {u"INTEGER", u"REAL", u"TEXT", u"BLOB", u"INT", u"ANY"})
        if (AsciiCase::Equal(type, QStringView(name)))
            return true;
    return false;
}

void RemoveWithJournals(const QString& file) {
    QFile::remove(file);
    // A journal left beside a file would be played into the next one there.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
}

} // namespace

CSqliteKeywordBackend::~CSqliteKeywordBackend() {
    Close();
}

bool CSqliteKeywordBackend::Create(const QString& finalPath, const QString& dataSourceName) {
    Close();
    const QFileInfo fi(finalPath);
    // An existing file is not touched until a complete new one exists: the new one is built at
    // "<path>.new", which is first cleared of any leftover file and journals.
    const bool replacing = fi.exists() && !fi.isDir();
    const QString path = replacing ? finalPath + QStringLiteral(".new") : finalPath;
    if (replacing)
        RemoveWithJournals(path);
    // Every failure closes the connection and, when replacing, deletes the half-made ".new" file;
    // a fresh path keeps whatever was made there.
    const auto failed = [&](const QString& why) {
        Close();
        m_Database.SetError(why);
        if (replacing)
            RemoveWithJournals(path);
        return false;
    };
    QString message;
    if (CreateAccessFile(path, &message) != KwdbStatus::Ok)
        return failed(message);
    if (AddDataSource(path, dataSourceName, QStringLiteral("Data Source For Keyword Database"), false, false,
                      &message) != KwdbStatus::Ok)
        return failed(message);
    if (OpenDataSource(&m_Database, dataSourceName, QString(), QString(), false, false) != KwdbStatus::Ok)
        return failed(m_Database.ErrorText());
    // The schema goes in as one transaction, so a failed statement leaves no half-made table.
    bool ok = m_Database.Exec(QStringLiteral("BEGIN")) == SQLITE_OK;
    for (const char16_t* statement : kSchema)
        ok = ok && ExecuteSql(&m_Database, QString::fromUtf16(statement)) == KwdbStatus::Ok;
    ok = ok && m_Database.Exec(QStringLiteral("COMMIT")) == SQLITE_OK;
    if (!ok) {
        // The message is taken before ROLLBACK, which would overwrite it if it failed; ROLLBACK
        // runs only when the failed step left the transaction open.
        const QString why = m_Database.ErrorText();
        if (m_Database.InTransaction())
            m_Database.Exec(QStringLiteral("ROLLBACK"));
        return failed(why);
    }
    // Closed before the rename, so no connection still holds the ".new" file.
    Close();
    if (replacing) {
        if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(finalPath).constData()) != 0)
            return failed(QString::fromLocal8Bit(std::strerror(errno)));
        // Journals of the replaced file are removed so that they are not played into the new one.
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(finalPath + QLatin1String(suffix));
    }
    return true;
}

bool CSqliteKeywordBackend::Open(const QString& path, const QString& dataSourceName) {
    Close();
    // A missing path is refused before any data source is registered.
    if (!QFileInfo(path).isFile()) {
        m_Database.SetError(QStringLiteral("no such file"));
        return false;
    }
    QString message;
    if (AddDataSource(path, dataSourceName, QStringLiteral("Data Source For Keyword Database"), false, false,
                      &message) != KwdbStatus::Ok) {
        m_Database.SetError(message);
        return false;
    }
    // Reading the table is the probe: a file without [Keywords], or one that is no database at
    // all, fails here rather than at the first real query.
    const bool ok =
        OpenDataSource(&m_Database, dataSourceName, QString(), QString(), false, false) == KwdbStatus::Ok &&
        ExecuteSql(&m_Database, QStringLiteral("SELECT [Keyword] FROM [Keywords]")) == KwdbStatus::Ok;
    if (!ok) {
        const QString why = m_Database.ErrorText();
        // Close removes only a data source named in the connection's connect text, so one whose
        // connection never opened is removed here.
        if (!m_Database.IsOpen())
            RemoveDataSource(dataSourceName);
        Close();
        m_Database.SetError(why);
    }
    return ok;
}

void CSqliteKeywordBackend::Close() {
    m_Query.Close();
    m_nQueryRows = -1;
    m_strQueryWhere.clear();
    m_Names.clear();
    m_Types.clear();
    // The connect text is read first because m_Database.Close clears it.
    const QString connect = m_Database.GetConnect();
    m_Database.Close();
    if (!connect.isEmpty()) {
        // The data source goes with the connection.
        const qsizetype start = connect.indexOf(QLatin1String("DSN="));
        // Example: "DSN=kw;UID=;PWD=" gives start 0 and end 6, so mid(4, 2) is "kw"; with no ";"
        // the name runs to the end.
        if (start >= 0) {
            const qsizetype end = connect.indexOf(u';', start);
            RemoveDataSource(connect.mid(start + 4, end < 0 ? -1 : end - start - 4));
        }
    }
}

bool CSqliteKeywordBackend::ReadColumns(QStringList& names, QStringList& types) {
    // On failure both lists come back empty and the cache is emptied too, so FindColumn then finds
    // nothing and the result is false.
    if (GetTableColumns(kTable, names, &m_Database, &types) < 0) {
        names.clear();
        types.clear();
    }
    m_Names = names;
    m_Types = types;
    return !names.isEmpty();
}

bool CSqliteKeywordBackend::CountRows(qint64& count) {
    int rows = 0;
    // CountTableRows counts into an int; a failure reports zero rows.
    const bool ok = CountTableRows(&m_Database, kTable, rows) == KwdbStatus::Ok;
    count = ok ? rows : 0;
    return ok;
}

bool CSqliteKeywordBackend::OpenQuery(const QString& condition) {
    // Closing first and marking the count unknown means a failed OpenQuery leaves no query open.
    m_Query.Close();
    m_nQueryRows = -1;
    // A condition may be an order alone (a header click with no filter).
    const qsizetype order = FindTopLevelWord(condition, u"ORDER BY");
    QString statement = QStringLiteral("SELECT * FROM [Keywords]");
    // Position 0 means the condition starts with ORDER BY and follows the table as it is;
    // otherwise it follows WHERE, along with any order after the filter. "Keyword LIKE 'a%' ORDER
    // BY SID" keeps "Keyword LIKE 'a%'" for the count, and "ORDER BY SID" alone keeps "".
    if (order == 0)
        statement += u' ' + condition;
    else if (!condition.isEmpty())
        statement += QStringLiteral(" WHERE ") + condition;
    if (::OpenQuery(statement, &m_Query) != KwdbStatus::Ok) {
        m_Database.SetError(m_Query.ErrorText());
        return false;
    }
    // The count leaves the order out.
    m_strQueryWhere = order < 0 ? condition : condition.left(order).trimmed();
    return true;
}

qint64 CSqliteKeywordBackend::QueryRowCount() const {
    if (m_nQueryRows < 0)
        m_nQueryRows = m_Query.IsOpen() ? CountQueryRows(&m_Query, kTable, m_strQueryWhere) : 0;
    return m_nQueryRows;
}

int CSqliteKeywordBackend::ReadField(int column, qint64 row, CDbField& out) {
    // The query reads rows by int, so a row beyond INT_MAX is refused just like a negative one.
    if (column < 0 || row < 0 || row > INT_MAX || !m_Query.IsOpen())
        return KwdbStatus::MissingArgument;
    return m_Query.ReadField(column, int(row), out);
}

int CSqliteKeywordBackend::FindColumn(const QString& name) const {
    // The first match ignoring A-Z case; -1 when the column is absent or the columns were never
    // read.
    for (qsizetype i = 0; i < m_Names.size(); ++i)
        if (AsciiCase::Equal(m_Names[i], name))
            return int(i);
    return -1;
}

bool CSqliteKeywordBackend::AddColumn(const QString& column, const QString& type) {
    if (!IsColumnTypeName(type)) {
        m_Database.SetError(QStringLiteral("no column type: %1").arg(type));
        return false;
    }
    // The view's query reads the table as it was.
    m_Query.Close();
    // Only the type is checked; the name goes in through QuoteIdentifier. On success the cache
    // grows without a re-read, so FindColumn sees the new column at the next index.
    if (ExecuteSql(&m_Database, QStringLiteral("ALTER TABLE [Keywords] ADD %1 %2").arg(QuoteIdentifier(column), type)) !=
        KwdbStatus::Ok)
        return false;
    m_Names.append(column);
    m_Types.append(type);
    return true;
}

bool CSqliteKeywordBackend::SetKeywordValue(const QString& keyword, const QString& column, const CDbValue* value) {
    CSqliteStatement stmt;
    // Setting the Keyword column inserts a new row holding only that keyword and ignores value;
    // the case-blind unique index makes a second "Red Shoes" fail.
    if (AsciiCase::Equal(column, KwdbColumns::Keyword)) {
        if (m_Database.Prepare(QStringLiteral("INSERT INTO [Keywords] ([Keyword]) VALUES (?1)"), stmt) != SQLITE_OK)
            return false;
        stmt.BindText(1, keyword);
        return stmt.Step() == SQLITE_DONE;
    }
    // A null value fails. The WHERE uses the column's NOCASE collation, so any A-Z case of the
    // keyword matches; an update that matches no row still ends in SQLITE_DONE and returns true.
    if (!value || m_Database.Prepare(QStringLiteral("UPDATE [Keywords] SET %1 = ?1 WHERE [Keyword] = ?2")
                                         .arg(QuoteIdentifier(column)),
                                     stmt) != SQLITE_OK)
        return false;
    stmt.Bind(1, *value);
    stmt.BindText(2, keyword);
    return stmt.Step() == SQLITE_DONE;
}

bool CSqliteKeywordBackend::AddKeyword(const QString& keyword) {
    return AddKeywordUnlessThere(*this, keyword, keyword);
}

int CSqliteKeywordBackend::LookupValue(const QString& keyword, const QString& column, CDbField& out) {
    return LookupField(kTable, column, KwdbColumns::Keyword, keyword, out, &m_Database);
}

qint64 CSqliteKeywordBackend::DeleteKeywords(const QStringList& keywords, IProgressSink* progress) {
    CSqliteStatement stmt;
    // Prepared before BEGIN, so a failed prepare starts nothing; if BEGIN fails, each delete
    // commits on its own.
    if (!IsOpen() ||
        m_Database.Prepare(QStringLiteral("DELETE FROM [Keywords] WHERE [Keyword] = ?1"), stmt) != SQLITE_OK)
        return 0;
    // One transaction: a thousand deletes are one write of the file.
    const bool transaction = m_Database.Exec(QStringLiteral("BEGIN")) == SQLITE_OK;
    // Progress is shown only for more than 100 keywords; a cancel stops the loop, and the rows
    // deleted so far are still committed.
    const bool show = keywords.size() > 100;
    CProgressTicker ticker(show ? progress : nullptr, keywords.size(),
                           show ? QStringLiteral("Deleting Keywords") : QString());
    qint64 deleted = 0;
    for (qsizetype i = 0; i < keywords.size(); ++i) {
        stmt.Reset();
        stmt.BindText(1, keywords[i]);
        if (stmt.Step() == SQLITE_DONE)
            deleted += m_Database.Changes();
        if (show && !ticker.Step(i + 1))
            break;
    }
    // Reset so that the statement is not left in progress when COMMIT runs.
    stmt.Reset();
    // A failed COMMIT rolls everything back and reports 0 deleted.
    if (transaction && m_Database.Exec(QStringLiteral("COMMIT")) != SQLITE_OK) {
        m_Database.Exec(QStringLiteral("ROLLBACK"));
        deleted = 0;
    }
    return deleted;
}

bool CSqliteKeywordBackend::DeleteAll() {
    return ExecuteSql(&m_Database, QStringLiteral("DELETE FROM [Keywords]")) == KwdbStatus::Ok;
}

bool CSqliteKeywordBackend::ImportRow(const CGCSVColumnNames& names, const QStringList& headers,
                                      const QStringList& values, const QString& year, bool& columnsChanged) {
    // A fresh importer is built for each row over the given headers; only its ColumnsChanged is
    // passed out.
    CKeywordImporter importer(*this, names, headers, year);
    const bool stored = importer.ImportRow(values);
    columnsChanged = importer.ColumnsChanged();
    return stored;
}

int CSqliteKeywordBackend::ImportCsvFile(const CGCSVColumnNames& names, const QString& path, QString& message,
                                         const QString& year, IProgressSink* progress, bool& columnsChanged) {
    columnsChanged = false;
    message.clear();
    QFile file(path);
    QString name;
    if (!OpenImportFile(file, name, message))
        return 0;

    // The write lock from the start: a second import of the same file waits
    // here (the busy timeout) for the first to end, and then reads the
    // columns that one added, instead of adding them again.
    const bool transaction = IsOpen() && m_Database.Exec(QStringLiteral("BEGIN IMMEDIATE")) == SQLITE_OK;
    // The columns are re-read inside the lock: another import may have added columns since m_Names
    // was cached, and that counts as a change for the caller.
    if (transaction) {
        const QStringList before = m_Names;
        QStringList columns, types;
        ReadColumns(columns, types);
        columnsChanged = columns != before;
    }
    // The importer exists only after the header line, since it is built from the header's column
    // names.
    std::optional<CKeywordImporter> importer;
    CImportLineReader reader(names);
    int count = 0;
    auto processLine = [&](QStringView line) {
        switch (reader.Read(line)) {
        case CImportLineReader::Line::Header:
            importer.emplace(*this, names, reader.Headers(), year);
            break;
        case CImportLineReader::Line::Row:
            if (importer->ImportRow(reader.Fields()))
                ++count;
            break;
        default:
            break;
        }
    };

    // The total is at least 1, so an empty file still gives the ticker a nonzero total.
    CProgressTicker ticker(progress, qMax<qint64>(file.size(), 1));
    const bool readFailed = !ReadImportLines(file, ticker, [&](QStringView line) {
        processLine(line);
        // Returning false stops the reading as soon as the importer fails.
        return !(importer && importer->Failed());
    });

    const bool failed = (importer && importer->Failed()) || readFailed;
    if (importer && importer->ColumnsChanged())
        columnsChanged = true;
    if (transaction) {
        if (failed || m_Database.Exec(QStringLiteral("COMMIT")) != SQLITE_OK) {
            // The reason is chosen in order: a read error first, then the importer's error,
            // otherwise the database's, as from a failed COMMIT.
            const QString why = readFailed                       ? file.errorString()
                                : importer && importer->Failed() ? importer->ErrorText()
                                                                 : m_Database.ErrorText();
            if (m_Database.InTransaction())
                m_Database.Exec(QStringLiteral("ROLLBACK"));
            // The columns the file added went with it.
            QStringList columns, types;
            ReadColumns(columns, types);
            columnsChanged = true;
            // A failed file counts no rows, since the rollback removed them.
            count = 0;
            message = QStringLiteral("%1: Unable To Import File (%2).").arg(name, why);
        }
    } else if (failed) {
        message = QStringLiteral("%1: Unable To Import File (%2).").arg(name, file.errorString());
        count = 0;
    }
    // The reader's notes are reported only when there is no failure message.
    if (message.isEmpty())
        message = reader.Notes(name);
    return count;
}
