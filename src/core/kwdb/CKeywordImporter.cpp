/*
 * Imports the rows of a keyword export into the SQLite [Keywords] table. The constructor
 * classifies each header once into a kind and a deduplicated target column. ImportRow then walks a
 * row's fields, starting a Segment at each keyword field and storing the fields after it under
 * that keyword. While gathering is on, a segment's values are written by one upsert, cached by the
 * set of target columns. Otherwise each value goes through a cached per-column UPDATE. Columns are
 * added the first time a value needs them, and a fatal SQLite error sets m_bFailed, which rejects
 * every later row. CImportLineReader runs first: it skips lines up to a header that names a
 * keyword column and records mismatched lines for Notes.
 */
#include "core/kwdb/CKeywordImporter.h"

#include "core/kwdb/CSqliteKeywordBackend.h"
#include "core/text/TextHelpers.h"

#include <algorithm>
#include <sqlite3.h>

// TargetOf merges headers that name the same database column into one target. Headers classified
// without a column get -1.
CKeywordImporter::CKeywordImporter(CSqliteKeywordBackend& file, const CGCSVColumnNames& names,
                                   const QStringList& headers, const QString& year)
    : m_File(file) {
    m_Columns.reserve(size_t(headers.size()));
    for (const QString& h : headers) {
        const ExportColumn c = ClassifyExportHeader(names, h, year);
        m_Columns.push_back({c.kind, c.column.isEmpty() ? -1 : TargetOf(c.column)});
    }
}

// Headers are classified with an empty year here; only the Keyword kind is counted.
int CKeywordImporter::KeywordColumnCount(const CGCSVColumnNames& names, const QStringList& headers) {
    int count = 0;
    for (const QString& h : headers)
        if (ClassifyExportHeader(names, h, QString()).kind == ExportColumnKind::Keyword)
            ++count;
    return count;
}

namespace {

// A tab between quotes: the line reads as tab-separated and a keyword that
// holds one falls apart.
bool HasTabInsideQuotes(QStringView line) {
    // Each quote toggles the state, so a doubled "" leaves it unchanged. Example: a,"x<tab>y",b is
    // true.
    bool quoted = false;
    for (QChar c : line) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'\t' && quoted)
            return true;
    }
    return false;
}

// "line 17", "lines 17 and 40", "lines 1, 2, 3 and 4 more".
QString LineList(const QList<qint64>& lines) {
    constexpr qsizetype kShown = 10;
    QStringList shown;
    for (qsizetype i = 0; i < qMin(lines.size(), kShown); ++i)
        shown << QString::number(lines[i]);
    if (lines.size() == 1)
        return QStringLiteral("line %1").arg(shown.first());
    if (lines.size() > kShown)
        return QStringLiteral("lines %1 and %2 more").arg(shown.join(QStringLiteral(", "))).arg(lines.size() - kShown);
    const QString last = shown.takeLast();
    return QStringLiteral("lines %1 and %2").arg(shown.join(QStringLiteral(", ")), last);
}

} // namespace

CImportLineReader::Line CImportLineReader::Read(QStringView line) {
    // Empty lines are counted too, so the recorded numbers are 1-based line numbers in the file.
    ++m_nLine;
    if (SplitImportLineViews(line, m_Storage, m_Fields) == 0)
        return Line::Empty;
    // Lines before the header are Preamble until one names a keyword column. m_FirstFieldCount
    // keeps the field count of the first non-empty line.
    if (!m_bHeader) {
        if (m_FirstFieldCount < 0)
            m_FirstFieldCount = m_Fields.size();
        QStringList headers;
        for (QStringView f : m_Fields)
            headers.append(f.toString());
        if (!CKeywordImporter::NamesKeywordColumn(m_Names, headers))
            return Line::Preamble;
        for (const QString& h : headers)
            if (IsMonthHeaderOutOfRange(h))
                m_MonthsOutOfRange << h.trimmed();
        m_Headers = std::move(headers);
        m_bHeader = true;
        return Line::Header;
    }
    // "a,b," has an empty last field; without it the row would not match
    // its header and be lost.
    if (m_Fields.size() + 1 == m_Headers.size() && EndsWithEmptyCsvField(line))
        m_Fields.append(QStringView());
    // A line whose field count differs from the header's is skipped, not imported. A tab between
    // quotes is recorded apart from other misalignments so Notes can name the cause.
    if (m_Fields.size() != m_Headers.size()) {
        (HasTabInsideQuotes(line) ? m_TabInKeywordLines : m_MisalignedLines).append(m_nLine);
        return Line::Skipped;
    }
    return Line::Row;
}

