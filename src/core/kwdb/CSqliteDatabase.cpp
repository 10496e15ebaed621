/*
 * Wraps one sqlite3 connection for the keyword database. Open first closes any previous
 * connection, then sets up the new handle: extended result codes, a busy wait, the LIKE pattern
 * function and a larger page cache. Prepare compiles exactly one statement into a
 * CSqliteStatement, and Exec runs one statement through Prepare. Each failure stores the engine's
 * message in m_strError, which ErrorText returns and a successful Open clears. Close frees the
 * handle and forgets the connect text and path, but keeps the last error.
 */
#include "core/kwdb/CSqliteDatabase.h"

#include "core/kwdb/CLikePattern.h"

#include <QFile>
#include <sqlite3.h>

CSqliteDatabase::~CSqliteDatabase() {
    Close();
}

int CSqliteDatabase::Open(const QString& path, OpenMode mode) {
    Close();
    // ReadWrite and Create both open for writing, but only Create adds the flag that makes a
    // missing file, so ReadWrite on a missing path fails here.
    int flags = mode == ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (mode == Create)
        flags |= SQLITE_OPEN_CREATE;
    // Only the user-interface thread touches the database.
    flags |= SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still return a handle that carries the message and must be closed;
        // without a handle only the code's generic text exists.
        m_strError = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return rc;
    }
    // From here on, codes carry extended bits, which is why IsFatalSqliteResult masks them down to
    // the primary code.
    sqlite3_extended_result_codes(db, 1);
    // The login and query time-outs of the connection.
    sqlite3_busy_timeout(db, 60000);
    CLikePattern::Register(db);
    m_pDb = db;
    m_strPath = path;
    m_strError.clear();
    // A larger page cache keeps the keyword index in memory during imports.
    Exec(QStringLiteral("PRAGMA cache_size = -32768"));
    return SQLITE_OK;
}

void CSqliteDatabase::Close() {
    if (m_pDb) {
        sqlite3_close_v2(m_pDb);
        m_pDb = nullptr;
    }
    m_strConnect.clear();
    m_strPath.clear();
}

int CSqliteDatabase::Prepare(const QString& sql, CSqliteStatement& stmt, bool persistent) {
    stmt.Finalize();
    if (!m_pDb)
        return SQLITE_MISUSE;
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_pDb, utf8.constData(), int(utf8.size()),
                                      persistent ? SQLITE_PREPARE_PERSISTENT : 0, &raw, &tail);
    if (rc != SQLITE_OK) {
        m_strError = QString::fromUtf8(sqlite3_errmsg(m_pDb));
        sqlite3_finalize(raw);
        return rc;
    }
    // Text holding no statement, such as only white space or a comment, compiles to no handle and
    // is refused.
    if (!raw) {
        m_strError = QStringLiteral("empty statement");
        return SQLITE_ERROR;
    }
    // Example: "DELETE FROM t; DROP TABLE t" leaves the tail "; DROP TABLE t", whose "D" refuses
    // it, while "SELECT 1 ;\n" passes.
    for (const char* p = tail; p && *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
            sqlite3_finalize(raw);
            m_strError = QStringLiteral("only one statement is allowed");
            return SQLITE_ERROR;
        }
    }
    stmt = CSqliteStatement(raw);
    return SQLITE_OK;
}

int CSqliteDatabase::Exec(const QString& sql) {
    CSqliteStatement stmt;
    int rc = Prepare(sql, stmt);
    if (rc != SQLITE_OK)
        return rc;
    // A read-only statement stops at its first row; one that writes is stepped to its end, so all
    // its changes happen.
    do
        rc = stmt.Step();
    while (rc == SQLITE_ROW && !stmt.IsReadOnly());
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return SQLITE_OK;
    m_strError = QString::fromUtf8(sqlite3_errmsg(m_pDb));
    return rc;
}

QString CSqliteDatabase::ErrorText() const {
    return m_strError;
}

qint64 CSqliteDatabase::Changes() const {
    return m_pDb ? sqlite3_changes64(m_pDb) : 0;
}

bool CSqliteDatabase::InTransaction() const {
    return m_pDb && !sqlite3_get_autocommit(m_pDb);
}

bool IsFatalSqliteResult(int code) {
    // The mask drops the extended bits that Open turned on, so SQLITE_IOERR_READ and SQLITE_IOERR
    // both count as SQLITE_IOERR.
    switch (code & 0xFF) {
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_PROTOCOL:
    case SQLITE_PERM:
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT:
        return true;
    default:
        return false;
    }
}

QString QuoteIdentifier(const QString& name) {
    if (!name.contains(QLatin1Char(']')))
        return QLatin1Char('[') + name + QLatin1Char(']');
    // Only a name holding "]" gets back quotes, with each back quote doubled: "a]b`c" becomes
    // "`a]b``c`".
    QString quoted = name;
    quoted.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}
