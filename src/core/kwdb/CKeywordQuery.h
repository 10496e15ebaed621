#pragma once

#include "core/kwdb/CSqliteStatement.h"

#include <QString>
#include <QStringList>

#include <vector>

class CSqliteDatabase;

// The open query of the keyword database view: a SELECT of rows of one
// table, reachable by absolute row position. Opening runs the statement
// once for the row ids alone (its keyset, in the statement's order); a row
// is then read by its id, so a view over millions of rows reads only the
// rows it shows and nothing stays locked between reads. A row deleted after
// opening reads as failed; changed values read as they are now.
class CKeywordQuery {
public:
    explicit CKeywordQuery(CSqliteDatabase* db) : m_pDb(db) {}

    // 0, or -7 when the statement is not a single read-only SELECT of one
    // table's rows or the database refuses it (the reason in ErrorText).
    int Open(const QString& statement);
    void Close();
    bool IsOpen() const { return m_bOpen; }

    CSqliteDatabase* Database() const { return m_pDb; }
    const QString& GetSQL() const { return m_strSQL; }
    const QString& ErrorText() const { return m_strError; }

    // Rows of the query, counted when it opened.
    int GetRecordCount() const { return int(m_Keys.size()); }
    int GetColumnCount() const { return int(m_Names.size()); }
    const QStringList& ColumnNames() const { return m_Names; }

    // 0, -1 (negative position, query closed) or -9 (no such row or column).
    int ReadField(int column, int row, CDbField& out);

private:
    CSqliteDatabase* m_pDb;
    bool m_bOpen = false;
    QString m_strSQL;
    QString m_strError;
    std::vector<qint64> m_Keys;
    QStringList m_Names;
    std::vector<bool> m_DateColumn;
    CSqliteStatement m_Row;
    int m_nCachedRow = -1;
    qint64 m_nCachedChanges = 0;
    std::vector<CDbField> m_Cached;
};

// Position of the first occurrence of `word` (ignoring A-Z case, as a
// whole word) outside quoted texts, quoted names and parentheses; -1 if none.
qsizetype FindTopLevelWord(QStringView sql, QStringView word, qsizetype from = 0);
