/*
 * Tests the functions that turn a keyword and a market region into request addresses for Google,
 * Yahoo, Bing, DuckDuckGo, the shops, Twitter and Google News. It also covers the parser that
 * pulls region tokens out of keyword text, request queueing, and the parsing and tallying of
 * suggestion answers. Region codes are matched ignoring case against MarketRegionTable, and text
 * after a colon is ignored; a code outside the table gets a per-engine fallback. Each fixture test
 * holds a ScopedSettingsHome, and the default-address expectations depend on the service-address
 * overrides written in one test not reaching the others. Queued requests take the form
 * url::tag::kind, and a line equal to a queued one apart from case is refused.
 */
#include "core/app/CSettingsStore.h"
#include "core/lookup/CLookupDriver.h"
#include "core/project/COrmondDoc.h"
#include "core/research/IRequestQueue.h"
#include "core/research/SearchQueries.h"
#include "core/research/SearchSuggestions.h"
#include "support/TestSupport.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace SettingsKeys;

namespace {

class SearchQueriesTest : public ::testing::Test {
protected:
    // Lives for the whole test. EngineAddressesPerRegion expects the default hosts, so the
    // CSettingsStore::Set calls in other tests must not outlast the test that made them.
    TestSupport::ScopedSettingsHome home;
};

// Narrows to std::string so EXPECT_EQ can compare against plain char literals and print both sides
// readably on failure.
std::string S(const QString& s) {
    return s.toStdString();
}

} // namespace

// Every case asks for the same keyword with a count of 100. Google and Yahoo pass 100 through,
// while Bing caps it at count=50. For example, "de" gives google.de with gl=de&hl=de, Yahoo gets
// vc=de&vl=lang_de&fl=1, and Bing gets setmkt=de-DE. "uk" gives google.co.uk with no hl and Yahoo
// vc=gb. Case does not matter ("BE-FR", "AU"), and "us:old" behaves exactly like "us".
TEST_F(SearchQueriesTest, EngineAddressesPerRegion) {
    const struct {
        const char* region;
        const char* google;
        const char* yahoo;
        const char* bing;
    } cases[] = {
        {"us", "https://www.google.com/search?q=red+shoes&num=100&gl=us&hl=en",
         "https://search.yahoo.com/search?p=red+shoes&n=100&vc=us",
         "https://www.bing.com/"
         "search?q=red+shoes&count=50&setlang=en-US&format=rss&setmkt=en-US&showResults=1"},
        // An empty region is a "us" request for Google only.
        {"", "https://www.google.com/search?q=red+shoes&num=100&gl=us&hl=en",
         "https://search.yahoo.com/search?p=red+shoes&n=100",
         "https://www.bing.com/search?q=red+shoes&count=50&setlang=en-US&format=rss&showResults=1"},
        {"us:old", "https://www.google.com/search?q=red+shoes&num=100&gl=us&hl=en",
         "https://search.yahoo.com/search?p=red+shoes&n=100&vc=us",
         "https://www.bing.com/"
         "search?q=red+shoes&count=50&setlang=en-US&format=rss&setmkt=en-US&showResults=1"},
        {"uk", "https://www.google.co.uk/search?q=red+shoes&num=100&gl=uk",
         "https://search.yahoo.com/search?p=red+shoes&n=100&vc=gb",
         "https://www.bing.com/"
         "search?q=red+shoes&count=50&setlang=en-US&format=rss&setmkt=en-GB&showResults=1"},
        {"de", "https://www.google.de/search?q=red+shoes&num=100&gl=de&hl=de",
         "https://search.yahoo.com/search?p=red+shoes&n=100&vc=de&vl=lang_de&fl=1",
         "https://www.bing.com/"
         "search?q=red+shoes&count=50&setlang=en-US&format=rss&setmkt=de-DE&showResults=1"},
        {"BE-FR", "https://www.google.be/search?q=red+shoes&num=100&gl=be&hl=fr",
         "https://search.yahoo.com/search?p=red+shoes&n=100",
         "https://www.bing.com/"
         "search?q=red+shoes&count=50&setlang=en-US&format=rss&setmkt=fr-BE&showResults=1"},
        {"be-nl", "https://www.google.be/search?q=red+shoes&num=100&gl=be&hl=nl",
         "https://search.yahoo.com/search?p=red+shoes&n=100",
         "https://www.bing.com/"
         "search?q=red+shoes&count=50&setlang=en-US&format=rss&setmkt=nl-BE&showResults=1"},
        {"AU", "https://www.google.com.au/search?q=red+shoes&num=100&gl=au",
         "https://search.yahoo.com/search?p=red+shoes&n=100&vc=au",
         "https://www.bing.com/"
         "search?q=red+shoes&count=50&setlang=en-US&format=rss&setmkt=en-AU&showResults=1"},
        // The hl text keeps its case.
        {"cn", "https://www.google.cn/search?q=red+shoes&num=100&gl=cn&hl=zh-CN",
         "https://search.yahoo.com/search?p=red+shoes&n=100",
         "https://www.bing.com/"
         "search?q=red+shoes&count=50&setlang=en-US&format=rss&setmkt=zh-CN&showResults=1"},
        {"pl", "https://www.google.pl/search?q=red+shoes&num=100&gl=pl&hl=pl",
         "https://search.yahoo.com/search?p=red+shoes&n=100&vc=pl&vl=lang_pl&fl=1",
         "https://www.bing.com/search?q=red+shoes&count=50&setlang=en-US&format=rss&showResults=1"},
        // A code outside the table names Google's site and nothing else.
        {"MX", "https://www.google.mx/search?q=red+shoes&num=100&gl=mx",
         "https://search.yahoo.com/search?p=red+shoes&n=100",
         "https://www.bing.com/search?q=red+shoes&count=50&setlang=en-US&format=rss&showResults=1"},
        // A code that is no region code cannot become part of a host name.
        {"evil.example/x", "https://www.google.com/search?q=red+shoes&num=100&gl=us&hl=en",
         "https://search.yahoo.com/search?p=red+shoes&n=100",
         "https://www.bing.com/search?q=red+shoes&count=50&setlang=en-US&format=rss&showResults=1"},
    };
    for (const auto& c : cases) {
        // Labels any failure with the region, because one loop runs all the rows.
        SCOPED_TRACE(c.region);
        EXPECT_EQ(S(BuildGoogleSearchUrl("red+shoes", 100, c.region)), c.google);
        EXPECT_EQ(S(BuildYahooSearchUrl("red+shoes", 100, c.region)), c.yahoo);
        EXPECT_EQ(S(BuildBingSearchUrl("red+shoes", 100, c.region)), c.bing);
    }
}

