#pragma once

#include "core/kwdb/CSqliteStatement.h"

#include <QString>

struct sqlite3;

// Owns one connection to a keyword database file. The connection speaks the
// bracketed identifiers of the statements as they are and reads LIKE
// patterns as CLikePattern does.
class CSqliteDatabase {
public:
    enum OpenMode { ReadWrite, ReadOnly, Create };

    CSqliteDatabase() = default;
    ~CSqliteDatabase();
    CSqliteDatabase(const CSqliteDatabase&) = delete;
    CSqliteDatabase& operator=(const CSqliteDatabase&) = delete;

    // An engine result code (0 on success). A file that is no database opens
    // but fails at its first statement.
    int Open(const QString& path, OpenMode mode);
    void Close();
    bool IsOpen() const { return m_pDb != nullptr; }
    sqlite3* Handle() const { return m_pDb; }

    // The text the connection was opened with ("DSN=...;UID=...;PWD=...").
    const QString& GetConnect() const { return m_strConnect; }
    void SetConnect(const QString& text) { m_strConnect = text; }
    const QString& GetPath() const { return m_strPath; }

    // Prepares exactly one statement; trailing text other than white space
    // and a ";" is refused, so a statement never smuggles in another.
    int Prepare(const QString& sql, CSqliteStatement& stmt, bool persistent = false);
    // Prepares and runs one statement. A statement that returns rows is
    // checked by its first row.
    int Exec(const QString& sql);

    // The engine's message for the last failure on this connection.
    QString ErrorText() const;
    void SetError(const QString& text) { m_strError = text; }
    qint64 Changes() const;
    bool InTransaction() const;

private:
    sqlite3* m_pDb = nullptr;
    QString m_strConnect;
    QString m_strPath;
    QString m_strError;
};

// True for the engine results that mean the file or the engine broke down
// (input/output, full disk, corruption, memory, locks), as against a
// statement the database refused.
bool IsFatalSqliteResult(int code);

// "[name]" for a name without "]", otherwise the name in back quotes; either
// form is always an identifier, never a text.
QString QuoteIdentifier(const QString& name);
