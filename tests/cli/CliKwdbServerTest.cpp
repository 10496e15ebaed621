#include "CliRunner.h"

#include "support/CPgTestServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CliKwdbServer : public PgServerTest {
protected:
    QString File(const QString& name) const { return QDir(home.path()).filePath(name); }
    CliResult Run(const QStringList& args, const QByteArray& input = QByteArray()) {
        return RunLexo(home.path(), args, input);
    }
    // A planner export in the old English format with `count` keywords
    // from `first` on, written `Keyword` or `KEYWORD` by `upper`, and a
    // volume for the month named.
    QString WriteExport(const QString& name, int first, int count, bool upper, const QString& month) {
        QByteArray text = "Keyword,Advertiser Competition,Approx Search Volume: " + month.toUtf8() +
                          ",Approx Avg Search Volume,Estimated Avg. CPC\n";
        for (int i = first; i < first + count; ++i)
            text += (upper ? "KEYWORD " : "keyword ") + QByteArray::number(i) + ",0." +
                    QByteArray::number(i % 10) + "," + QByteArray::number(i * 3) + "," +
                    QByteArray::number(i * 2) + ",$1." + QByteArray::number(i % 100) + "\n";
        EXPECT_TRUE(TestSupport::WriteAll(File(name), text));
        return File(name);
    }

    QTemporaryDir home;
};

} // namespace

// The strongest check of the server: the same exports into a file and into
// a server database, then every search and sort prints the same bytes.
TEST_F(CliKwdbServer, QueriesPrintTheSameBytesAsTheFile) {
    const QString file = File("kw.sqlite");
    const QString pg = server->CreateDatabase("differential");
    ASSERT_FALSE(pg.isEmpty());
    const QStringList exports{TestSupport::Fixture("kwdb-keyword-stats-utf16-preamble.csv"),
                              TestSupport::Fixture("kwdb-old-format-english-comma.csv"),
                              TestSupport::Fixture("kwdb-old-format-german-tabs.csv"),
                              TestSupport::Fixture("kwdb-case-duplicates-ties-and-odd-characters.csv"),
                              TestSupport::Fixture("kwdb-keyword-with-line-breaks.csv")};
    for (const QString& db : {file, pg}) {
        const CliResult created = Run({"kwdb", "create", db});
        ASSERT_EQ(created.exitCode, 0) << created.err.constData();
    }
    // Twice, so that the second import meets every keyword already there.
    for (const QStringList& files : {exports, exports.mid(3) + exports.mid(0, 1)}) {
        const CliResult intoFile = Run(QStringList{"kwdb", "import", "--quiet", file} + files);
        const CliResult intoServer = Run(QStringList{"kwdb", "import", "--quiet", pg} + files);
        ASSERT_EQ(intoFile.exitCode, 0) << intoFile.err.constData();
        EXPECT_EQ(intoServer.exitCode, 0) << intoServer.err.constData();
        EXPECT_EQ(intoServer.out, intoFile.out);
        EXPECT_EQ(intoServer.err, intoFile.err);
    }

    const struct {
        QStringList options;
        QByteArray input;
    } queries[] = {
        {{}, ""},
        {{"--sort", "Keyword"}, ""},
        {{"--sort", "Keyword", "--desc"}, ""},
        {{"--sort", "Original Order", "--desc"}, ""},
        {{"--sort", "Avg Search Volume"}, ""},
        {{"--sort", "Advertiser Competition", "--desc"}, ""},
        {{"--sort", "Estimated Avg CPC"}, ""},
        {{"--sort", "October 2020", "--desc"}, ""},
        {{"--search", "red|blue", "--sort", "Avg Search Volume", "--desc"}, ""},
        {{"--search", "red+blue", "--sort", "Keyword"}, ""},
        {{"--search", "RED", "--sort", "Advertiser Competition"}, ""},
        {{"--search", "a%", "--sort", "Keyword", "--desc"}, ""},
        {{"--search", "%s"}, ""},
        {{"--search", "50%"}, ""},
        {{"--search", "[x]"}, ""},
        {{"--search", "men's"}, ""},
        {{"--search", "_"}, ""},
        {{"--search", "red shoes"}, ""},
        {{"--search", "\\"}, ""},
        {{"--search", "ÄRGER|éclair"}, ""},
        {{"--search", "{UITEXT:Word?}", "--sort", "Keyword"}, "hose\n"},
        {{"--limit", "3", "--sort", "Avg Search Volume", "--format", "tsv"}, ""},
        {{"--sort", "No Such Column"}, ""},
    };
    for (const auto& q : queries) {
        const CliResult fromFile = Run(QStringList{"kwdb", "query", file} + q.options, q.input);
        const CliResult fromServer = Run(QStringList{"kwdb", "query", pg} + q.options, q.input);
        EXPECT_EQ(fromServer.exitCode, fromFile.exitCode) << q.options.join(' ').toStdString();
        EXPECT_EQ(fromServer.out, fromFile.out) << q.options.join(' ').toStdString();
    }

    const CliResult fromFile = Run({"kwdb", "delete", file, "RED SHOES", "Gartenschlauch", "nobody"});
    const CliResult fromServer = Run({"kwdb", "delete", pg, "RED SHOES", "Gartenschlauch", "nobody"});
    EXPECT_TRUE(fromFile.out.startsWith("Deleted 2 of 3 keywords;")) << fromFile.out.constData();
    EXPECT_EQ(fromServer.out, fromFile.out);
    EXPECT_EQ(Run({"kwdb", "query", pg}).out, Run({"kwdb", "query", file}).out);
    EXPECT_EQ(Run({"kwdb", "count", pg}).out, Run({"kwdb", "count", file}).out);
}

