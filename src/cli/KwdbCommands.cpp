/*
 * Implements the `kwdb` subcommands: create, import, query, chart, delete, count and copy. Each
 * handler declares its options on a QCommandLineParser and hands it to Cli::Parse along with the
 * positional specs and the minimum and maximum argument counts. A result of 0 or more from
 * Cli::Parse ends the command with that code. Otherwise the handler opens the DATABASE argument
 * with Cli::OpenKeywordDatabase, or passes both addresses to CopyKeywordDatabase. It prints
 * through Cli::OutLine and flushes standard output before anything goes to standard error.
 * KwdbCommands collects the handlers with their names and one-line summaries.
 */
#include "cli/CliSupport.h"

#include "core/kwdb/CKeywordDatabase.h"
#include "core/kwdb/CKeywordDbViewCore.h"
#include "core/kwdb/CPgKeywordBackend.h"
#include "core/kwdb/DataSource.h"
#include "core/kwdb/KeywordAddress.h"
#include "core/kwdb/KeywordCopy.h"
#include "core/kwdb/VolumeChartModule.h"
#include "core/util/CFileShareProgress.h"
#include "core/util/CsvField.h"

#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

// Positional help shared by every command that takes one keyword database. The same argument may
// be a file path or a server address.
const QPair<QString, QString> kDbArg{
    QStringLiteral("DATABASE"),
    QStringLiteral("The keyword database: a .sqlite file, or a server address (postgresql://user@host/db "
                   "or \"host=... dbname=...\"; the password comes from ~/.pgpass or PGPASSWORD).")};

// A cell as data: numbers in the C locale, whatever the user's.
QString FieldText(const CVariant& v) {
    // Integers go through QString::number, which never adds group separators, so 12345 prints as
    // "12345" in any locale.
    if (v.IsInteger())
        return QString::number(v.AsInteger());
    // Only the two floating-point variant types take this branch. Every other non-integer type
    // falls through to VariantToText.
    if (v.Type() == VT_R4 || v.Type() == VT_R8) {
        // As the server writes the values that are no number.
        const double d = v.AsReal();
        if (std::isnan(d))
            return QStringLiteral("NaN");
        if (std::isinf(d))
            return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
        // Fifteen significant digits in 'g' form: 0.1 prints as "0.1", 1234567.5 as "1234567.5"
        // and 1e20 as "1e+20".
        return QString::number(d, 'g', 15);
    }
    return VariantToText(v);
}

// Takes exactly one positional argument. A server address is validated and probed for an existing
// keyword table; a file path is checked for an existing file or folder. Both paths end in
// CreateKeywordDatabase.
int KwdbCreate(const QStringList& args) {
    QCommandLineParser p;
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Replace an existing file."));
    p.addOption(force);
    // A result of 0 or more means parsing already settled the outcome (help shown or a usage
    // error), so the handler returns it. A negative result means the command goes on.
    if (int rc = Cli::Parse(p, QStringLiteral("kwdb create"),
                            QStringLiteral("Creates an empty keyword database file."), args, {kDbArg}, 1, 1);
        rc >= 0)
        return rc;
    const QString path = p.positionalArguments().first();
    // The server branch checks the address syntax first, so a malformed address fails before any
    // connection attempt.
    if (KeywordAddress::IsServerAddress(path)) {
        QString why;
        if (!KeywordAddress::CheckServerAddress(path, why))
            return Cli::Fail(QStringLiteral("%1: %2").arg(KeywordAddress::DisplayName(path), why));
        // Three-way result: negative means the probe failed and `why` holds the reason, positive
        // means a keyword table exists, and zero means there is none.
        const int there = CPgKeywordBackend::HasKeywordTable(path, QString(), why);
        if (there < 0)
            return Cli::Fail(QStringLiteral("%1: %2").arg(KeywordAddress::DisplayName(path), why.simplified()));
        // Without --force an existing table is never replaced. With --force, CreateKeywordDatabase
        // is left to replace it.
        if (there > 0 && !p.isSet(force))
            return Cli::Fail(QStringLiteral("%1: the database holds a keyword table (use --force to replace it)")
                                 .arg(KeywordAddress::DisplayName(path)));
        CKeywordDatabase db;
        db.m_bRememberPath = false;
        if (!db.CreateKeywordDatabase(path))
            return Cli::Fail(
                QStringLiteral("%1: %2").arg(KeywordAddress::DisplayName(path), db.m_strLastError.simplified()));
        return ExitOk;
    }
    // QFileInfo::exists is also true for a folder. Without --force, a folder is therefore reported
    // as "file exists"; with --force, the next test reports "is a folder".
    if (QFileInfo::exists(path) && !p.isSet(force))
        return Cli::Fail(QStringLiteral("%1: file exists (use --force to replace it)").arg(path));
    if (QFileInfo(path).isDir())
        return Cli::Fail(QStringLiteral("%1: is a folder").arg(path));
    CKeywordDatabase db;
    db.m_bRememberPath = false;
    if (!db.CreateKeywordDatabase(path))
        return Cli::Fail(QStringLiteral("%1: %2").arg(path, db.m_strLastError.simplified()));
    return ExitOk;
}

