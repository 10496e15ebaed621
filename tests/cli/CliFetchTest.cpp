// `lexo fetch` against the fixture server.
#include "CliRunner.h"

#include "support/CFixtureWebServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CliFetch : public ::testing::Test {
protected:
    QTemporaryDir home;
    CFixtureWebServer server;
    CliResult Run(const QStringList& args) { return RunLexo(home.path(), args); }
};

} // namespace

TEST_F(CliFetch, PrintsDecodedTextAndReportsStagesAndProgress) {
    server.Serve("/page",
                 CFixtureWebServer::Page("  <p>caf\xE9 \xA4</p>\n", "text/html; charset=ISO-8859-15"));
    const CliResult r = Run({"fetch", server.Url("/page"), "--kind", "google", "--tag", "red shoes"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, "<p>caf\xC3\xA9 \xE2\x82\xAC</p>\n");
    const QList<QByteArray> lines = r.err.split('\n');
    EXPECT_EQ(lines.value(0), "Looking up server") << r.err.constData();
    EXPECT_TRUE(lines.contains("Request sent to server")) << r.err.constData();
    EXPECT_TRUE(lines.contains("16 bytes received")) << r.err.constData();
    EXPECT_FALSE(r.err.contains("lexo:")) << r.err.constData();
}

TEST_F(CliFetch, FailedRequestExitsWithItsError) {
    CFixtureWebServer::Reply missing = CFixtureWebServer::Page("gone");
    missing.status = 404;
    server.Serve("/missing", missing);
    server.Serve("/moved", CFixtureWebServer::Redirect(301, "/page"));
    server.Serve("/page", CFixtureWebServer::Page("here"));
    const struct {
        QStringList args;
        int code;
        QByteArray out, err;
    } cases[] = {
        {{"fetch", server.Url("/missing")}, 1, "", "lexo: Error: 404\n"},
        {{"fetch", server.Url("/moved"), "--kind", "x_NOREDIR"}, 1, "", "lexo: Site Redirects\n"},
        {{"fetch", server.Url("/moved")}, 0, "here\n", ""},
        {{"fetch", "ftp://127.0.0.1/"}, 1, "", "lexo: Not an http request\n"},
        {{"fetch"}, 2, "", "missing"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.out, c.out) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.constData();
    }
    // The host's pause does not outlive the program: each run starts at once.
    EXPECT_EQ(server.RequestCount("/page"), 1);
}
