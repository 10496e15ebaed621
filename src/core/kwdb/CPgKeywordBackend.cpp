/*
 * Keeps a keyword table on a PostgreSQL server: a "Keywords" table keyed by SID, plus a one-row
 * "Keywords SID" table whose counter hands out new SIDs. Open connects and then either builds the
 * schema or checks it; the check also sets PgDialect's fold to match the unique index, so later
 * statements use the same expression. A query collects the matching SIDs through a read-only
 * cursor into m_Keys, and ReadField then loads rows by SID into at most eight cached pages. An
 * import streams a file through CPgFileImport into a temporary table by COPY, then merges it with
 * one INSERT. Every table change and merge runs in a transaction that holds the kWriterLock
 * advisory lock.
 */
#include "core/kwdb/CPgKeywordBackend.h"

#include "core/app/CSettingsStore.h"
#include "core/kwdb/CGCSVColumnNames.h"
#include "core/kwdb/CKeywordImporter.h"
#include "core/kwdb/ImportText.h"
#include "core/kwdb/PgDialect.h"
#include "core/text/TextHelpers.h"
#include "core/util/CaseFold.h"
#include "core/util/IProgressSink.h"

#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

#include <libpq-fe.h>

#include <limits>

#include <optional>
#include <unordered_set>

namespace {

// Both names are quoted so their mixed case and spaces survive; they are put into statements
// through %1 and %2, never taken from input.
const QString kTable = QStringLiteral("\"Keywords\"");
const QString kCounter = QStringLiteral("\"Keywords SID\"");
// Serialises the writers of one database around table changes and merges.
constexpr qint64 kWriterLock = 0x4C584B57; // "LXKW"

// Decimal text for a parameter sent in text format.
QByteArray Num(qint64 v) {
    return QByteArray::number(v);
}

// The SIDs as an array parameter: "{1,2,3}".
QByteArray SidArray(const qint64* keys, size_t n) {
    // The reserve is only an estimate of about eight bytes per key. For keys 5 and 12 the result
    // is "{5,12}"; with n of 0 it is "{}", an empty array that ANY matches against no row.
    QByteArray out;
    out.reserve(qsizetype(n) * 8 + 2);
    out += '{';
    for (size_t i = 0; i < n; ++i) {
        if (i)
            out += ',';
        out += QByteArray::number(keys[i]);
    }
    out += '}';
    return out;
}

// Texts as an array parameter, each element quoted.
QByteArray TextArray(const QStringList& texts) {
    // Each element is double-quoted, with backslash and double quote escaped inside it, so commas,
    // braces, spaces and the word NULL stay plain text. For example, a"b becomes "a\"b".
    QByteArray out = "{";
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i)
            out += ',';
        QByteArray t = texts[i].toUtf8();
        t.replace("\\", "\\\\");
        t.replace("\"", "\\\"");
        out += '"' + t + '"';
    }
    out += '}';
    return out;
}