// Takes the database plus one or more CSV files or folders (a minimum of 2 positionals and no
// maximum). It imports every file even after one fails, then prints a line per file and a summary.
int KwdbImport(const QStringList& args) {
    QCommandLineParser p;
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Show no progress bar."));
    p.addOption(quiet);
    if (int rc = Cli::Parse(
            p, QStringLiteral("kwdb import"),
            QStringLiteral(
                "Imports keyword-planner exports (CSV files, or every *.csv file of a folder) into a "
                "keyword database. Prints the rows stored per file; a file that fails is reported "
                "and the exit status is 1."),
            args, {kDbArg, {QStringLiteral("CSV..."), QStringLiteral("Export files or folders of them.")}}, 2,
            -1);
        rc >= 0)
        return rc;
    const QStringList a = p.positionalArguments();
    CKeywordDatabase db;
    if (!Cli::OpenKeywordDatabase(db, a[0]))
        return ExitFailed;
    QStringList files;
    // A folder argument expands to the files ListCsvFiles returns. Any other argument is passed on
    // as given, whether or not it exists.
    for (const QString& arg : a.mid(1))
        files += QFileInfo(arg).isDir() ? ListCsvFiles(arg) : QStringList{arg};

    // Outcomes are collected here and printed only after the progress bar's scope has closed, so
    // no output line gets mixed into the bar.
    struct FileResult {
        QString path;
        int rows;
        QString message;
    };
    QList<FileResult> results;
    {
        // The bar goes before anything is printed.
        CTerminalProgress progress(p.isSet(quiet));
        for (qsizetype i = 0; i < files.size(); ++i) {
            progress.SetStatusText(QFileInfo(files[i]).fileName());
            // Each file's import gets a sink built from the bar, the file's index and the file
            // count, so the bar moves over the whole set of files rather than restarting per file.
            CFileShareProgress share(progress, i, files.size());
            QString message;
            // Returns the rows stored. A non-empty message marks the file as failed; the rows are
            // still counted and printed.
            const int rows = db.ImportCsvFile(files[i], message, QString(), &share);
            results.append({files[i], rows, message});
        }
    }
    // A 64-bit sum, so adding many per-file int counts cannot overflow.
    qint64 total = 0;
    int failed = 0;
    for (const FileResult& r : results) {
        total += r.rows;
        Cli::OutLine(QStringLiteral("%1: %2 rows").arg(r.path).arg(r.rows));
        if (!r.message.isEmpty()) {
            ++failed;
            // Standard output is flushed first, so each error appears after its own "rows" line
            // even when both streams go to one terminal.
            Cli::FlushOut();
            std::fprintf(stderr, "lexo: %s\n", r.message.toUtf8().constData());
        }
    }
    // m_nTotalRows is read after all imports, so it reports the database size including rows that
    // were there before.
    Cli::OutLine(QStringLiteral("Imported %1 rows from %2 files; the database holds %3 keywords.")
                     .arg(total)
                     .arg(files.size())
                     .arg(db.m_nTotalRows));
    Cli::FlushOut();
    // One failed file is enough to make the exit status ExitFailed, even when other files
    // imported.
    return failed ? ExitFailed : ExitOk;
}