// Returns an empty string when there is nothing to report; otherwise the notes follow the file
// name. The year range runs to the year after the current one, and only the first out-of-range
// header is named, with ", ..." when there are more.
QString CImportLineReader::Notes(const QString& fileName) const {
    QStringList notes;
    if (OneColumn())
        notes << QStringLiteral("Contains only one column.");
    const auto rows = [&notes](const QList<qint64>& lines, const QString& why) {
        if (!lines.isEmpty())
            notes << QStringLiteral("%1 %2 skipped: %3, %4.")
                         .arg(lines.size())
                         .arg(lines.size() == 1 ? QStringLiteral("row") : QStringLiteral("rows"), why,
                              LineList(lines));
    };
    rows(m_TabInKeywordLines, QStringLiteral("a tab inside the keyword"));
    rows(m_MisalignedLines, QStringLiteral("not as many fields as the header"));
    if (!m_MonthsOutOfRange.isEmpty())
        notes << QStringLiteral("%1 month %2 left out: a year outside %3 to %4 (%5%6).")
                     .arg(m_MonthsOutOfRange.size())
                     .arg(m_MonthsOutOfRange.size() == 1 ? QStringLiteral("column") : QStringLiteral("columns"))
                     .arg(kFirstMonthColumnYear)
                     .arg(QDate::currentDate().year() + 1)
                     .arg(m_MonthsOutOfRange.first(),
                          m_MonthsOutOfRange.size() > 1 ? QStringLiteral(", ...") : QString());
    if (notes.isEmpty())
        return QString();
    return fileName + QStringLiteral(": ") + notes.join(u' ');
}

// Linear search by exact name. A new target starts unknown with Blob affinity until Known reads
// the column's real type.
int CKeywordImporter::TargetOf(const QString& name) {
    for (size_t i = 0; i < m_Targets.size(); ++i)
        if (m_Targets[i].name == name)
            return int(i);
    m_Targets.push_back({name, false, ColumnAffinity::Blob});
    return int(m_Targets.size()) - 1;
}

// Non-fatal errors return false for this store only, so the import continues. Fatal ones keep
// SQLite's message and stop the import.
bool CKeywordImporter::Check(int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    if (IsFatalSqliteResult(rc)) {
        m_bFailed = true;
        m_strError = QString::fromUtf8(sqlite3_errmsg(m_File.Database().Handle()));
    }
    return false;
}

bool CKeywordImporter::Known(Target& t) {
    // Columns only come during an import, so a column found stays found.
    if (!t.known) {
        const int index = m_File.FindColumn(t.name);
        if (index >= 0) {
            t.known = true;
            t.affinity = AffinityOf(m_File.ColumnType(index));
        }
    }
    return t.known;
}

// After AddColumn, Known looks the column up again so the target takes the affinity of the type
// that was actually created.
bool CKeywordImporter::EnsureColumn(Target& t, const QString& type) {
    if (Known(t))
        return true;
    if (!m_File.AddColumn(t.name, type)) {
        // Every row would lose this column's value: the whole file fails
        // (at SQLite's column limit, for one).
        m_bFailed = true;
        m_strError = QStringLiteral("column \"%1\" could not be added: %2")
                         .arg(t.name, QString::fromUtf8(sqlite3_errmsg(m_File.Database().Handle())));
        return false;
    }
    m_bColumnsChanged = true;
    return Known(t);
}

void CKeywordImporter::Segment::Start(QStringView k, size_t targetCount) {
    keyword = k.toString();
    gathered = false;
    // -1 in a slot means no value has been gathered for that target yet.
    slot.assign(targetCount, -1);
    targets.clear();
    values.clear();
}

