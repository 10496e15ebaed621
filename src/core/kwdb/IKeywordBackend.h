#pragma once

#include "core/kwdb/CSqliteStatement.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

class CGCSVColumnNames;
class IProgressSink;

// Runs a long statement's work (on another thread, as the caller chooses)
// and calls `cancel` from its own thread when the user stops it; returns
// what the work returned.
using KwdbBlockingRunner =
    std::function<bool(const std::function<bool()>& work, const std::function<void()>& cancel)>;

// Where the keyword database lives, a file (CSqliteKeywordBackend) or a
// server (CPgKeywordBackend): the operations the import, the view and
// `lexo kwdb` need, with one meaning on both. CKeywordDatabase holds one and
// keeps what the two share (the columns, the view's filter, the checks of
// a value against its column). Failures are results; ErrorText() tells the
// last reason. Never throws.
class IKeywordBackend {
public:
    virtual ~IKeywordBackend() = default;

    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
    // The file's path, or the server's address as given (it never holds a
    // password).
    virtual QString Address() const = 0;
    virtual QString ErrorText() const = 0;

    // Columns of [Keywords] in table order, with types named as the file
    // declares them ("INTEGER", "REAL", "TEXT").
    virtual bool ReadColumns(QStringList& names, QStringList& types) = 0;
    virtual bool CountRows(qint64& count) = 0;

    // The view's query: a condition in the file's dialect ("[Keyword] Like
    // '%red%'"), optionally followed by " ORDER BY [column] ASC|DESC"; empty
    // for all rows in insertion order. Rows are then reached by position.
    virtual bool OpenQuery(const QString& condition) = 0;
    virtual void CloseQuery() = 0;
    virtual bool IsQueryOpen() const = 0;
    virtual qint64 QueryRowCount() const = 0;
    // 0, -1 (no query) or -9 (no such row or column).
    virtual int ReadField(int column, qint64 row, CDbField& out) = 0;

    // One export file as one unit: all of it or, on failure, nothing
    // (`message` then tells why). `names` reads its headers. Returns the
    // rows stored; `columnsChanged` when the table's columns may differ from
    // those read before.
    virtual int ImportCsvFile(const CGCSVColumnNames& names, const QString& path, QString& message,
                              const QString& year, IProgressSink* progress, bool& columnsChanged) = 0;
    // One row of an export outside a file import; true when a value of it
    // was stored.
    virtual bool ImportRow(const CGCSVColumnNames& names, const QStringList& headers, const QStringList& values,
                           const QString& year, bool& columnsChanged) = 0;

    // The keyword column inserts the keyword (the caller has looked for it);
    // another column (named as the table names it) takes the value on the
    // keyword's row.
    virtual bool SetKeywordValue(const QString& keyword, const QString& column, const CDbValue* value) = 0;
    // `type` as the file names types ("INTEGER", "REAL", "TEXT").
    virtual bool AddColumn(const QString& column, const QString& type) = 0;
    // 0, -9 (failed) or -10 (no such keyword).
    virtual int LookupValue(const QString& keyword, const QString& column, CDbField& out) = 0;
    // Rows deleted; the keywords compare ignoring A-Z case.
    virtual qint64 DeleteKeywords(const QStringList& keywords, IProgressSink* progress) = 0;
    virtual bool DeleteAll() = 0;

    // Stops the statement running on another thread; safe from any thread.
    virtual void Cancel() = 0;
    // How queries run; none runs them on the calling thread.
    virtual void SetRunner(KwdbBlockingRunner runner) = 0;
};

// The value of a keyword's column as text, trimmed; empty when the keyword
// has no row or the value none.
QString KeywordValueText(IKeywordBackend& backend, const QString& keyword, const QString& column);
// Inserts `insert` as a keyword unless `lookFor` has a row already (its
// keyword equal ignoring A-Z case); true when it is there at the end.
bool AddKeywordUnlessThere(IKeywordBackend& backend, const QString& lookFor, const QString& insert);

// Opens a planner export for an import and gives its file name for the
// messages; false, with "NAME: Unable To Open File.", when it cannot be read.
bool OpenImportFile(QFile& file, QString& name, QString& message);
