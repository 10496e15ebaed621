#include "core/kwdb/CKeywordDatabase.h"

#include "core/app/CSettingsStore.h"
#include "core/kwdb/CKeywordImporter.h"
#include "core/kwdb/DataSource.h"
#include "core/kwdb/ImportText.h"
#include "core/kwdb/KeywordAddress.h"
#include "core/text/TextHelpers.h"
#include "core/util/CFileShareProgress.h"
#include "core/util/CaseFold.h"
#include "core/util/IProgressSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sqlite3.h>

namespace {

const QString kTable = QStringLiteral("Keywords");

// The table as the workbench creates it. "SID" numbers the rows in insertion
// order and is never reused; "Keyword" compares ignoring case (A-Z), so the
// unique index refuses "Red Shoes" beside "red shoes"; the column types are
// enforced, so a text such as "High" is refused by a number column.
const char16_t* const kSchema[] = {
    u"CREATE TABLE [Keywords] (SID INTEGER PRIMARY KEY AUTOINCREMENT, Keyword TEXT COLLATE NOCASE) STRICT",
    u"CREATE UNIQUE INDEX KeywordIndex ON [Keywords] (Keyword)",
    u"ALTER TABLE [Keywords] ADD [Avg Search Volume] INTEGER",
    u"ALTER TABLE [Keywords] ADD [Advertiser Competition] REAL",
};

QString FormatQueryDate(QDate d) {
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

CKeywordDatabase::CKeywordDatabase() = default;

CKeywordDatabase::~CKeywordDatabase() {
    CloseKeywordDatabase(*this);
}

void CKeywordDatabase::CloseRecordset() {
    if (m_pRecordset)
        m_pRecordset->Close();
}

int CKeywordDatabase::FindColumn(const QString& name) const {
    for (qsizetype i = 0; i < m_Columns.size(); ++i)
        if (AsciiCase::Equal(m_Columns[i], name))
            return int(i);
    return -1;
}

void CKeywordDatabase::ReloadColumns() {
    if (m_pBackend) {
        if (!m_pBackend->ReadColumns(m_Columns, m_ColumnTypes)) {
            m_Columns.clear();
            m_ColumnTypes.clear();
        }
        return;
    }
    if (GetTableColumns(kTable, m_Columns, &m_Database, &m_ColumnTypes) < 0) {
        m_Columns.clear();
        m_ColumnTypes.clear();
    }
}

// ---- Opening and creating ----

bool CKeywordDatabase::CreateKeywordDatabase(const QString& finalPath, const QString& dataSourceName) {
    CloseKeywordDatabase(*this);
    if (KeywordAddress::IsServerAddress(finalPath))
        return OpenServer(finalPath, true);
    const QFileInfo fi(finalPath);
    // An existing file is replaced only by a complete new one, made beside it.
    const bool replacing = fi.exists() && !fi.isDir();
    const QString path = replacing ? finalPath + QStringLiteral(".new") : finalPath;
    const auto removeWithJournals = [](const QString& file) {
        QFile::remove(file);
        // A journal left beside a file would be played into the next one there.
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(file + QLatin1String(suffix));
    };
    if (replacing)
        removeWithJournals(path);
    const auto failed = [&] {
        if (replacing) {
            CloseKeywordDatabase(*this);
            removeWithJournals(path);
        }
        return false;
    };
    QString message;
    if (CreateAccessFile(path, &message) != KwdbStatus::Ok) {
        m_strLastError = message;
        return failed();
    }
    if (AddDataSource(path, dataSourceName, QStringLiteral("Data Source For Keyword Database"), false, false,
                      &message) != KwdbStatus::Ok) {
        m_strLastError = message;
        return failed();
    }
    if (OpenDataSource(&m_Database, dataSourceName, QString(), QString(), false, false) != KwdbStatus::Ok) {
        m_strLastError = m_Database.ErrorText();
        return failed();
    }
    bool ok = m_Database.Exec(QStringLiteral("BEGIN")) == SQLITE_OK;
    for (const char16_t* statement : kSchema)
        ok = ok && ExecuteSql(&m_Database, QString::fromUtf16(statement)) == KwdbStatus::Ok;
    ok = ok && m_Database.Exec(QStringLiteral("COMMIT")) == SQLITE_OK;
    if (!ok) {
        m_strLastError = m_Database.ErrorText();
        if (m_Database.InTransaction())
            m_Database.Exec(QStringLiteral("ROLLBACK"));
        CloseKeywordDatabase(*this);
        return failed();
    }
    if (replacing) {
        CloseKeywordDatabase(*this);
        if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(finalPath).constData()) != 0) {
            m_strLastError = QString::fromLocal8Bit(std::strerror(errno));
            return failed();
        }
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(finalPath + QLatin1String(suffix));
    }
    return OpenKeywordDatabase(finalPath, dataSourceName);
}