// The row count is pinned, so adding or removing a region must update this test. googleHl holds
// the whole "&hl=..." fragment, and the additions are query fragments appended as they stand. An
// empty one adds nothing, as "is" shows for Bing.
TEST_F(SearchQueriesTest, RegionTableIsComplete) {
    EXPECT_EQ(MarketRegionTable.size(), 22u);
    const MarketRegionRow* za = FindMarketRegion(u"ZA");
    ASSERT_NE(za, nullptr);
    EXPECT_EQ(za->googleDomain, u"co.za");
    EXPECT_EQ(za->googleHl, u"&hl=af");
    EXPECT_TRUE(za->yahooAdditions.isEmpty());
    EXPECT_EQ(za->bingAdditions, u"&setmkt=en-ZA");
    EXPECT_TRUE(FindMarketRegion(u"is")->bingAdditions.isEmpty());
    // Lookup ignores case ("ZA" and "is" are both found), so a null here means "mx" has no row at
    // all. That is why MX only gets its own Google host in the address test.
    EXPECT_EQ(FindMarketRegion(u"mx"), nullptr);
}

TEST_F(SearchQueriesTest, CountsAndKeywordEncoding) {
    // Bing clamps the count: 20 stays 20, while 51 becomes 50. The surrounding "&" shows the value
    // is a whole parameter.
    EXPECT_TRUE(BuildBingSearchUrl("a", 20, "us").contains(u"&count=20&"));
    EXPECT_TRUE(BuildBingSearchUrl("a", 51, "us").contains(u"&count=50&"));
    // Google has no such cap, so a small count like 7 passes through as it is.
    EXPECT_TRUE(BuildGoogleSearchUrl("a", 7, "us").contains(u"&num=7&"));
    // "+" stays; quotes and other characters are percent-encoded as UTF-8.
    EXPECT_EQ(S(BuildYahooSearchUrl(QString::fromUtf16(u"caf\u00e9+\"x\""), 10, "")),
              "https://search.yahoo.com/search?p=caf%C3%A9+%22x%22&n=10");
}

