// `lexo research` and `lexo ideas` against the fixture server.
#include "CliRunner.h"

#include "core/text/TextHelpers.h"
#include "core/research/ResearchFixtureSite.h"
#include "core/research/SearchSuggestions.h"

#include <QDir>
#include <gtest/gtest.h>

#include <utility>

namespace {

// SetUp points the program's service addresses at the local fixture server, serves the sources'
// pages for "red shoes" in region us and makes a project for us, so each test starts with a
// project whose sources can answer.
class CliResearch : public ::testing::Test {
protected:
    void SetUp() override {
        ResearchFixtureSite::PointServicesAt(server);
        ResearchFixtureSite::ServeSources(server, "red shoes", "us");
        project = QDir(home.Path()).filePath("shoes.LXWB");
        const CliResult made = Run({"project", "new", project, "--region", "us"});
        ASSERT_EQ(made.exitCode, 0) << made.err.constData();
    }
    CliResult Run(const QStringList& args) { return RunLexo(home.Path(), args); }

    TestSupport::ScopedSettingsHome home; // shared with the program run
    CFixtureWebServer server;
    QString project;
};

// Collapses the doubled newlines of a fixture constant to match what ideas prints, for example
// "a\n\nb\n\n" becomes "a\nb\n". The replacement is not repeated, so three newlines in a row
// become two.
QByteArray Lines(const char* cell) {
    return QByteArray(cell).replace("\n\n", "\n");
}

} // namespace

TEST_F(CliResearch, LooksUpEverySourceSavesAndPrintsTheIdeas) {
    const CliResult r = Run({"research", "red shoes", "--project", project});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // Splitting output that ends in a newline leaves an empty last part, so 7 parts are six lines:
    // Amazon, News, Tweets, Ebay, Competition and Suggestions.
    const QList<QByteArray> lines = r.out.split('\n');
    ASSERT_EQ(lines.size(), 7) << r.out.constData();
    EXPECT_EQ(lines[0], "Amazon: 2 products");
    EXPECT_EQ(lines[1], "News: 4 headlines");
    // Reddit's and Mastodon's messages, asked by the command itself.
    EXPECT_EQ(lines[2], "Tweets: 4 tweets");
    EXPECT_EQ(lines[3], "Ebay: 3 listings");
    // Each engine's titles: Google 2, Yahoo 3, Bing 5 and DuckDuckGo 2.
    EXPECT_TRUE(lines[4].startsWith("Competition: 12 titles, ")) << lines[4].constData();
    // The per-engine counts 2 + 3 + 5 + 2 add up to the 12 titles at the start of the line.
    EXPECT_TRUE(lines[4].endsWith("(Google 2, Yahoo 3, Bing 5, DuckDuckGo 2)")) << lines[4].constData();
    // Every engine answered, so the line carries no "no answer" note.
    EXPECT_FALSE(lines[4].contains("no answer")) << lines[4].constData();
    // No suggestion service is set here.
    EXPECT_EQ(lines[5], "Suggestions: 0 suggestions (no answer stored)");

    // The ideas of each source are printed as the fixture holds them, one per line: tweets are
    // compared unchanged, the others through Lines.
    const struct {
        const char* source;
        QByteArray out;
    } ideas[] = {
        {"news", Lines(ResearchFixtureSite::kNews)},
        {"products", Lines(ResearchFixtureSite::kProduct)},
        {"marketplace", Lines(ResearchFixtureSite::kEbay)},
        {"tweets", ResearchFixtureSite::kTweets},
    };
    for (const auto& i : ideas) {
        SCOPED_TRACE(i.source);
        const CliResult shown = Run({"ideas", project, "red shoes", "--source", i.source});
        EXPECT_EQ(shown.exitCode, 0) << shown.err.constData();
        EXPECT_EQ(shown.out, i.out);
    }
    // One line per title, 12 as on the Competition line.
    EXPECT_EQ(Run({"ideas", project, "red shoes", "--source", "titles"}).out.count('\n'), 12);

    // Again: everything is fresh and nothing is fetched, unless forced.
    const int searches = server.RequestCount("/s/ref=x?node=1");
    // The product search count taken before this run. An unchanged count afterwards shows nothing
    // was fetched, and exactly one more after --force shows a single new search.
    const CliResult again = Run({"research", "red shoes", "--project", project});
    EXPECT_TRUE(again.out.startsWith("Amazon: 2 products (fresh, not looked up)\n")) << again.out.constData();
    EXPECT_EQ(server.RequestCount("/s/ref=x?node=1"), searches);
    const CliResult forced = Run({"research", "red shoes", "--project", project, "--force"});
    EXPECT_TRUE(forced.out.startsWith("Amazon: 2 products\n")) << forced.out.constData();
    EXPECT_EQ(server.RequestCount("/s/ref=x?node=1"), searches + 1);
}

