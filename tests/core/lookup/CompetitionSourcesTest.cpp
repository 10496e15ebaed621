/*
 * Tests the readers of the competition research sources against fixture pages: search engine
 * results, Amazon search, department and product pages, eBay feeds and search pages, news feeds
 * and headline pages, tweets, and Reddit and Mastodon answers. The fixture project holds one
 * research row, "red shoes". Each ResearchRowChanged signal is counted and the last keyword/source
 * pair is kept. ExpectStored and ExpectUntouched check the source's stamp, the modified flag and
 * the signals together. The last tests check the source table that maps request kinds and views to
 * readers and columns.
 */
#include "core/app/CSettingsStore.h"
#include "core/lookup/CLookupDriver.h"
#include "core/lookup/CompetitionSources.h"
#include "core/lookup/ResearchSources.h"
#include "core/project/COrmondDoc.h"
#include "core/research/IRequestQueue.h"
#include "core/research/ResultAddresses.h"
#include "core/research/SocialMessages.h"
#include "core/util/DateText.h"
#include "support/TestSupport.h"

#include "core/research/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace SettingsKeys;

namespace {

// Loads a fixture file and decodes its bytes as UTF-8.
QString Page(const char* fixture) {
    return QString::fromUtf8(TestSupport::ReadAll(TestSupport::Fixture(fixture)));
}

class CompetitionSourcesTest : public ::testing::Test {
protected:
    TestSupport::ScopedSettingsHome home;
    COrmondDoc doc;
    int updates = 0;
    QString changed; // "keyword/source" of the last research row announced
    int row = -1;

    // The modified flag is cleared after the row is added, so a test sees only changes made by the
    // reader under test.
    void SetUp() override {
        QObject::connect(&doc, &COrmondDoc::ResearchRowChanged, [this](const QString& keyword, const QString& source) {
            ++updates;
            changed = keyword + u'/' + source;
        });
        doc.FindOrAddKeywordRow("red shoes", row);
        doc.SetModifiedFlag(false);
    }
    QString Cell(QStringView column) const { return doc.m_ResearchTable.GetCellText(row, column.toString()); }
    // True only when the source's last-check cell holds a date value that IsUsableDate accepts; an
    // empty or text cell does not count.
    bool Stamped(QStringView source) const {
        const CVariant v = doc.m_ResearchTable.GetCell(row, LastCheckColumn(source));
        return v.Type() == VT_DATE && IsUsableDate(CDateValue(v.AsReal()));
    }
    // Stored, stamped, modified and shown.
    void ExpectStored(QStringView stamp) {
        EXPECT_TRUE(Stamped(stamp));
        EXPECT_TRUE(doc.IsModified());
        EXPECT_GT(updates, 0);
        EXPECT_EQ(changed, QStringLiteral("red shoes/") + stamp.toString());
    }
    void ExpectUntouched(QStringView stamp) {
        EXPECT_FALSE(Stamped(stamp));
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(updates, 0);
    }
};

// One result in the h3 class=r form with a fixed address, so each call adds one title and one
// address.
QString GoogleResult(const QString& title) {
    return "<h3 class=r><a href=\"http://g.example/\">" + title + "</a></h3>";
}

} // namespace

