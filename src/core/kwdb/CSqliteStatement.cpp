/*
 * Wraps one prepared SQLite statement so it is finalized exactly once, by Finalize, the destructor
 * or a move assignment over it, and moves the handle rather than copying it. Callers bind
 * parameters through the typed Bind methods or Bind(CDbValue), call Step until it stops returning
 * SQLITE_ROW, and read columns into strings, integers or CDbField. Reset rewinds the statement so
 * it can run again with new bindings.
 */
#include "core/kwdb/CSqliteStatement.h"

#include <sqlite3.h>

CSqliteStatement::~CSqliteStatement() {
    Finalize();
}

// A self-move keeps the handle. Otherwise the current statement is finalized before the other's
// handle is taken, and the source is left empty so its destructor does nothing.
CSqliteStatement& CSqliteStatement::operator=(CSqliteStatement&& other) noexcept {
    if (this != &other) {
        Finalize();
        m_pStmt = other.m_pStmt;
        other.m_pStmt = nullptr;
    }
    return *this;
}

// Clearing the pointer makes a second call, or the destructor after an explicit Finalize, a no-op.
void CSqliteStatement::Finalize() {
    if (m_pStmt) {
        sqlite3_finalize(m_pStmt);
        m_pStmt = nullptr;
    }
}

// Clearing the bindings after the rewind means any parameter not bound again before the next Step
// runs as NULL, not as the previous value.
void CSqliteStatement::Reset() {
    if (m_pStmt) {
        sqlite3_reset(m_pStmt);
        sqlite3_clear_bindings(m_pStmt);
    }
}

// Without a statement the engine is not called at all, and the caller gets SQLITE_MISUSE as an
// ordinary error code.
int CSqliteStatement::Step() {
    return m_pStmt ? sqlite3_step(m_pStmt) : SQLITE_MISUSE;
}

void CSqliteStatement::BindNull(int index) {
    sqlite3_bind_null(m_pStmt, index);
}

void CSqliteStatement::BindInt64(int index, qint64 value) {
    sqlite3_bind_int64(m_pStmt, index, value);
}

void CSqliteStatement::BindDouble(int index, double value) {
    sqlite3_bind_double(m_pStmt, index, value);
}

void CSqliteStatement::BindText(int index, const QString& value) {
    // As UTF-8, with a lone surrogate made a replacement character: the
    // engine's own UTF-16 reading would pair it with the next character.
    // The engine copies the text, so it need not outlive the call.
    QString text = value;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A high surrogate followed by a low one is a valid pair, so both are kept and the loop
        // skips the low one. A low surrogate on its own, or a high one at the end or before a
        // non-low, becomes U+FFFD.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(m_pStmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void CSqliteStatement::Bind(int index, const CDbValue& value) {
    switch (value.kind) {
    case CDbValue::Null:
        BindNull(index);
        break;
    case CDbValue::Integer:
        BindInt64(index, value.i);
        break;
    case CDbValue::Real:
        BindDouble(index, value.d);
        break;
    case CDbValue::Text:
        BindText(index, value.text);
        break;
    }
}

int CSqliteStatement::ColumnCount() const {
    return m_pStmt ? sqlite3_column_count(m_pStmt) : 0;
}

QString CSqliteStatement::ColumnName(int column) const {
    const char* name = sqlite3_column_name(m_pStmt, column);
    return name ? QString::fromUtf8(name) : QString();
}

QString CSqliteStatement::ColumnDeclType(int column) const {
    const char* type = sqlite3_column_decltype(m_pStmt, column);
    return type ? QString::fromUtf8(type) : QString();
}

qint64 CSqliteStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(m_pStmt, column);
}

// The length comes from sqlite3_column_bytes, read after sqlite3_column_text, so the UTF-8 text is
// taken at its full byte length rather than up to a NUL. A NULL column gives an empty QString.
QString CSqliteStatement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_pStmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_pStmt, column)) : QString();
}

// The kind follows the value's storage class in this row, not the column's declared type. NULL
// leaves the default Null, and a blob is reported only as Blob, with no bytes copied.
CDbField CSqliteStatement::ReadField(int column) const {
    CDbField f;
    switch (sqlite3_column_type(m_pStmt, column)) {
    case SQLITE_INTEGER:
        f.kind = CDbField::Integer;
        f.i = sqlite3_column_int64(m_pStmt, column);
        break;
    case SQLITE_FLOAT:
        f.kind = CDbField::Real;
        f.d = sqlite3_column_double(m_pStmt, column);
        break;
    case SQLITE_TEXT:
        f.kind = CDbField::Text;
        f.text = ColumnText(column);
        break;
    case SQLITE_BLOB:
        f.kind = CDbField::Blob;
        break;
    default:
        break;
    }
    return f;
}

// With no statement this is false, so a caller that demands read-only statements rejects an empty
// one.
bool CSqliteStatement::IsReadOnly() const {
    return m_pStmt && sqlite3_stmt_readonly(m_pStmt) != 0;
}