// Lower-cases only A to Z and leaves every other character as it is, so "ÄBC" becomes "Äbc".
QString FoldAscii(QStringView s) {
    QString out = s.toString();
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

// A value in COPY's text format.
void AppendCopyText(QByteArray& line, const QString& text) {
    // Only the four characters that COPY's text format treats specially are escaped, so a tab
    // inside a keyword cannot split a field. All other bytes, including multi-byte UTF-8, pass
    // through unchanged.
    const QByteArray utf8 = text.toUtf8();
    for (char c : utf8) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
}

// An absent value or a Null kind becomes \N, which COPY reads as NULL. Reals are written with 17
// significant digits so that the double survives the round trip unchanged.
void AppendCopyValue(QByteArray& line, const std::optional<CDbValue>& v) {
    if (!v || v->kind == CDbValue::Null) {
        line += "\\N";
        return;
    }
    switch (v->kind) {
    case CDbValue::Integer:
        line += QByteArray::number(v->i);
        break;
    case CDbValue::Real:
        line += QByteArray::number(v->d, 'g', 17);
        break;
    default:
        AppendCopyText(line, v->text);
    }
}

// Blob, text and any other affinity become text.
QString StageType(ColumnAffinity a) {
    switch (a) {
    case ColumnAffinity::Integer:
        return QStringLiteral("bigint");
    case ColumnAffinity::Real:
    case ColumnAffinity::Numeric:
        return QStringLiteral("double precision");
    default:
        return QStringLiteral("text");
    }
}

// The first match that is equal ignoring ASCII case, or -1 when there is none.
int FindName(const QStringList& names, const QString& name) {
    for (qsizetype i = 0; i < names.size(); ++i)
        if (AsciiCase::Equal(names[i], name))
            return int(i);
    return -1;
}

// The keyword column's indexes: unique ignoring case, and trigrams for
// substring searches.
QString KeywordIndexStatement() {
    // The ON CONFLICT clause in Merge names the same PgDialect::FoldedKeyword() expression, so the
    // two must stay the same for the conflict to find this index.
    return QStringLiteral("CREATE UNIQUE INDEX \"KeywordIndex\" ON %1 (%2)")
        .arg(kTable, PgDialect::FoldedKeyword());
}
// gin_trgm_ops comes from the pg_trgm extension, so this statement only succeeds where that
// extension is installed.
QString TrigramIndexStatement() {
    return QStringLiteral("CREATE INDEX \"KeywordTrigrams\" ON %1 USING gin (%2 gin_trgm_ops)")
        .arg(kTable, PgDialect::FoldedKeyword());
}

// One export file's rows on their way to the server: classified by header
// as the file import does, gathered per keyword, streamed into a staging
// table by COPY and merged by one statement.
class CPgFileImport {
public:
    // Each header becomes a Column. Headers that name the same table column share one Target
    // through TargetOf, so they write the same slot. A column the table already has keeps the
    // server's type; a new one is typed here from the first header that names it.
    CPgFileImport(const CGCSVColumnNames& columnNames, const QStringList& headers, const QString& year,
                  const QStringList& names, const QStringList& types) {
        m_Columns.reserve(size_t(headers.size()));
        for (const QString& h : headers) {
            const ExportColumn e = ClassifyExportHeader(columnNames, h, year);
            const Column c{e.kind, e.column.isEmpty() ? -1 : TargetOf(e.column, names, types)};
            // Month columns hold whole numbers; a new bid column real ones.
            if (c.target >= 0 && !m_Targets[size_t(c.target)].known)
                m_Targets[size_t(c.target)].affinity =
                    c.kind == ExportColumnKind::Month ? ColumnAffinity::Integer : ColumnAffinity::Real;
            m_Columns.push_back(c);
        }
        // One optional value per target. It is reset for each keyword and written out in target
        // order.
        m_Values.resize(m_Targets.size());
    }

    // The stage columns are n, kw, then t0 to tN in target order, which is the same order Flush
    // writes. For example, with an integer target and a real target the statement is "... (n
    // bigint, kw text, t0 bigint, t1 double precision) ON COMMIT DROP". The table must be created
    // inside the import's transaction, and it goes away when that transaction ends.
    QString StageStatement() const {
        QString sql = QStringLiteral("CREATE TEMP TABLE lexo_stage (n bigint, kw text");
        for (size_t t = 0; t < m_Targets.size(); ++t)
            sql += QStringLiteral(", t%1 %2").arg(t).arg(StageType(m_Targets[t].affinity));
        return sql + QStringLiteral(") ON COMMIT DROP");
    }

    // False when the row does not match the header.
    bool Row(const QList<QStringView>& values) {
        // A row with the wrong number of fields is staged nowhere and is not counted by the
        // caller.
        if (values.size() != qsizetype(m_Columns.size()))
            return false;
        // Values that come before the first keyword column are stored but then dropped, because
        // Flush writes nothing without a keyword. A row with several keyword columns stages one
        // row per keyword.
        StartSegment(QString());
        QString number;
        for (size_t i = 0; i < m_Columns.size(); ++i) {
            const Column& c = m_Columns[i];
            // Keyword columns are read even without a target; any other column needs a table
            // column to write to.
            if (c.kind == ExportColumnKind::Skip || (c.kind != ExportColumnKind::Keyword && c.target < 0))
                continue;
            const QStringView v = values[qsizetype(i)].trimmed();
            switch (c.kind) {
            case ExportColumnKind::Keyword: {
                Flush();
                // The keyword is cut to 255 characters after it has been cleaned.
                QString keyword = NeedsKeywordCleaning(v) ? CleanImportKeyword(v.toString()) : v.toString();
                // A keyword beyond the column's 255 characters is cut, its values kept.
                keyword.truncate(255);
                StartSegment(keyword);
                break;
            }
            case ExportColumnKind::Month:
                if (v.isEmpty())
                    break;
                // Need runs before the value is stored, so a new month column is queued for adding
                // as soon as it gets a value.
                Need(c.target);
                Store(c.target, CDbValue::OfInteger(LeadingInteger(v)));
                break;
            case ExportColumnKind::Cpc: {
                if (v.isEmpty())
                    break;
                Need(c.target);
                // Need has already run, so a value containing "&#" still causes the column to be
                // added, even though nothing is stored for it.
                if (v.contains(QLatin1String("&#")))
                    break;
                number = v.toString();
                // A decimal comma becomes a point, so "1,25" becomes "1.25". The text is then
                // passed through KeepNumberCharacters and converted to the target's affinity; a
                // conversion that fails stores nothing.
                number.replace(u',', u'.');
                KeepNumberCharacters(number);
                const auto value =
                    ConvertForAffinity(QStringView(number).left(255), m_Targets[size_t(c.target)].affinity);
                if (value)
                    Store(c.target, *value);
                break;
            }
            case ExportColumnKind::Number: {
                // Number columns fill only columns the table had when the file started; they never
                // cause a column to be added.
                const Target& t = m_Targets[size_t(c.target)];
                if (v.isEmpty() || !t.known)
                    break;
                const auto value = ConvertForAffinity(v.left(255), t.affinity);
                if (value)
                    Store(c.target, *value);
                break;
            }
            case ExportColumnKind::IndexedCompetition: {
                if (v.isEmpty() || !m_Targets[size_t(c.target)].known)
                    break;
                // The parsed number is stored as a fraction, so a parsed 85 becomes 0.85. Only
                // existing columns are filled.
                const std::optional<double> n = ParseNumber(v);
                if (n)
                    Store(c.target, CDbValue::OfReal(*n / 100.0));
                break;
            }
            case ExportColumnKind::Skip:
                break;
            }
        }
        // Writes the row's last keyword segment.
        Flush();
        return true;
    }

    // The caller sends this buffer with CopyPut and then clears it.
    QByteArray& Buffer() { return m_Buffer; }
    qint64 Gathered() const { return m_nGathered; }
    bool HasDuplicates() const { return m_bDuplicates; }

    // Adds the columns the file needs, then merges the staged rows. Runs
    // inside the file's transaction with the writers' lock held.
    bool Merge(CPgConnection& conn, CPgKeywordBackend& backend, bool& columnsChanged) {
        QStringList names, types;
        if (!backend.ReadColumns(names, types))
            return false;
        // Columns are re-read here because the writers' lock is now held and another writer may
        // have added some of them since the file began. Each missing column is added in the order
        // the file first filled it.
        for (int t : m_NeedOrder) {
            const Target& target = m_Targets[size_t(t)];
            if (FindName(names, target.name) >= 0)
                continue;
            // The server's own limit (1,600 columns) fails the file here.
            if (!conn.Run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                              .arg(kTable, PgIdentifier(target.name), StageType(target.affinity))))
                return false;
            names << target.name;
            columnsChanged = true;
        }
        // With no staged rows, only the columns are added and the SID counter is left alone.
        if (m_nGathered == 0)
            return true;
        // Reserves one SID for each gathered row in a single statement and returns the old counter
        // as the base. For example, with the counter at 100 and 40 rows, the counter becomes 140,
        // the base is 100, and n from 1 to 40 maps to SIDs 101 to 140.
        CPgResult base = conn.Exec(
            QStringLiteral("UPDATE %1 SET \"Last SID\" = \"Last SID\" + $1 RETURNING \"Last SID\" - $1")
                .arg(kCounter),
            {Num(m_nGathered)});
        // No returned row means the counter row is missing. A failed Exec already carries its own
        // error, so the text is set only in that case.
        if (!base.Ok() || base.Rows() != 1) {
            if (base.Ok())
                conn.SetError(QStringLiteral("the SID counter is missing"));
            return false;
        }
        const QByteArray first = Num(base.Int64(0, 0));

        // Only targets whose column now exists take part. A target that was neither known nor
        // needed, such as a price column whose values were all empty, has no table column, so its
        // stage column is ignored.
        QString insertNames, selectValues, sets, kept, merged;
        for (size_t t = 0; t < m_Targets.size(); ++t) {
            const int at = FindName(names, m_Targets[t].name);
            if (at < 0)
                continue;
            const QString name = PgIdentifier(names[at]);
            insertNames += QStringLiteral(", ") + name;
            // With duplicates, each column takes the value from the latest row that has one. For
            // example, n=3 with t0=5 and n=7 with t0 NULL give 5.
            selectValues += m_bDuplicates
                                ? QStringLiteral(", (array_agg(t%1 ORDER BY n DESC) FILTER (WHERE t%1 IS NOT "
                                                 "NULL))[1]")
                                      .arg(t)
                                : QStringLiteral(", t%1").arg(t);
            // COALESCE keeps the stored value wherever the file brings NULL.
            const QString value = QStringLiteral("COALESCE(EXCLUDED.") + name + QStringLiteral(", ") +
                                  kTable + u'.' + name + u')';
            sets +=
                (sets.isEmpty() ? QString() : QStringLiteral(", ")) + name + QStringLiteral(" = ") + value;
            kept += (kept.isEmpty() ? QString() : QStringLiteral(", ")) + kTable + u'.' + name;
            merged += (merged.isEmpty() ? QString() : QStringLiteral(", ")) + value;
        }
        // IS DISTINCT FROM compares NULLs as equal to each other, so a row whose merged values
        // match the stored ones is skipped. With no value columns at all, a keyword already
        // present is left as it is.
        const QString conflict =
            QStringLiteral(" ON CONFLICT (") + PgDialect::FoldedKeyword() +
            (sets.isEmpty() ? QStringLiteral(") DO NOTHING")
                            // A row the file leaves as it was is not written again.
                            : QStringLiteral(") DO UPDATE SET ") + sets + QStringLiteral(" WHERE ROW(") +
                                  kept + QStringLiteral(") IS DISTINCT FROM ROW(") + merged + u')');
        // Every gathered row takes a SID, as the file's upserts do; a new
        // keyword keeps the SID of its first row.
        const QString sql =
            m_bDuplicates
                ? QStringLiteral("INSERT INTO %1 (\"SID\", \"Keyword\"%2) SELECT $1::bigint + min(n), "
                                 "(array_agg(kw ORDER BY n))[1]%3 FROM lexo_stage GROUP BY %4 ORDER BY "
                                 "min(n)")
                      .arg(kTable, insertNames, selectValues, PgDialect::Fold(QStringLiteral("kw")))
                : QStringLiteral("INSERT INTO %1 (\"SID\", \"Keyword\"%2) SELECT $1::bigint + n, kw%3 FROM "
                                 "lexo_stage ORDER BY n")
                      .arg(kTable, insertNames, selectValues);
        // A large first file goes into the empty table with its keyword
        // indexes built afterwards, at once, rather than row by row.
        CPgResult empty = conn.Exec(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM %1), "
                                                   "to_regclass('\"KeywordTrigrams\"') IS NOT NULL")
                                        .arg(kTable));
        if (!empty.Ok())
            return false;
        // The bulk path is used only when at least kBulkRows rows go into an empty table. Any
        // other case is an upsert through the unique index.
        if (m_nGathered < kBulkRows || empty.Text(0, 0) != QLatin1String("t"))
            return conn.Run(sql + conflict, {first});
        // The trigram index is dropped and rebuilt only if it exists. SET LOCAL lasts until the
        // file's transaction ends. The bulk INSERT has no conflict clause, because the table was
        // empty.
        const bool trigrams = empty.Text(0, 1) == QLatin1String("t");
        return conn.Run(QStringLiteral("SET LOCAL maintenance_work_mem = '256MB'")) &&
               conn.Run(QStringLiteral("DROP INDEX \"KeywordIndex\"")) &&
               (!trigrams || conn.Run(QStringLiteral("DROP INDEX \"KeywordTrigrams\""))) &&
               conn.Run(sql, {first}) && conn.Run(KeywordIndexStatement()) &&
               (!trigrams || conn.Run(TrigramIndexStatement()));
    }

    // Rows of a first file worth building the indexes after it.
    static constexpr qint64 kBulkRows = 10000;