// A service setting replaces the scheme and host of an engine's address. In the Google template,
// {domain} is replaced by the region's googleDomain: "co.uk" for uk, and "com" for an empty region
// through GoogleSiteAddress.
TEST_F(SearchQueriesTest, HostsComeFromServiceAddresses) {
    CSettingsStore::Set(ServiceGoogle, "http://127.0.0.1:8081/g-{domain}");
    CSettingsStore::Set(ServiceYahoo, "http://127.0.0.1:8082");
    CSettingsStore::Set(ServiceBing, "http://127.0.0.1:8083");
    // The path and query built for the region are appended after the substituted template, so
    // "/search?..." follows "/g-co.uk".
    EXPECT_EQ(S(BuildGoogleSearchUrl("x", 100, "uk")),
              "http://127.0.0.1:8081/g-co.uk/search?q=x&num=100&gl=uk");
    EXPECT_EQ(S(GoogleSiteAddress("")), "http://127.0.0.1:8081/g-com");
    // Yahoo keeps its region parameters (vc=gb) when its host is replaced.
    EXPECT_EQ(S(BuildYahooSearchUrl("x", 100, "uk")), "http://127.0.0.1:8082/search?p=x&n=100&vc=gb");
    EXPECT_TRUE(BuildBingSearchUrl("x", 100, "uk").startsWith(u"http://127.0.0.1:8083/search?q=x&count=50"));
    // A template without {domain} drops the country domain, yet the region's gl and hl parameters
    // still follow.
    CSettingsStore::Set(ServiceGoogle, "http://127.0.0.1:8081");
    EXPECT_EQ(S(BuildGoogleSearchUrl("x", 100, "de")),
              "http://127.0.0.1:8081/search?q=x&num=100&gl=de&hl=de");
}

