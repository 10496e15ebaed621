#include "core/lookup/CLookupDriver.h"

#include "core/research/ResearchFixtureSite.h"
#include "core/app/CSettingsStore.h"
#include "core/fetch/CRequestQueue.h"
#include "core/text/TextHelpers.h"
#include "core/lookup/CompetitionSources.h"
#include "core/project/COrmondDoc.h"
#include "core/research/IRequestQueue.h"
#include "core/research/PageReading.h"
#include "core/research/ITweetsView.h"
#include "core/research/SearchSuggestions.h"
#include "core/util/DateText.h"
#include "support/QtEventLoop.h"

#include "core/research/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

constexpr double kNow = 45000.5; // 15 March 2023, noon
constexpr double kMinute = 1.0 / 1440.0;

class CFakeTweetsView : public ITweetsView {
public:
    void AwaitTweets(const QString& keyword, const QString& url) override {
        m_Calls << keyword + QStringLiteral(" @ ") + url;
    }
    QStringList m_Calls;
};

class LookupDriverTest : public ::testing::Test {
protected:
    TestSupport::ScopedSettingsHome home;
    COrmondDoc doc;
    QStringList lines;
    CRequestLineList queue{lines};
    CLookupDriver driver{&doc, queue};
    CFakeTweetsView tweets;
    int updates = 0;

    void SetUp() override {
        QObject::connect(&doc, &COrmondDoc::ResearchRowChanged, [this] { ++updates; });
        doc.SetMarketRegion("us");
        driver.SetClock([] { return kNow; });
        // The suggestion services have a test of their own.
        for (const SuggestionServiceRow& service : SuggestionServiceTable)
            CSettingsStore::Set(*service.address, QStringLiteral(""));
    }

    int AddRow(const QString& keyword) {
        int row = -1;
        doc.FindOrAddKeywordRow(keyword, row);
        return row;
    }
    void Stamp(int row, QStringView source, double when) {
        doc.m_ResearchTable.SetCellDate(row, LastCheckColumn(source), when);
    }
    void StampAll(int row, double when) {
        for (QStringView source : CLookupDriver::SourceNames())
            Stamp(row, source, when);
    }
    // The kinds of the queued lines, in order.
    QStringList Kinds() const {
        QStringList kinds;
        for (const QString& line : lines) {
            QString url, tag, kind;
            CRequestQueue::SplitRequestLine(line, url, tag, kind);
            kinds << kind;
        }
        return kinds;
    }
};

const QStringList kEverySource = {"amazon", "recentnews", "reddit_AGENT", "ebay", "Google", "Yahoo", "Bing", "DuckDuckGo"};

} // namespace

