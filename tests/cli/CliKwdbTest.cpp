#include "CliRunner.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CliKwdb : public ::testing::Test {
protected:
    QTemporaryDir home;
    QString File(const QString& name) const { return QDir(home.path()).filePath(name); }
    CliResult Run(const QStringList& args, const QByteArray& input = QByteArray()) {
        return RunLexo(home.path(), args, input);
    }
    // The data lines of a query, without the header.
    QList<QByteArray> Rows(const CliResult& r) {
        QList<QByteArray> lines = r.out.split('\n');
        if (!lines.isEmpty())
            lines.removeFirst();
        lines.removeAll(QByteArray());
        return lines;
    }
    void SetUpDatabase() {
        db = File("kw.sqlite");
        ASSERT_EQ(Run({"kwdb", "create", db}).exitCode, 0);
        QDir(home.path()).mkpath("exports");
        ASSERT_TRUE(
            QFile::copy(TestSupport::Fixture("kwdb-old-format-german-tabs.csv"), File("exports/de.csv")));
        const CliResult r = Run({"kwdb", "import", "--quiet", db,
                                 TestSupport::Fixture("kwdb-keyword-stats-utf16-preamble.csv"),
                                 TestSupport::Fixture("kwdb-old-format-english-comma.csv"), File("exports")});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_TRUE(r.out.contains("kwdb-keyword-stats-utf16-preamble.csv: 5 rows\n")) << r.out.constData();
        EXPECT_TRUE(r.out.endsWith("Imported 12 rows from 3 files; the database holds 10 keywords.\n"))
            << r.out.constData();
        EXPECT_EQ(r.err, "");
    }
    QString db;
};

} // namespace