bool CKeywordDatabase::OpenKeywordDatabase(const QString& path, const QString& dataSourceName) {
    CloseKeywordDatabase(*this);
    m_strLastError.clear();
    if (KeywordAddress::IsServerAddress(path))
        return OpenServer(path, false);
    if (!QFileInfo(path).isFile()) {
        m_strLastError = QStringLiteral("no such file");
        return false;
    }
    QString message;
    if (AddDataSource(path, dataSourceName, QStringLiteral("Data Source For Keyword Database"), false, false,
                      &message) != KwdbStatus::Ok) {
        m_strLastError = message;
        return false;
    }
    bool ok =
        OpenDataSource(&m_Database, dataSourceName, QString(), QString(), false, false) == KwdbStatus::Ok;
    if (!ok)
        m_strLastError = m_Database.ErrorText();
    ok = ok && ExecuteSql(&m_Database, QStringLiteral("SELECT [Keyword] FROM [Keywords]")) == KwdbStatus::Ok;
    if (ok)
        ReloadColumns();
    else if (m_strLastError.isEmpty())
        m_strLastError = m_Database.ErrorText();
    if (ok && !m_Columns.isEmpty()) {
        RecountKeywords();
        ApplyFilter();
        if (m_bRememberPath)
            CSettingsStore::Set(SettingsKeys::LastKeywordDatabase, QFileInfo(path).absoluteFilePath());
        return true;
    }
    if (!m_Database.IsOpen())
        RemoveDataSource(dataSourceName);
    CloseKeywordDatabase(*this);
    ApplyFilter();
    return false;
}

bool CKeywordDatabase::EnsureKeywordDatabase() {
    if (IsOpen())
        return true;
    QString path = CSettingsStore::Get(SettingsKeys::LastKeywordDatabase);
    if (!path.isEmpty() && !QFileInfo(path).isFile() && !KeywordAddress::IsServerAddress(path)) {
        CSettingsStore::Set(SettingsKeys::LastKeywordDatabase, QStringLiteral(""));
        path.clear();
    }
    if (path.isEmpty()) {
        path = CSettingsStore::GetDataDirectory() + DefaultFileName();
        if (!QFileInfo::exists(path) && !CreateKeywordDatabase(path))
            path.clear();
    }
    if (!path.isEmpty() && !IsOpen())
        OpenKeywordDatabase(path);
    return IsOpen();
}

void CKeywordDatabase::RecountKeywords() {
    if (m_pBackend) {
        qint64 rows = 0;
        m_nTotalRows = m_pBackend->CountRows(rows) ? int(qMin<qint64>(rows, INT_MAX)) : 0;
        return;
    }
    int count = 0;
    if (CountTableRows(&m_Database, kTable, count) != KwdbStatus::Ok)
        count = 0;
    m_nTotalRows = count;
}

// ---- Writing and deleting ----

bool CKeywordDatabase::SetKeywordValue(const QString& keyword, const QString& column, const QString& value) {
    if (m_pBackend)
        return ServerSetKeywordValue(keyword, column, value);
    const QString v = value.left(255);
    if (AsciiCase::Equal(column, KwdbColumns::Keyword)) {
        if (AsciiCase::Equal(GetKeywordValue(keyword, KwdbColumns::Keyword), keyword))
            return true;
        CSqliteStatement stmt;
        if (!IsOpen() || m_Database.Prepare(QStringLiteral("INSERT INTO [Keywords] ([Keyword]) VALUES (?1)"),
                                            stmt) != SQLITE_OK)
            return false;
        stmt.BindText(1, v);
        return stmt.Step() == SQLITE_DONE;
    }
    const int index = FindColumn(column);
    if (index < 0 || !IsOpen())
        return false;
    // The engine would keep a text in a number column; the database refuses it.
    const std::optional<CDbValue> typed = ConvertForColumn(v, m_ColumnTypes.value(index));
    if (!typed)
        return false;
    CSqliteStatement stmt;
    if (m_Database.Prepare(QStringLiteral("UPDATE [Keywords] SET %1 = ?1 WHERE [Keyword] = ?2")
                               .arg(QuoteIdentifier(m_Columns[index])),
                           stmt) != SQLITE_OK)
        return false;
    stmt.Bind(1, *typed);
    stmt.BindText(2, keyword);
    return stmt.Step() == SQLITE_DONE;
}