private:
    // target is an index into m_Targets, or -1 when the header names no column.
    struct Column {
        ExportColumnKind kind = ExportColumnKind::Skip;
        int target = -1;
    };
    // known means the table had the column when the file started; needed means a new column got a
    // value and is queued in m_NeedOrder. affinity gives both the stage type and the type of an
    // added column.
    struct Target {
        QString name;
        bool known = false;
        bool needed = false;
        ColumnAffinity affinity = ColumnAffinity::Blob;
    };

    // Targets match each other by exact name, but they match the table's columns ignoring ASCII
    // case.
    int TargetOf(const QString& name, const QStringList& names, const QStringList& types) {
        for (size_t i = 0; i < m_Targets.size(); ++i)
            if (m_Targets[i].name == name)
                return int(i);
        Target t;
        t.name = name;
        const int at = FindName(names, name);
        if (at >= 0) {
            t.known = true;
            t.affinity = AffinityOf(types.value(at));
        }
        m_Targets.push_back(t);
        return int(m_Targets.size()) - 1;
    }

    // A column that gets a value is added before the merge, in the order
    // the file first fills them.
    void Need(int target) {
        // Known targets are never queued, and a new target is queued only once.
        Target& t = m_Targets[size_t(target)];
        if (!t.known && !t.needed) {
            t.needed = true;
            m_NeedOrder.push_back(target);
        }
    }

    void StartSegment(const QString& keyword) {
        m_strKeyword = keyword;
        for (auto& v : m_Values)
            v.reset();
    }

    void Store(int target, const CDbValue& value) { m_Values[size_t(target)] = value; }

    // Writes one COPY text line: the 1-based row number n, the keyword, then every target value,
    // separated by tabs. For example, the third keyword gathered, with values NULL and 12, gives
    // "3\tfoo\t\N\t12\n".
    void Flush() {
        // Without a keyword the stores change no row.
        if (m_strKeyword.isEmpty())
            return;
        ++m_nGathered;
        // Only hashes of the ASCII-folded keyword are kept, so a hash collision also counts as a
        // duplicate. It then just takes the grouped merge, which handles unique keywords as well.
        if (!m_Seen.insert(qHash(FoldAscii(m_strKeyword))).second)
            m_bDuplicates = true;
        m_Buffer += QByteArray::number(m_nGathered);
        m_Buffer += '\t';
        AppendCopyText(m_Buffer, m_strKeyword);
        for (const auto& v : m_Values) {
            m_Buffer += '\t';
            AppendCopyValue(m_Buffer, v);
        }
        m_Buffer += '\n';
        // Clearing the keyword makes a second Flush in the same row write nothing.
        m_strKeyword.clear();
    }

    std::vector<Column> m_Columns;
    std::vector<Target> m_Targets;
    std::vector<int> m_NeedOrder;
    QString m_strKeyword;
    std::vector<std::optional<CDbValue>> m_Values;
    QByteArray m_Buffer;
    qint64 m_nGathered = 0;
    // Hashes of the folded keywords staged so far, used only to set m_bDuplicates.
    std::unordered_set<size_t> m_Seen;
    // Selects the merge that groups rows per folded keyword, so that no two staged rows reach the
    // same conflicting row in one INSERT.
    bool m_bDuplicates = false;
};

} // namespace