// Tokens are two letters in braces, all upper or all lower case. A mixed-case "{De}" is left in
// the keyword and yields no region. The region comes back lower-cased, and "{en}" becomes "us";
// with both {de} and {en} present, "us" wins in either order. Removing a token does not collapse
// the spaces around it ("red  shoes"), but the ends are trimmed. Text without a token gives an
// empty region.
TEST_F(SearchQueriesTest, RegionTokens) {
    const struct {
        const char* text;
        const char* keyword;
        const char* region;
    } cases[] = {
        {"shoes {DE}", "shoes", "de"},
        {"{it}", "", "it"},
        {" {IT} ", "", "it"},
        {"{de} {en} shoes", "shoes", "us"},
        {"{EN}{de}", "", "us"},
        {"{us}red{US} shoes", "red shoes", "us"},
        {"red {de} shoes", "red  shoes", "de"},
        {"{De} shoes", "{De} shoes", ""},
        {"  plain words ", "plain words", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RegionTokenResult r = ApplyRegionTokens(QString::fromUtf8(c.text));
        EXPECT_EQ(S(r.keyword), c.keyword);
        EXPECT_EQ(S(r.region), c.region);
    }
}

// The document overload returns only the cleaned keyword. It writes the region both to the
// document and to the MarketRegion setting.
TEST_F(SearchQueriesTest, RegionTokenIsStoredInTheProject) {
    COrmondDoc doc;
    EXPECT_EQ(S(ApplyRegionTokens(doc, "boots {IT}")), "boots");
    EXPECT_EQ(S(doc.GetMarketRegion()), "it");
    EXPECT_EQ(S(CSettingsStore::Get(MarketRegion)), "it");
    // Text without a token leaves the region already stored in the document unchanged rather than
    // clearing it.
    EXPECT_EQ(S(ApplyRegionTokens(doc, "boots")), "boots");
    EXPECT_EQ(S(doc.GetMarketRegion()), "it");
}

// SearchTextOf turns "red shoes" into "red+shoes". Amazon has hosts for de and uk (matched
// ignoring case), and de also gets an extra __mk_de_DE parameter; "it" falls back to amazon.com.
// eBay has hosts for de, uk and it, while fr falls back to .com. Twitter appends " lang:xx",
// percent-encoded, for non-us regions and nothing for us. News falls back to the US edition for an
// unknown region such as "xx".
TEST_F(SearchQueriesTest, SourceRequests) {
    const struct {
        QStringView source;
        const char* region;
        const char* url;
    } cases[] = {
        {kSourceAmazon, "de",
         "https://www.amazon.de/s/"
         "ref=nb_ss?__mk_de_DE=%C5M%C5Z%D5%D1&url=search-alias%3Daps&field-keywords=red+"
         "shoes&sort=salesrank"},
        {kSourceAmazon, "UK",
         "https://www.amazon.co.uk/s/"
         "ref=nb_ss?url=search-alias%3Daps&field-keywords=red+shoes&sort=salesrank"},
        {kSourceAmazon, "it",
         "https://www.amazon.com/s/ref=nb_ss?url=search-alias%3Daps&field-keywords=red+shoes&sort=salesrank"},
        {kSourceEbay, "de", "https://shop.ebay.de/i.html?_nkw=red+shoes&_ipg=200&LH_TitleDesc=1&_rss=1"},
        {kSourceEbay, "uk", "https://shop.ebay.co.uk/i.html?_nkw=red+shoes&_ipg=200&LH_TitleDesc=1&_rss=1"},
        {kSourceEbay, "IT", "https://shop.ebay.it/i.html?_nkw=red+shoes&_ipg=200&LH_TitleDesc=1&_rss=1"},
        {kSourceEbay, "fr", "https://shop.ebay.com/i.html?_nkw=red+shoes&_ipg=200&LH_TitleDesc=1&_rss=1"},
        {kSourceTweets, "de", "https://twitter.com/search?q=red+shoes%20lang%3Ade"},
        {kSourceTweets, "it", "https://twitter.com/search?q=red+shoes%20lang%3Ait"},
        {kSourceTweets, "us", "https://twitter.com/search?q=red+shoes"},
        {kSourceNews, "de", "https://news.google.com/rss/search?q=red+shoes&hl=de&gl=DE&ceid=DE:de"},
        {kSourceNews, "us", "https://news.google.com/rss/search?q=red+shoes&hl=en-US&gl=US&ceid=US:en"},
        {kSourceNews, "xx", "https://news.google.com/rss/search?q=red+shoes&hl=en-US&gl=US&ceid=US:en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(S(BuildSourceRequestUrl(c.source, c.region, SearchTextOf("red shoes"))), c.url);
    }
    // An unknown source name yields an empty address, which callers can test with isEmpty.
    EXPECT_TRUE(BuildSourceRequestUrl(u"Nowhere", "us", "x").isEmpty());
    // The search text goes into the shop addresses as it is, and
    // percent-encoded into the Twitter address.
    const QString text = QString::fromUtf16(u"caf\u00e9 au lait");
    // eBay receives the é unencoded, while Twitter receives it as UTF-8 percent escapes. The same
    // search text therefore produces two different byte forms.
    EXPECT_TRUE(BuildSourceRequestUrl(kSourceEbay, "us", SearchTextOf(text))
                    .contains(QString::fromUtf16(u"_nkw=caf\u00e9+au+lait&")));
    EXPECT_EQ(S(BuildSourceRequestUrl(kSourceTweets, "us", SearchTextOf(text))),
              "https://twitter.com/search?q=caf%C3%A9+au+lait");
}

// The kl value comes from the region with its colon suffix dropped ("it:x" becomes it-it). An
// empty region asks for us-en.
TEST_F(SearchQueriesTest, DuckDuckGoAsksInTheRegionsKl) {
    EXPECT_EQ(S(BuildDuckDuckGoSearchUrl("red+shoes", "de")), "https://html.duckduckgo.com/html/?q=red+shoes&kl=de-de");
    EXPECT_EQ(S(BuildDuckDuckGoSearchUrl("red+shoes", "it:x")), "https://html.duckduckgo.com/html/?q=red+shoes&kl=it-it");
    EXPECT_EQ(S(BuildDuckDuckGoSearchUrl("red+shoes", "")), "https://html.duckduckgo.com/html/?q=red+shoes&kl=us-en");
}

// The Amazon root is chosen ignoring case, and "it" has no shop of its own. Later, only the uk
// root follows ServiceAmazonUK.
TEST_F(SearchQueriesTest, ShopRootsFollowTheirSettings) {
    EXPECT_EQ(S(AmazonSiteRoot("DE")), "https://www.amazon.de");
    EXPECT_EQ(S(AmazonSiteRoot("uk")), "https://www.amazon.co.uk");
    EXPECT_EQ(S(AmazonSiteRoot("it")), "https://www.amazon.com");
    EXPECT_EQ(S(EbayItemAddressPrefix()), "https://www.ebay.com/itm/");
    CSettingsStore::Set(ServiceAmazonUK, "http://127.0.0.1:9100");
    // The eBay item setting gets "/itm/" appended, so the setting holds only scheme and host.
    CSettingsStore::Set(ServiceEbayItems, "http://127.0.0.1:9101");
    CSettingsStore::Set(ServiceTwitter, "http://127.0.0.1:9102");
    EXPECT_EQ(S(AmazonSiteRoot("uk")), "http://127.0.0.1:9100");
    EXPECT_EQ(S(EbayItemAddressPrefix()), "http://127.0.0.1:9101/itm/");
    // With ServiceTwitter overridden, the host changes but the lang suffix for "it" is still
    // added.
    EXPECT_EQ(S(BuildSourceRequestUrl(kSourceTweets, "it", "x")),
              "http://127.0.0.1:9102/search?q=x%20lang%3Ait");
}

// CRequestLineList holds a reference to the caller's list, so the queued lines are read straight
// from `lines`. QueueRequest takes kind, tag, url and atFront, and produces "url::tag::kind".
TEST(RequestLineList, QueuesEachLineOnceIgnoringCase) {
    QStringList lines;
    CRequestLineList queue(lines);
    EXPECT_TRUE(QueueRequest(queue, "ebay", "red shoes", "http://a/1", false));
    // This line differs from the first only in case, so it is refused and returns false. It is not
    // moved to the front even though atFront is true.
    EXPECT_FALSE(QueueRequest(queue, "EBAY", "Red Shoes", "HTTP://A/1", true));
    EXPECT_TRUE(QueueRequest(queue, "amazon", "red shoes", "http://a/2", true));
    // A preformatted line can be queued directly, and with atFront false it goes to the end.
    EXPECT_TRUE(queue.QueueRequestLine("http://a/3::x::Google", false));
    EXPECT_EQ(lines, QStringList({"http://a/2::red shoes::amazon", "http://a/1::red shoes::ebay",
                                  "http://a/3::x::Google"}));
}

// CRequestQueueRef adapts any type with a Queue(const WebRequest&, bool) member, so QueueRequest
// also works on it. The fake does no duplicate check and always accepts, so the order shows only
// what atFront does.
TEST(RequestLineList, AnyQueueWithQueue) {
    struct FakeQueue {
        QStringList lines;
        bool Queue(const WebRequest& r, bool atFront) {
            const QString line = MakeRequestLine(r.url, r.tag, r.kind);
            atFront ? lines.prepend(line) : lines.append(line);
            return true;
        }
    } fake;
    CRequestQueueRef<FakeQueue> queue(fake);
    EXPECT_TRUE(QueueRequest(queue, "ebay", "shoes", "http://e/", false));
    EXPECT_TRUE(QueueRequest(queue, "amazon", "shoes", "http://a/", true));
    EXPECT_EQ(fake.lines, QStringList({"http://a/::shoes::amazon", "http://e/::shoes::ebay"}));
}

// The suggestions are the second element of the JSON array. Line breaks, tabs and NUL become
// spaces, runs of them collapse ("x\r\ny" becomes "x y"), the ends are trimmed, and an entry left
// empty is dropped. Case is kept, so "Red Shoes" survives parsing next to "red shoes".
TEST(SuggestionAnswer, LineBreaksAndControlCharactersBecomeSpaces) {
    QStringList suggestions;
    ASSERT_TRUE(ParseSuggestionAnswer(
        QStringLiteral(R"(["k",["red\nshoes","a\u0000b\tc","x\r\ny"," \n ","Red Shoes"]])"), suggestions));
    EXPECT_EQ(suggestions, QStringList({"red shoes", "a b c", "x y", "Red Shoes"}));
    // One idea each, counted once per answer however often it repeats.
    CSuggestionTally tally;
    // "Red Shoes" matches "red shoes" ignoring case within the same answer and is counted once
    // under the spelling seen first.
    tally.Add("k", suggestions);
    tally.Add("k", {"a b c", "a b c", "new"});
    // The second answer repeats "a b c" but counts it once, raising it to 2. The ties at 1 keep
    // the order they were first added: red shoes, x y, then new.
    EXPECT_EQ(tally.Ordered(), QStringList({"a b c", "red shoes", "x y", "new"}));
}