TEST_F(LookupDriverTest, Freshness) {
    const int row = AddRow("shoes");
    const struct {
        const char* name;
        CVariant stamp; // empty: none written
        int maxAge;
        bool due;
    } cases[] = {
        {"no stamp", CVariant(), 1440, true},
        {"exactly a day old", CVariant::Date(kNow - 1440 * kMinute), 1440, true},
        {"a minute younger", CVariant::Date(kNow - 1439 * kMinute), 1440, false},
        {"text is no date", CVariant::Text("yesterday"), 1440, true},
        {"before 1971", CVariant::Date(1.0), 0, true},
        {"forced, stamped now", CVariant::Date(kNow), 0, true},
        {"forced, stamped ahead", CVariant::Date(kNow + kMinute), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.m_ResearchTable.SetCell(row, LastCheckColumn(u"News"), c.stamp);
        EXPECT_EQ(driver.NeedsSourceLookup("shoes", u"News", c.maxAge), c.due);
        EXPECT_EQ(NeedsSourceLookup(doc, "shoes", u"News", c.maxAge, kNow), c.due);
    }
    // Keywords match exactly: another case is another row.
    EXPECT_TRUE(driver.NeedsSourceLookup("Shoes", u"News", 1440));
}

TEST_F(LookupDriverTest, StartLookupsQueuesEveryDueSourceInOrder) {
    doc.SetMarketRegion("de");
    driver.SetTweetsViewFinder([this] { return &tweets; });
    ASSERT_TRUE(driver.StartLookups("red shoes", "all", false));
    EXPECT_EQ(Kinds(), kEverySource);
    const QString amazon = BuildSourceRequestUrl(kSourceAmazon, "de", "red+shoes");
    EXPECT_TRUE(amazon.contains("field-keywords=red+shoes")) << amazon.toStdString();
    EXPECT_EQ(lines.value(0), amazon + "::red shoes::amazon");
    // News from the news search feed of the region.
    EXPECT_EQ(lines.value(1), "https://news.google.com/rss/search?q=red+shoes&hl=de&gl=DE&ceid=DE:de::red "
                              "shoes::recentnews");
    // Social messages from Reddit's public search; Mastodon is asked once Reddit answered.
    EXPECT_EQ(lines.value(2),
              "https://www.reddit.com/search.json?q=red%20shoes&sort=relevance&t=month::red shoes::reddit_AGENT");
    EXPECT_EQ(lines.value(3), BuildSourceRequestUrl(kSourceEbay, "de", "red+shoes") + "::red shoes::ebay");
    EXPECT_EQ(lines.value(4), BuildGoogleSearchUrl("red+shoes", 100, "de") + "::red shoes::Google");
    // Only the social search has the search text percent-encoded.
    EXPECT_EQ(
        tweets.m_Calls,
        QStringList({"red shoes @ https://twitter.com/search?q=" + UrlEncode("red+shoes") + "%20lang%3Ade"}));

    EXPECT_EQ(lines.value(7), "https://html.duckduckgo.com/html/?q=red+shoes&kl=de-de::red shoes::DuckDuckGo");

    // Lines still waiting are not queued twice.
    ASSERT_TRUE(driver.StartLookups("red shoes", "all", false));
    EXPECT_EQ(lines.size(), 8);
}

TEST_F(LookupDriverTest, SelectionRestrictsOnlyTheSearchEngines) {
    const struct {
        const char* selection;
        QStringList kinds;
    } cases[] = {
        {"all", kEverySource},
        {"Competition", kEverySource},
        {"amazon", {"amazon", "recentnews", "reddit_AGENT", "ebay"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        lines.clear();
        doc.m_SearchResults.RemoveAllRows(true);
        ASSERT_TRUE(driver.StartLookups("shoes", c.selection, false));
        EXPECT_EQ(Kinds(), c.kinds);
    }
}

TEST_F(LookupDriverTest, FreshSourcesWaitUnlessForced) {
    const int row = AddRow("shoes");
    driver.SetTweetsViewFinder([this] { return &tweets; });
    StampAll(row, kNow - kMinute);
    // The search engines were looked up a moment ago as well.
    for (const QString& engine : CSearchResultTableData::SearchEngineNames())
        doc.m_SearchResults.StoreLookupResult("shoes", engine, "page");

    ASSERT_TRUE(driver.StartLookups("shoes", "all", false));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(tweets.m_Calls.isEmpty());

    // Lookup Again: every source again, the engines' lookup times cleared.
    ASSERT_TRUE(driver.StartLookups("shoes", "all", true));
    EXPECT_EQ(Kinds(), kEverySource);
    EXPECT_EQ(tweets.m_Calls.size(), 1);
    EXPECT_FALSE(doc.m_SearchResults.AllEnginesLooked("shoes"));

    // One stale source alone.
    lines.clear();
    doc.m_SearchResults.StoreLookupResult("shoes", "Google", "page");
    doc.m_SearchResults.StoreLookupResult("shoes", "Yahoo", "page");
    doc.m_SearchResults.StoreLookupResult("shoes", "Bing", "page");
    doc.m_SearchResults.StoreLookupResult("shoes", "DuckDuckGo", "page");
    Stamp(row, u"Ebay", kNow - 2000 * kMinute);
    ASSERT_TRUE(driver.StartLookups("shoes", "all", false));
    EXPECT_EQ(Kinds(), QStringList({"ebay"}));
}

TEST_F(LookupDriverTest, WithoutProjectOrTweetsView) {
    CLookupDriver none(nullptr, queue);
    EXPECT_FALSE(none.StartLookups("shoes", "all", true));
    EXPECT_FALSE(none.EnterResearchKeyword("shoes").started);
    none.ParseRequestResult("shoes", "ebay", "<item><title>x</title></item>");
    EXPECT_TRUE(lines.isEmpty());

    // No tweets view: the social services are asked all the same, and the
    // source stays due until they answer; with both turned off nothing is
    // asked for it.
    const int row = AddRow("shoes");
    ASSERT_TRUE(driver.StartLookups("shoes", "all", false));
    EXPECT_EQ(lines.size(), 8);
    EXPECT_TRUE(driver.NeedsSourceLookup("shoes", u"Tweets", 1440));
    CSettingsStore::Set(SettingsKeys::ServiceSocialReddit, QStringLiteral(""));
    CSettingsStore::Set(SettingsKeys::ServiceSocialMastodon, QStringLiteral(""));
    lines.clear();
    ASSERT_TRUE(driver.StartLookups("shoes", "all", false));
    EXPECT_FALSE(Kinds().contains("reddit_AGENT") || Kinds().contains("mastodon_AGENT"));
    // A blank keyword queues nothing: no answer could find its row.
    lines.clear();
    EXPECT_TRUE(driver.StartLookups("", "all", false));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(row, 0);
}

TEST_F(LookupDriverTest, ResearchKeywordBox) {
    const struct {
        const char* text;
        const char* keyword;
        const char* region;
        int rows;
        bool regionOnly;
        int queued;
    } cases[] = {
        {"   ", "", "us", 0, false, 0},
        {"{it}", "", "it", 0, true, 0},
        // The keyword left by the tokens is trimmed, so the tag is the row's text.
        {" red shoes {de} ", "red shoes", "de", 1, false, 8},
        // The same keyword again: its row, and its sources still due.
        {"{DE}red shoes", "red shoes", "de", 1, false, 8},
        {"blue shoes", "blue shoes", "de", 2, false, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        lines.clear();
        const CLookupDriver::KeywordEntry entry = driver.EnterResearchKeyword(c.text);
        EXPECT_EQ(entry.keyword, c.keyword);
        EXPECT_EQ(entry.regionOnly, c.regionOnly);
        EXPECT_EQ(doc.GetMarketRegion(), c.region);
        EXPECT_EQ(doc.m_ResearchTable.GetRowCount(), c.rows);
        EXPECT_EQ(lines.size(), c.queued);
        for (const QString& line : lines) {
            QString url, tag, kind;
            CRequestQueue::SplitRequestLine(line, url, tag, kind);
            EXPECT_EQ(tag, c.keyword);
        }
        if (!entry.keyword.isEmpty()) {
            EXPECT_EQ(doc.m_ResearchTable.GetCellText(entry.row, "Keyword"), c.keyword);
            EXPECT_EQ(entry.added, entry.row == c.rows - 1 && QString(c.text) != "{DE}red shoes");
        }
    }
    // A link from the trends page: trimmed as well.
    lines.clear();
    const CLookupDriver::KeywordEntry link = driver.ResearchKeywordFromLink("  green shoes ");
    EXPECT_TRUE(link.added);
    EXPECT_EQ(link.row, 2);
    EXPECT_EQ(Kinds(), kEverySource);
    EXPECT_TRUE(lines.first().contains("::green shoes::"));
    EXPECT_TRUE(driver.ResearchKeywordFromLink(" ").keyword.isEmpty());
}

TEST_F(LookupDriverTest, RoutingByKind) {
    const int row = AddRow("red shoes");
    const QString ebayFeed =
        QString::fromUtf8(TestSupport::ReadAll(TestSupport::Fixture("ebay-feed-duplicate-titles.xml")));
    const struct {
        const char* kind;
        QString text;
        const char* column; // the cell that changes; empty: none
        bool modified;
    } cases[] = {
        {"EBAY", ebayFeed, "Ebay", true},
        {"RecentNews", "<h3 class=r>Headline</h3>", "News", true},
        {"AmazonProducts", "<div class=title>Boots</div>", "Product", true},
        {"unknown", "<div class=title>Boots</div>", "", false},
        {"GHS", "answer", "", false}, // the trends client knows its kinds in lower case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        doc.SetModifiedFlag(false);
        updates = 0;
        EXPECT_TRUE(driver.ParseRequestResult("red shoes", c.kind, c.text, "HTTP/1.1 200 OK", true));
        EXPECT_EQ(doc.IsModified(), c.modified);
        EXPECT_EQ(updates > 0, c.modified);
        if (*c.column) {
            EXPECT_FALSE(doc.m_ResearchTable.GetCellText(row, c.column).isEmpty());
        }
    }
    EXPECT_TRUE(lines.isEmpty());

    // The trends answers go to the project's trends caches.
    driver.ParseRequestResult("us;2024-05-01;10", "ghs", "a");
    EXPECT_EQ(doc.m_GhsTrendsCache.GetRowCount(), 1);
    driver.ParseRequestResult("us;2024-05-01;10", "trends", "b", QString(), false);
    EXPECT_EQ(doc.m_TrendsCache.GetRowCount(), 1);

    // An Amazon search page with a department box queues the department.
    driver.ParseRequestResult("red shoes", "amazon",
                              "<div class=\"store\"><a href=\"/dept?x=1\">Shoes</a></div>");
    EXPECT_EQ(Kinds(), QStringList({"amazonproducts"}));
    // An engine's answer is stored under its own name whatever the kind's case.
    driver.ParseRequestResult("red shoes", "google", "<h3 class=r><a href=\"http://a/\">A</a></h3>");
    EXPECT_EQ(doc.m_SearchResults.GetCellText(0, CSearchResultTableData::DataColumn("Google")).left(3),
              "<h3");
}

TEST_F(LookupDriverTest, DeleteSelectedAndAll) {
    for (const char* k : {"a", "b", "c", "d"})
        AddRow(k);
    doc.SelectKeywordRow(1);
    doc.SetModifiedFlag(false);
    // Row 1 goes; the row after the one that moved up becomes current.
    EXPECT_EQ(driver.DeleteKeyword("b", 1), 2);
    EXPECT_EQ(doc.m_ResearchTable.GetRowCount(), 3);
    EXPECT_EQ(doc.m_nCurrentRow, 2);
    EXPECT_EQ(doc.m_ResearchTable.GetCellText(2, "Keyword"), "d");
    EXPECT_TRUE(doc.IsModified());
    // The last row: the new last row becomes current.
    EXPECT_EQ(driver.DeleteKeyword("d", 2), 1);
    EXPECT_EQ(doc.m_nCurrentRow, 1);

    ASSERT_TRUE(driver.DeleteAllKeywords());
    EXPECT_EQ(doc.m_ResearchTable.GetRowCount(), 0);
    EXPECT_GE(doc.m_ResearchTable.FindHeading("Keyword"), 0);
    EXPECT_EQ(doc.m_nCurrentRow, 1);
    EXPECT_FALSE(driver.DeleteAllKeywords());

    // The only row: the table empties, the current index stays.
    AddRow("x");
    doc.m_nCurrentRow = 0;
    EXPECT_EQ(driver.DeleteKeyword("x", 0), -1);
    EXPECT_EQ(doc.m_ResearchTable.GetRowCount(), 0);
    EXPECT_EQ(doc.m_nCurrentRow, 0);
}

// A keyword typed into the research box, looked up through the fetch engine
// on the fixture server: every source but the tweets ends in the row.
TEST(LookupDriverEndToEnd, EverySourceFillsTheResearchRow) {
    TestSupport::ScopedSettingsHome home;
    TestSupport::CoreApplication();
    CFixtureWebServer server;
    ResearchFixtureSite::PointServicesAt(server);
    ResearchFixtureSite::ServeSources(server, "red shoes", "us");

    COrmondDoc doc;
    doc.SetMarketRegion("us");
    CRequestQueue requests;
    CRequestQueueRef<CRequestQueue> queue(requests);
    CLookupDriver driver(&doc, queue);
    requests.SetResultHandler(
        [&driver](const QString& tag, const QString& kind, const QString& text, const QString& headers,
                  bool success) { driver.ParseRequestResult(tag, kind, text, headers, success); });
    const auto runQueue = [&requests] {
        return TestSupport::RunEventsUntil([&requests] {
            requests.TryStartNextRequest();
            return requests.PendingRequests().isEmpty() && !requests.IsLookupActive();
        });
    };

    const CLookupDriver::KeywordEntry entry = driver.EnterResearchKeyword("red shoes");
    ASSERT_TRUE(entry.added);
    EXPECT_EQ(requests.PendingRequests().size(), 8);
    ASSERT_TRUE(runQueue());

    const auto cell = [&](const char* column) { return doc.m_ResearchTable.GetCellText(entry.row, column); };
    EXPECT_EQ(cell("Product"), ResearchFixtureSite::kProduct);
    EXPECT_EQ(cell("Ebay"), ResearchFixtureSite::kEbay);
    EXPECT_EQ(cell("News"), ResearchFixtureSite::kNews);
    EXPECT_EQ(cell("Tweets"), ResearchFixtureSite::kTweets);
    // Reddit is told who asks.
    for (const CFixtureWebServer::Request& request : server.Requests())
        if (request.target.startsWith("/search.json") || request.target.startsWith("/api/v1/"))
            EXPECT_TRUE(request.Header("User-Agent").startsWith("linux:lexo-workbench:")) << request.target.constData();
        else
            EXPECT_TRUE(request.Header("User-Agent").startsWith("Mozilla/")) << request.target.constData();
    const QStringList titles = cell("Title").split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(titles.size(), 2 + 3 + 5 + 2) << cell("Title").toStdString();
    EXPECT_TRUE(titles.contains("How Caffeine Affects Sleep"));
    EXPECT_TRUE(titles.contains("Red Shoes Buy Now"));
    EXPECT_TRUE(titles.contains("Hello - Wikipedia"));
    EXPECT_FALSE(cell("Semantic").isEmpty());
    for (QStringView source : CLookupDriver::SourceNames())
        EXPECT_EQ(!driver.NeedsSourceLookup("red shoes", source, 1440),
                  source != u"Suggestions")
            << source.toString().toStdString();
    EXPECT_EQ(server.RequestCount("/s/ref=x?node=1"), 1);
    // A source that stored nothing adds no column: a project of the older
    // columns is saved as it was.
    EXPECT_LT(doc.m_ResearchTable.FindHeading("Suggestions"), 0);
    EXPECT_LT(doc.m_ResearchTable.FindHeading("Suggestions-Last Check At"), 0);

    // Typed again: everything is fresh (the suggestion services are off).
    driver.EnterResearchKeyword(" red shoes ");
    EXPECT_TRUE(requests.PendingRequests().isEmpty());
    // Lookup Again fetches every page anew.
    ASSERT_TRUE(driver.StartLookups("red shoes", "all", true));
    EXPECT_EQ(requests.PendingRequests().size(), 8);
    ASSERT_TRUE(runQueue());
    EXPECT_EQ(server.RequestCount("/s/ref=x?node=1"), 2);
    EXPECT_EQ(cell("Ebay"), ResearchFixtureSite::kEbay);
}

TEST_F(LookupDriverTest, ChallengePagesAreReportedNotStored) {
    const int row = AddRow("red shoes");
    const QString challenge =
        QString::fromUtf8(TestSupport::ReadAll(TestSupport::Fixture("duckduckgo-bot-challenge.html")));
    QStringList said;
    driver.SetBlockedHandler([&](const QString&, const QString& message) { said << message; });
    const CVariant newsStamp = CVariant::Date(kNow - 3000 * kMinute);
    doc.m_ResearchTable.SetCell(row, LastCheckColumn(u"News"), newsStamp);
    doc.m_ResearchTable.SetCellText(row, "News", "old headline\n");

    // A news answer that is a challenge page: the stored headlines and the
    // stamp stay, so the next lookup asks again.
    driver.ParseRequestResult("red shoes", "recentnews", challenge);
    EXPECT_EQ(doc.m_ResearchTable.GetCellText(row, "News"), "old headline\n");
    EXPECT_EQ(doc.m_ResearchTable.GetCell(row, LastCheckColumn(u"News")), newsStamp);

    // Google, Yahoo and Bing answer; DuckDuckGo sends its challenge: the
    // titles are written, the "Competition" stamp does not move, neither
    // while DuckDuckGo's answer is on its way nor after it.
    ASSERT_TRUE(driver.StartLookups("red shoes", "competition", false));
    driver.ParseRequestResult("red shoes", "Google", "<h3 class=r><a href=\"http://a.example/\">Red A</a></h3>");
    driver.ParseRequestResult("red shoes", "Yahoo", "");
    driver.ParseRequestResult("red shoes", "Bing", "<item><title>Red B</title></item>");
    EXPECT_EQ(doc.m_ResearchTable.GetCellText(row, "Title"), "Red A\nRed B\n");
    EXPECT_TRUE(doc.m_ResearchTable.GetCell(row, LastCheckColumn(u"Competition")).IsEmpty());
    driver.ParseRequestResult("red shoes", "DuckDuckGo", challenge);
    EXPECT_EQ(doc.m_ResearchTable.GetCellText(row, "Title"), "Red A\nRed B\n");
    EXPECT_TRUE(doc.m_ResearchTable.GetCell(row, LastCheckColumn(u"Competition")).IsEmpty());
    EXPECT_TRUE(doc.m_SearchResults.GetCellText(0, CSearchResultTableData::DataColumn("DuckDuckGo")).isEmpty());
    EXPECT_TRUE(doc.m_SearchResults.NeedsLookup("red shoes", "DuckDuckGo", 10));
    EXPECT_EQ(said, QStringList({"News: blocked (challenge page)", "DuckDuckGo: blocked (challenge page)"}));
    EXPECT_EQ(driver.BlockedSources(), QStringList({"News", "DuckDuckGo"}));

    // Its next answer is a real page: the stamp moves.
    driver.ParseRequestResult("red shoes", "DuckDuckGo",
                              "<a class=\"result__a\" href=\"https://d.example/\">Red D</a>");
    EXPECT_FALSE(doc.m_ResearchTable.GetCell(row, LastCheckColumn(u"Competition")).IsEmpty());
    EXPECT_TRUE(doc.m_ResearchTable.GetCellText(row, "Title").contains("Red D"));
}

// The status and the page together: Google's "unusual traffic" page comes
// with status 429; a page without results that links to the cookie
// settings is an answer.
TEST_F(LookupDriverTest, BlockingStatusesAndPagesWithoutResults) {
    TestSupport::CoreApplication();
    CRequestQueue requests;
    CRequestQueueRef<CRequestQueue> ref(requests);
    CLookupDriver engine(&doc, ref);
    AddRow("red shoes");
    CSettingsStore::Set(SettingsKeys::ServiceGoogle, QStringLiteral("http://127.0.0.1:9"));
    QStringList said;
    engine.SetBlockedHandler([&](const QString&, const QString& message) { said << message; });
    const QString unusual =
        QString::fromUtf8(TestSupport::ReadAll(TestSupport::Fixture("google-unusual-traffic-429.html")));
    const QString noResults =
        QString::fromUtf8(TestSupport::ReadAll(TestSupport::Fixture("google-no-results-consent-link.html")));
    // As the queue hands answers on: a failure's text is its error, and a
    // refusal's page follows its header block.
    const auto headers = [](const char* statusLine, const QString& page = QString()) {
        return QString::fromLatin1(statusLine) + "\r\nContent-Type: text/html\r\n\r\n" + page;
    };
    const struct {
        QString text;
        QString headers;
        bool success;
        bool blocked;
        const char* what;
    } cases[] = {
        {"Error: 429", headers("HTTP/1.1 429 Too Many Requests"), false, true, "429 without its page"},
        {"Error: 429", headers("HTTP/2 429", unusual), false, true, "429 with the unusual-traffic page"},
        {"Error: 403", headers("HTTP/1.1 403 Forbidden", unusual), false, true, "403 with a challenge page"},
        {unusual, headers("HTTP/1.1 200 OK"), true, true, "200 with a challenge page"},
        {"Error: 503", headers("HTTP/1.1 503 Service Unavailable", "Service Unavailable"), false, false,
         "503 without one"},
        {"Error: 404", headers("HTTP/1.1 404 Not Found", unusual), false, false, "404, whatever its page"},
        {noResults, headers("HTTP/1.1 200 OK"), true, false, "no results and a cookie-settings link"},
    };
    for (const auto& c : cases) {
        said.clear();
        engine.ParseRequestResult("red shoes", "Google", c.text, c.headers, c.success);
        EXPECT_EQ(!said.isEmpty(), c.blocked) << c.what;
        if (c.blocked) {
            EXPECT_EQ(said, QStringList{"Google: blocked (challenge page)"}) << c.what;
        }
    }
    // Four blocks, each doubling the pause.
    const CHttpThrottle* throttle = requests.FindThrottle("127.0.0.1:9");
    ASSERT_NE(throttle, nullptr);
    EXPECT_EQ(throttle->m_nPauseFactor, 16);
    EXPECT_FALSE(IsChallengePage(noResults));
}

// An answer over the page cap is said, by its source, not only missed.
TEST_F(LookupDriverTest, PageTooLargeIsSaid) {
    AddRow("red shoes");
    QStringList notices;
    driver.SetNoticeHandler([&](const QString& message) { notices << message; });
    driver.ParseRequestResult("red shoes", "recentnews", "Page too large", "HTTP/1.1 200 OK\r\n\r\n", false);
    driver.ParseRequestResult("red shoes", "Bing", "Error: 404", "HTTP/1.1 404 Not Found\r\n\r\n", false);
    EXPECT_EQ(notices, QStringList{"News: Page too large"});
    EXPECT_EQ(driver.Notices(), QStringList{"News: Page too large"});
}

TEST_F(LookupDriverTest, ChallengePagesDoubleTheHostsPause) {
    TestSupport::CoreApplication();
    CRequestQueue requests;
    CRequestQueueRef<CRequestQueue> ref(requests);
    CLookupDriver engine(&doc, ref);
    CSettingsStore::Set(SettingsKeys::ServiceDuckDuckGo, QStringLiteral("http://127.0.0.1:9"));
    const QString challenge =
        QString::fromUtf8(TestSupport::ReadAll(TestSupport::Fixture("duckduckgo-bot-challenge.html")));
    engine.ParseRequestResult("red shoes", "DuckDuckGo", challenge);
    engine.ParseRequestResult("red shoes", "DuckDuckGo", challenge);
    const CHttpThrottle* throttle = requests.FindThrottle("127.0.0.1:9");
    ASSERT_NE(throttle, nullptr);
    EXPECT_EQ(throttle->m_nPauseFactor, 4);
}

TEST_F(LookupDriverTest, SearchSuggestions) {
    const int row = AddRow("cafea");
    CSettingsStore::Set(SettingsKeys::ServiceSuggestGoogle, QStringLiteral("http://127.0.0.1:9/s?hl={lang}&q="));
    CSettingsStore::Set(SettingsKeys::ServiceSuggestBing, QStringLiteral("http://127.0.0.1:9/b?q="));
    doc.SetMarketRegion("de");
    ASSERT_TRUE(driver.StartLookups("cafea", "all", false));
    QStringList asked;
    for (const QString& line : lines) {
        QString url, tag, kind;
        CRequestQueue::SplitRequestLine(line, url, tag, kind);
        if (kind.startsWith("suggest "))
            asked << kind + " " + url;
    }
    // 39 queries per service: K, K a..z, nine question forms, three modifiers.
    ASSERT_EQ(asked.size(), 78);
    EXPECT_EQ(asked.value(0), "suggest Google http://127.0.0.1:9/s?hl=de&q=cafea");
    EXPECT_EQ(asked.value(1), "suggest Google http://127.0.0.1:9/s?hl=de&q=cafea+a");
    EXPECT_EQ(asked.value(27), "suggest Google http://127.0.0.1:9/s?hl=de&q=how+cafea");
    EXPECT_EQ(asked.value(38), "suggest Google http://127.0.0.1:9/s?hl=de&q=cafea+near");
    EXPECT_EQ(asked.value(39), "suggest Bing http://127.0.0.1:9/b?q=cafea");

    QStringList progress, notices;
    driver.SetSuggestionProgressHandler([&](const QString&, const QString& p) { progress << p; });
    driver.SetNoticeHandler([&](const QString& m) { notices << m; });
    for (int i = 0; i < 78; ++i) {
        QString answer;
        if (i == 0)
            answer = R"(["cafea",["cafea boabe","Cafea Lavazza","cafea"],["",""],[],{"google:suggestrelevance":[1,2]}])";
        else if (i == 1)
            answer = R"(["cafea a",["cafea lavazza","cafea tchibo"]])";
        else if (i == 39)
            answer = "<html>not suggestions</html>";
        else
            answer = R"(["x",[]])";
        driver.ParseRequestResult("cafea", i < 39 ? "suggest Google" : "suggest Bing", answer);
        if (i == 11) {
            EXPECT_EQ(progress.last(), "12 of 78");
        }
        // Shown as they come; only the last answer stamps the source.
        if (i == 1) {
            EXPECT_EQ(doc.m_ResearchTable.GetCellText(row, "Suggestions"),
                      "Cafea Lavazza\ncafea boabe\ncafea tchibo\n");
        }
        if (i < 77) {
            EXPECT_TRUE(doc.m_ResearchTable.GetCell(row, LastCheckColumn(u"Suggestions")).IsEmpty());
        }
    }
    // Ordered by how many answers held them, the keyword itself left out.
    EXPECT_EQ(doc.m_ResearchTable.GetCellText(row, "Suggestions"), "Cafea Lavazza\ncafea boabe\ncafea tchibo\n");
    EXPECT_FALSE(doc.m_ResearchTable.GetCell(row, LastCheckColumn(u"Suggestions")).IsEmpty());
    EXPECT_EQ(notices, QStringList({"\"Suggest Bing\" answered with something else than suggestions"}));
    EXPECT_EQ(driver.SuggestionsProgress("cafea").asked, 0);
}