// Maps a PostgreSQL type oid to the type names the rest of the program uses; bool counts as
// INTEGER, and any unlisted type is TEXT.
QString PgTypeName(unsigned oid) {
    switch (oid) {
    case 16: // bool
    case 20: // int8
    case 21: // int2
    case 23: // int4
        return QStringLiteral("INTEGER");
    case 700:  // float4
    case 701:  // float8
    case 1700: // numeric
        return QStringLiteral("REAL");
    default:
        return QStringLiteral("TEXT");
    }
}

namespace {

double PgRealValue(QByteArrayView text) {
    // The server writes the values without a number as words.
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    return text.toDouble();
}

} // namespace

// Reads one text-format value, as sent for results not asked for in binary. A NULL returns the
// field as default-constructed, and bool arrives as 't' or 'f'.
CDbField PgField(unsigned oid, const char* value, int length, bool isNull) {
    CDbField f;
    if (isNull)
        return f;
    switch (oid) {
    case 16:
        f.kind = CDbField::Integer;
        f.i = value[0] == 't' ? 1 : 0;
        break;
    case 20:
    case 21:
    case 23:
        f.kind = CDbField::Integer;
        // fromRawData reads the value in place, without copying it.
        f.i = QByteArray::fromRawData(value, length).toLongLong();
        break;
    case 700:
    case 701:
    case 1700:
        f.kind = CDbField::Real;
        f.d = PgRealValue(QByteArrayView(value, length));
        break;
    default:
        f.kind = CDbField::Text;
        f.text = QString::fromUtf8(value, length);
    }
    return f;
}

// Closing also drops any open query's keys and pages.
CPgKeywordBackend::~CPgKeywordBackend() {
    Close();
}

// Same mapping as StageType, starting from a file type name.
QString CPgKeywordBackend::ServerType(const QString& fileType) {
    switch (AffinityOf(fileType)) {
    case ColumnAffinity::Integer:
        return QStringLiteral("bigint");
    case ColumnAffinity::Real:
    case ColumnAffinity::Numeric:
        return QStringLiteral("double precision");
    default:
        return QStringLiteral("text");
    }
}

// Close runs first, so an earlier query and connection are gone even when this call fails. If the
// schema step fails, its error text is kept across Close and set again.
bool CPgKeywordBackend::Open(const QString& address, const QString& password, bool create) {
    Close();
    m_strAddress = address;
    if (!m_Conn.Connect(address, password))
        return false;
    if (create ? !CreateSchema() : !CheckSchema()) {
        const QString why = m_Conn.ErrorText();
        m_Conn.Close();
        m_Conn.SetError(why);
        return false;
    }
    return true;
}

