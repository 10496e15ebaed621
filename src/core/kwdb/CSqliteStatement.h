#pragma once

#include <QString>
#include <QtGlobal>

struct sqlite3_stmt;

// One field as the engine hands it over: its storage class and value, and
// whether its column is declared as a date or time.
struct CDbField {
    enum Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Null;
    qint64 i = 0;
    double d = 0.0;
    QString text;
    bool dateColumn = false;
};

// A value to bind: nothing (NULL), an integer, a real or a text.
struct CDbValue {
    enum Kind { Null, Integer, Real, Text };
    Kind kind = Null;
    qint64 i = 0;
    double d = 0.0;
    QString text;
    static CDbValue OfInteger(qint64 v) { return {Integer, v, 0.0, {}}; }
    static CDbValue OfReal(double v) { return {Real, 0, v, {}}; }
    static CDbValue OfText(const QString& v) { return {Text, 0, 0.0, v}; }
};

// Owns one prepared statement; finalizes it when it goes.
class CSqliteStatement {
public:
    CSqliteStatement() = default;
    explicit CSqliteStatement(sqlite3_stmt* stmt) : m_pStmt(stmt) {}
    ~CSqliteStatement();
    CSqliteStatement(CSqliteStatement&& other) noexcept : m_pStmt(other.m_pStmt) { other.m_pStmt = nullptr; }
    CSqliteStatement& operator=(CSqliteStatement&& other) noexcept;
    CSqliteStatement(const CSqliteStatement&) = delete;
    CSqliteStatement& operator=(const CSqliteStatement&) = delete;

    bool IsValid() const { return m_pStmt != nullptr; }
    sqlite3_stmt* Handle() const { return m_pStmt; }
    void Finalize();

    // Rewinds the statement and clears its parameters.
    void Reset();
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();

    // Parameters count from 1.
    void BindNull(int index);
    void BindInt64(int index, qint64 value);
    void BindDouble(int index, double value);
    void BindText(int index, const QString& value);
    void Bind(int index, const CDbValue& value);

    // Result columns count from 0.
    int ColumnCount() const;
    QString ColumnName(int column) const;
    QString ColumnDeclType(int column) const;
    qint64 ColumnInt64(int column) const;
    QString ColumnText(int column) const;
    // The field of the current row; `dateColumn` is left for the caller.
    CDbField ReadField(int column) const;

    bool IsReadOnly() const;

private:
    sqlite3_stmt* m_pStmt = nullptr;
};
