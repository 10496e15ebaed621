#pragma once

#include "core/kwdb/CGCSVColumnNames.h"
#include "core/kwdb/CKeywordQuery.h"
#include "core/kwdb/CSqliteDatabase.h"
#include "core/kwdb/IKeywordBackend.h"
#include "core/tables/CGenericData.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IProgressSink;

// Asks the user for a text (the single-row entry dialog): caption, prompt and
// the answer; false when cancelled.
using KwdbPrompt = std::function<bool(const QString& caption, const QString& prompt, QString& answer)>;

// The keyword database of the workbench: one per run. It holds where the
// database lives (a file or a server, behind IKeywordBackend), the view's
// current query and the state the import and the view share. Failures are
// results (booleans, counts, texts); nothing here shows anything.
struct CKeywordDatabase {
    CKeywordDatabase();
    ~CKeywordDatabase();
    CKeywordDatabase(const CKeywordDatabase&) = delete;
    CKeywordDatabase& operator=(const CKeywordDatabase&) = delete;

    // The open database; a closed file when none is open, never null.
    std::unique_ptr<IKeywordBackend> m_pBackend;
    // Asks for the server's password when libpq's own means (~/.pgpass,
    // PGPASSWORD) give none; the answer is kept only by the connection.
    std::function<bool(const QString& address, QString& password)> m_fnPassword;
    // How a server runs its queries (the workbench: on a worker thread).
    KwdbBlockingRunner m_fnRunBlocking;
    // Columns of [Keywords] in table order, with their declared types.
    QStringList m_Columns;
    QStringList m_ColumnTypes;
    int m_nTotalRows = 0;
    int m_nShownRows = 0;
    // The display filter: empty or "All Keywords" for all rows, or "SQL:"
    // followed by a condition and an optional " ORDER BY [column] ASC|DESC".
    QString m_strFilter;
    QString m_strSelect;
    QString m_strWhere;
    CGCSVColumnNames m_ColumnNames;

    // Whether opening a file remembers it as "Last Keyword Database"; the
    // command line leaves the workbench's choice alone.
    bool m_bRememberPath = true;
    // Answers the "{UITEXT:...}" placeholders of a condition; none cancels.
    KwdbPrompt m_fnPrompt;
    // The engine's reason for the last refused query or statement.
    QString m_strLastError;

    bool IsOpen() const { return m_pBackend->IsOpen(); }
    // The file's path, or the server's address.
    QString GetPath() const { return m_pBackend->Address(); }
    bool IsServer() const;
    // The file's connection, or null on a server.
    CSqliteDatabase* SqliteFile() const;
    // The view's query was set up (a table with rows was shown) and is not
    // open now: its last statement failed, or a change closed it.
    bool QueryClosed() const { return m_bQueryMade && !m_pBackend->IsQueryOpen(); }
    // The planner's column names, loaded on first use.
    const CGCSVColumnNames& ColumnNames();

    // ---- Opening and creating ----
    // Replaces any file at the path by a new database with the empty table.
    bool CreateKeywordDatabase(const QString& path, const QString& dataSourceName = DataSourceName());
    bool OpenKeywordDatabase(const QString& path, const QString& dataSourceName = DataSourceName());
    // Opens the remembered database, or the default file in the data folder
    // (created when missing); true when a database is open at the end.
    bool EnsureKeywordDatabase();
    void RecountKeywords();
    static QString DataSourceName() { return QStringLiteral("Kw Database"); }
    static QString DefaultFileName() { return QStringLiteral("KwDatabase.sqlite"); }

    // ---- Writing and deleting ----
    // "Keyword": inserts the keyword unless it is there (ignoring case).
    // Another column: sets it on the keyword's row; a value the column's
    // type cannot take is refused and the old value stays.
    bool SetKeywordValue(const QString& keyword, const QString& column, const QString& value);
    // Adds the (integer) month column when missing, then sets it.
    bool SetKeywordMonthlyVolume(const QString& keyword, const QString& column, qint64 number);
    // The value as text, trimmed; empty when the keyword has no row.
    QString GetKeywordValue(const QString& keyword, const QString& column);
    // Deletes the rows of the keywords (ignoring case); returns the rows
    // deleted. Above 100 keywords the sink shows "Deleting Keywords" and may
    // cancel; what was deleted by then stays deleted.
    int DeleteKeywords(const QStringList& keywords, IProgressSink* progress = nullptr);
    int DeleteAllKeywords();
    // Adds a column of the given type when m_Columns lacks it (ignoring case).
    bool AddColumnIfMissing(const QString& column, const QString& type);
    int FindColumn(const QString& name) const;
    void ReloadColumns();

    // ---- Import ----
    // One export file (UTF-8, or UTF-8/UTF-16 by its byte-order mark) in one
    // transaction; returns the rows stored. `message` receives the file's
    // failure text, if any. An empty year is derived from the file's
    // creation date. The sink, if any, follows the file's bytes.
    int ImportCsvFile(const QString& path, QString& message, const QString& year,
                      IProgressSink* progress = nullptr);
    // One row outside a file import; true when a value of it was stored.
    bool ImportKeywordRow(const QStringList& headers, const QStringList& values, const QString& year);
    // Each file in turn, the sink following them as shares of the whole;
    // `report` receives each file's message and a line feed. Cancel stops
    // after the file being read. Returns the rows stored.
    int ImportCsvFiles(const QStringList& files, QString& report, IProgressSink* progress = nullptr);
    // Every "*.csv" file of the folder (no subfolders), by name, as above.
    int ImportCsvFolder(const QString& folder, QString& report, IProgressSink* progress = nullptr);
    bool IsColumnAlias(const QString& header, const QString& canonical);

    // ---- The view's query ----
    bool ApplyFilter();
    bool SetFilter(const QString& filter);
    // Runs `work` while the query holds every row of the table (m_nShownRows
    // is then their count), then gives the view back its query: a file's
    // query as it was, with its order; a server's with its condition.
    void WithEveryRow(const std::function<void()>& work);
    void SortQuery(const QString& caption, bool ascending);
    QString GetKeywordCellText(int row, const QString& column);
    // The field at a column index of a row of the current query.
    int GetFieldValue(int column, int row, CVariant& out);
    // Expands the placeholders of a condition; false for an empty result or
    // a cancelled prompt.
    bool ExpandQueryTemplate(QString& text);

private:
    friend void CloseKeywordDatabase(CKeywordDatabase& db);
    void CloseRecordset() { m_pBackend->CloseQuery(); }
    // The database is open: reads its columns and rows, shows them and
    // remembers where it is. False (and closed again) when it has no columns.
    bool Opened(const QString& path);
    // Connects to a server (CKeywordDatabaseServer.cpp); false with
    // m_strLastError set.
    bool OpenServer(const QString& address, bool create);

    // The condition (with its order) of the view's open query.
    QString m_strQuery;
    bool m_bQueryMade = false;
};

// Closes the database; the filter texts stay.
void CloseKeywordDatabase(CKeywordDatabase& db);

// The "{UITEXT:prompt}" and "[TODAY]", "[TODAY-N]", "[TODAY+N]" placeholders
// of a condition; `today` is the local date. See CKeywordDatabase.
bool ExpandQueryTemplateText(QString& text, const KwdbPrompt& prompt, QDate today);

// The "*.csv" files of a folder (any case of the extension, no subfolders),
// sorted by name, with their folder.
QStringList ListCsvFiles(const QString& folder);
