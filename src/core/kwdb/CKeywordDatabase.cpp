/*
 * Runs the keyword database over a backend object that can be swapped: a file or a server is
 * opened, its columns are read, its rows are counted, values are written, CSV exports are
 * imported, and the view's filtered query is kept. Every open passes through Opened, which reloads
 * the columns, recounts the rows and calls ApplyFilter. Changes that add columns or delete rows
 * first close the backend query, then reload or recount and apply the filter again. ApplyFilter
 * turns the filter into a condition with ExpandQueryTemplateText. m_strQuery keeps that condition
 * with its ORDER BY, while m_strWhere and m_strSelect keep it without.
 */
#include "core/kwdb/CKeywordDatabase.h"

#include "core/app/CSettingsStore.h"
#include "core/kwdb/CPgKeywordBackend.h"
#include "core/kwdb/CSqliteKeywordBackend.h"
#include "core/kwdb/DataSource.h"
#include "core/kwdb/ImportText.h"
#include "core/kwdb/KeywordAddress.h"
#include "core/text/TextHelpers.h"
#include "core/util/CFileShareProgress.h"
#include "core/util/CaseFold.h"
#include "core/util/IProgressSink.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <climits>
#include <optional>

namespace {

QString FormatQueryDate(QDate d) {
    // Month and day are padded to two digits, so month 3 is written as "03" and every date has the
    // same width.
    return QStringLiteral("%1/%2/%3")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// Cuts a statement or condition before its first "ORDER BY" that is not
// inside a quoted text or name.
void CutOrderBy(QString& text) {
    const qsizetype at = FindTopLevelWord(text, u"ORDER BY");
    if (at >= 0)
        text = text.left(at).trimmed();
}

} // namespace

// The object starts with a closed file backend, so m_pBackend is never null, even before anything
// has been opened.
CKeywordDatabase::CKeywordDatabase() : m_pBackend(std::make_unique<CSqliteKeywordBackend>()) {}

CKeywordDatabase::~CKeywordDatabase() {
    CloseKeywordDatabase(*this);
}

void CloseKeywordDatabase(CKeywordDatabase& db) {
    db.m_pBackend->Close();
    // A fresh closed file backend takes the place of the old one, so the never-null rule holds
    // after a close. The counts drop to zero, so a later ApplyFilter returns early until the next
    // open recounts the rows.
    db.m_pBackend = std::make_unique<CSqliteKeywordBackend>();
    db.m_bQueryMade = false;
    db.m_strQuery.clear();
    db.m_Columns.clear();
    db.m_ColumnTypes.clear();
    db.m_nTotalRows = 0;
    db.m_nShownRows = 0;
}

bool CKeywordDatabase::IsServer() const {
    // A server is recognised by the backend's dynamic type alone.
    return dynamic_cast<const CPgKeywordBackend*>(m_pBackend.get()) != nullptr;
}

CSqliteDatabase* CKeywordDatabase::SqliteFile() const {
    auto* file = dynamic_cast<CSqliteKeywordBackend*>(m_pBackend.get());
    return file ? &file->Database() : nullptr;
}

const CGCSVColumnNames& CKeywordDatabase::ColumnNames() {
    // The built-in names are loaded on first use and kept afterwards.
    if (m_ColumnNames.IsEmpty())
        LoadColumnNames(m_ColumnNames);
    return m_ColumnNames;
}

int CKeywordDatabase::FindColumn(const QString& name) const {
    for (qsizetype i = 0; i < m_Columns.size(); ++i)
        if (AsciiCase::Equal(m_Columns[i], name))
            return int(i);
    return -1;
}

void CKeywordDatabase::ReloadColumns() {
    // When reading fails, both lists are cleared. FindColumn then finds nothing, and Opened treats
    // the database as unusable.
    if (!m_pBackend->ReadColumns(m_Columns, m_ColumnTypes)) {
        m_Columns.clear();
        m_ColumnTypes.clear();
    }
}

// ---- Opening and creating ----

bool CKeywordDatabase::CreateKeywordDatabase(const QString& path, const QString& dataSourceName) {
    CloseKeywordDatabase(*this);
    if (KeywordAddress::IsServerAddress(path)) {
        m_strLastError.clear();
        return OpenServer(path, true);
    }
    // A temporary backend only creates the file. The file is then opened again through
    // OpenKeywordDatabase, so Opened reads its columns and remembers the path.
    CSqliteKeywordBackend file;
    if (!file.Create(path, dataSourceName)) {
        m_strLastError = file.ErrorText();
        return false;
    }
    return OpenKeywordDatabase(path, dataSourceName);
}

bool CKeywordDatabase::OpenKeywordDatabase(const QString& path, const QString& dataSourceName) {
    CloseKeywordDatabase(*this);
    m_strLastError.clear();
    if (KeywordAddress::IsServerAddress(path))
        return OpenServer(path, false);
    auto file = std::make_unique<CSqliteKeywordBackend>();
    if (!file->Open(path, dataSourceName)) {
        m_strLastError = file->ErrorText();
        return false;
    }
    // The new backend replaces the closed one only after a successful open, so a failed open
    // leaves the closed placeholder in place.
    m_pBackend = std::move(file);
    return Opened(path);
}

bool CKeywordDatabase::Opened(const QString& path) {
    ReloadColumns();
    // A database without columns counts as a failed open: the engine's error is kept and the
    // database is closed again.
    if (m_Columns.isEmpty()) {
        m_strLastError = m_pBackend->ErrorText();
        CloseKeywordDatabase(*this);
        ApplyFilter();
        return false;
    }
    RecountKeywords();
    ApplyFilter();
    if (m_bRememberPath) {
        if (KeywordAddress::IsServerAddress(path)) {
            CSettingsStore::Set(SettingsKeys::LastKeywordDatabase, path);
            KeywordAddress::RememberServer(path);
        } else {
            // A file path is stored as an absolute path, so a relative path given at start still
            // resolves later. A server address is stored as given.
            CSettingsStore::Set(SettingsKeys::LastKeywordDatabase, QFileInfo(path).absoluteFilePath());
        }
    }
    return true;
}

bool CKeywordDatabase::EnsureKeywordDatabase() {
    if (IsOpen())
        return true;
    QString path = CSettingsStore::Get(SettingsKeys::LastKeywordDatabase);
    // A remembered file that no longer exists is forgotten. Server addresses are not checked here.
    if (!path.isEmpty() && !QFileInfo(path).isFile() && !KeywordAddress::IsServerAddress(path)) {
        CSettingsStore::Set(SettingsKeys::LastKeywordDatabase, QStringLiteral(""));
        path.clear();
    }
    if (path.isEmpty()) {
        path = CSettingsStore::GetDataDirectory() + DefaultFileName();
        // When the default file is missing it is created, which also opens it. If creation fails,
        // the path is cleared and nothing is opened.
        if (!QFileInfo::exists(path) && !CreateKeywordDatabase(path))
            path.clear();
    }
    // The IsOpen check keeps a database that was just created from being opened a second time.
    if (!path.isEmpty() && !IsOpen())
        OpenKeywordDatabase(path);
    return IsOpen();
}

void CKeywordDatabase::RecountKeywords() {
    qint64 rows = 0;
    // The count is capped at INT_MAX, and a failed count becomes 0.
    m_nTotalRows = m_pBackend->CountRows(rows) ? int(qMin<qint64>(rows, INT_MAX)) : 0;
}

// ---- Writing and deleting ----

bool CKeywordDatabase::SetKeywordValue(const QString& keyword, const QString& column, const QString& value) {
    // Every stored value is cut to 255 characters first.
    const QString v = value.left(255);
    if (AsciiCase::Equal(column, KwdbColumns::Keyword))
        return AddKeywordUnlessThere(*m_pBackend, keyword, v);
    const int index = FindColumn(column);
    if (index < 0 || !IsOpen())
        return false;
    // The engine would keep a text in a number column; the database refuses it.
    const std::optional<CDbValue> typed = ConvertForColumn(v, m_ColumnTypes.value(index));
    // When the text cannot be converted to the column's declared type, the value is refused before
    // the backend is called, so the old value stays.
    return typed && m_pBackend->SetKeywordValue(keyword, m_Columns[index], &*typed);
}

bool CKeywordDatabase::AddColumnIfMissing(const QString& column, const QString& type) {
    if (FindColumn(column) >= 0)
        return true;
    // The view's query is closed before the table changes shape.
    CloseRecordset();
    if (!m_pBackend->AddColumn(column, type))
        return false;
    ReloadColumns();
    return FindColumn(column) >= 0;
}

bool CKeywordDatabase::SetKeywordMonthlyVolume(const QString& keyword, const QString& column, qint64 number) {
    if (FindColumn(column) < 0) {
        if (!AddColumnIfMissing(column, QStringLiteral("INTEGER")))
            return false;
        // After a new column has been added, the filter runs again so the view's query includes
        // it.
        ApplyFilter();
    }
    const CDbValue value = CDbValue::OfInteger(number);
    // FindColumn is called again because AddColumnIfMissing reloaded m_Columns; the table's own
    // spelling of the name is used.
    return m_pBackend->SetKeywordValue(keyword, m_Columns[FindColumn(column)], &value);
}

QString CKeywordDatabase::GetKeywordValue(const QString& keyword, const QString& column) {
    return KeywordValueText(*m_pBackend, keyword, column);
}

int CKeywordDatabase::DeleteKeywords(const QStringList& keywords, IProgressSink* progress) {
    // The query is closed before deleting, and ApplyFilter opens it again afterwards. The count is
    // only refreshed when rows were actually deleted.
    m_nShownRows = 0;
    CloseRecordset();
    const qint64 deleted = m_pBackend->DeleteKeywords(keywords, progress);
    if (deleted > 0)
        RecountKeywords();
    ApplyFilter();
    return int(deleted);
}

int CKeywordDatabase::DeleteAllKeywords() {
    if (m_nTotalRows == 0)
        return 0;
    const int before = m_nTotalRows;
    m_nShownRows = 0;
    CloseRecordset();
    if (m_pBackend->DeleteAll())
        RecountKeywords();
    ApplyFilter();
    // The result is the change in the row count, so a failed DeleteAll returns 0.
    return before - m_nTotalRows;
}

// ---- Import ----

bool CKeywordDatabase::IsColumnAlias(const QString& header, const QString& canonical) {
    return ColumnNames().IsColumnAlias(header, canonical);
}

bool CKeywordDatabase::ImportKeywordRow(const QStringList& headers, const QStringList& values,
                                        const QString& year) {
    // Headers and values must pair up one to one; otherwise nothing is stored.
    if (headers.size() != values.size())
        return false;
    bool changed = false;
    const bool stored = m_pBackend->ImportRow(ColumnNames(), headers, values, year, changed);
    // `changed` means the backend added columns, so the column list and the view's query must
    // catch up.
    if (changed) {
        ReloadColumns();
        ApplyFilter();
    }
    return stored;
}

int CKeywordDatabase::ImportCsvFile(const QString& path, QString& message, const QString& year,
                                    IProgressSink* progress) {
    message.clear();
    const QFileInfo fi(path);
    // When no year is given, it is derived from the file's creation time and today's date.
    const QString yearText =
        year.isEmpty() ? QString::number(DeriveImportYear(fi.birthTime(), QDate::currentDate())) : year;
    bool changed = false;
    const int stored = m_pBackend->ImportCsvFile(ColumnNames(), path, message, yearText, progress, changed);
    if (changed)
        ReloadColumns();
    // The rows are recounted and the view refreshed only when something was stored or columns were
    // added.
    if (stored > 0 || changed) {
        RecountKeywords();
        ApplyFilter();
    }
    return stored;
}

QStringList ListCsvFiles(const QString& folder) {
    QDir dir(folder);
    QStringList files;
    // QDir::Hidden adds hidden files to the list, and the list is sorted by name ignoring case.
    const QFileInfoList entries = dir.entryInfoList(
        QStringList{QStringLiteral("*.csv")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : entries)
        files << fi.filePath();
    return files;
}

int CKeywordDatabase::ImportCsvFiles(const QStringList& files, QString& report, IProgressSink* progress) {
    // Without a sink, a null sink stands in, so the loop never has to check for one.
    IProgressSink& whole = progress ? *progress : CNullProgress::Instance();
    int total = 0;
    for (qsizetype i = 0; i < files.size() && !whole.IsCancelled(); ++i) {
        whole.SetStatusText(QFileInfo(files[i]).fileName());
        // File i of n reports its progress as its own share of the whole bar.
        CFileShareProgress share(whole, i, files.size());
        QString message;
        total += ImportCsvFile(files[i], message, QString(), &share);
        if (!message.isEmpty())
            report += message + u'\n';
    }
    return total;
}

int CKeywordDatabase::ImportCsvFolder(const QString& folder, QString& report, IProgressSink* progress) {
    return ImportCsvFiles(ListCsvFiles(folder), report, progress);
}

// ---- The view's query ----

bool CKeywordDatabase::ApplyFilter() {
    // An empty table sets up no query, and m_bQueryMade keeps its earlier value.
    if (m_nTotalRows == 0)
        return false;
    if (m_strFilter.isEmpty())
        m_strFilter = QStringLiteral("All Keywords");
    m_bQueryMade = true;
    m_nShownRows = 0;
    if (!IsOpen())
        return false;
    m_pBackend->CloseQuery();
    // "All Keywords" clears the condition. A "SQL:" filter sets it only when the expansion
    // succeeds. Any other filter text keeps the previous condition.
    if (AsciiCase::Equal(m_strFilter, u"all keywords")) {
        m_strWhere.clear();
    } else if (m_strFilter.contains(QLatin1String("SQL:"), Qt::CaseInsensitive)) {
        // Only the marker goes: a search may hold "SQL:" in its text.
        QString condition = m_strFilter;
        // Only the first marker, four characters long, is removed: "SQL:[Volume] > 100" becomes
        // "[Volume] > 100".
        condition.remove(condition.indexOf(QLatin1String("SQL:"), 0, Qt::CaseInsensitive), 4);
        // A cancelled prompt keeps the condition shown before.
        if (ExpandQueryTemplate(condition))
            m_strWhere = condition;
    }
    m_strSelect = m_strWhere.isEmpty() ? QStringLiteral("SELECT * FROM [Keywords]")
                                       : QStringLiteral("SELECT * FROM [Keywords] WHERE ") + m_strWhere;
    // On failure m_strQuery keeps its old text and m_nShownRows stays 0, so QueryClosed reports
    // the query as closed.
    if (!m_pBackend->OpenQuery(m_strWhere)) {
        m_strLastError = m_pBackend->ErrorText();
        return false;
    }
    m_strQuery = m_strWhere;
    // The open query keeps its ordering; the texts kept for counting and
    // for a header click's ordering do not.
    CutOrderBy(m_strWhere);
    CutOrderBy(m_strSelect);
    // The row count is capped at INT_MAX, the same as the total.
    m_nShownRows = int(qMin<qint64>(m_pBackend->QueryRowCount(), INT_MAX));
    return true;
}

bool CKeywordDatabase::SetFilter(const QString& filter) {
    m_strFilter = filter;
    return ApplyFilter();
}

void CKeywordDatabase::WithEveryRow(const std::function<void()>& work) {
    // All the view's state is saved, because ApplyFilter with "All Keywords" overwrites the
    // condition, the select text, the query and the shown count. m_nTotalRows is not saved, since
    // the table keeps its rows.
    const QString filter = m_strFilter;
    const QString where = m_strWhere;
    const QString select = m_strSelect;
    const QString query = m_strQuery;
    const bool made = m_bQueryMade;
    const bool wasOpen = m_pBackend->IsQueryOpen();
    const int shown = m_nShownRows;
    m_strFilter = QStringLiteral("All Keywords");
    ApplyFilter();
    work();
    m_pBackend->CloseQuery();
    m_strFilter = filter;
    m_strWhere = where;
    m_strSelect = select;
    m_strQuery = query;
    m_bQueryMade = made;
    m_nShownRows = shown;
    // The view's query again, with its order.
    if (wasOpen && !m_pBackend->OpenQuery(m_strQuery))
        m_strLastError = m_pBackend->ErrorText();
}

void CKeywordDatabase::SortQuery(const QString& caption, bool ascending) {
    if (!m_bQueryMade)
        return;
    // The "#" caption stands for the sid column.
    const QString column = caption == QLatin1String("#") ? KwdbColumns::Sid : caption;
    const QString order = QStringLiteral("ORDER BY ") + QuoteIdentifier(column) +
                          (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    m_pBackend->CloseQuery();
    // The order is added to the condition without its own order, so only one ORDER BY is ever
    // sent. For example, a Volume header sorted descending gives the condition, then "ORDER BY",
    // the quoted column and "DESC".
    m_strQuery = m_strWhere.isEmpty() ? order : m_strWhere + u' ' + order;
    if (!m_pBackend->OpenQuery(m_strQuery))
        m_strLastError = m_pBackend->ErrorText();
}

QString CKeywordDatabase::GetKeywordCellText(int row, const QString& column) {
    const int index = FindColumn(column);
    CVariant v;
    // An unknown column or any status other than Ok gives an empty text.
    if (index < 0 || GetFieldValue(index, row, v) != KwdbStatus::Ok)
        return QString();
    return VariantToText(v);
}

int CKeywordDatabase::GetFieldValue(int column, int row, CVariant& out) {
    CDbField field;
    const int rc = m_pBackend->ReadField(column, row, field);
    // A nonzero status from the backend is returned as it is. Otherwise the status is the one from
    // converting the field.
    return rc != 0 ? rc : FieldToVariant(out, field);
}

bool CKeywordDatabase::ExpandQueryTemplate(QString& text) {
    return ExpandQueryTemplateText(text, m_fnPrompt, QDate::currentDate());
}

bool ExpandQueryTemplateText(QString& text, const KwdbPrompt& prompt, QDate today) {
    if (text.isEmpty())
        return false;
    // As imported keywords are stored.
    SpaceOutControlChars(text);

    // "{UITEXT:prompt}": asked once; every such placeholder takes the answer.
    {
        QString out;
        qsizetype pos = 0;
        bool asked = false;
        QString answer;
        // Each pass takes the next "{" and its "}". The first placeholder that is not "UITEXT:"
        // ends this step, and the rest of the text is copied unchanged. When no placeholder asked
        // anything, the text stays exactly as it was.
        for (;;) {
            const qsizetype open = text.indexOf(u'{', pos);
            if (open < 0)
                break;
            const qsizetype close = text.indexOf(u'}', open + 1);
            if (close < 0)
                break;
            QStringView inner = QStringView(text).mid(open + 1, close - open - 1);
            while (!inner.isEmpty() && (inner.front() == u'{' || inner.front() == u'}'))
                inner = inner.mid(1);
            while (!inner.isEmpty() && (inner.back() == u'{' || inner.back() == u'}'))
                inner.chop(1);
            if (!inner.startsWith(u"UITEXT:"))
                break;
            if (!asked) {
                QString given;
                // mid(7) skips "UITEXT:", leaving the prompt text. A missing prompt function or a
                // cancel clears the text and fails the whole expansion.
                if (!prompt || !prompt(QStringLiteral("SQL Query"), inner.mid(7).toString(), given)) {
                    text.clear();
                    return false;
                }
                // Single quotes are doubled so the answer stays inside an SQL string literal:
                // "it's" becomes "it''s".
                answer = given.replace(u'\'', QStringLiteral("''"));
                asked = true;
            }
            out += QStringView(text).mid(pos, open - pos);
            out += answer;
            pos = close + 1;
        }
        if (asked) {
            out += QStringView(text).mid(pos);
            text = out;
        }
    }

    // "[TODAY]", then "[TODAY-N]" and "[TODAY+N]": N whole days before or
    // after today, the day NowMinusMinutes(N × 1440) falls on. A token with
    // another sign, or without "]", ends the step; tokens met before it are
    // still replaced wherever they occur.
    text.replace(QStringLiteral("[TODAY]"), FormatQueryDate(today));
    {
        QString out;
        qsizetype pos = 0;
        QHash<QString, QString> known;
        bool stopped = false;
        for (;;) {
            const qsizetype at = text.indexOf(QLatin1String("[TODAY"), pos);
            if (at < 0)
                break;
            const qsizetype close = text.indexOf(u']', at);
            const QString token = close < 0 ? QString() : text.mid(at, close - at + 1);
            QString replacement;
            // token[6] is the character after "[TODAY", and a size above 7 means at least one
            // character follows the sign. In "[TODAY-5]", mid(7, 1) is "5", so the date becomes
            // today minus 5 days. N is clamped to the range 0 to 1000000.
            if (!stopped && close >= 0 && token.size() > 7 && (token[6] == u'-' || token[6] == u'+')) {
                const qint64 n = qBound<qint64>(
                    qint64(0), LeadingInteger(QStringView(token).mid(7, token.size() - 8)), qint64(1000000));
                replacement = FormatQueryDate(today.addDays(token[6] == u'-' ? -n : n));
                // Each token that is worked out is remembered, so identical tokens after a stop
                // are still replaced.
                known.insert(token, replacement);
            } else {
                stopped = true;
                if (close >= 0)
                    replacement = known.value(token);
            }
            if (replacement.isEmpty()) {
                // An unreplaced token is copied only up to the end of "[TODAY", and the scan goes
                // on after those six characters, so each token is visited once.
                out += QStringView(text).mid(pos, at + 6 - pos);
                pos = at + 6;
            } else {
                out += QStringView(text).mid(pos, at - pos);
                out += replacement;
                pos = close + 1;
            }
        }
        out += QStringView(text).mid(pos);
        text = out;
    }
    // Expansion succeeds only when some text is left.
    return !text.isEmpty();
}