bool CKeywordDatabase::AddColumnIfMissing(const QString& column, const QString& type) {
    if (FindColumn(column) >= 0)
        return true;
    CloseRecordset();
    if (m_pBackend) {
        if (!m_pBackend->AddColumn(column, type))
            return false;
        ReloadColumns();
        return FindColumn(column) >= 0;
    }
    if (ExecuteSql(&m_Database,
                   QStringLiteral("ALTER TABLE [Keywords] ADD %1 %2").arg(QuoteIdentifier(column), type)) !=
        KwdbStatus::Ok)
        return false;
    m_Columns.append(column);
    m_ColumnTypes.append(type);
    return true;
}

bool CKeywordDatabase::SetKeywordMonthlyVolume(const QString& keyword, const QString& column, qint64 number) {
    if (m_pBackend)
        return ServerSetMonthlyVolume(keyword, column, number);
    if (FindColumn(column) < 0) {
        if (!AddColumnIfMissing(column, QStringLiteral("INTEGER")))
            return false;
        ApplyFilter();
    }
    CSqliteStatement stmt;
    if (m_Database.Prepare(QStringLiteral("UPDATE [Keywords] SET %1 = ?1 WHERE [Keyword] = ?2")
                               .arg(QuoteIdentifier(m_Columns[FindColumn(column)])),
                           stmt) != SQLITE_OK)
        return false;
    stmt.BindInt64(1, number);
    stmt.BindText(2, keyword);
    return stmt.Step() == SQLITE_DONE;
}

QString CKeywordDatabase::GetKeywordValue(const QString& keyword, const QString& column) {
    if (m_pBackend)
        return ServerKeywordValue(keyword, column);
    CVariant v;
    if (LookupValue(kTable, column, KwdbColumns::Keyword, keyword, v, false, &m_Database) != KwdbStatus::Ok)
        return QString();
    return VariantToText(v).trimmed();
}

int CKeywordDatabase::DeleteKeywords(const QStringList& keywords, IProgressSink* progress) {
    m_nShownRows = 0;
    CloseRecordset();
    qint64 deleted = 0;
    CSqliteStatement stmt;
    if (m_pBackend)
        deleted = m_pBackend->DeleteKeywords(keywords, progress);
    else if (IsOpen() && m_Database.Prepare(QStringLiteral("DELETE FROM [Keywords] WHERE [Keyword] = ?1"),
                                            stmt) == SQLITE_OK) {
        // One transaction: a thousand deletes are one write of the file.
        const bool transaction = m_Database.Exec(QStringLiteral("BEGIN")) == SQLITE_OK;
        const bool show = keywords.size() > 100;
        CProgressTicker ticker(show ? progress : nullptr, keywords.size(),
                               show ? QStringLiteral("Deleting Keywords") : QString());
        for (qsizetype i = 0; i < keywords.size(); ++i) {
            stmt.Reset();
            stmt.BindText(1, keywords[i]);
            if (stmt.Step() == SQLITE_DONE)
                deleted += m_Database.Changes();
            if (show && !ticker.Step(i + 1))
                break;
        }
        stmt.Reset();
        if (transaction && m_Database.Exec(QStringLiteral("COMMIT")) != SQLITE_OK) {
            m_Database.Exec(QStringLiteral("ROLLBACK"));
            deleted = 0;
        }
    }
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
    if (m_pBackend ? m_pBackend->DeleteAll()
                   : ExecuteSql(&m_Database, QStringLiteral("DELETE FROM [Keywords]")) == KwdbStatus::Ok)
        RecountKeywords();
    ApplyFilter();
    return before - m_nTotalRows;
}

// ---- Import ----

bool CKeywordDatabase::IsColumnAlias(const QString& header, const QString& canonical) {
    if (m_ColumnNames.IsEmpty())
        LoadColumnNames(m_ColumnNames);
    return m_ColumnNames.IsColumnAlias(header, canonical);
}

bool CKeywordDatabase::ImportKeywordRow(const QStringList& headers, const QStringList& values,
                                        const QString& year) {
    if (headers.size() != values.size())
        return false;
    CKeywordImporter importer(*this, headers, year);
    const bool stored = importer.ImportRow(values);
    if (importer.ColumnsChanged())
        ApplyFilter();
    return stored;
}