// Uses its own short-lived connection, which ends when conn goes out of scope. Returns -1 on error
// with why set, otherwise 1 or 0 depending on whether the table exists.
int CPgKeywordBackend::HasKeywordTable(const QString& address, const QString& password, QString& why) {
    CPgConnection conn;
    if (!conn.Connect(address, password)) {
        why = conn.ErrorText();
        return -1;
    }
    CPgResult r = conn.Exec(QStringLiteral("SELECT to_regclass('\"Keywords\"') IS NOT NULL"));
    if (!r.Ok()) {
        why = conn.ErrorText();
        return -1;
    }
    return r.Text(0, 0) == QLatin1String("t") ? 1 : 0;
}

// Drops and rebuilds both tables in one transaction under the writers' lock. The fold is set to
// the plain form before any statement is built, so the new index uses it. The counter starts at 0,
// so the first SID is 1.
bool CPgKeywordBackend::CreateSchema() {
    CPgConnection& c = m_Conn;
    PgDialect::UseTranslateFold(false);
    bool ok =
        c.Run(QStringLiteral("BEGIN")) &&
        c.Run(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kWriterLock)) &&
        c.Run(QStringLiteral("DROP TABLE IF EXISTS %1, %2").arg(kTable, kCounter)) &&
        c.Run(QStringLiteral("CREATE TABLE %1 (\"SID\" bigint PRIMARY KEY, \"Keyword\" text, "
                             "\"Avg Search Volume\" bigint, \"Advertiser Competition\" double precision)")
                  .arg(kTable)) &&
        c.Run(KeywordIndexStatement()) &&
        c.Run(QStringLiteral("CREATE TABLE %1 (\"Last SID\" bigint NOT NULL)").arg(kCounter)) &&
        c.Run(QStringLiteral("INSERT INTO %1 VALUES (0)").arg(kCounter));
    // Substring searches use trigrams where the server offers them.
    if (ok && c.Run(QStringLiteral("SAVEPOINT trigrams"))) {
        // The savepoint means that a server lacking pg_trgm, or the right to create it, undoes
        // only this step; the schema is still committed without the trigram index.
        if (!c.Run(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm")) ||
            !c.Run(TrigramIndexStatement()))
            ok = c.Run(QStringLiteral("ROLLBACK TO SAVEPOINT trigrams"));
        else
            ok = c.Run(QStringLiteral("RELEASE SAVEPOINT trigrams"));
    }
    ok = ok && c.Run(QStringLiteral("COMMIT"));
    // The first error is kept and set again after the ROLLBACK.
    if (!ok) {
        const QString why = c.ErrorText();
        if (c.InTransaction())
            c.Run(QStringLiteral("ROLLBACK"));
        c.SetError(why);
    }
    return ok;
}

// Both tables must exist. The fold is then taken from the unique index's own definition, so
// searches and upserts use the same expression the index was built on.
bool CPgKeywordBackend::CheckSchema() {
    CPgResult r = m_Conn.Exec(
        QStringLiteral("SELECT to_regclass('\"Keywords\"') IS NOT NULL, to_regclass('\"Keywords SID\"') IS "
                       "NOT NULL"));
    if (!r.Ok())
        return false;
    if (r.Text(0, 0) != QLatin1String("t") || r.Text(0, 1) != QLatin1String("t")) {
        m_Conn.SetError(QStringLiteral("the database holds no keyword table"));
        return false;
    }
    // The fold its unique index was made with.
    CPgResult index =
        m_Conn.Exec(QStringLiteral("SELECT coalesce(pg_get_indexdef(to_regclass('\"KeywordIndex\"')), '')"));
    if (!index.Ok())
        return false;
    PgDialect::UseTranslateFold(index.Text(0, 0).contains(QLatin1String("translate(")));
    // A zero-row read that fails when the Keyword column is missing.
    return m_Conn.Run(QStringLiteral("SELECT \"Keyword\" FROM %1 LIMIT 0").arg(kTable));
}

bool CPgKeywordBackend::IsOpen() const {
    return !m_strAddress.isEmpty() && m_Conn.Handle() != nullptr;
}

void CPgKeywordBackend::Close() {
    CloseQuery();
    m_Conn.Close();
}

bool CPgKeywordBackend::EnsureOpen() {
    if (m_Conn.IsOpen())
        return true;
    // A lost connection is opened again on the next command.
    return m_Conn.EnsureConnected();
}

// Reads the table's live columns in their position order, leaving out dropped ones, and maps each
// type through PgTypeName. The cached m_Names and m_Types are replaced even when the list comes
// back empty, which happens when the table does not exist.
bool CPgKeywordBackend::ReadColumns(QStringList& names, QStringList& types) {
    names.clear();
    types.clear();
    if (!EnsureOpen())
        return false;
    CPgResult r = m_Conn.Exec(QStringLiteral(
        "SELECT attname, atttypid FROM pg_attribute WHERE attrelid = to_regclass('\"Keywords\"') AND "
        "attnum > 0 AND NOT attisdropped ORDER BY attnum"));
    if (!r.Ok())
        return false;
    for (int i = 0; i < r.Rows(); ++i) {
        names << r.Text(i, 0);
        types << PgTypeName(unsigned(r.Int64(i, 1)));
    }
    m_Names = names;
    m_Types = types;
    if (names.isEmpty()) {
        m_Conn.SetError(QStringLiteral("the database holds no keyword table"));
        return false;
    }
    return true;
}

bool CPgKeywordBackend::CountRows(qint64& count) {
    count = 0;
    if (!EnsureOpen())
        return false;
    CPgResult r = m_Conn.Exec(QStringLiteral("SELECT count(*) FROM %1").arg(kTable));
    if (!r.Ok())
        return false;
    count = r.Int64(0, 0);
    return true;
}