// Opens the database, applies --search and --sort through a CKeywordDbViewCore, and prints the
// shown rows as CSV or TSV. Each row holds every database column and, with --with-trend, the
// seasonality columns.
int KwdbQuery(const QStringList& args) {
    QCommandLineParser p;
    const QCommandLineOption search(
        QStringLiteral("search"),
        QStringLiteral("Keywords containing TEXT, as the search box reads it: '%' "
                       "makes it a whole pattern, '|' means or, '+' and."),
        QStringLiteral("TEXT"));
    const QCommandLineOption sort(QStringLiteral("sort"),
                                  QStringLiteral("Order by a column, or \"Original Order\"."),
                                  QStringLiteral("COLUMN"));
    const QCommandLineOption desc(QStringLiteral("desc"), QStringLiteral("Sort descending."));
    const QCommandLineOption limit(QStringLiteral("limit"), QStringLiteral("At most N rows."),
                                   QStringLiteral("N"));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("csv (the default) or tsv."),
                                    QStringLiteral("FORMAT"), QStringLiteral("csv"));
    const QCommandLineOption withTrend(
        QStringLiteral("with-trend"),
        QStringLiteral("Add the seasonality columns: \"Peak Month\", \"Peak/Average\" (the peak over the "
                       "average of the months with a volume) and \"3-Month YoY %\" (the keyword's latest three "
                       "months against the same months a year before, where all six are known). --sort takes "
                       "them too."));
    const QCommandLineOption raw(QStringLiteral("raw"), Cli::kRawCsvHelp);
    p.addOptions({search, sort, desc, limit, format, withTrend, raw});
    if (int rc = Cli::Parse(p, QStringLiteral("kwdb query"),
                            QStringLiteral("Prints the keywords the database view would show, with every "
                                           "column, as CSV with a header line."),
                            args, {kDbArg}, 1, 1);
        rc >= 0)
        return rc;
    const QString fmt = p.value(format);
    // The format is checked before the database is opened, so a typo costs no connection.
    if (fmt != QLatin1String("csv") && fmt != QLatin1String("tsv"))
        return Cli::Usage(QStringLiteral("unknown format \"%1\": use csv or tsv").arg(fmt));
    // -1 stands for no limit. --limit 0 is accepted and prints only the header line.
    qint64 maxRows = -1;
    if (p.isSet(limit)) {
        bool ok = false;
        // toLongLong rejects text such as "5x" or "", and the next test rejects negatives, so only
        // a count of 0 or more passes.
        maxRows = p.value(limit).toLongLong(&ok);
        if (!ok || maxRows < 0)
            return Cli::Usage(QStringLiteral("--limit needs a number of rows"));
    }
    CKeywordDatabase db;
    if (!Cli::OpenKeywordDatabase(db, p.positionalArguments().first()))
        return ExitFailed;

    // "{UITEXT:prompt}" in a search asks on the terminal; end of input cancels.
    bool cancelled = false;
    // Prompts go to standard error so that standard output holds only the table. End of input sets
    // `cancelled` and returns false; the flag is checked after the search.
    db.m_fnPrompt = [&cancelled](const QString& caption, const QString& prompt, QString& answer) {
        std::fprintf(stderr, "%s: %s ", caption.toUtf8().constData(), prompt.toUtf8().constData());
        std::fflush(stderr);
        std::string line;
        if (!std::getline(std::cin, line)) {
            cancelled = true;
            return false;
        }
        // Surrounding spaces and a trailing carriage return are trimmed from the answer.
        answer = QString::fromStdString(line).trimmed();
        return true;
    };
    CKeywordDbViewCore view(db);
    QString message;
    // A seasonality column is ordered by the view, the others by the database.
    const bool trendSort = CKeywordDbViewCore::IsTrendColumn(p.value(sort));
    // For a seasonality column, the database gets an empty sort and keeps its order; the view then
    // sorts the result itself. --desc becomes the ascending flag negated.
    const bool ok =
        view.ApplySearch(p.value(search), trendSort ? QString() : p.value(sort), p.isSet(desc), &message);
    if (ok && trendSort)
        view.SortOnHeader(p.value(sort), !p.isSet(desc));
    // Tested before the refusal check, so a prompt ended by end of input always reports "query
    // cancelled" rather than a database error.
    if (cancelled)
        return Cli::Fail(QStringLiteral("query cancelled"));
    // On an empty database a failed search is not reported. `ok` stays false, the row count below
    // becomes 0, and only the header is printed.
    if (!ok && db.m_nTotalRows > 0)
        return Cli::Fail(QStringLiteral("the database refused the query: %1").arg(db.m_strLastError));

    const bool csv = fmt == QLatin1String("csv");
    const QChar sep = csv ? u',' : u'\t';
    const CsvText::Cells cells = p.isSet(raw) ? CsvText::Cells::Raw : CsvText::Cells::Guarded;
    // CSV cells go through CsvText::Field with the chosen cell mode; TSV cells go through
    // Cli::TsvField, which ignores --raw.
    auto field = [csv, cells](const QString& t) { return csv ? CsvText::Field(t, cells) : Cli::TsvField(t); };
    QString header;
    // The separator goes only before the second and later cells, so neither the header nor any row
    // starts or ends with one.
    for (qsizetype c = 0; c < db.m_Columns.size(); ++c)
        header += (c ? QString(sep) : QString()) + field(db.m_Columns[c]);
    const bool trend = p.isSet(withTrend);
    // The trend headers follow the database columns in the same TrendColumns::All() order that
    // each row uses below, so headers and cells line up.
    if (trend)
        for (const QString& c : TrendColumns::All())
            header += sep + field(c);
    Cli::OutLine(header);
    // For example, with 1200 shown rows, --limit 50 prints 50 rows and no --limit prints 1200. A
    // refused query prints 0.
    const qint64 rows = ok ? (maxRows < 0 ? db.m_nShownRows : qMin<qint64>(maxRows, db.m_nShownRows)) : 0;
    for (qint64 shown = 0; shown < rows; ++shown) {
        // QueryRow turns the position in the view's order into the row index that GetFieldValue
        // and Seasonality take.
        const int r = view.QueryRow(int(shown));
        QString line;
        for (qsizetype c = 0; c < db.m_Columns.size(); ++c) {
            CVariant v;
            // A field that cannot be read becomes an empty cell, so every line keeps as many cells
            // as the header.
            const bool read = db.GetFieldValue(int(c), r, v) == KwdbStatus::Ok;
            line += (c ? QString(sep) : QString()) + field(read ? FieldText(v) : QString());
        }
        if (trend) {
            const CSeasonality s = view.Seasonality(r);
            for (const QString& c : TrendColumns::All())
                line += sep + field(TrendColumns::CellText(s, view.MonthColumns(), c));
        }
        Cli::OutLine(line);
    }
    Cli::FlushOut();
    return ExitOk;
}

