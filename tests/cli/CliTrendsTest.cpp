// `lexo trends` against a local trends service.
#include "CliRunner.h"

#include "support/CFixtureWebServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary home as settings and data folder and its own fixture server,
// whose address is stored with "settings set" before trends runs.
class CliTrends : public ::testing::Test {
protected:
    QTemporaryDir home;
    CFixtureWebServer server;
    CliResult Run(const QStringList& args) { return RunLexo(home.path(), args); }
    QString File(const QString& name) const { return QDir(home.path()).filePath(name); }
};

} // namespace

TEST_F(CliTrends, PrintsPhrasesAndStoresTheAnswer) {
    // The page holds tab-separated rows, phrase first, inside a pre block; only the phrases are
    // printed.
    server.Serve("/trends",
                 CFixtureWebServer::Page("<html><body><pre>\nred shoes\t2014-05-01 10:20:30\tx\ty\n"
                                         "blue shoes\t2014-05-01 11:00:00\tx\ty\n</pre></body></html>",
                                         "text/plain"));
    // The address ends in "?", so the program appends its query, as the region and fromdate check
    // below shows.
    ASSERT_EQ(
        Run({"settings", "set", "Service Addresses", "Trends Service", server.Url("/trends?")}).exitCode, 0);
    const QString project = File("p.LXWB");
    ASSERT_EQ(Run({"project", "new", project}).exitCode, 0);

    const CliResult r = Run({"trends", "--source", "searches", "--region", "USA", "--date", "2014-05-01",
                             "--project", project, "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, "red shoes\nblue shoes\n");
    // value(0) yields an empty request instead of failing when nothing was asked.
    EXPECT_TRUE(server.Requests().value(0).target.contains("region=USA&fromdate=2014-05-01"))
        << server.Requests().value(0).target.constData();
    // The answer is stored in the project as one cache row.
    EXPECT_TRUE(Run({"project", "info", project}).out.contains("Top searches cache: 1 rows"));
}

TEST_F(CliTrends, UsageAndMissingService) {
    const struct {
        QStringList args;
        int code;
        const char* err;
    } cases[] = {
        // Without a trends service only today's top trends can be fetched.
        {{"trends", "--region", "USA", "--date", "2014-05-01"}, 1, "Only today's trends can be fetched"},
        {{"trends", "--source", "searches", "--region", "USA", "--date", "2014-05-01"}, 1, "needs a trends service"},
        {{"trends", "--region", "World", "--date", "TODAY"}, 1, "\"World\" has none"},
        {{"trends", "--source", "news", "--region", "USA", "--date", "2014-05-01"}, 2, "unknown source"},
        {{"trends", "--date", "2014-05-01"}, 2, "--region"},
        {{"trends", "--region", "USA", "--date", "05/01/2014"}, 2, "--date"},
        // A name no list knows says which names are close.
        {{"trends", "--region", "United Kingdm", "--date", "TODAY"}, 2,
         "unknown region \"United Kingdm\"; close names: United Kingdom"},
        {{"trends", "--region", "Atlantis", "--date", "TODAY"}, 2, "--list-regions prints the names"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.constData();
    }
}

TEST_F(CliTrends, TodaysTrendsFromTheFeedWithoutAService) {
    // Feeds are served by country code in geo, and Germany's path answers with an HTML page
    // instead of a feed.
    server.Serve("/trending/rss?geo=JP",
                 CFixtureWebServer::Page(TestSupport::ReadAll(TestSupport::Fixture("trends-feed-two-items.xml")),
                                         "application/rss+xml; charset=utf-8"));
    server.Serve("/trending/rss?geo=DE", CFixtureWebServer::Page("<html>Before you continue</html>", "text/html"));
    // The feed address is the server's URL with no path; the served paths show that the program
    // adds the feed path and the country code.
    ASSERT_EQ(Run({"settings", "set", "Service Addresses", "Trends Feed", server.Url(QString())}).exitCode, 0);
    const QString project = File("p.LXWB");
    ASSERT_EQ(Run({"project", "new", project}).exitCode, 0);

    const CliResult r =
        Run({"trends", "--source", "trends", "--region", "Japan", "--date", "TODAY", "--project", project, "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // Both sides compared as decoded text; the ampersand arrives as a plain "&".
    EXPECT_EQ(QString::fromUtf8(r.out), QString::fromUtf16(u"\u897f\u5800\nTea & Cake\n"));
    EXPECT_TRUE(Run({"project", "info", project}).out.contains("Top trends cache: 1 rows"));

    // Any country of the feed, by its English name.
    server.Serve("/trending/rss?geo=GB",
                 CFixtureWebServer::Page(TestSupport::ReadAll(TestSupport::Fixture("trends-feed-two-items.xml")),
                                         "application/rss+xml; charset=utf-8"));
    const CliResult kingdom = Run({"trends", "--region", "United Kingdom", "--date", "TODAY", "--quiet"});
    EXPECT_EQ(kingdom.exitCode, 0) << kingdom.err.constData();
    // One request for the GB feed, so the English name was mapped to its code.
    EXPECT_EQ(server.RequestCount("/trending/rss?geo=GB"), 1);
    const CliResult listed = Run({"trends", "--list-regions"});
    EXPECT_EQ(listed.exitCode, 0);
    // Names printed one per line in alphabetical order, without World, which has no feed.
    EXPECT_TRUE(listed.out.startsWith("Albania\nAlgeria\n")) << listed.out.left(40).constData();
    EXPECT_TRUE(listed.out.contains("\nUnited Kingdom\nUnited States\n"));
    EXPECT_FALSE(listed.out.contains("World"));

    // An answer that is no feed is said so.
    const CliResult wrong = Run({"trends", "--region", "Germany", "--date", "today", "--quiet"});
    // The lower-case "today" is accepted, but the HTML page served for Germany fails with exit 1.
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains("something else than a feed")) << wrong.err.constData();
}