bool CPgKeywordBackend::OpenQuery(const QString& condition) {
    CloseQuery();
    if (!EnsureOpen())
        return false;
    QString where, order;
    // The newlines around the condition end any -- comment it carries before the closing
    // parenthesis, and the parentheses keep an OR from leaking past it.
    PgDialect::TranslateCondition(condition, where, order);
    QString sql = QStringLiteral("SELECT \"SID\" FROM ") + kTable;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE (\n") + where + QStringLiteral("\n)");
    sql += QStringLiteral(" ORDER BY ") + order;
    // A user's condition may only read, and only for so long.
    const int seconds = qMax(1, CSettingsStore::Get(SettingsKeys::KwdbQueryTimeout));
    // Only this connection and m_Keys are touched while it runs; the view
    // reads no row until the query is open.
    auto work = [this, &sql, seconds] {
        // READ ONLY makes any write in the condition fail. Binary fetches return each SID as 8
        // big-endian bytes. A batch shorter than 100000 ends the loop, so 250000 matches take
        // three fetches and exactly 200000 take three, the last one empty.
        bool ok = m_Conn.Run(QStringLiteral("BEGIN READ ONLY")) &&
                  m_Conn.Run(QStringLiteral("SELECT set_config('statement_timeout', $1, true)"),
                             {QByteArray::number(seconds * 1000)}) &&
                  m_Conn.Run(QStringLiteral("DECLARE lexo_keys NO SCROLL CURSOR FOR ") + sql);
        while (ok) {
            CPgResult r = m_Conn.Exec(QStringLiteral("FETCH FORWARD 100000 FROM lexo_keys"), {}, true);
            if (!r.Ok()) {
                ok = false;
                break;
            }
            const int n = r.Rows();
            for (int i = 0; i < n; ++i)
                m_Keys.push_back(qint64(qFromBigEndian<quint64>(PQgetvalue(r.Get(), i, 0))));
            if (n < 100000)
                break;
        }
        return ok && m_Conn.Run(QStringLiteral("COMMIT"));
    };
    // When m_fnRunner is set, it runs the work and is given a callback that cancels the running
    // statement; otherwise the work runs here.
    const bool ok = m_fnRunner ? m_fnRunner(work, [this] { m_Conn.Cancel(); }) : work();
    if (!ok) {
        const QString why = m_Conn.ErrorText();
        if (m_Conn.InTransaction())
            m_Conn.Run(QStringLiteral("ROLLBACK"));
        m_Conn.SetError(why);
        // Drops any SIDs gathered before the failure.
        CloseQuery();
        return false;
    }
    m_bQueryOpen = true;
    return true;
}

void CPgKeywordBackend::CloseQuery() {
    m_bQueryOpen = false;
    m_Keys.clear();
    m_Keys.shrink_to_fit();
    m_Pages.clear();
    m_nFetchedEnd = 0;
}

// Loads the rows for n SIDs in one statement. The server does not keep the array's order, so rows
// are placed by SID at each key's position. A SID deleted since the query leaves an empty row,
// which ReadField reports as -9. New pages go in front, and the cache holds at most eight.
bool CPgKeywordBackend::FetchRows(qint64 first, qint64 count) {
    const size_t from = size_t(first);
    const size_t n = qMin(m_Keys.size() - from, size_t(count));
    if (!EnsureOpen())
        return false;
    CPgResult r =
        m_Conn.Exec(QStringLiteral("SELECT * FROM %1 WHERE \"SID\" = ANY($1::bigint[])").arg(kTable),
                    {SidArray(m_Keys.data() + from, n)});
    if (!r.Ok())
        return false;
    QHash<qint64, int> bySid;
    bySid.reserve(r.Rows());
    for (int i = 0; i < r.Rows(); ++i)
        bySid.insert(r.Int64(i, 0), i);
    Page p;
    p.from = first;
    p.rows.resize(n);
    const int columns = r.Columns();
    for (size_t k = 0; k < n; ++k) {
        const auto it = bySid.constFind(m_Keys[from + k]);
        if (it == bySid.constEnd())
            continue;
        auto& row = p.rows[k];
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(PgField(PQftype(r.Get(), c), PQgetvalue(r.Get(), *it, c),
                                  PQgetlength(r.Get(), *it, c), PQgetisnull(r.Get(), *it, c)));
    }
    m_Pages.push_front(std::move(p));
    while (m_Pages.size() > 8)
        m_Pages.pop_back();
    m_nFetchedEnd = first + qint64(n);
    return true;
}

// Returns -1 for bad arguments or no open query, and -9 for a row past the end, a failed fetch or
// a missing row. A page that is hit moves to the front, so the least recently used page is the one
// dropped.
int CPgKeywordBackend::ReadField(int column, qint64 row, CDbField& out) {
    if (!m_bQueryOpen || row < 0 || column < 0)
        return -1;
    if (row >= qint64(m_Keys.size()))
        return -9;
    auto it = m_Pages.begin();
    while (it != m_Pages.end() && !(row >= it->from && row < it->from + qint64(it->rows.size())))
        ++it;
    if (it == m_Pages.end()) {
        // Reading on (a scroll) or from the top takes a page; a jump only
        // the rows around it.
        const bool onward = row < kPageRows || (row >= m_nFetchedEnd && row < m_nFetchedEnd + kPageRows);
        // The start is rounded down to a multiple of the page or jump size, so nearby reads land
        // in the same page.
        const qint64 from = onward ? row / kPageRows * kPageRows : row / kJumpRows * kJumpRows;
        if (!FetchRows(from, onward ? kPageRows : kJumpRows))
            return -9;
        it = m_Pages.begin();
    } else if (it != m_Pages.begin()) {
        m_Pages.splice(m_Pages.begin(), m_Pages, it);
        it = m_Pages.begin();
    }
    const auto& fields = it->rows[size_t(row - it->from)];
    if (size_t(column) >= fields.size())
        return -9;
    out = fields[size_t(column)];
    return 0;
}