// A first file large enough that the empty table gets its keyword indexes
// after the rows (its own duplicates ignoring case among them) reads the
// same as the file, and the next file still meets every keyword.
TEST_F(CliKwdbServer, ALargeFirstFileReadsAsTheFileAndKeepsItsIndexes) {
    const QString lower = WriteExport("lower.csv", 0, 12000, false, "March");
    const QString upper = WriteExport("upper.csv", 11000, 2000, true, "March");
    QByteArray both = TestSupport::ReadAll(lower);
    const QByteArray more = TestSupport::ReadAll(upper);
    both += more.mid(more.indexOf('\n') + 1);
    const QString big = File("big.csv");
    ASSERT_TRUE(TestSupport::WriteAll(big, both));
    const QString next = WriteExport("next.csv", 5000, 10000, true, "April");

    const QString file = File("big.sqlite");
    const QString pg = server->CreateDatabase("large_first");
    for (const QString& db : {file, pg})
        ASSERT_EQ(Run({"kwdb", "create", db}).exitCode, 0);
    for (const QString& input : {big, next}) {
        const CliResult intoFile = Run({"kwdb", "import", "--quiet", file, input});
        const CliResult intoServer = Run({"kwdb", "import", "--quiet", pg, input});
        ASSERT_EQ(intoFile.exitCode, 0) << intoFile.err.constData();
        ASSERT_EQ(intoServer.exitCode, 0) << intoServer.err.constData();
        EXPECT_EQ(intoServer.out, intoFile.out);
        for (const QStringList& options :
             {QStringList{}, QStringList{"--search", "keyword 119|KEYWORD 7", "--sort", "Avg Search Volume", "--desc"},
              QStringList{"--sort", "Keyword"}}) {
            const CliResult fromFile = Run(QStringList{"kwdb", "query", file} + options);
            EXPECT_EQ(Run(QStringList{"kwdb", "query", pg} + options).out, fromFile.out)
                << options.join(' ').toStdString();
        }
    }
    EXPECT_EQ(Run({"kwdb", "count", pg}).out, "15000\n");
}