int CKeywordDatabase::ImportCsvFile(const QString& path, QString& message, const QString& year,
                                    IProgressSink* progress) {
    message.clear();
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    const QString yearText =
        year.isEmpty() ? QString::number(DeriveImportYear(fi.birthTime(), QDate::currentDate())) : year;
    if (m_pBackend) {
        bool changed = false;
        const int stored = m_pBackend->ImportCsvFile(*this, path, message, yearText, progress, changed);
        if (changed)
            ReloadColumns();
        if (stored > 0 || changed) {
            RecountKeywords();
            ApplyFilter();
        }
        return stored;
    }
    QFile file(path);
    if (fi.isDir() || !file.open(QIODevice::ReadOnly)) {
        message = QStringLiteral("%1: Unable To Open File.").arg(name);
        return 0;
    }

    // The write lock from the start: a second import of the same file waits
    // here (the busy timeout) for the first to end, and then reads the
    // columns that one added, instead of adding them again.
    const bool transaction = IsOpen() && m_Database.Exec(QStringLiteral("BEGIN IMMEDIATE")) == SQLITE_OK;
    if (transaction)
        ReloadColumns();
    std::optional<CKeywordImporter> importer;
    CImportLineReader reader(*this);
    int count = 0;
    auto processLine = [&](QStringView line) {
        switch (reader.Read(line)) {
        case CImportLineReader::Line::Header:
            importer.emplace(*this, reader.Headers(), yearText);
            break;
        case CImportLineReader::Line::Row:
            if (importer->ImportRow(reader.Fields()))
                ++count;
            break;
        default:
            break;
        }
    };

    CProgressTicker ticker(progress, qMax<qint64>(file.size(), 1));
    const bool readFailed = !ReadImportLines(file, ticker, [&](QStringView line) {
        processLine(line);
        return !(importer && importer->Failed());
    });

    const bool failed = (importer && importer->Failed()) || readFailed;
    bool columnsChanged = importer && importer->ColumnsChanged();
    if (transaction) {
        if (failed || m_Database.Exec(QStringLiteral("COMMIT")) != SQLITE_OK) {
            const QString why = readFailed                       ? file.errorString()
                                : importer && importer->Failed() ? importer->ErrorText()
                                                                 : m_Database.ErrorText();
            if (m_Database.InTransaction())
                m_Database.Exec(QStringLiteral("ROLLBACK"));
            // The columns the file added went with it.
            ReloadColumns();
            columnsChanged = true;
            count = 0;
            message = QStringLiteral("%1: Unable To Import File (%2).").arg(name, why);
        }
    } else if (failed) {
        message = QStringLiteral("%1: Unable To Import File (%2).").arg(name, file.errorString());
        count = 0;
    }
    if (message.isEmpty())
        message = reader.Notes(name);
    if (count > 0 || columnsChanged) {
        RecountKeywords();
        ApplyFilter();
    }
    return count;
}