int CPgKeywordBackend::ImportCsvFile(const CGCSVColumnNames& columnNames, const QString& path, QString& message,
                                     const QString& year, IProgressSink* progress, bool& columnsChanged) {
    columnsChanged = false;
    message.clear();
    QFile file(path);
    QString name;
    if (!OpenImportFile(file, name, message))
        return 0;
    // Every failure rolls back and reports columnsChanged as true, so the caller reads the columns
    // again.
    auto failed = [&](const QString& why) {
        if (m_Conn.InTransaction())
            m_Conn.Run(QStringLiteral("ROLLBACK"));
        message = QStringLiteral("%1: Unable To Import File (%2).").arg(name, why);
        columnsChanged = true;
        return 0;
    };
    if (!EnsureOpen())
        return failed(m_Conn.ErrorText());
    QStringList names, types;
    if (!ReadColumns(names, types))
        return failed(m_Conn.ErrorText());
    // Rows already read by the view may change under it now.
    m_Pages.clear();

    std::optional<CPgFileImport> importer;
    CImportLineReader reader(columnNames);
    int count = 0;
    bool copyFailed = false;
    // Sends the buffer once it reaches 1 MiB, or whatever remains when forced. After a failure
    // nothing more is sent.
    auto send = [&](bool force) {
        if (!importer || copyFailed)
            return;
        QByteArray& buffer = importer->Buffer();
        if (buffer.size() >= (1 << 20) || (force && !buffer.isEmpty())) {
            if (!m_Conn.CopyPut(buffer))
                copyFailed = true;
            buffer.clear();
        }
    };
    auto processLine = [&](QStringView line) {
        switch (reader.Read(line)) {
        case CImportLineReader::Line::Header:
            // The header starts the file's transaction, its stage table and the COPY, in that
            // order, because the stage table must live inside that transaction.
            importer.emplace(columnNames, reader.Headers(), year, names, types);
            if (!m_Conn.Run(QStringLiteral("BEGIN")) || !m_Conn.Run(importer->StageStatement()) ||
                !m_Conn.CopyBegin(QStringLiteral("COPY lexo_stage FROM STDIN")))
                copyFailed = true;
            break;
        case CImportLineReader::Line::Row:
            if (importer->Row(reader.Fields()))
                ++count;
            send(false);
            break;
        default:
            break;
        }
    };

    CProgressTicker ticker(progress, qMax<qint64>(file.size(), 1));
    // Returning false stops the reading once the COPY has failed.
    const bool readFailed = !ReadImportLines(file, ticker, [&](QStringView line) {
        processLine(line);
        return !copyFailed;
    });

    if (importer) {
        send(true);
        if (copyFailed) {
            const QString why = m_Conn.ErrorText();
            // PQTRANS_ACTIVE means the COPY is still running. Ending it with a failure message
            // lets the ROLLBACK in failed run.
            if (PQtransactionStatus(m_Conn.Handle()) == PQTRANS_ACTIVE)
                m_Conn.CopyEnd(QStringLiteral("import stopped"));
            return failed(why);
        }
        if (readFailed) {
            m_Conn.CopyEnd(QStringLiteral("import stopped"));
            return failed(file.errorString());
        }
        bool changed = false;
        // The lock is taken only after the COPY, so files are staged side by side and only their
        // merges wait for each other.
        const bool ok = m_Conn.CopyEnd() &&
                        m_Conn.Run(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kWriterLock)) &&
                        importer->Merge(m_Conn, *this, changed) && m_Conn.Run(QStringLiteral("COMMIT"));
        if (!ok)
            return failed(m_Conn.ErrorText());
        columnsChanged = changed;
        // Fresh statistics let the next search use the indexes on a table
        // that a large file has just filled.
        if (importer->Gathered() >= 1000)
            m_Conn.Run(QStringLiteral("ANALYZE %1").arg(kTable));
    } else if (readFailed) {
        message = QStringLiteral("%1: Unable To Import File (%2).").arg(name, file.errorString());
        return 0;
    }
    // A file with no header and no read error counts 0 rows and returns the reader's notes.
    if (message.isEmpty())
        message = reader.Notes(name);
    return count;
}

bool CPgKeywordBackend::ImportRow(const CGCSVColumnNames&, const QStringList&, const QStringList&, const QString&,
                                  bool& columnsChanged) {
    // A server takes whole files, each in one transaction.
    columnsChanged = false;
    // Always refuses, with this error text.
    m_Conn.SetError(QStringLiteral("a server imports whole files only"));
    return false;
}

bool CPgKeywordBackend::AddColumn(const QString& column, const QString& type) {
    if (!EnsureOpen())
        return false;
    bool ok = m_Conn.Run(QStringLiteral("BEGIN")) &&
              m_Conn.Run(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kWriterLock)) &&
              m_Conn.Run(QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS %2 %3")
                             .arg(kTable, PgIdentifier(column), ServerType(type))) &&
              m_Conn.Run(QStringLiteral("COMMIT"));
    if (!ok && m_Conn.InTransaction()) {
        const QString why = m_Conn.ErrorText();
        m_Conn.Run(QStringLiteral("ROLLBACK"));
        m_Conn.SetError(why);
    }
    return ok;
}