// Validates --out, the size and the keyword count before loading the chart module. It then opens
// the database and collects one volume series per keyword, and the module's save function draws
// them into an SVG or PNG file.
int KwdbChart(const QStringList& args) {
    QCommandLineParser p;
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The picture to write: .svg or .png."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption width(QStringLiteral("width"), QStringLiteral("Width in pixels (default 900)."),
                                   QStringLiteral("W"), QStringLiteral("900"));
    const QCommandLineOption height(QStringLiteral("height"), QStringLiteral("Height in pixels (default 500)."),
                                    QStringLiteral("H"), QStringLiteral("500"));
    p.addOptions({out, width, height});
    if (int rc = Cli::Parse(p, QStringLiteral("kwdb chart"),
                            QStringLiteral("Draws the monthly searches of up to ten keywords over the "
                                           "database's months, as the database view's chart pane does."),
                            args, {kDbArg, {QStringLiteral("KEYWORD..."), QStringLiteral("The keywords to draw.")}},
                            2, -1);
        rc >= 0)
        return rc;
    // Checked before anything is loaded, because without a file name there is nowhere to draw.
    if (!p.isSet(out))
        return Cli::Usage(QStringLiteral("kwdb chart: --out is required"));
    // The suffix is lowercased, so "chart.SVG" is accepted as well.
    const QString suffix = QFileInfo(p.value(out)).suffix().toLower();
    if (suffix != QLatin1String("svg") && suffix != QLatin1String("png"))
        return Cli::Usage(QStringLiteral("kwdb chart: --out needs a file ending in .svg or .png"));
    bool okW = false, okH = false;
    const int w = p.value(width).toInt(&okW), h = p.value(height).toInt(&okH);
    // Both values must parse and lie within 100 to 10000: "--width 50" or "--height abc" is a
    // usage error.
    if (!okW || !okH || w < 100 || h < 100 || w > 10000 || h > 10000)
        return Cli::Usage(QStringLiteral("kwdb chart: --width and --height take 100 to 10000 pixels"));
    const QStringList a = p.positionalArguments();
    // The first positional is the database, so a.size() - 1 is the number of keywords. Eleven
    // keywords are refused.
    if (a.size() - 1 > 10)
        return Cli::Usage(QStringLiteral("kwdb chart: at most 10 keywords"));
    QString missing;
    // The module is loaded at run time. On failure Load returns null and puts the reason in
    // `missing`, which either message below includes.
    const CVolumeChartModule* charts = VolumeChartModule::Load(missing);
    if (!charts) {
#ifdef LEXO_CHARTS
        return Cli::Fail(QStringLiteral("kwdb chart: the chart module is not installed (%1)").arg(missing));
#else
        return Cli::Fail(
            QStringLiteral("kwdb chart: this lexo was built without the workbench's charts (%1)").arg(missing));
#endif
    }
    CKeywordDatabase db;
    if (!Cli::OpenKeywordDatabase(db, a[0]))
        return ExitFailed;
    CKeywordDbViewCore view(db);
    QList<CVolumeSeries> series;
    // Keywords are looked up in argument order. The first unknown one ends the command before
    // anything is drawn.
    for (const QString& keyword : a.mid(1)) {
        bool found = false;
        CVolumeSeries s;
        s.m_strKeyword = keyword;
        s.m_Volumes = view.KeywordVolumes(keyword, &found);
        if (!found)
            return Cli::Fail(QStringLiteral("%1: no such keyword in the database").arg(keyword));
        series.append(s);
    }
    // Tested after the lookups, so an unknown keyword is reported before a missing month range.
    if (view.MonthColumns().isEmpty())
        return Cli::Fail(QStringLiteral("the database holds no monthly search volumes"));
    QString error;
    // The save function gets the view's months, the series, the pixel size and the output path.
    // When it returns false, its error text is printed.
    if (!charts->m_pfnSave(view.MonthColumns(), series, QSize(w, h), p.value(out), error))
        return Cli::Fail(error);
    return ExitOk;
}