QStringList ListCsvFiles(const QString& folder) {
    QDir dir(folder);
    QStringList files;
    const QFileInfoList entries = dir.entryInfoList(
        QStringList{QStringLiteral("*.csv")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : entries)
        files << fi.filePath();
    return files;
}

int CKeywordDatabase::ImportCsvFiles(const QStringList& files, QString& report, IProgressSink* progress) {
    IProgressSink& whole = progress ? *progress : CNullProgress::Instance();
    int total = 0;
    for (qsizetype i = 0; i < files.size() && !whole.IsCancelled(); ++i) {
        whole.SetStatusText(QFileInfo(files[i]).fileName());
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
    if (m_nTotalRows == 0)
        return false;
    if (m_strFilter.isEmpty())
        m_strFilter = QStringLiteral("All Keywords");
    if (!m_pRecordset)
        m_pRecordset = std::make_unique<CKeywordQuery>(&m_Database);
    m_nShownRows = 0;
    if (!IsOpen())
        return false;
    m_pRecordset->Close();
    if (AsciiCase::Equal(m_strFilter, u"all keywords")) {
        m_strWhere.clear();
    } else if (m_strFilter.contains(QLatin1String("SQL:"), Qt::CaseInsensitive)) {
        // Only the marker goes: a search may hold "SQL:" in its text.
        QString condition = m_strFilter;
        condition.remove(condition.indexOf(QLatin1String("SQL:"), 0, Qt::CaseInsensitive), 4);
        // A cancelled prompt keeps the condition shown before.
        if (ExpandQueryTemplate(condition))
            m_strWhere = condition;
    }
    m_strSelect = m_strWhere.isEmpty() ? QStringLiteral("SELECT * FROM [Keywords]")
                                       : QStringLiteral("SELECT * FROM [Keywords] WHERE ") + m_strWhere;
    if (m_pBackend) {
        if (!m_pBackend->OpenQuery(m_strWhere)) {
            m_strLastError = m_pBackend->ErrorText();
            return false;
        }
        CutOrderBy(m_strWhere);
        CutOrderBy(m_strSelect);
        m_nShownRows = int(qMin<qint64>(m_pBackend->QueryRowCount(), INT_MAX));
        return true;
    }
    if (OpenQuery(m_strSelect, m_pRecordset.get()) != KwdbStatus::Ok) {
        m_strLastError = m_pRecordset->ErrorText();
        m_nShownRows = 0;
        return false;
    }
    // The open query keeps its ordering; the texts kept for counting and
    // for a header click's ordering do not.
    CutOrderBy(m_strWhere);
    CutOrderBy(m_strSelect);
    m_nShownRows = CountQueryRows(m_pRecordset.get(), kTable, m_strWhere);
    return true;
}

bool CKeywordDatabase::SetFilter(const QString& filter) {
    m_strFilter = filter;
    return ApplyFilter();
}

void CKeywordDatabase::WithEveryRow(const std::function<void()>& work) {
    std::unique_ptr<CKeywordQuery> kept = std::move(m_pRecordset);
    const QString filter = m_strFilter;
    const QString where = m_strWhere;
    const QString select = m_strSelect;
    const int shown = m_nShownRows;
    m_strFilter = QStringLiteral("All Keywords");
    ApplyFilter();
    work();
    if (m_pRecordset)
        m_pRecordset->Close();
    m_pRecordset = std::move(kept);
    m_strFilter = filter;
    m_strWhere = where;
    m_strSelect = select;
    m_nShownRows = shown;
    if (m_pBackend && m_pBackend->IsOpen() && !m_pBackend->OpenQuery(m_strWhere))
        m_strLastError = m_pBackend->ErrorText();
}

void CKeywordDatabase::SortQuery(const QString& caption, bool ascending) {
    if (!m_pRecordset)
        return;
    const QString column = caption == QLatin1String("#") ? KwdbColumns::Sid : caption;
    const QString statement = m_strSelect + QStringLiteral(" ORDER BY ") + QuoteIdentifier(column) +
                              (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    m_pRecordset->Close();
    if (m_pBackend) {
        const QString order = statement.mid(m_strSelect.size() + 1); // "ORDER BY [column] ..."
        if (!m_pBackend->OpenQuery(m_strWhere.isEmpty() ? order : m_strWhere + u' ' + order))
            m_strLastError = m_pBackend->ErrorText();
        return;
    }
    if (OpenQuery(statement, m_pRecordset.get()) != KwdbStatus::Ok)
        m_strLastError = m_pRecordset->ErrorText();
}

QString CKeywordDatabase::GetKeywordCellText(int row, const QString& column) {
    const int index = FindColumn(column);
    CVariant v;
    if (index < 0 || GetFieldValue(index, row, v) != KwdbStatus::Ok)
        return QString();
    return VariantToText(v);
}

int CKeywordDatabase::GetFieldValue(int column, int row, CVariant& out) {
    if (!m_pBackend)
        return GetFieldAt(column, row, m_pRecordset.get(), out);
    CDbField field;
    const int rc = m_pBackend->ReadField(column, row, field);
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
                if (!prompt || !prompt(QStringLiteral("SQL Query"), inner.mid(7).toString(), given)) {
                    text.clear();
                    return false;
                }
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
            if (!stopped && close >= 0 && token.size() > 7 && (token[6] == u'-' || token[6] == u'+')) {
                const qint64 n = qBound<qint64>(
                    qint64(0), LeadingInteger(QStringView(token).mid(7, token.size() - 8)), qint64(1000000));
                replacement = FormatQueryDate(today.addDays(token[6] == u'-' ? -n : n));
                known.insert(token, replacement);
            } else {
                stopped = true;
                if (close >= 0)
                    replacement = known.value(token);
            }
            if (replacement.isEmpty()) {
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
    return !text.isEmpty();
}