// The engines' titles are analysed only once every engine has answered. Until then the stamp stays
// unset and no row change is signalled, but the stored search results already mark the project
// modified.
TEST_F(CompetitionSourcesTest, SearchResultsFillTitleAndSemanticOnceAllEnginesAnswered) {
    const QString google = GoogleResult("Red Running Shoes") + GoogleResult("Running Shoes Sale");
    EXPECT_TRUE(AddSearchResult(doc, "red shoes", "Google", google));
    EXPECT_TRUE(AddSearchResult(doc, "red shoes", "yahoo", "error: timed out"));
    // Not analysed yet, but Google's addresses are kept in the project.
    EXPECT_FALSE(Stamped(ResearchColumns::kCompetitionStamp));
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(doc.IsModified());
    // Each address is kept on its own line as engine, rank and address, separated by tabs.
    EXPECT_EQ(Cell(kResultUrlsColumn), "Google\t1\thttp://g.example/\nGoogle\t2\thttp://g.example/\n");
    EXPECT_TRUE(AddSearchResult(doc, "red shoes", "Bing", "<item><title>Red Shoes Store</title></item>"));
    // Titles from all engines are merged into one sorted list, one per line. Yahoo's error text
    // adds none.
    EXPECT_EQ(Cell(ResearchColumns::kTitle), "Red Running Shoes\nRed Shoes Store\nRunning Shoes Sale\n");
    EXPECT_EQ(Cell(ResearchColumns::kSemantic), "Running Shoes\n");
    ExpectStored(ResearchColumns::kCompetitionStamp);
    // The pages of a keyword without a research row are still kept.
    EXPECT_TRUE(AddSearchResult(doc, "blue shoes", "Google", google));
    EXPECT_EQ(doc.m_SearchResults.FindRowNoCase("Keyword", "blue shoes"), 1);
    // An empty keyword is refused.
    EXPECT_FALSE(AddSearchResult(doc, "", "Google", google));
}

// A search page with a department box queues one request line, "url::keyword::amazonproducts". The
// host follows the market region, and nothing is stored or stamped yet.
TEST_F(CompetitionSourcesTest, AmazonSearchPageQueuesTheTopDepartment) {
    const struct {
        const char* region;
        const char* line;
    } cases[] = {
        {"uk", "https://www.amazon.co.uk/s/ref=x?node=1::red shoes::amazonproducts"},
        {"us", "https://www.amazon.com/s/ref=x?node=1::red shoes::amazonproducts"},
        {"de", "https://www.amazon.de/s/ref=x?node=1::red shoes::amazonproducts"},
    };
    const QString page = Page("amazon-search-department-box.html");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        doc.m_strMarketRegion = c.region;
        QStringList lines;
        CRequestLineList queue(lines);
        EXPECT_EQ(HandleAmazonSearchPage(doc, queue, "red shoes", page), AmazonPageOutcome::DepartmentQueued);
        EXPECT_EQ(lines, QStringList({c.line}));
    }
    ExpectUntouched(ResearchColumns::kAmazonStamp);

    // A configured US service address replaces the scheme and host of the queued department
    // address.
    CSettingsStore::Set(ServiceAmazonUS, "http://127.0.0.1:9100");
    doc.m_strMarketRegion = "us";
    QStringList lines;
    CRequestLineList queue(lines);
    HandleAmazonSearchPage(doc, queue, "red shoes", page);
    EXPECT_EQ(lines, QStringList({"http://127.0.0.1:9100/s/ref=x?node=1::red shoes::amazonproducts"}));
}