// A database whose keyword indexes an earlier version made with translate()
// still takes imports (they name its index) and reads as the file.
TEST_F(CliKwdbServer, ADatabaseWithTheOlderFoldStillImportsAndReads) {
    const QString first = WriteExport("first.csv", 0, 300, false, "March");
    const QString again = WriteExport("again.csv", 200, 300, true, "April");
    const QString file = File("older.sqlite");
    const QString pg = server->CreateDatabase("older_fold");
    for (const QString& db : {file, pg})
        ASSERT_EQ(Run({"kwdb", "create", db}).exitCode, 0);
    const QString translate =
        "translate(\"Keyword\", 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')";
    for (const QString& sql :
         {QString("DROP INDEX \"KeywordIndex\""), QString("DROP INDEX IF EXISTS \"KeywordTrigrams\""),
          "CREATE UNIQUE INDEX \"KeywordIndex\" ON \"Keywords\" (" + translate + ")"})
        ASSERT_EQ(server->Run("older_fold", sql), "") << sql.toStdString();
    for (const QString& input : {first, again}) {
        const CliResult intoFile = Run({"kwdb", "import", "--quiet", file, input});
        const CliResult intoServer = Run({"kwdb", "import", "--quiet", pg, input});
        ASSERT_EQ(intoServer.exitCode, 0) << intoServer.err.constData();
        EXPECT_EQ(intoServer.out, intoFile.out);
    }
    for (const QStringList& options : {QStringList{"--sort", "Keyword"}, QStringList{"--search", "KEYWORD 2"}})
        EXPECT_EQ(Run(QStringList{"kwdb", "query", pg} + options).out,
                  Run(QStringList{"kwdb", "query", file} + options).out);
}

// Two importers at once into one server database both succeed, and the
// database ends as after importing one file and then the other.
TEST_F(CliKwdbServer, TwoImportsAtOnceEndAsOneAfterTheOther) {
    const QString a = WriteExport("a.csv", 0, 4000, false, "March");
    const QString b = WriteExport("b.csv", 2000, 4000, true, "April");
    const QString together = server->CreateDatabase("together");
    const QString ab = server->CreateDatabase("a_then_b");
    const QString ba = server->CreateDatabase("b_then_a");
    for (const QString& db : {together, ab, ba})
        ASSERT_EQ(Run({"kwdb", "create", db}).exitCode, 0);
    ASSERT_EQ(Run({"kwdb", "import", "--quiet", ab, a}).exitCode, 0);
    ASSERT_EQ(Run({"kwdb", "import", "--quiet", ab, b}).exitCode, 0);
    ASSERT_EQ(Run({"kwdb", "import", "--quiet", ba, b}).exitCode, 0);
    ASSERT_EQ(Run({"kwdb", "import", "--quiet", ba, a}).exitCode, 0);

    QProcess* first = StartLexo(home.path(), {"kwdb", "import", "--quiet", together, a});
    QProcess* second = StartLexo(home.path(), {"kwdb", "import", "--quiet", together, b});
    // A reader meanwhile sees each file whole or not at all: no file, either
    // one (4,000 keywords) or both (6,000).
    while (first->state() != QProcess::NotRunning || second->state() != QProcess::NotRunning) {
        const QByteArray seen = Run({"kwdb", "count", together}).out;
        EXPECT_TRUE(seen == "0\n" || seen == "4000\n" || seen == "6000\n") << seen.constData();
        first->waitForFinished(10);
        second->waitForFinished(10);
    }
    const CliResult r1 = FinishLexo(first);
    const CliResult r2 = FinishLexo(second);
    EXPECT_EQ(r1.exitCode, 0) << r1.err.constData();
    EXPECT_EQ(r2.exitCode, 0) << r2.err.constData();

    const QByteArray result = Run({"kwdb", "query", together}).out;
    const QByteArray afterAb = Run({"kwdb", "query", ab}).out;
    const QByteArray afterBa = Run({"kwdb", "query", ba}).out;
    EXPECT_NE(afterAb, afterBa);
    EXPECT_TRUE(result == afterAb || result == afterBa) << result.left(400).constData();
    EXPECT_EQ(Run({"kwdb", "count", together}).out, "6000\n");
}

// Values that are no number print as the server writes them.
TEST_F(CliKwdbServer, NaNAndInfinityPrintAsTheServerGivesThem) {
    const QString pg = server->CreateDatabase("not_numbers");
    ASSERT_EQ(Run({"kwdb", "create", pg}).exitCode, 0);
    ASSERT_TRUE(TestSupport::WriteAll(File("three.csv"), "Keyword,Advertiser Competition\na,1\nb,2\nc,3\nd,0.5\n"));
    ASSERT_EQ(Run({"kwdb", "import", "--quiet", pg, File("three.csv")}).exitCode, 0);
    ASSERT_EQ(server->Run("not_numbers", "UPDATE \"Keywords\" SET \"Advertiser Competition\" = CASE \"Keyword\" "
                                         "WHEN 'a' THEN 'NaN'::float8 WHEN 'b' THEN 'Infinity'::float8 "
                                         "WHEN 'c' THEN '-Infinity'::float8 ELSE 0.5 END"),
              "");
    const CliResult r = Run({"kwdb", "query", pg, "--sort", "Original Order"});
    EXPECT_TRUE(r.out.contains("\n1,a,\"\",NaN\n2,b,\"\",Infinity\n3,c,\"\",-Infinity\n4,d,\"\",0.5\n")) << r.out.constData();
}