bool CKeywordImporter::Store(Segment& seg, int target, const CDbValue& value) {
    if (seg.gathered) {
        int& slot = seg.slot[size_t(target)];
        if (slot < 0) {
            slot = int(seg.values.size());
            seg.values.push_back(value);
            seg.targets.push_back(target);
        } else {
            // A later store of the same column wins, as a later statement would.
            seg.values[size_t(slot)] = value;
        }
        return true;
    }
    // One UPDATE per target column is prepared on first use and kept in m_Updates. It changes
    // nothing unless the keyword row already exists, which is why ImportRow adds the keyword first
    // when not gathering.
    CSqliteStatement& stmt = m_Updates[target];
    if (!stmt.IsValid()) {
        const int rc =
            m_File.Database().Prepare(QStringLiteral("UPDATE [Keywords] SET %1 = ?1 WHERE [Keyword] = ?2")
                                        .arg(QuoteIdentifier(m_Targets[size_t(target)].name)),
                                    stmt, true);
        if (rc != SQLITE_OK)
            return Check(rc);
    }
    stmt.Reset();
    stmt.Bind(1, value);
    stmt.BindText(2, seg.keyword);
    const int rc = stmt.Step();
    stmt.Reset();
    return rc == SQLITE_DONE ? true : Check(rc);
}

// Returns false when nothing was gathered.
bool CKeywordImporter::Flush(Segment& seg) {
    if (!seg.gathered)
        return false;
    seg.gathered = false;
    m_Order = seg.targets;
    // The key is the bytes of the sorted target indexes. Rows that fill the same columns in any
    // field order therefore share one statement, and reuse of the last statement skips the map
    // lookup.
    std::sort(m_Order.begin(), m_Order.end());
    // Rows of one file mostly fill the same columns: the last statement fits.
    const std::string key(reinterpret_cast<const char*>(m_Order.data()), m_Order.size() * sizeof(int));
    if (!m_pLastUpsert || key != m_strLastKey) {
        CSqliteStatement& stmt = m_Upserts[key];
        if (!stmt.IsValid()) {
            QString names, params, sets;
            // Example: targets {3, 1} sort to {1, 3} and give "INSERT INTO [Keywords] ([Keyword],
            // [c1], [c3]) VALUES (?1, ?2, ?3) ON CONFLICT ([Keyword]) DO UPDATE SET [c1] =
            // excluded.[c1], [c3] = excluded.[c3]". With no targets the statement is DO NOTHING,
            // which only inserts a new keyword.
            for (size_t k = 0; k < m_Order.size(); ++k) {
                const QString name = QuoteIdentifier(m_Targets[size_t(m_Order[k])].name);
                names += QStringLiteral(", ") + name;
                params += QStringLiteral(", ?%1").arg(k + 2);
                sets += (k ? QStringLiteral(", ") : QString()) + name + QStringLiteral(" = excluded.") + name;
            }
            const QString sql =
                QStringLiteral(
                    "INSERT INTO [Keywords] ([Keyword]%1) VALUES (?1%2) ON CONFLICT ([Keyword]) DO %3")
                    .arg(names, params,
                         sets.isEmpty() ? QStringLiteral("NOTHING") : QStringLiteral("UPDATE SET ") + sets);
            const int rc = m_File.Database().Prepare(sql, stmt, true);
            if (rc != SQLITE_OK) {
                m_Upserts.erase(key);
                m_pLastUpsert = nullptr;
                if (!Check(rc) && m_bFailed)
                    return false;
                // A table without a unique keyword index takes the stores one by one.
                m_bGather = false;
                bool any = m_File.AddKeyword(seg.keyword);
                for (size_t k = 0; k < seg.targets.size(); ++k)
                    any = Store(seg, seg.targets[k], seg.values[k]) || any;
                return any;
            }
        }
        m_pLastUpsert = &stmt;
        m_strLastKey = key;
    }
    CSqliteStatement& stmt = *m_pLastUpsert;
    stmt.BindText(1, seg.keyword);
    for (size_t k = 0; k < m_Order.size(); ++k)
        stmt.Bind(int(k) + 2, seg.values[size_t(seg.slot[size_t(m_Order[k])])]);
    const int rc = stmt.Step();
    stmt.Reset();
    return rc == SQLITE_DONE ? true : Check(rc);
}

