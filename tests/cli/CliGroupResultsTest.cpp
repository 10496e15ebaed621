// `lexo list group --by results` on keywords researched with `lexo research`
// against result pages of the fixture server whose overlap is known.
#include "CliRunner.h"

#include "core/app/CSettingsStore.h"
#include "core/research/ResearchFixtureSite.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// A result feed of the Bing reader listing the given pages of
// shop.example, each address in the form given.
CFixtureWebServer::Reply ResultFeed(const QStringList& addresses) {
    QByteArray rss =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?><rss version=\"2.0\"><channel><title>Bing</title>";
    for (const QString& a : addresses)
        rss += "<item><title>Page " + a.toUtf8() + "</title><link>" + a.toUtf8().replace("&", "&amp;") +
               "</link><description>About it.</description></item>\n";
    rss += "</channel></rss>";
    return CFixtureWebServer::Page(rss, "application/rss+xml; charset=utf-8");
}

QStringList Shop(std::initializer_list<int> pages) {
    QStringList out;
    for (int n : pages)
        out << QStringLiteral("https://shop.example/p%1").arg(n);
    return out;
}

class CliGroupResults : public ::testing::Test {
protected:
    void SetUp() override {
        project = QDir(home.Path()).filePath("groups.LXWB");
        ASSERT_EQ(Run({"project", "new", project, "--region", "us"}).exitCode, 0);
        const CliResult added = Run({"list", "add", project, "0", "-"},
                                    "red shoes\nred sneakers\ncrimson shoes\nboots\nsandals\n");
        ASSERT_EQ(added.exitCode, 0) << added.err.constData();
    }
    // Each keyword but "sandals" researched; only Bing answers.
    void Research() {
        using namespace ResearchFixtureSite;
        PointServicesAt(server);
        // Bing answers; the other engines' pages are missing.
        CSettingsStore::Set(SettingsKeys::ServiceDuckDuckGo, QString());
        const struct {
            const char* keyword;
            QStringList pages;
        } research[] = {
            {"red shoes", Shop({1, 2, 3, 4, 5})},
            // Three pages in common with "red shoes", one written otherwise.
            {"red sneakers",
             QStringList{"http://www.shop.example/p1/?utm_source=feed&utm_medium=rss"} + Shop({2, 3, 8, 9})},
            // Four with "red shoes", two with "red sneakers".
            {"crimson shoes", Shop({1, 2, 4, 5, 10})},
            {"boots", Shop({20, 21, 22, 23, 24})},
        };
        for (const auto& r : research) {
            server.Serve(Target(server, BuildBingSearchUrl(SearchTextOf(r.keyword), 100, "us")),
                         ResultFeed(r.pages));
            const CliResult done = Run({"research", r.keyword, "--project", project});
            ASSERT_EQ(done.exitCode, 0) << done.err.constData();
        }
    }
    CliResult Run(const QStringList& args, const QByteArray& input = QByteArray()) {
        return RunLexo(home.Path(), args, input);
    }

    TestSupport::ScopedSettingsHome home; // shared with the program run
    CFixtureWebServer server;
    QString project;
};

} // namespace

TEST_F(CliGroupResults, GroupsTheResearchedKeywordsByTheirSharedPages) {
    ASSERT_NO_FATAL_FAILURE(Research());
    const QStringList group = {"list", "group", project, "0", "--by", "results", "--quiet"};
    const struct {
        QStringList options;
        const char* out;
    } cases[] = {
        {{},
         "group,keyword\nred shoes,red shoes\nred shoes,red sneakers\nred shoes,crimson shoes\n"
         "(ungrouped),boots\n(not researched),sandals\n"},
        {{"--mode", "hard"},
         "group,keyword\nred shoes,red shoes\nred shoes,red sneakers\n"
         "(ungrouped),crimson shoes\n(ungrouped),boots\n(not researched),sandals\n"},
        {{"--min-shared", "4"},
         "group,keyword\nred shoes,red shoes\nred shoes,crimson shoes\n"
         "(ungrouped),red sneakers\n(ungrouped),boots\n(not researched),sandals\n"},
        // Only the top two of each page: "red sneakers" keeps p1 and p2.
        {{"--depth", "2", "--min-shared", "2"},
         "group,keyword\nred shoes,red shoes\nred shoes,red sneakers\nred shoes,crimson shoes\n"
         "(ungrouped),boots\n(not researched),sandals\n"},
        {{"--engine", "Google", "--engine", "Yahoo"},
         "group,keyword\n(not researched),red shoes\n(not researched),red sneakers\n"
         "(not researched),crimson shoes\n(not researched),boots\n(not researched),sandals\n"},
        {{"--engine", "bing", "--summary"},
         "group\tsize\nred shoes\t3\n(ungrouped)\t1\n(not researched)\t1\n"},
        {{"--missing"}, "sandals\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const CliResult r = Run(group + c.options);
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(r.out, c.out);
    }
    // With a keyword database the highest volume leads: "red sneakers"
    // shares only two pages with "crimson shoes".
    const QString db = QDir(home.Path()).filePath("volumes.sqlite");
    const QString csv = QDir(home.Path()).filePath("volumes.csv");
    ASSERT_TRUE(TestSupport::WriteAll(csv, "Keyword,Advertiser Competition,Approx Avg Search Volume\n"
                                           "red shoes,0.5,1000\nred sneakers,0.5,5000\ncrimson shoes,0.5,800\n"));
    ASSERT_EQ(Run({"kwdb", "create", db}).exitCode, 0);
    ASSERT_EQ(Run({"kwdb", "import", "--quiet", db, csv}).exitCode, 0);
    const CliResult led = Run(group + QStringList{"--kwdb", db});
    EXPECT_EQ(led.exitCode, 0) << led.err.constData();
    EXPECT_EQ(led.out, "group,keyword\nred sneakers,red sneakers\nred sneakers,red shoes\n"
                       "(ungrouped),crimson shoes\n(ungrouped),boots\n(not researched),sandals\n");

    // Grouping changes nothing in the project.
    const QByteArray before = TestSupport::ReadAll(project);
    Run(group);
    EXPECT_EQ(TestSupport::ReadAll(project), before);
}

TEST_F(CliGroupResults, OptionsThatDoNotFit) {
    const struct {
        QStringList args;
        const char* err;
    } cases[] = {
        {{"--by", "letters"}, "--by takes words or results"},
        {{"--by", "results", "--min-shared", "0"}, "--min-shared needs a number of 1 or more"},
        {{"--by", "results", "--depth", "x"}, "--depth needs a number of 1 or more"},
        {{"--by", "results", "--mode", "medium"}, "--mode takes soft or hard"},
        {{"--missing"}, "--missing goes with --by results"},
        {{"--kwdb", "x.sqlite"}, "--kwdb goes with --by results"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult r = Run(QStringList{"list", "group", project, "0"} + c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.constData();
    }
    const CliResult noDb = Run({"list", "group", project, "0", "--by", "results", "--kwdb", "/nonexistent/x.sqlite"});
    EXPECT_EQ(noDb.exitCode, 1);
    EXPECT_TRUE(noDb.err.contains("no such database")) << noDb.err.constData();
    // The plain text list has no research to group by.
    const CliResult text = Run({"text", "group", "--by", "results"}, "a\n");
    EXPECT_EQ(text.exitCode, 2);
}