// Deletes the keywords given after the database and reports how many were found. The exit status
// is ExitOk even when none matched.
int KwdbDelete(const QStringList& args) {
    QCommandLineParser p;
    if (int rc = Cli::Parse(
            p, QStringLiteral("kwdb delete"),
            QStringLiteral("Deletes keywords (ignoring case) from a keyword database."), args,
            {kDbArg, {QStringLiteral("KEYWORD..."), QStringLiteral("The keywords to delete.")}}, 2, -1);
        rc >= 0)
        return rc;
    const QStringList a = p.positionalArguments();
    CKeywordDatabase db;
    if (!Cli::OpenKeywordDatabase(db, a[0]))
        return ExitFailed;
    const int deleted = db.DeleteKeywords(a.mid(1));
    // The requested count is the number of arguments, duplicates included. For example, 3 keywords
    // given with 2 in the database prints "Deleted 2 of 3 keywords".
    Cli::OutLine(QStringLiteral("Deleted %1 of %2 keywords; the database holds %3 keywords.")
                     .arg(deleted)
                     .arg(a.size() - 1)
                     .arg(db.m_nTotalRows));
    Cli::FlushOut();
    return ExitOk;
}

// Prints the bare number of keywords on one line, with no label, so a script can read it directly.
int KwdbCount(const QStringList& args) {
    QCommandLineParser p;
    if (int rc = Cli::Parse(p, QStringLiteral("kwdb count"),
                            QStringLiteral("Prints the number of keywords of a keyword database."), args,
                            {kDbArg}, 1, 1);
        rc >= 0)
        return rc;
    CKeywordDatabase db;
    if (!Cli::OpenKeywordDatabase(db, p.positionalArguments().first()))
        return ExitFailed;
    Cli::OutLine(QString::number(db.m_nTotalRows));
    Cli::FlushOut();
    return ExitOk;
}