bool CKeywordImporter::ImportRow(const QStringList& values) {
    QList<QStringView> views;
    views.reserve(values.size());
    for (const QString& v : values)
        views.append(v);
    return ImportRow(views);
}

bool CKeywordImporter::ImportRow(const QList<QStringView>& values) {
    // A row with a different field count, a failed import or a closed file stores nothing.
    if (values.size() != qsizetype(m_Columns.size()) || m_bFailed || !m_File.IsOpen())
        return false;
    bool any = false;
    // Columns left of the keyword column go to the empty keyword, one by one.
    Segment& seg = m_Segment;
    seg.Start(QStringView(), m_Targets.size());
    QString number;
    for (size_t i = 0; i < m_Columns.size() && !m_bFailed; ++i) {
        const Column& c = m_Columns[i];
        if (c.kind == ExportColumnKind::Skip || (c.kind != ExportColumnKind::Keyword && c.target < 0))
            continue;
        const QStringView v = values[qsizetype(i)].trimmed();
        switch (c.kind) {
        case ExportColumnKind::Keyword: {
            // Each keyword field closes the previous segment, so a row with several keyword
            // columns stores several keywords.
            any = Flush(seg) || any;
            const bool plain = !NeedsKeywordCleaning(v);
            seg.Start(plain ? v : QStringView(), m_Targets.size());
            if (!plain)
                seg.keyword = CleanImportKeyword(v.toString());
            // The row is stored under the cut keyword: its values go there too.
            seg.keyword.truncate(255);
            // An empty keyword is never gathered; it goes through AddKeyword. A failure there is
            // passed to Check with SQLite's extended error code, which stops the import only when
            // fatal.
            if (m_bGather && !seg.keyword.isEmpty() && seg.keyword.size() <= 255)
                seg.gathered = true;
            else if (m_File.AddKeyword(seg.keyword))
                any = true;
            else
                Check(sqlite3_extended_errcode(m_File.Database().Handle()));
            break;
        }
        case ExportColumnKind::Month:
            // An empty month field neither stores a value nor creates the column. Otherwise the
            // column is created as INTEGER on the first value.
            if (v.isEmpty() || !EnsureColumn(m_Targets[size_t(c.target)], QStringLiteral("INTEGER")))
                break;
            any = Store(seg, c.target, CDbValue::OfInteger(LeadingInteger(v))) || any;
            break;
        case ExportColumnKind::Cpc: {
            if (v.isEmpty())
                break;
            Target& t = m_Targets[size_t(c.target)];
            if (!EnsureColumn(t, QStringLiteral("REAL"))) {
                // The row ends here, its stores so far kept.
                Flush(seg);
                return false;
            }
            // Values holding "&#" are skipped. A comma becomes a point, so "1,25" is stored as
            // 1.25, converted by the column's affinity from at most 255 characters.
            if (v.contains(QLatin1String("&#")))
                break;
            number = v.toString();
            number.replace(u',', u'.');
            KeepNumberCharacters(number);
            const auto value = ConvertForAffinity(QStringView(number).left(255), t.affinity);
            if (value)
                any = Store(seg, c.target, *value) || any;
            break;
        }
        // Number and indexed-competition values are stored only into columns that already exist;
        // they never create one.
        case ExportColumnKind::Number: {
            Target& t = m_Targets[size_t(c.target)];
            if (v.isEmpty() || !Known(t))
                break;
            const auto value = ConvertForAffinity(v.left(255), t.affinity);
            if (value)
                any = Store(seg, c.target, *value) || any;
            break;
        }
        case ExportColumnKind::IndexedCompetition: {
            if (v.isEmpty() || !Known(m_Targets[size_t(c.target)]))
                break;
            const std::optional<double> n = ParseNumber(v);
            // The figure is stored divided by 100, so 45 becomes 0.45.
            if (n)
                any = Store(seg, c.target, CDbValue::OfReal(*n / 100.0)) || any;
            break;
        }
        case ExportColumnKind::Skip:
            break;
        }
    }
    // The last segment is written here. The row counts as imported only if something was stored
    // and no fatal error occurred.
    any = Flush(seg) || any;
    return any && !m_bFailed;
}
