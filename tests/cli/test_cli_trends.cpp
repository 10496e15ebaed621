// `lexo trends` against a local trends service.
#include "CliRunner.h"

#include "support/CFixtureWebServer.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary home as settings and data folder and its own fixture server.
class CliTrends : public ::testing::Test {
protected:
    QTemporaryDir home;
    CFixtureWebServer server;
    CliResult Run(const QStringList& args) { return RunLexo(home.path(), args); }
    QString File(const QString& name) const { return QDir(home.path()).filePath(name); }
};

} // namespace

TEST_F(CliTrends, PrintsPhrasesAndStoresTheAnswer) {
    // A pre block of tab-separated rows with the phrase first; only the phrases are printed.
    server.Serve("/trends",
                 CFixtureWebServer::Page("<html><body><pre>\nred shoes\t2014-05-01 10:20:30\tx\ty\n"
                                         "blue shoes\t2014-05-01 11:00:00\tx\ty\n</pre></body></html>",
                                         "text/plain"));
    ASSERT_EQ(
        Run({"settings", "set", "Service Addresses", "Trends Service", server.Url("/trends?")}).exitCode, 0);
    const QString project = File("p.LXWB");
    ASSERT_EQ(Run({"project", "new", project}).exitCode, 0);

    const CliResult r = Run({"trends", "--source", "searches", "--region", "USA", "--date", "2014-05-01",
                             "--project", project, "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, "red shoes\nblue shoes\n");
    // The address ending in "?" gets region and date appended as query parameters; value(0) yields
    // an empty request if nothing arrived.
    EXPECT_TRUE(server.Requests().value(0).target.contains("region=USA&fromdate=2014-05-01"))
        << server.Requests().value(0).target.constData();
    // The stored answer appears as one cache row.
    EXPECT_TRUE(Run({"project", "info", project}).out.contains("Top searches cache: 1 rows"));
}

TEST_F(CliTrends, UsageAndMissingService) {
    const struct {
        QStringList args;
        int code;
        const char* err;
    } cases[] = {
        {{"trends", "--region", "USA", "--date", "2014-05-01"}, 1, "No trends service address"},
        {{"trends", "--source", "news", "--region", "USA", "--date", "2014-05-01"}, 2, "unknown source"},
        {{"trends", "--date", "2014-05-01"}, 2, "--region"},
        {{"trends", "--region", "USA", "--date", "05/01/2014"}, 2, "--date"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.constData();
    }
}
