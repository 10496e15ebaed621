#pragma once

#include "core/kwdb/CPgConnection.h"
#include "core/kwdb/IKeywordBackend.h"

#include <QHash>

#include <list>
#include <vector>

// The keyword database on a PostgreSQL server: the table [Keywords] with the
// file's columns and meaning. "Keyword" is unique ignoring A-Z case through
// a unique index on the folded keyword; "SID" numbers rows in import order
// from a one-row counter table, so that two importers at once give the
// result of one after the other. Substring searches use a trigram index
// when the server has pg_trgm.
class CPgKeywordBackend : public IKeywordBackend {
public:
    CPgKeywordBackend() = default;
    ~CPgKeywordBackend() override;

    // Connects; false with ErrorText set. `create` makes the table (replacing
    // one that is there, all in one transaction); otherwise it must be there.
    bool Open(const QString& address, const QString& password, bool create);
    // Whether the database at the address holds a keyword table.
    static int HasKeywordTable(const QString& address, const QString& password, QString& why);

    bool IsOpen() const override;
    void Close() override;
    QString Address() const override { return m_strAddress; }
    QString ErrorText() const override { return m_Conn.ErrorText(); }

    bool ReadColumns(QStringList& names, QStringList& types) override;
    bool CountRows(qint64& count) override;

    bool OpenQuery(const QString& condition) override;
    void CloseQuery() override;
    bool IsQueryOpen() const override { return m_bQueryOpen; }
    qint64 QueryRowCount() const override { return qint64(m_Keys.size()); }
    int ReadField(int column, qint64 row, CDbField& out) override;

    int ImportCsvFile(const CGCSVColumnNames& columnNames, const QString& path, QString& message,
                      const QString& year, IProgressSink* progress, bool& columnsChanged) override;
    bool ImportRow(const CGCSVColumnNames& columnNames, const QStringList& headers, const QStringList& values,
                   const QString& year, bool& columnsChanged) override;

    bool SetKeywordValue(const QString& keyword, const QString& column, const CDbValue* value) override;
    bool AddColumn(const QString& column, const QString& type) override;
    int LookupValue(const QString& keyword, const QString& column, CDbField& out) override;
    qint64 DeleteKeywords(const QStringList& keywords, IProgressSink* progress) override;
    bool DeleteAll() override;
    void Cancel() override { m_Conn.Cancel(); }
    void SetRunner(KwdbBlockingRunner runner) override { m_fnRunner = std::move(runner); }

    // Rows read per round trip while showing a query: a page when reading
    // on from the last one (or from the top), a few rows around a read
    // elsewhere, so that a jump costs one small lookup.
    static constexpr int kPageRows = 200;
    static constexpr int kJumpRows = 8;

    // For copying a whole database: every column's type as the file names
    // it, the counter of SIDs handed out, and bulk loading of rows that
    // keep their SIDs (one COPY in the caller's transaction).
    CPgConnection& Connection() { return m_Conn; }
    bool ReadSidCounter(qint64& last);
    bool WriteSidCounter(qint64 last);

private:
    bool CreateSchema();
    bool CheckSchema();
    bool EnsureOpen();
    bool FetchRows(qint64 from, qint64 count);
    // The type a column gets on the server for a type the file names.
    static QString ServerType(const QString& fileType);

    CPgConnection m_Conn;
    KwdbBlockingRunner m_fnRunner;
    QString m_strAddress;
    QStringList m_Names;
    QStringList m_Types;

    // The open query: the SIDs of its rows in order, and a few pages of rows.
    bool m_bQueryOpen = false;
    std::vector<qint64> m_Keys;
    struct Page {
        qint64 from = 0; // query row of rows[0]
        std::vector<std::vector<CDbField>> rows; // empty vector: the row is gone
    };
    std::list<Page> m_Pages; // most recently used first
    qint64 m_nFetchedEnd = 0; // the row after the last page fetched
};

// The types of a server's columns as the file names them.
QString PgTypeName(unsigned oid);
// Reads one text-format value of the given type into a field.
CDbField PgField(unsigned oid, const char* value, int length, bool isNull);