TEST_F(CliResearch, ErrorsAndUnansweredSources) {
    // Usage errors exit 2: a missing --project, an unknown region, a keyword "{de}" that the
    // command finds empty, an unknown source. A project that cannot be opened, or a keyword with
    // no research row, exits 1.
    const struct {
        QStringList args;
        int code;
        const char* err;
    } cases[] = {
        {{"research", "red shoes"}, 2, "--project FILE is required"},
        {{"research", "red shoes", "--project", project, "--region", "xx"}, 2, "unknown region"},
        {{"research", "{de}", "--project", project}, 2, "the keyword is empty"},
        {{"research", "red shoes", "--project", "/nonexistent/x.LXWB"}, 1, "x.LXWB"},
        {{"ideas", project, "blue shoes"}, 1, "no base keyword \"blue shoes\""},
        {{"ideas", project, "red shoes", "--source", "videos"}, 2, "unknown source"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.code);
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.constData();
    }

    // A keyword the sources know nothing of: the pages are missing (404), so
    // only the sources that store their error are stamped.
    const CliResult r = Run({"research", "blue shoes", "--project", project, "--region", "de"});
    // Missing pages do not fail the command: it exits 0 with zero counts, and only News and Ebay
    // carry "(no answer stored)".
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("Amazon: 0 products\n")) << r.out.constData();
    EXPECT_TRUE(r.out.contains("News: 0 headlines (no answer stored)\n")) << r.out.constData();
    EXPECT_TRUE(r.out.contains("Ebay: 0 listings (no answer stored)\n")) << r.out.constData();
    // ideas without --source still exits 0 for a keyword that was researched but yielded nothing.
    EXPECT_EQ(Run({"ideas", project, "blue shoes"}).exitCode, 0);
}

TEST_F(CliResearch, ChallengePagesAndSearchSuggestions) {
    using namespace ResearchFixtureSite;
    // DuckDuckGo answers with its bot challenge.
    server.Serve(Target(server, BuildDuckDuckGoSearchUrl("red+shoes", "us")),
                 FixturePage("duckduckgo-bot-challenge.html"));
    // One suggestion service, answering every query the same; one query
    // gets another format.
    ASSERT_EQ(Run({"settings", "set", "Service Addresses", "Suggest Google", Base(server) + "/complete?hl={lang}&q="})
                  .exitCode,
              0);
    // Each query that SuggestionQueries derives from "red shoes" is URL-encoded into the path the
    // program asks for, with {lang} as en for this us project; the "how " queries get HTML instead
    // of the JSON answer.
    for (const QString& query : SuggestionQueries("red shoes"))
        server.Serve("/complete?hl=en&q=" + UrlEncode(query),
                     query.startsWith("how ") ? CFixtureWebServer::Page("<html>no</html>", "text/html")
                                              : FixturePage("suggest-answer-three-one-repeated.json",
                                                            "application/json; charset=UTF-8"));

    const CliResult r = Run({"research", "red shoes", "--project", project});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QList<QByteArray> lines = r.out.split('\n');
    // Eight parts now: the six source lines, the DuckDuckGo blocked line and the empty part after
    // the last newline.
    ASSERT_EQ(lines.size(), 8) << r.out.constData();
    // 10 titles instead of 12, because DuckDuckGo's 2 are missing.
    EXPECT_TRUE(lines[4].startsWith("Competition: 10 titles, ")) << lines[4].constData();
    // Every JSON query got the same answer, yet only 2 suggestions are counted, so suggestions
    // repeated across queries count once.
    EXPECT_EQ(lines[5], "Suggestions: 2 suggestions");
    EXPECT_EQ(lines[6], "DuckDuckGo: blocked (challenge page)");
    // The HTML answers do not fail the run; they are reported on standard error.
    EXPECT_TRUE(r.err.contains("\"Suggest Google\" answered with something else than suggestions"))
        << r.err.constData();
    EXPECT_EQ(Run({"ideas", project, "red shoes", "--source", "suggestions"}).out,
              "red shoes for women\nred shoes nike\n");
    // The titles were written, but the stamp waits for DuckDuckGo: the
    // next lookup asks it again.
    const CliResult again = Run({"research", "red shoes", "--project", project});
    EXPECT_TRUE(again.out.contains("Suggestions: 2 suggestions (fresh, not looked up)")) << again.out.constData();
    EXPECT_TRUE(again.out.contains("DuckDuckGo: blocked (challenge page)")) << again.out.constData();
    // Two DuckDuckGo requests in all, one for each research run, because its stamp was never
    // written.
    EXPECT_EQ(server.RequestCount(Target(server, BuildDuckDuckGoSearchUrl("red+shoes", "us"))), 2);
}

