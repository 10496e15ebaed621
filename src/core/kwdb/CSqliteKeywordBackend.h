#pragma once

#include "core/kwdb/CKeywordQuery.h"
#include "core/kwdb/CSqliteDatabase.h"
#include "core/kwdb/IKeywordBackend.h"

#include <QStringList>

// The keyword database in a file of its own: the table [Keywords] in an
// SQLite file. "SID" numbers the rows in insertion order and is never
// reused; "Keyword" compares ignoring case (A-Z), so its unique index refuses
// "Red Shoes" beside "red shoes"; the column types are enforced, so a text
// such as "High" is refused by a number column. A closed one stands for "no
// database open": every operation fails.
class CSqliteKeywordBackend : public IKeywordBackend {
public:
    CSqliteKeywordBackend() = default;
    ~CSqliteKeywordBackend() override;

    // A new file at the path with the empty table, closed again; an existing
    // file there is replaced only by a complete new one, made beside it.
    // False with ErrorText set.
    bool Create(const QString& path, const QString& dataSourceName);
    // Opens the file through a data source of that name; false with
    // ErrorText set and nothing left open.
    bool Open(const QString& path, const QString& dataSourceName);

    bool IsOpen() const override { return m_Database.IsOpen(); }
    void Close() override;
    QString Address() const override { return m_Database.GetPath(); }
    QString ErrorText() const override { return m_Database.ErrorText(); }

    bool ReadColumns(QStringList& names, QStringList& types) override;
    bool CountRows(qint64& count) override;

    bool OpenQuery(const QString& condition) override;
    void CloseQuery() override { m_Query.Close(); }
    bool IsQueryOpen() const override { return m_Query.IsOpen(); }
    qint64 QueryRowCount() const override;
    int ReadField(int column, qint64 row, CDbField& out) override;

    int ImportCsvFile(const CGCSVColumnNames& names, const QString& path, QString& message, const QString& year,
                      IProgressSink* progress, bool& columnsChanged) override;
    bool ImportRow(const CGCSVColumnNames& names, const QStringList& headers, const QStringList& values,
                   const QString& year, bool& columnsChanged) override;

    bool SetKeywordValue(const QString& keyword, const QString& column, const CDbValue* value) override;
    bool AddColumn(const QString& column, const QString& type) override;
    int LookupValue(const QString& keyword, const QString& column, CDbField& out) override;
    qint64 DeleteKeywords(const QStringList& keywords, IProgressSink* progress) override;
    bool DeleteAll() override;
    // Statements run on the caller's thread, to their end.
    void Cancel() override {}
    void SetRunner(KwdbBlockingRunner) override {}

    // For the importer and for copying: the connection, and the columns as
    // last read or added.
    CSqliteDatabase& Database() { return m_Database; }
    int FindColumn(const QString& name) const;
    QString ColumnType(int index) const { return m_Types.value(index); }
    // Inserts the keyword unless it is there (ignoring case).
    bool AddKeyword(const QString& keyword);

private:
    CSqliteDatabase m_Database;
    mutable CKeywordQuery m_Query{&m_Database};
    // The open query's condition without its order, and its rows, counted
    // when first asked for.
    QString m_strQueryWhere;
    mutable qint64 m_nQueryRows = -1;
    QStringList m_Names;
    QStringList m_Types;
};
