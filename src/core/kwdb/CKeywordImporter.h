#pragma once

#include "core/kwdb/CSqliteStatement.h"
#include "core/kwdb/ImportText.h"

#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

class CGCSVColumnNames;
class CSqliteKeywordBackend;

// The lines of a planner export as both importers meet them: a preamble
// (today's exports) until the line that names the keyword column, then rows
// whose fields line up with that header.
class CImportLineReader {
public:
    enum class Line { Empty, Preamble, Header, Row, Skipped };

    explicit CImportLineReader(const CGCSVColumnNames& names) : m_Names(names) {}

    // Splits the line; Headers() holds the header once one was read and
    // Fields() the fields of the last line. A row whose fields do not line
    // up with the header is Skipped, and counted.
    Line Read(QStringView line);
    const QStringList& Headers() const { return m_Headers; }
    const QList<QStringView>& Fields() const { return m_Fields; }
    // The file has one column: by its header, or by its first line when no
    // header was found.
    bool OneColumn() const { return m_bHeader ? m_Headers.size() == 1 : m_FirstFieldCount == 1; }
    // What the file lost, for the file's message (empty when nothing): one
    // column only, rows skipped with their line numbers ("2 rows skipped: a
    // tab inside the keyword, lines 17 and 40.") and month columns left out.
    QString Notes(const QString& fileName) const;

private:
    const CGCSVColumnNames& m_Names;
    QString m_Storage;
    QList<QStringView> m_Fields;
    QStringList m_Headers;
    bool m_bHeader = false;
    qsizetype m_FirstFieldCount = -1;
    qint64 m_nLine = 0;
    QList<qint64> m_TabInKeywordLines; // rows skipped, by why
    QList<qint64> m_MisalignedLines;
    QStringList m_MonthsOutOfRange;
};

// Stores the data rows of one export header into a keyword database file.
//
// Row by row the result is that of storing cell by cell: the keyword column
// inserts the keyword unless it is there (ignoring case), every later
// column sets its value on that row, a value the column's type cannot take
// keeps the old one, and a row counts when any store succeeded. The stores
// of one keyword are gathered into one prepared insert-or-update statement,
// so a row costs one statement instead of one per cell.
//
// The importer runs inside the caller's transaction, if any. A failure of
// the file or the engine (input/output, full disk, corruption) stops it:
// Failed() is then true and the caller rolls back.
class CKeywordImporter {
public:
    CKeywordImporter(CSqliteKeywordBackend& file, const CGCSVColumnNames& names, const QStringList& headers,
                     const QString& year);

    // True when at least one value of the row was stored.
    bool ImportRow(const QStringList& values);
    bool ImportRow(const QList<QStringView>& values);

    bool Failed() const { return m_bFailed; }
    const QString& ErrorText() const { return m_strError; }
    // A column was added to the table: the caller reapplies the view's filter.
    bool ColumnsChanged() const { return m_bColumnsChanged; }

    // How many headers of the line name the keyword column; each starts a
    // keyword of its own on every row.
    static int KeywordColumnCount(const CGCSVColumnNames& names, const QStringList& headers);
    static bool NamesKeywordColumn(const CGCSVColumnNames& names, const QStringList& headers) {
        return KeywordColumnCount(names, headers) > 0;
    }

private:
    struct Column {
        ExportColumnKind kind = ExportColumnKind::Skip;
        int target = -1; // into m_Targets
    };
    // A database column the header fills, with what is known of it so far.
    struct Target {
        QString name;
        bool known = false; // found in, or added to, the table
        ColumnAffinity affinity = ColumnAffinity::Blob;
    };
    // The stores gathered for one keyword.
    struct Segment {
        QString keyword;
        bool gathered = false;    // one statement at the end, else cell by cell
        std::vector<int> slot;    // per target: index into values, or -1
        std::vector<int> targets; // targets in the order first stored
        std::vector<CDbValue> values;
        void Start(QStringView k, size_t targetCount);
    };

    int TargetOf(const QString& name);
    bool Known(Target& t);
    bool EnsureColumn(Target& t, const QString& type);
    bool Store(Segment& seg, int target, const CDbValue& value);
    bool Flush(Segment& seg);
    bool Check(int rc);

    CSqliteKeywordBackend& m_File;
    std::vector<Column> m_Columns;
    std::vector<Target> m_Targets;
    Segment m_Segment;
    std::vector<int> m_Order;
    std::map<std::string, CSqliteStatement> m_Upserts;
    std::string m_strLastKey;
    CSqliteStatement* m_pLastUpsert = nullptr;
    std::map<int, CSqliteStatement> m_Updates;
    bool m_bGather = true;
    bool m_bFailed = false;
    bool m_bColumnsChanged = false;
    QString m_strError;
};