// Keywords are matched by their folded text. A new keyword keeps its own case and is cut to 255
// characters. A missing keyword makes a value update change no row, and the call still succeeds.
bool CPgKeywordBackend::SetKeywordValue(const QString& keyword, const QString& column,
                                        const CDbValue* value) {
    if (!EnsureOpen())
        return false;
    m_Pages.clear();
    const QByteArray folded = FoldAscii(keyword).toUtf8();
    if (AsciiCase::Equal(column, KwdbColumns::Keyword)) {
        bool ok = m_Conn.Run(QStringLiteral("BEGIN")) &&
                  m_Conn.Run(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kWriterLock));
        CPgResult there =
            ok ? m_Conn.Exec(
                     QStringLiteral("SELECT 1 FROM %1 WHERE %2 = $1").arg(kTable, PgDialect::FoldedKeyword()),
                     {folded})
               : CPgResult();
        ok = ok && there.Ok();
        // The counter is raised and read inside the same locked transaction. For example, at 140
        // it becomes 141, and 141 is the new row's SID.
        if (ok && there.Rows() == 0)
            ok = m_Conn.Run(QStringLiteral("UPDATE %1 SET \"Last SID\" = \"Last SID\" + 1").arg(kCounter)) &&
                 m_Conn.Run(
                     QStringLiteral("INSERT INTO %1 (\"SID\", \"Keyword\") SELECT \"Last SID\", $1 FROM %2")
                         .arg(kTable, kCounter),
                     {keyword.left(255).toUtf8()});
        ok = ok && m_Conn.Run(QStringLiteral("COMMIT"));
        if (!ok && m_Conn.InTransaction()) {
            const QString why = m_Conn.ErrorText();
            m_Conn.Run(QStringLiteral("ROLLBACK"));
            m_Conn.SetError(why);
        }
        return ok;
    }
    // The column is looked up in the names from the last ReadColumns.
    const int at = FindName(m_Names, column);
    if (at < 0 || !value)
        return false;
    QByteArray v;
    switch (value->kind) {
    case CDbValue::Integer:
        v = QByteArray::number(value->i);
        break;
    case CDbValue::Real:
        v = QByteArray::number(value->d, 'g', 17);
        break;
    case CDbValue::Text:
        v = value->text.toUtf8();
        break;
    default:
        break;
    }
    return m_Conn.Run(QStringLiteral("UPDATE %1 SET %2 = $1 WHERE %3 = $2")
                          .arg(kTable, PgIdentifier(m_Names[at]), PgDialect::FoldedKeyword()),
                      {v, folded});
}

// Returns -6 when there is no connection, -7 for an unknown column, -9 when the statement fails
// and -10 when there is no such keyword.
int CPgKeywordBackend::LookupValue(const QString& keyword, const QString& column, CDbField& out) {
    if (!EnsureOpen())
        return -6;
    QStringList names, types;
    const int at = FindName(m_Names, column);
    if (at < 0)
        return -7;
    CPgResult r = m_Conn.Exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = $1")
                                  .arg(PgIdentifier(m_Names[at]), kTable, PgDialect::FoldedKeyword()),
                              {FoldAscii(keyword).toUtf8()});
    if (!r.Ok())
        return -9;
    if (r.Rows() == 0)
        return -10;
    out = PgField(PQftype(r.Get(), 0), PQgetvalue(r.Get(), 0, 0), PQgetlength(r.Get(), 0, 0),
                  PQgetisnull(r.Get(), 0, 0));
    return 0;
}

// Deletes in batches of 500 within one transaction, showing progress only for more than 100
// keywords. A Cancel stops the loop and the deletions so far are committed, but any failed batch
// rolls back every deletion and returns 0. The count comes from each DELETE's row count.
qint64 CPgKeywordBackend::DeleteKeywords(const QStringList& keywords, IProgressSink* progress) {
    if (!EnsureOpen())
        return 0;
    m_Pages.clear();
    const bool show = keywords.size() > 100;
    CProgressTicker ticker(show ? progress : nullptr, keywords.size(),
                           show ? QStringLiteral("Deleting Keywords") : QString());
    qint64 deleted = 0;
    if (!m_Conn.Run(QStringLiteral("BEGIN")))
        return 0;
    constexpr qsizetype kBatch = 500;
    bool ok = true;
    for (qsizetype i = 0; i < keywords.size() && ok; i += kBatch) {
        QStringList folded;
        for (const QString& k : keywords.mid(i, kBatch))
            folded << FoldAscii(k);
        CPgResult r = m_Conn.Exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ANY($1::text[])")
                                      .arg(kTable, PgDialect::FoldedKeyword()),
                                  {TextArray(folded)});
        ok = r.Ok();
        if (ok)
            deleted += QByteArray(PQcmdTuples(r.Get())).toLongLong();
        // What was deleted before a Cancel stays deleted.
        if (show && !ticker.Step(qMin(i + kBatch, keywords.size())))
            break;
    }
    if (!ok || !m_Conn.Run(QStringLiteral("COMMIT"))) {
        const QString why = m_Conn.ErrorText();
        if (m_Conn.InTransaction())
            m_Conn.Run(QStringLiteral("ROLLBACK"));
        m_Conn.SetError(why);
        return 0;
    }
    return deleted;
}

// The SID counter is left as it is, so new keywords still get SIDs above every earlier one.
bool CPgKeywordBackend::DeleteAll() {
    if (!EnsureOpen())
        return false;
    m_Pages.clear();
    return m_Conn.Run(QStringLiteral("DELETE FROM %1").arg(kTable));
}

// Uses the connection as it is, without reopening it.
bool CPgKeywordBackend::ReadSidCounter(qint64& last) {
    CPgResult r = m_Conn.Exec(QStringLiteral("SELECT \"Last SID\" FROM %1").arg(kCounter));
    if (!r.Ok() || r.Rows() != 1)
        return false;
    last = r.Int64(0, 0);
    return true;
}

// GREATEST means the counter never moves back. For example, writing 100 over 140 leaves 140.
bool CPgKeywordBackend::WriteSidCounter(qint64 last) {
    return m_Conn.Run(
        QStringLiteral("UPDATE %1 SET \"Last SID\" = GREATEST(\"Last SID\", $1::bigint)").arg(kCounter),
        {Num(last)});
}