TEST_F(CliKwdb, CreateImportCountQueryDelete) {
    SetUpDatabase();
    EXPECT_EQ(Run({"kwdb", "count", db}).out, "10\n");

    CliResult r = Run({"kwdb", "query", db, "--search", "shoes", "--sort", "Avg Search Volume", "--desc"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.out.startsWith("SID,Keyword,Avg Search Volume,Advertiser Competition,Top Of Page Bid Low,"
                                 "Top Of Page Bid High,October 2020,Novemeber 2020,December 2020,"))
        << r.out.constData();
    QList<QByteArray> rows = Rows(r);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].startsWith("1,red shoes,5400,0.86,0.55,1.9,4400,5400,6600,")) << rows[0].constData();
    EXPECT_TRUE(rows[1].startsWith("2,men's shoes,500,")) << rows[1].constData();
    EXPECT_TRUE(rows[3].startsWith("4,blue suede shoes,\"\",")) << rows[3].constData(); // empty cells quoted

    const struct {
        QStringList options;
        QList<QByteArray> keywords;
    } searches[] = {
        {{"--search", "[x]"}, {"[x] shoes"}},
        {{"--search", "men's"}, {"men's shoes"}},
        {{"--search", "hose|schlauch", "--sort", "Original Order", "--desc", "--limit", "2"},
         {"schlauchwagen", "gartenschlauch"}},
        {{"--search", "\"quoted\""}, {"\"quoted\" hose"}},
        {{"--search", "{UITEXT:Word?}"}, {"hose reel. wall mounted"}},
    };
    for (const auto& s : searches) {
        r = Run(QStringList{"kwdb", "query", db, "--format", "tsv"} + s.options, "reel\n");
        ASSERT_EQ(r.exitCode, 0) << s.options.join(' ').toStdString() << r.err.constData();
        QList<QByteArray> keywords;
        for (const QByteArray& row : Rows(r))
            keywords << row.split('\t').value(1);
        EXPECT_EQ(keywords, s.keywords) << s.options.join(' ').toStdString();
    }

    r = Run({"kwdb", "delete", db, "RED SHOES", "nobody"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Deleted 1 of 2 keywords; the database holds 9 keywords.\n");
    EXPECT_EQ(Run({"kwdb", "count", db}).out, "9\n");

    // The command line leaves the workbench's remembered database alone.
    EXPECT_FALSE(TestSupport::ReadAll(QDir(home.path()).filePath("config/Lexo/Lexo Workbench Pro.ini"))
                     .contains("Last Keyword Database"));
}

TEST_F(CliKwdb, ErrorsAndExitCodes) {
    SetUpDatabase();
    ASSERT_TRUE(TestSupport::WriteAll(File("notes.txt"), "not a database"));
    const struct {
        QStringList args;
        QByteArray input;
        int code;
        const char* err;
    } cases[] = {
        {{"kwdb", "create", db}, "", 1, "file exists"},
        {{"kwdb", "count", File("missing.sqlite")}, "", 1, "no such database"},
        {{"kwdb", "count", File("notes.txt")}, "", 1, "not a keyword database"},
        {{"kwdb", "query", db, "--format", "xml"}, "", 2, "unknown format"},
        {{"kwdb", "query", db, "--limit", "-3"}, "", 2, "--limit"},
        {{"kwdb", "query", db, "--sort", "No Such Column"}, "", 1, "the database refused the query"},
        {{"kwdb", "query", db, "--search", "{UITEXT:Word?}"}, "", 1, "query cancelled"},
        {{"kwdb", "import", db, File("missing.csv")}, "", 1, "missing.csv: Unable To Open File."},
        {{"kwdb", "delete", db}, "", 2, "missing arguments"},
        {{"kwdb"}, "", 2, "subcommand"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args, c.input);
        EXPECT_EQ(r.exitCode, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << c.args.join(' ').toStdString() << ": " << r.err.constData();
    }
    EXPECT_EQ(Run({"kwdb", "count", db}).out, "10\n");
    EXPECT_EQ(TestSupport::ReadAll(File("notes.txt")), "not a database");
    EXPECT_EQ(Run({"kwdb", "create", "--force", db}).exitCode, 0);
    EXPECT_EQ(Run({"kwdb", "count", db}).out, "0\n");
    const CliResult empty = Run({"kwdb", "query", db});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "SID,Keyword,Avg Search Volume,Advertiser Competition\n");
}

// "--force" replaces a database only with a complete new one: when the new
// one cannot be written (the disk is full), the old file stays as it was.
TEST_F(CliKwdb, CreateForceKeepsTheOldFileUntilTheNewOneIsWhole) {
    SetUpDatabase();
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    CliRunOptions full;
    full.fileSizeLimit = 1024;
    const CliResult r = RunLexo(home.path(), {"kwdb", "create", db, "--force"}, QByteArray(), full);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(("lexo: " + db + ": ").toUtf8())) << r.err.constData();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    EXPECT_EQ(QDir(home.path()).entryList({"kw.sqlite*"}, QDir::Files), QStringList{"kw.sqlite"});
    EXPECT_EQ(Run({"kwdb", "count", db}).out, "10\n");
    // With room it is replaced by an empty one.
    EXPECT_EQ(Run({"kwdb", "create", db, "--force"}).exitCode, 0);
    EXPECT_EQ(Run({"kwdb", "count", db}).out, "0\n");
    EXPECT_EQ(QDir(home.path()).entryList({"kw.sqlite*"}, QDir::Files), QStringList{"kw.sqlite"});
}