// Takes exactly FROM and TO. All the work, including the --force check on the target, happens in
// CopyKeywordDatabase.
int KwdbCopy(const QStringList& args) {
    QCommandLineParser p;
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Replace an existing target."));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Show no progress bar."));
    p.addOptions({force, quiet});
    if (int rc = Cli::Parse(p, QStringLiteral("kwdb copy"),
                            QStringLiteral("Copies a whole keyword database, with every column and SID, "
                                           "between files and servers in any direction."),
                            args,
                            {{QStringLiteral("FROM"), QStringLiteral("The database to copy (file or server).")},
                             {QStringLiteral("TO"), QStringLiteral("The new database (file or server).")}},
                            2, 2);
        rc >= 0)
        return rc;
    const QStringList a = p.positionalArguments();
    QString why;
    qint64 rows = 0;
    bool ok = false;
    {
        CTerminalProgress progress(p.isSet(quiet));
        // On failure `why` holds the reason. On success `rows` holds the number of keywords
        // copied, which is printed once the bar is gone.
        ok = CopyKeywordDatabase(a[0], a[1], p.isSet(force), &progress, why, rows);
    }
    if (!ok)
        return Cli::Fail(why.simplified());
    Cli::OutLine(QStringLiteral("Copied %1 keywords.").arg(rows));
    Cli::FlushOut();
    return ExitOk;
}

} // namespace

// Each entry pairs the typed command name with its one-line summary and its handler.
QList<CliCommand> KwdbCommands() {
    return {
        {QStringLiteral("kwdb create"), QStringLiteral("Create an empty keyword database."), KwdbCreate},
        {QStringLiteral("kwdb import"), QStringLiteral("Import keyword-planner exports."), KwdbImport},
        {QStringLiteral("kwdb query"), QStringLiteral("Print keywords, searched and sorted."), KwdbQuery},
        {QStringLiteral("kwdb chart"), QStringLiteral("Draw keywords' monthly searches as SVG or PNG."), KwdbChart},
        {QStringLiteral("kwdb delete"), QStringLiteral("Delete keywords from a database."), KwdbDelete},
        {QStringLiteral("kwdb count"), QStringLiteral("Print the number of keywords."), KwdbCount},
        {QStringLiteral("kwdb copy"), QStringLiteral("Copy a keyword database between files and servers."),
         KwdbCopy},
    };
}