// A list of keywords: every one becomes a research row; a second run asks
// only what is not fresh, so a stopped run continues where it stopped.
TEST_F(CliResearch, ResearchesAListAndResumes) {
    using namespace ResearchFixtureSite;
    // Pages for blue shoes too, which the second run needs.
    ServeSources(server, "blue shoes", "us");
    const QString list = QDir(home.Path()).filePath("keywords.txt");
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One keyword written twice, around an empty line and with spaces. Only one keyword is left to
    // research, hence "1 of 1 keywords".
    f.write("red shoes\n\n  red shoes \n");
    f.close();
    // --quiet keeps standard error empty, as checked below.
    const CliResult first = Run({"research", "--list", list, "--project", project, "--quiet"});
    ASSERT_EQ(first.exitCode, 0) << first.err.constData();
    EXPECT_TRUE(first.err.isEmpty()) << first.err.constData();
    EXPECT_TRUE(first.out.startsWith("Amazon: 1 of 1 keywords answered, 2 products\n")) << first.out.constData();
    const QString redGoogle = Target(server, BuildGoogleSearchUrl("red+shoes", 100, "us"));
    // A single Google search for red shoes, although it is listed twice.
    EXPECT_EQ(server.RequestCount(redGoogle), 1);

    // The project's list, by number: red shoes is fresh, blue shoes is new.
    QFile entries(QDir(home.Path()).filePath("entries.txt"));
    ASSERT_TRUE(entries.open(QIODevice::WriteOnly));
    entries.write("red shoes\nblue shoes\n");
    entries.close();
    // The entries go into list 0, which --from-list 0 then researches.
    ASSERT_EQ(Run({"list", "add", project, "0", entries.fileName()}).exitCode, 0);
    const CliResult second = Run({"research", "--from-list", "0", "--project", project});
    ASSERT_EQ(second.exitCode, 0) << second.err.constData();
    // 2 products from the fresh red shoes row plus 2 for blue shoes give 4, and only 1 of the 2
    // keywords was looked up.
    EXPECT_TRUE(second.out.contains("Amazon: 1 of 2 keywords answered (1 fresh, not looked up), 4 products\n"))
        << second.out.constData();
    // The red shoes count stays at 1 and blue shoes gets 1: only the new keyword was asked.
    EXPECT_EQ(server.RequestCount(redGoogle), 1);
    EXPECT_EQ(server.RequestCount(Target(server, BuildGoogleSearchUrl("blue+shoes", 100, "us"))), 1);
    // Without a terminal, progress comes as lines.
    EXPECT_TRUE(second.err.contains("2 of 2 keywords")) << second.err.constData();

    // --all prints every row as CSV under a header line, one line per idea; blue shoes has 2
    // product lines.
    const CliResult ideas = Run({"ideas", "--all", project, "--source", "products"});
    ASSERT_EQ(ideas.exitCode, 0) << ideas.err.constData();
    const QList<QByteArray> rows = ideas.out.split('\n');
    EXPECT_EQ(rows[0], "keyword,source,rank,idea");
    EXPECT_TRUE(rows[1].startsWith("red shoes,products,1,")) << rows[1].constData();
    EXPECT_EQ(ideas.out.count("blue shoes,products,"), 2);
    // A --list together with a keyword is a usage error.
    EXPECT_EQ(Run({"research", "--list", list, "red shoes", "--project", project}).exitCode, 2);
}

// A refusal is judged by its status and its page together, the whole way
// from the server through the queue and the lookups to what is printed.
TEST_F(CliResearch, RefusalsAreJudgedByTheirStatusAndPage) {
    using namespace ResearchFixtureSite;
    ASSERT_EQ(Run({"settings", "set", "Service Addresses", "Suggest Google", Base(server) + "/complete?hl={lang}&q="})
                  .exitCode,
              0);
    // Too many requests: the suggestion service answers each query with 429.
    for (const QString& query : SuggestionQueries("red shoes")) {
        // An empty page with status 429 for each suggestion query.
        CFixtureWebServer::Reply tooMany = CFixtureWebServer::Page("");
        tooMany.status = 429;
        server.Serve("/complete?hl=en&q=" + UrlEncode(query), tooMany);
    }
    const QString duck = Target(server, BuildDuckDuckGoSearchUrl("red+shoes", "us"));
    const struct {
        int status;
        CFixtureWebServer::Reply page;
        bool blocked;
    } cases[] = {
        {403, FixturePage("duckduckgo-bot-challenge.html"), true},
        {503, FixturePage("duckduckgo-bot-challenge.html"), true},
        {503, CFixtureWebServer::Page("<html><body>Service Unavailable</body></html>"), false},
        {404, FixturePage("duckduckgo-bot-challenge.html"), false},
    };
    bool first = true;
    for (const auto& c : cases) {
        CFixtureWebServer::Reply reply = c.page;
        reply.status = c.status;
        server.Serve(duck, reply);
        const CliResult r = Run({"research", "red shoes", "--project", project});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(r.out.contains("DuckDuckGo: blocked (challenge page)"), c.blocked)
            << c.status << "\n" << r.out.constData();
        // std::exchange returns true and sets first to false, so this check runs on the first pass
        // only.
        if (std::exchange(first, false)) {
            EXPECT_TRUE(r.out.contains("Suggest Google: blocked (challenge page)")) << r.out.constData();
        }
    }
}