// A keyword longer than 255 characters is stored cut, with its values.
TEST_F(CliKwdb, ALongKeywordKeepsItsValues) {
    db = File("kw.sqlite");
    ASSERT_EQ(Run({"kwdb", "create", db}).exitCode, 0);
    const QByteArray keyword(300, 'k');
    QFile csv(File("long.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("Keyword,Avg. monthly searches,Searches: Jan 2024\n" + keyword + ",120,90\nshort,5,4\n");
    csv.close();
    ASSERT_EQ(Run({"kwdb", "import", "--quiet", db, File("long.csv")}).exitCode, 0);
    const CliResult r = Run({"kwdb", "query", db, "--format", "tsv"});
    const QList<QByteArray> rows = Rows(r);
    ASSERT_EQ(rows.size(), 2) << r.out.constData();
    EXPECT_TRUE(rows[0].contains(QByteArray(255, 'k') + "\t120\t")) << rows[0].constData();
    EXPECT_FALSE(rows[0].contains(QByteArray(256, 'k')));
    EXPECT_TRUE(rows[0].endsWith("\t90")) << rows[0].constData();
}

// Seasonality columns are computed per keyword from its monthly volumes and
// order the rows like any column; the chart writes a picture of them.
TEST_F(CliKwdb, TrendColumnsAndChart) {
    db = File("trend.sqlite");
    ASSERT_EQ(Run({"kwdb", "create", db}).exitCode, 0);
    CliResult r = Run({"kwdb", "import", "--quiet", db,
                       TestSupport::Fixture("kwdb-fifteen-months-winter-summer-new.csv")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();

    r = Run({"kwdb", "query", db, "--with-trend", "--format", "tsv", "--sort", "Peak/Average", "--desc"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.out.left(r.out.indexOf('\n')).endsWith("\tPeak Month\tPeak/Average\t3-Month YoY %"))
        << r.out.constData();
    QList<QByteArray> tails;
    for (const QByteArray& row : Rows(r)) {
        const QList<QByteArray> cells = row.split('\t');
        tails << cells.value(1) + "|" + cells.mid(cells.size() - 3).join('|');
    }
    EXPECT_EQ(tails, (QList<QByteArray>{"sun hat|July 2020|5.87|0.0", "ski boots|December 2020|3.53|50.0",
                                        "new gadget|December 2020|1.71|"}));

    // Without the option the columns stay as they were.
    r = Run({"kwdb", "query", db, "--format", "tsv"});
    EXPECT_FALSE(r.out.contains("Peak Month"));

    const QString svg = File("chart.svg");
    r = Run({"kwdb", "chart", db, "ski boots", "sun hat", "--out", svg, "--width", "640", "--height", "400"});
#ifndef LEXO_CHARTS
    // Without the workbench's libraries there is nothing to draw with.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("built without the workbench's charts")) << r.err.constData();
    return;
#endif
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("<svg")) << text.left(200).constData();
    EXPECT_TRUE(text.contains("ski boots"));
    EXPECT_TRUE(text.contains("sun hat"));
    EXPECT_TRUE(text.contains("Oct '" "19"));

    const QString png = File("chart.png");
    ASSERT_EQ(Run({"kwdb", "chart", db, "ski boots", "--out", png}).exitCode, 0);
    QFile p(png);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    EXPECT_TRUE(p.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8));

    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } refusals[] = {
        {{"kwdb", "chart", db, "no such keyword", "--out", svg}, 1, "no such keyword in the database"},
        {{"kwdb", "chart", db, "ski boots", "--out", File("chart.gif")}, 2, ".svg or .png"},
        {{"kwdb", "chart", db, "ski boots"}, 2, "--out is required"},
        {{"kwdb", "chart", db, "ski boots", "--out", svg, "--width", "5"}, 2, "100 to 10000"},
    };
    for (const auto& c : refusals) {
        r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.constData();
    }
}

#ifdef LEXO_CHARTS
// The chart drawing is a module loaded on use: a lexo without it beside it or
// in the install's module folder names the file and where it looked, and
// every other command runs as before.
TEST_F(CliKwdb, ChartWithoutTheModuleSaysWhereItLooked) {
    db = File("trend.sqlite");
    ASSERT_EQ(Run({"kwdb", "create", db}).exitCode, 0);
    ASSERT_EQ(Run({"kwdb", "import", "--quiet", db, TestSupport::Fixture("kwdb-fifteen-months-winter-summer-new.csv")})
                  .exitCode,
              0);
    QDir(home.path()).mkpath(QStringLiteral("alone/bin"));
    const QString lexo = File(QStringLiteral("alone/bin/lexo"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LEXO_BINARY), lexo));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    p.setProcessEnvironment(env);
    const QString svg = File(QStringLiteral("chart.svg"));
    p.start(lexo, {"kwdb", "chart", db, "ski boots", "--out", svg});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 1) << err.constData();
    EXPECT_TRUE(err.contains("kwdb chart: the chart module is not installed (no liblexo-charts.so in " +
                             File(QStringLiteral("alone/bin")).toUtf8() + " or " +
                             File(QStringLiteral("alone/lib/lexo")).toUtf8()))
        << err.constData();
    EXPECT_FALSE(QFile::exists(svg));
    p.start(lexo, {"kwdb", "count", db});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.readAllStandardOutput(), "3\n");
}
#endif