// A department is found by the "store" box or a case-sensitive "<h2>Department</h2>". The link is
// entity-decoded and trimmed. The address is built only for a relative path or the region's own
// host, compared without regard to case. Look-alike hosts, user-info hosts, other schemes and a
// bare "/" give "". A sort=salesrank parameter is dropped from the query.
TEST_F(CompetitionSourcesTest, AmazonDepartmentLinks) {
    const struct {
        const char* page;
        bool found;
        const char* link;
        const char* url;
    } cases[] = {
        {"<div class=\"store\"><a href=\"/s?k=1&amp;sort=salesrank&amp;b=2\">x</a>", true,
         "/s?k=1&sort=salesrank&b=2", "https://www.amazon.com/s?k=1&b=2"},
        // Only the service's own host.
        {"<h2>Department</h2><a href=\"http://other.example/dept\">x</a>", true, "http://other.example/dept", ""},
        {"<h2>Department</h2><a href=\"http://www.amazon.com.evil.example/d\">x</a>", true,
         "http://www.amazon.com.evil.example/d", ""},
        {"<h2>Department</h2><a href=\"http://x@evil.example/d\">x</a>", true, "http://x@evil.example/d", ""},
        {"<h2>Department</h2><a href=\"HTTPS://WWW.AMAZON.COM/dept\">x</a>", true, "HTTPS://WWW.AMAZON.COM/dept",
         "HTTPS://WWW.AMAZON.COM/dept"},
        {"<h2>Department</h2><a href=\" /rel \">x</a>", true, "/rel", "https://www.amazon.com/rel"},
        // A fetched page does not choose other kinds of address.
        {"<h2>Department</h2><a href=\"file:///etc/passwd\">x</a>", true, "file:///etc/passwd", ""},
        {"<h2>Department</h2><a href=\"/\">x</a>", true, "/", ""},
        {"<h2>Department</h2> no link", true, "", ""},
        {"<h2>department</h2><a href=\"/s\">x</a>", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const AmazonDepartment d = FindAmazonDepartment(c.page);
        EXPECT_EQ(d.found, c.found);
        EXPECT_EQ(d.link.toStdString(), c.link);
        EXPECT_EQ(AmazonDepartmentUrl(d.link, "us").toStdString(), c.url);
    }
    QStringList lines;
    CRequestLineList queue(lines);
    // A department box without a link queues nothing and stores nothing.
    EXPECT_EQ(HandleAmazonSearchPage(doc, queue, "red shoes", "<h2>Department</h2> no link"),
              AmazonPageOutcome::NothingFound);
    EXPECT_TRUE(lines.isEmpty());
    ExpectUntouched(ResearchColumns::kAmazonStamp);
}

TEST_F(CompetitionSourcesTest, AmazonProductPages) {
    const struct {
        const char* fixture;
        const char* product;
    } cases[] = {
        {"amazon-product-titles-two-kinds.html", "Red & Blue  Shoes\nGreen Boots\n\n"},
        {"amazon-h2-data-attribute.html", "Freiglas Bottle 1,0l\nSteel & Glass  Flask\nKids Bottle\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // The first fixture's expected product text ends in an empty line, so a blank title is
        // kept as an empty line.
        EXPECT_TRUE(ParseAmazonProducts(doc, "red shoes", Page(c.fixture)));
        EXPECT_EQ(Cell(ResearchColumns::kProduct).toStdString(), c.product);
        ExpectStored(ResearchColumns::kAmazonStamp);
    }
    // Keywords match exactly, so "Red Shoes" finds no row and nothing is stored.
    EXPECT_FALSE(ParseAmazonProducts(doc, "Red Shoes", Page("amazon-h2-data-attribute.html")));
}

TEST_F(CompetitionSourcesTest, AmazonPageWithoutDepartmentBoxIsAProductList) {
    QStringList lines;
    CRequestLineList queue(lines);
    // An error line reads as a product page without products.
    EXPECT_EQ(HandleAmazonSearchPage(doc, queue, "red shoes", "Couldn't connect to server"),
              AmazonPageOutcome::ReadAsProducts);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(doc.m_ResearchTable.GetCell(row, "Product").Type(), VT_BSTR);
    EXPECT_TRUE(Cell(ResearchColumns::kProduct).isEmpty());
    ExpectStored(ResearchColumns::kAmazonStamp);
}

TEST_F(CompetitionSourcesTest, AmazonTitleMarkers) {
    const struct {
        const char* name;
        QString page;
        QStringList titles;
    } cases[] = {
        {"first kind of the list only",
         "<span class=\"srTitle\">S</span><div class=\"productTitle\">P</div><span "
         "class=\"srTitle\">T</span>",
         {"P"}},
        {"markers are case-sensitive", "<DIV CLASS=\"TITLE\">x</DIV><div class=title>y</div>", {"y"}},
        {"scripts and comments do not count",
         "<script>class=productTitle>no</div></script><div class=\"data\">a</a>",
         {"a"}},
        {"an open marker without a close marker",
         "<span class=\"lrg bold\">a</span><span class=\"lrg bold\">b",
         {"a"}},
        {"attribute tags, nested ones ignored",
         "<h2 data-attribute=\"a\">A<h2 data-attribute=\"b\">B</h2><h2 data-attribute=\"c\">C</h2>",
         {"A B", "C"}},
        {"attribute tag without its end", "<h2 data-attribute=\"a\" no end", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtractAmazonProductTitles(c.page), c.titles);
    }
}

// The feed's duplicate titles appear once in the Ebay cell.
TEST_F(CompetitionSourcesTest, EbayFeeds) {
    EXPECT_TRUE(HandleEbayFeed(doc, "red shoes", Page("ebay-feed-duplicate-titles.xml")));
    EXPECT_EQ(Cell(ResearchColumns::kEbay), "A B\nred shoes | eBay\nRed Shoes\" &  Laces  *NEW\n");
    ExpectStored(ResearchColumns::kEbayStamp);

    // An error feed is read through its item addresses.
    EXPECT_TRUE(HandleEbayFeed(doc, "red shoes", Page("ebay-feed-error-item-addresses.xml")));
    EXPECT_EQ(Cell(ResearchColumns::kEbay), "Blue Suede Shoes\neBay Search: (Error)\nRed Boots\n");
}

TEST_F(CompetitionSourcesTest, TodaysShopPages) {
    const struct {
        const char* fixture;
        QStringList titles;
    } cases[] = {
        // Named references of every kind are decoded.
        {"amazon-2022-s-search-result.html",
         {"The Risks of Prescription Drugs (A Columbia Book)",
          QString::fromUtf16(u"Thermos 51\u00b0 Nord \u201cuberBottle\u201c \u2022 1L")}},
        // The 2019 page keeps its later results in a comment; scripts still do not count.
        {"amazon-2019-commented-later-results.html", {"Glass Bottle 1L", "Steel Bottle & Cap", "Later Bottle"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        EXPECT_EQ(ExtractAmazonProductTitles(Page(c.fixture)), c.titles);
    }
    // eBay's search page: the placeholder and the "New Listing" label left out, duplicates once.
    EXPECT_TRUE(HandleEbayFeed(doc, "red shoes", Page("ebay-search-page-s-item.html")));
    EXPECT_EQ(Cell(ResearchColumns::kEbay), "Batman Batcycle Lot 3\nFisher-Price Imaginext Batman motorcycle & figure\n");
    ExpectStored(ResearchColumns::kEbayStamp);
    // Listings are read only from links under the given item address.
    EXPECT_EQ(ExtractEbayListings(Page("ebay-search-page-s-card.html"), "http://www.ebay.com/itm/"),
              QStringList({"Imaginext Batcycle"}));
}

TEST_F(CompetitionSourcesTest, NewsSearchFeed) {
    // Each feed title is stored on its own line, in the order shown.
    EXPECT_TRUE(HandleNewsPage(doc, "red shoes", Page("news-feed-publisher-suffix.xml")));
    EXPECT_EQ(Cell(ResearchColumns::kNews), "Caffeine reversed memory problems\nCoffee & naps - what works\nSleep - the basics\n");
    ExpectStored(ResearchColumns::kNewsStamp);
}

TEST_F(CompetitionSourcesTest, EbayFeedsThatStoreNothing) {
    // An error text stores nothing, and "blue shoes" has no research row to store into.
    EXPECT_FALSE(HandleEbayFeed(doc, "red shoes", "Couldn't resolve host"));
    EXPECT_FALSE(HandleEbayFeed(doc, "blue shoes", Page("ebay-feed-duplicate-titles.xml")));
    ExpectUntouched(ResearchColumns::kEbayStamp);
    // The item addresses follow the "eBay Items" setting.
    EXPECT_EQ(ExtractEbayListings("<a href=\"http://127.0.0.1:9/itm/Red-Hat/1\">", "http://127.0.0.1:9/itm/"),
              QStringList({"Red Hat"}));
    EXPECT_TRUE(
        ExtractEbayListings("<a href=\"http://127.0.0.1:9/itm/Red-Hat/1\">", "http://www.ebay.com/itm/")
            .isEmpty());
    // Items linked by the other scheme than the setting's are the same items.
    EXPECT_EQ(ExtractEbayListings("<a href=\"http://127.0.0.1:9/itm/Red-Hat/1\">", "https://127.0.0.1:9/itm/"),
              QStringList({"Red Hat"}));
}

// Both the h2 headline and the three h3 class=r headlines are kept, with inner spaces left as they
// are.
TEST_F(CompetitionSourcesTest, NewsHeadlines) {
    EXPECT_TRUE(HandleNewsPage(doc, "red shoes", Page("news-one-h2-three-h3r.html")));
    EXPECT_EQ(Cell(ResearchColumns::kNews),
              "Shoe sales  soar  & more\nRed shoes return\nBoots of the year\nLaces: a history\n");
    ExpectStored(ResearchColumns::kNewsStamp);
    // More than two h2 headlines: no h3 ones.
    EXPECT_EQ(
        ExtractNewsHeadlines("<h2 class=\"title\">a</h2><h2 class=\"title\">b</h2><h2 class=\"title\">c</h2>"
                             "<h3 class=\"r\">d</h3>"),
        QStringList({"a", "b", "c"}));
    EXPECT_EQ(ExtractNewsHeadlines("<h3 class=r>e</h3><h3 class=r>f</h3>"), QStringList({"e", "f"}));
    // Every reference decoded, once.
    EXPECT_EQ(ExtractNewsHeadlines("<rss><channel><item><title>Don&#x27;t miss the caf&#xE9; - Paper</title></item>"
                                   "<item><title>&AMP;lt;script&AMP;gt; tags</title></item></channel></rss>"),
              QStringList({QString::fromUtf16(u"Don't miss the caf\u00e9"), "&lt;script&gt; tags"}));
}

TEST_F(CompetitionSourcesTest, NewsPagesThatStoreNothing) {
    EXPECT_FALSE(HandleNewsPage(doc, "red shoes", "<html>no headlines</html>"));
    // The doubled space makes "red  shoes" another keyword with no row.
    EXPECT_FALSE(HandleNewsPage(doc, "red  shoes", Page("news-one-h2-three-h3r.html")));
    ExpectUntouched(ResearchColumns::kNewsStamp);
}

TEST_F(CompetitionSourcesTest, HarvestTweets) {
    QString awaited = "red shoes";
    // A page without tweets leaves the keyword awaited.
    EXPECT_FALSE(HarvestTweets(doc, awaited, "<body>loading</body>"));
    EXPECT_EQ(awaited, "red shoes");
    ExpectUntouched(ResearchColumns::kTweetsStamp);

    // Once the tweets are stored, the awaited keyword is cleared, so later loads of the same page
    // store nothing.
    EXPECT_TRUE(HarvestTweets(doc, awaited, Page("twitter-search-body-tweets.html")));
    EXPECT_TRUE(awaited.isEmpty());
    EXPECT_EQ(Cell(ResearchColumns::kTweets),
              QString::fromUtf16(u"Great sale \u2013 now\nNew  #shoes  in store\n"));
    ExpectStored(ResearchColumns::kTweetsStamp);

    // Once harvested, later loads store nothing.
    EXPECT_FALSE(HarvestTweets(doc, awaited, Page("twitter-search-body-tweets.html")));
    // A keyword without a row also clears the awaited keyword, but stores nothing and returns
    // false.
    awaited = "no such row";
    EXPECT_FALSE(HarvestTweets(doc, awaited, Page("twitter-search-body-tweets.html")));
    EXPECT_TRUE(awaited.isEmpty());
}

// Each named column must be found back, as the very same entry, by its view and by its ideas name.
// IdeaColumnNames must list those names in table order, joined by ", ".
TEST_F(CompetitionSourcesTest, EverySourceColumnHasItsViewAndIdeasName) {
    QStringList names;
    for (const ResearchSourceRow& source : ResearchSourceTable) {
        for (const ResearchIdeaColumn& c : source.columns) {
            if (c.column.isEmpty())
                continue;
            SCOPED_TRACE(c.column.toString().toStdString());
            EXPECT_EQ(FindViewColumn(c.view), &c);
            EXPECT_EQ(FindIdeaColumn(c.ideasName), &c);
            names << c.ideasName.toString();
        }
    }
    EXPECT_EQ(IdeaColumnNames(), names.join(", "));
    EXPECT_EQ(FindIdeaColumn(u"videos"), nullptr);
    // Older projects' product search column has a view but no source.
    ASSERT_NE(FindViewColumn(ResearchView::ProductSearch), nullptr);
    EXPECT_EQ(FindViewColumn(ResearchView::ProductSearch)->column, u"Product Search");
    EXPECT_TRUE(FindViewColumn(ResearchView::ProductSearch)->ideasName.isEmpty());
    EXPECT_EQ(FindViewColumn(ResearchView::SingleWordIdeas), nullptr);
}

// Kinds are matched without regard to case. "suggest " needs a service name after it to find a
// reader. SourceOfKind gives the engine's own name for engines, the row's name for other readers,
// and an unknown kind unchanged.
TEST_F(CompetitionSourcesTest, EveryRequestKindFindsItsReader) {
    const struct {
        const char* kind;
        const char* source; // the row's name; empty: no reader
        const char* blockedAs;
    } cases[] = {
        {"amazon", "Amazon", "Amazon"},
        {"AmazonProducts", "Amazon", "Amazon"},
        {"recentnews", "News", "News"},
        {"EBAY", "Ebay", "Ebay"},
        {"google", "Competition", "Google"},
        {"duckduckgo", "Competition", "DuckDuckGo"},
        {"suggest Bing", "Suggestions", "Suggestions"},
        {"suggest ", "", "suggest "},
        {"suggestions", "", "suggestions"},
        {"trends", "", "trends"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const ResearchSourceRow* source = nullptr;
        const ResearchReader* reader = FindResearchReader(QString::fromUtf8(c.kind), &source);
        if (!*c.source) {
            EXPECT_EQ(reader, nullptr);
        } else {
            ASSERT_NE(reader, nullptr);
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->name, QString::fromUtf8(c.source));
            EXPECT_NE(reader->read, nullptr);
        }
        EXPECT_EQ(CLookupDriver::SourceOfKind(QString::fromUtf8(c.kind)), QString::fromUtf8(c.blockedAs));
    }
    // Every row starts its lookups and every reader reads.
    for (const ResearchSourceRow& row : ResearchSourceTable) {
        EXPECT_NE(row.start, nullptr) << row.name.toString().toStdString();
        for (const ResearchReader& r : row.readers)
            if (!r.kind.isEmpty()) {
                // A reader kind ending in a space is a prefix, so a character is added before it
                // is looked up again.
                EXPECT_EQ(FindResearchReader(r.kind.endsWith(u' ') ? r.kind.toString() + u'x' : r.kind.toString()),
                          &r);
            }
    }
}

// GetResearchText returns the current view's column in the current row. News was never set,
// SingleWordIdeas has no column, and rows 2 and -1 do not exist, so each of these gives empty
// text.
TEST_F(CompetitionSourcesTest, ResearchTextOfTheCurrentView) {
    int other;
    doc.FindOrAddKeywordRow("shoes", other);
    doc.m_ResearchTable.SetCellText(other, "Product", "p\n");
    doc.m_ResearchTable.SetCellText(other, "Tweets", "t\n");
    doc.m_ResearchTable.SetCellText(other, "Product Search", "ps\n");
    doc.m_ResearchTable.SetCellText(other, "Suggestions", "s\n");
    const struct {
        ResearchView view;
        const char* text;
    } cases[] = {
        {ResearchView::ProductIdeas, "p\n"}, {ResearchView::SocialIdeas, "t\n"},
        {ResearchView::ProductSearch, "ps\n"}, {ResearchView::NewsIdeas, ""},
        {ResearchView::SingleWordIdeas, ""}, {ResearchView::SuggestionIdeas, "s\n"},
    };
    doc.m_nCurrentRow = other;
    for (const auto& c : cases) {
        doc.SetCurrentView(c.view);
        EXPECT_EQ(GetResearchText(doc).toStdString(), c.text) << int(c.view);
    }
    doc.m_nCurrentRow = 2;
    EXPECT_TRUE(GetResearchText(doc).isEmpty());
    doc.m_nCurrentRow = -1;
    EXPECT_TRUE(GetResearchText(doc).isEmpty());
}

TEST_F(CompetitionSourcesTest, ListingTitlesWithoutBadgesAndHiddenText) {
    // Whatever language the badge and the screen-reader text are in.
    EXPECT_EQ(ExtractEbayListings(Page("ebay-search-page-badges-and-hidden-text.html"), "http://www.ebay.com/itm/"),
              QStringList({"Dell XPS 13 9310 i7", "HP Pavilion 15", QString::fromUtf16(u"Port\u00e1til Lenovo ThinkPad")}));
}

// Each reader fills the list and returns true only for an answer in its own service's form.
// Errors, the other service's answers and challenge pages give false and leave the list empty.
TEST_F(CompetitionSourcesTest, SocialAnswers) {
    using Reader = bool (*)(const QString&, QStringList&);
    const struct {
        const char* fixture;
        Reader reader;
        bool read;
        QStringList messages;
    } cases[] = {
        // One line each, entities decoded, blank titles skipped.
        {"reddit-search-two-posts.json", ParseRedditMessages, true,
         {"Best red shoes for running? Need help", "Red shoes & blue jeans: yes or no"}},
        // Hash tags keep their word, other links and their hidden parts go; a boost gives its own text.
        {"mastodon-tag-timeline-boost-and-hidden-link.json", ParseMastodonMessages, true,
         {"New redshoes in the shop! Details", "Red shoes & rain never again"}},
        {"mastodon-tag-timeline-empty.json", ParseMastodonMessages, true, {}},
        // Error answers and answers of the other service are none.
        {"reddit-error-too-many-requests.json", ParseRedditMessages, false, {}},
        {"reddit-search-two-posts.json", ParseMastodonMessages, false, {}},
        {"mastodon-tag-timeline-empty.json", ParseRedditMessages, false, {}},
        {"duckduckgo-bot-challenge.html", ParseRedditMessages, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        QStringList messages;
        EXPECT_EQ(c.reader(Page(c.fixture), messages), c.read);
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(CompetitionSourcesTest, SocialAddressesAndWhyTheViewIsEmpty) {
    CSettingsStore::Set(SettingsKeys::ServiceSocialReddit, QStringLiteral("http://127.0.0.1:9/"));
    CSettingsStore::Set(SettingsKeys::ServiceSocialMastodon, QStringLiteral("http://127.0.0.1:8"));
    // The keyword is trimmed, inner spaces become one %20 and "&" becomes %26. The setting's
    // trailing slash is not doubled.
    EXPECT_EQ(RedditSearchUrl(" red  shoes&co "), "http://127.0.0.1:9/search.json?q=red%20shoes%26co&sort=relevance&t=month");
    // The Mastodon tag keeps only letters and digits. "&&" leaves nothing, so no address is built.
    EXPECT_EQ(MastodonTagUrl("Red shoes & co."), "http://127.0.0.1:8/api/v1/timelines/tag/Redshoesco?limit=40");
    EXPECT_EQ(MastodonTagUrl("&&"), "");

    // Row 0 is the fixture's "red shoes" row.
    doc.m_nCurrentRow = 0;
    doc.SetCurrentView(FindIdeaColumn(u"tweets")->view);
    EXPECT_TRUE(SocialMessagesNotice(doc).contains("yet"));
    // Reddit's answer stays until Mastodon's joins it.
    EXPECT_TRUE(StoreSocialMessages(doc, "red shoes", {"b", "a"}, false, true));
    EXPECT_TRUE(StoreSocialMessages(doc, "red shoes", {"c", "a"}, true, true));
    EXPECT_EQ(Cell(ResearchColumns::kTweets), "a\nb\nc\n");
    EXPECT_EQ(SocialMessagesNotice(doc), "");
    // An empty answer of the first kind changes the notice to say the services answered.
    StoreSocialMessages(doc, "red shoes", {}, false, true);
    EXPECT_TRUE(SocialMessagesNotice(doc).contains("answered")) << SocialMessagesNotice(doc).toStdString();
    // With both service addresses empty, the notice says so.
    CSettingsStore::Set(SettingsKeys::ServiceSocialReddit, QStringLiteral(""));
    CSettingsStore::Set(SettingsKeys::ServiceSocialMastodon, QStringLiteral(""));
    EXPECT_TRUE(SocialMessagesNotice(doc).contains("both empty"));
    // A keyword without a research row stores nothing.
    EXPECT_FALSE(StoreSocialMessages(doc, "no row", {"x"}, false, true));
}