TEST_F(CliKwdbServer, AddressesAndErrors) {
    const QString pg = server->CreateDatabase("errors");
    ASSERT_EQ(Run({"kwdb", "create", pg}).exitCode, 0);
    const QString uri = QStringLiteral("postgresql://postgres@/errors?host=%1&port=5432").arg(server->SocketDir());
    ASSERT_TRUE(TestSupport::WriteAll(File("one.csv"), "Keyword,Approx Avg Search Volume\nred,10\n"));
    const struct {
        QStringList args;
        int code;
        const char* out;
        const char* err;
    } cases[] = {
        {{"kwdb", "create", pg}, 1, "", "holds a keyword table (use --force"},
        {{"kwdb", "import", "--quiet", uri, File("one.csv")}, 0, "holds 1 keywords", ""},
        {{"kwdb", "count", uri}, 0, "1\n", ""},
        {{"kwdb", "count", pg + " password=secret"}, 1, "", "holds a password"},
        {{"kwdb", "count", server->Address("no_such_db")}, 1, "", "cannot open"},
        {{"kwdb", "count", server->CreateDatabase("empty")}, 1, "", "no keyword table"},
        {{"kwdb", "create", "--force", pg}, 0, "", ""},
        {{"kwdb", "count", pg}, 0, "0\n", ""},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args.join(' ').toStdString() << r.err.constData();
        EXPECT_TRUE(r.out.contains(c.out)) << c.args.join(' ').toStdString() << ": " << r.out.constData();
        EXPECT_TRUE(r.err.contains(c.err)) << c.args.join(' ').toStdString() << ": " << r.err.constData();
        EXPECT_FALSE(r.err.contains("secret"));
    }
}

// A copy file to server to file keeps every column, row, SID and the SID
// counter: importing the same export into the original and the copy gives
// the same database.
TEST_F(CliKwdbServer, CopyBetweenFileAndServerKeepsEverything) {
    const QString original = File("original.sqlite");
    const QString back = File("back.sqlite");
    const QString pg = server->CreateDatabase("copy_target");
    ASSERT_EQ(Run({"kwdb", "create", original}).exitCode, 0);
    ASSERT_EQ(Run({"kwdb", "import", "--quiet", original,
                   TestSupport::Fixture("kwdb-keyword-stats-utf16-preamble.csv"),
                   TestSupport::Fixture("kwdb-case-duplicates-ties-and-odd-characters.csv")})
                  .exitCode,
              0);
    ASSERT_EQ(Run({"kwdb", "delete", original, "zebra blue"}).exitCode, 0);
    CliResult r = Run({"kwdb", "copy", "--quiet", original, pg});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, "Copied 11 keywords.\n");
    r = Run({"kwdb", "copy", "--quiet", pg, back});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(Run({"kwdb", "copy", "--quiet", pg, back}).exitCode, 1); // no replacing without --force
    EXPECT_EQ(Run({"kwdb", "copy", "--quiet", "--force", pg, back}).exitCode, 0);

    const QString more = TestSupport::Fixture("kwdb-old-format-english-comma.csv");
    for (const QString& db : {original, pg, back})
        ASSERT_EQ(Run({"kwdb", "import", "--quiet", db, more}).exitCode, 0);
    const QByteArray expected = Run({"kwdb", "query", original, "--sort", "Keyword"}).out;
    EXPECT_TRUE(expected.contains("hose reel")) << expected.constData();
    EXPECT_EQ(Run({"kwdb", "query", pg, "--sort", "Keyword"}).out, expected);
    EXPECT_EQ(Run({"kwdb", "query", back, "--sort", "Keyword"}).out, expected);
    // Nothing is left beside the file but the file.
    EXPECT_EQ(QDir(home.path()).entryList({"back.sqlite*"}), QStringList{"back.sqlite"});
}
