/*
 * Tests the readers that turn search engine pages into parallel lists of result addresses, titles
 * and snippets, and the helpers around them: redirect-link decoding, challenge-page detection,
 * marking sponsored results, and removing hidden text and web addresses. Most tests pass a fixture
 * page or inline HTML through a Parser pointer with Parse, which collects the returned count and
 * the three lists, then compare all four with expected values. Table tests use SCOPED_TRACE with
 * the fixture or case name, so a failure names the page that caused it. The last test builds pages
 * of 200,000 results and floods of markers to check that every reader works in a single pass.
 */
#include "core/research/PageReading.h"
#include "core/research/ResultParsers.h"
#include "support/TestSupport.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Parser = qsizetype (*)(const QString&, QStringList&, QStringList&, QStringList&);

// An empty result means the fixture could not be read. The table tests stop on that with
// ASSERT_FALSE before parsing, so a missing file is not reported as a page with no results.
QString Page(const char* fixture) {
    return QString::fromUtf8(TestSupport::ReadAll(TestSupport::Fixture(fixture)));
}

// count holds the parser's return value, kept apart from the lists so tests can check that it
// matches the number of addresses.
struct Parsed {
    qsizetype count = 0;
    QStringList urls, titles, snippets;
};

// Every call starts from empty lists, so readers that append and readers that clear look the same
// here. GoogleEmptiesTheListsOthersAppend tests that difference using pre-filled lists.
Parsed Parse(Parser parser, const QString& page) {
    Parsed p;
    p.count = parser(page, p.urls, p.titles, p.snippets);
    return p;
}

// Builds strings with non-ASCII letters from UTF-16 literals, so they do not depend on the source
// file's encoding.
QString U(const char16_t* s) {
    return QString::fromUtf16(s);
}

} // namespace

// Each fixture is read by its engine's parser. All three lists must match exactly and in page
// order, so a result that is dropped, added or reordered fails the case.
TEST(ResultParsers, LayoutFixtures) {
    const struct {
        const char* fixture;
        Parser parser;
        QStringList urls, titles, snippets;
    } cases[] = {
        {"google-h3r-redirect-cite-dropped.html",
         ParseGoogleResults,
         {"http://www.example.com/shoes", "http://www.shop.example/red"},
         {"Red Shoes Buy Now", "Shoe Shop the Red Range"},
         {"Great shoes cheap cheerful", "Every red shoe in stock"}},
        {"google-h3r-st-snippet.html",
         ParseGoogleResults,
         {"https://de.example.org/wiki/Goo"},
         {"Goo Wikipedia"},
         {"Goo ist das sechste\nStudioalbum der Band"}},
        {"google-old-layout-paragraphs.html",
         ParseGoogleResults,
         {"www.foo.example/", "www.baz.example/start"},
         {"Foo Bar the Home Page", "Baz"},
         {"Everything about foo", "Baz for everyone"}},
        {"yahoo-web-results-abstr.html",
         ParseYahooResults,
         {"http://snow.example/facts", "https://ski.example/", "http://crumb.example/a"},
         {"Snow Ice Facts", "Ski Trips", "Crumb Title"},
         {"All about snow ice and frost", "Trips to the snow", "Breadcrumb address"}},
        {"yahoo-web-results-plain.html",
         ParseYahooResults,
         {"http://one.example/page", "https://two.example/x"},
         {"One the First", "Two"},
         {"The first snippet", "Second snippet"}},
        {"yahoo-yst-result-blocks.html",
         ParseYahooResults,
         {"http://www.a.example/start", "https://b.example/"},
         {"Alpha Omega", "Beta"},
         {"First block snippet", "Second block snippet"}},
        // RSS entries are decoded twice and otherwise kept as written.
        {"bing-rss-five-items.xml",
         ParseBingResults,
         {"http://en.example.org/wiki/Hello", "http://toons.example/hello", "", "http://kitty.example/",
          "http://code.example/hello"},
         {"Hello - Wikipedia", "Tom & Jerry: Hello!", "No link here", "Hello Kitty", "Hello World program"},
         {"Hello is a salutation.", "Cartoon <b>hello</b>", "This item lacks a link.", "Kitty things.",
          "Your first program."}},
        // The last result of the list counts too.
        {"bing-html-sb-results.html",
         ParseBingResults,
         {"http://one.example/hello", "https://two.example/", "http://three.example/x"},
         {"Hello One", "Hello Two", "Hello Three"},
         {"First hello snippet", "Second snippet", "Third the last one"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString page = Page(c.fixture);
        ASSERT_FALSE(page.isEmpty());
        const Parsed p = Parse(c.parser, page);
        // The count includes results with an empty address, such as the RSS item with no link,
        // which keeps its place in all three lists as "".
        EXPECT_EQ(p.count, c.urls.size());
        EXPECT_EQ(p.urls, c.urls);
        EXPECT_EQ(p.titles, c.titles);
        EXPECT_EQ(p.snippets, c.snippets);
    }
}

// ParseRssItems reads the Bing RSS fixture directly. ParseBingResults gives the same titles, with
// entities decoded.
TEST(ResultParsers, RssItemsAreParsedByTheRssReader) {
    const Parsed p = Parse(ParseRssItems, Page("bing-rss-five-items.xml"));
    EXPECT_EQ(p.count, 5);
    EXPECT_EQ(p.titles.value(1), "Tom & Jerry: Hello!");
    // A page with RSS items is read as RSS even when it has a result list.
    const Parsed both = Parse(ParseBingResults, "<ul class=\"sb_results\"><li><h3>A</h3><p>x</p></li></ul>"
                                                "<item><title>T</title><link>http://t/</link></item>");
    EXPECT_EQ(both.titles, QStringList({"T"}));
}

// In the first case an h2 result is read even though an h3 result comes earlier in the page, and
// the h3 result is dropped. A redirect link yields the address it carries, up to its first &. An
// href with no closing mark yields no result. A link whose text never closes gives an empty title
// and an empty snippet.
TEST(ResultParsers, GoogleMarkerAndUrlRules) {
    const struct {
        const char* name;
        QString page;
        QStringList urls, titles, snippets;
    } cases[] = {
        {"first marker of the list wins",
         "<h3 class=\"r\"><a href=\"http://b/\">B</a></h3>x<h2 class=r><a href=\"http://a/\">A</a></h2>y",
         {"http://a/"},
         {"A"},
         {"y"}},
        {"unquoted class marker",
         "<h3 class=r><a href=http://c/ class=l>C</a></h3>z",
         {"http://c/"},
         {"C"},
         {"z"}},
        {"address inside a redirect link, cut at its first &",
         "<h3 class=r><a href=\"/interstitial?url=http://x.example/a&b=1\">X</a></h3>s",
         {"http://x.example/a"},
         {"X"},
         {"s"}},
        {"href without an end marker", "<h3 class=r><a href=http://y/", {}, {}, {}},
        {"no link text end: the title is empty",
         "<h3 class=r><a href=\"http://z/\">Z</h3>",
         {"http://z/"},
         {""},
         {""}},
    };
    // Only the lists are compared here, since these cases check where each field starts and stops.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed p = Parse(ParseGoogleResults, c.page);
        EXPECT_EQ(p.urls, c.urls);
        EXPECT_EQ(p.titles, c.titles);
        EXPECT_EQ(p.snippets, c.snippets);
    }
}

// The fixture ends its list with scripts and a styled cite address, and both snippets must come
// out without any of it.
TEST(ResultParsers, GoogleLastResultEndsWithTheListAndSkipsScripts) {
    // Real result pages end the list with scripts, style sheets and the
    // page's own words, and give the displayed address a class: none of it
    // belongs to a snippet.
    const Parsed p = Parse(ParseGoogleResults, Page("google-h3r-last-result-then-scripts.html"));
    EXPECT_EQ(p.urls, QStringList({"http://first.example/", "http://last.example/"}));
    EXPECT_EQ(p.titles, QStringList({"First Shoe Page", "Last Shoe Page"}));
    EXPECT_EQ(p.snippets, QStringList({"Red shoes for running", "Blue shoes for walking"}));

    // Without a closing list the last result still runs to the end of the page.
    const Parsed open = Parse(ParseGoogleResults, "<h3 class=r><a href=\"http://a/\">A</a></h3>to the end");
    EXPECT_EQ(open.snippets, QStringList({"to the end"}));
}

// Each localized "translate this page" phrase at the start of a snippet is removed together with
// the space after it. The cite text after the snippet is left out.
TEST(ResultParsers, GoogleTranslationLinksLeaveTheSnippet) {
    const QString phrases[] = {
        U(u"Diese Seite \u00fcbersetzen"),
        "Traduire cette page",
        U(u"Traduzca esta p\u00e1gina"),
        "Traduci questa pagina",
        "Vertaal deze pagina",
        U(u"\u00d6vers\u00e4tt den h\u00e4r sidan"),
        U(u"K\u00e4\u00e4nn\u00e4 t\u00e4m\u00e4 sivu"),
        "Oversett denne siden",
    };
    // Every phrase goes through the same page, so the only difference between cases is the phrase
    // itself.
    for (const QString& phrase : phrases) {
        SCOPED_TRACE(phrase.toStdString());
        const Parsed p = Parse(ParseGoogleResults, "<h3 class=r><a href=\"http://a/\">A</a></h3>" + phrase +
                                                       " Real snippet<cite>a</cite>");
        EXPECT_EQ(p.snippets, QStringList({"Real snippet"}));
    }
    // Only at the start.
    const Parsed p =
        Parse(ParseGoogleResults, "<h3 class=r><a href=\"http://a/\">A</a></h3>Real Traduire cette page");
    // The same phrase later in the snippet is ordinary text and stays.
    EXPECT_EQ(p.snippets, QStringList({"Real Traduire cette page"}));
}

// Empty pages, pages with no markers, a flood of "<", unclosed tags and a list start with no title
// must all give a zero count and three empty lists, from every one of the five readers.
TEST(ResultParsers, PagesWithoutResults) {
    const QString pages[] = {
        "",
        "<html><body>No results</body></html>",
        QString(5000, u'<'),
        "<item><item><title>",
        "<h2>Web Results</h2><li id=x>never closed",
        "<ul class=\"sb_results\"> no title",
    };
    for (const QString& page : pages) {
        SCOPED_TRACE(page.left(40).toStdString());
        for (Parser parser : {ParseGoogleResults, ParseYahooResults, ParseBingResults, ParseRssItems,
                              ParseDuckDuckGoResults}) {
            const Parsed p = Parse(parser, page);
            // The count and the lists are checked separately, so a reader that fills the lists but
            // returns 0, or the other way round, still fails.
            EXPECT_EQ(p.count, 0);
            EXPECT_TRUE(p.urls.isEmpty() && p.titles.isEmpty() && p.snippets.isEmpty());
        }
    }
}

// ParseGoogleResults clears all three lists even when it finds nothing, while ParseRssItems
// appends after what is already there. Callers that reuse lists must allow for both.
TEST(ResultParsers, GoogleEmptiesTheListsOthersAppend) {
    QStringList urls{"old"}, titles{"old"}, snippets{"old"};
    EXPECT_EQ(ParseGoogleResults("nothing", urls, titles, snippets), 0);
    EXPECT_TRUE(urls.isEmpty());
    urls = titles = snippets = QStringList{"old"};
    // An item with a title but no link still counts as one result, and its title follows "old".
    EXPECT_EQ(ParseRssItems("<item><title>t</title></item>", urls, titles, snippets), 1);
    EXPECT_EQ(titles, QStringList({"old", "t"}));
}

TEST(ResultParsers, NestedRssItemsDoNotOverlap) {
    // Each item ends at its own close tag; a second open tag inside an item
    // does not start another copy of the same text.
    QString page;
    // There are 20,000 unclosed item tags before the first title. A reader that started a copy at
    // each tag would return "deep" 20,000 times.
    for (int i = 0; i < 20000; ++i)
        page += "<item>";
    page += "<title>deep</title></item><item><title>next</title></item>";
    // Exactly two titles: the deeply nested item once, then the item after it.
    const Parsed p = Parse(ParseRssItems, page);
    EXPECT_EQ(p.titles, QStringList({"deep", "next"}));
}

// Also when re-indented, with attributes in another order or quoting.
TEST(ResultParsers, TodaysPagesAreReadByTheirContent) {
    const struct {
        const char* fixture;
        Parser parser;
        QStringList urls, titles, snippets;
    } cases[] = {
        // Links through the engine's click address lead to the result itself.
        {"bing-2026-b-algo-ck-links.html",
         ParseBingResults,
         {"https://www.example.org/caffeine-and-sleep", "https://sleep.example.com/news/more-awake?x=1",
          "https://direct.example.net/page"},
         {"Caffeine and Sleep Problems", "More awake less rested the cost of caffeine", "Direct Plain Link"},
         {"Jul 16 2025 Drinking caffeine too close to bedtime can keep you awake",
          "How long caffeine acts on the body", ""}},
        // The domain shown inside the title link is not part of the title.
        {"yahoo-2022-algo-sr-results.html",
         ParseYahooResults,
         {"https://en.example.org/wiki/Civil_code", "https://codes.example.com/ca/civil-code/"},
         {"Civil code Wikipedia", "California Code Civil Code CIV FindLaw"},
         {"A civil code is a codification of private law", "Current as of January 01 2019"}},
        {"google-basic-2023-linked-headings.html",
         ParseGoogleResults,
         {"https://shoes.example.com/red?colour=red", "https://www.example.org/wiki/Red_shoes"},
         {"Red Shoes Boots Shop Now", "Red shoes folklore"},
         {"Every red shoe in stock delivered", "A story about red shoes Help"}},
        // A link whose "<a" ends its line, a redirect link in single quotes;
        // the address shown under the title (cite) and addresses in the
        // text are no words.
        {"google-2025-reindented-links-and-cites.html",
         ParseGoogleResults,
         {"https://github.com/facebook/react", "https://react.dev/"},
         {"facebook react The library for web and native user interfaces", "React"},
         {"The main purpose of this repository is to continue evolving React core see or for more",
          "React lets you build user interfaces"}},
        // The class in single quotes after another attribute, or beside
        // another class; tags across lines; an unquoted address.
        {"bing-b-algo-attribute-order-and-quoting.html",
         ParseBingResults,
         {"https://www.example.org/caffeine", "https://direct.example.net/page"},
         {"Caffeine and Sleep", "Direct Plain Link"},
         {"Caffeine keeps you awake", "Unquoted address"}},
        // Yahoo as a browser saves it, re-indented, with direct links.
        {"yahoo-2026-browser-saved-reindented.html",
         ParseYahooResults,
         {"https://www.example.org/coffee/sleep", "https://health.example.com/caffeine"},
         {"Coffee and sleep what to know", "Caffeine how long it lasts"},
         {"Caffeine can keep you awake for hours", "About five hours on average"}},
        // Yahoo's result blocks of the years before, in a German interface:
        // its own image search box and the ad are no results.
        {"yahoo-res-blocks-german-box-and-ad.html",
         ParseYahooResults,
         {"http://minecraft.gamepedia.com/Snow", "http://de.wikipedia.org/wiki/Snow_(Musiker)"},
         {"Snow Minecraft Wiki", QString::fromUtf16(u"Snow Musiker \u2013 Wikipedia")},
         {"Snow is also used to make snow golems", "Ein kanadischer Reggae Toaster"}},
        // The ad goes through DuckDuckGo's own address and is left out.
        {"duckduckgo-html-results-and-ad.html",
         ParseDuckDuckGoResults,
         {"https://www.sleep.example/nutrition/caffeine-and-sleep", "https://health.example.com/caffeine"},
         {"Caffeine and Sleep Problems", "How Caffeine Affects Sleep"},
         {"Drinking caffeine too close to bedtime", "Caffeine blocks adenosine"}},
    };
    // As in LayoutFixtures, the count must match the address list, so a result kept with an empty
    // snippet, like the direct Bing link, still counts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString page = Page(c.fixture);
        ASSERT_FALSE(page.isEmpty());
        const Parsed p = Parse(c.parser, page);
        EXPECT_EQ(p.count, c.urls.size());
        EXPECT_EQ(p.urls, c.urls);
        EXPECT_EQ(p.titles, c.titles);
        EXPECT_EQ(p.snippets, c.snippets);
    }
    // A page of one engine read by another engine's reader gives nothing.
    EXPECT_EQ(Parse(ParseDuckDuckGoResults, Page("bing-2026-b-algo-ck-links.html")).count, 0);
    EXPECT_EQ(Parse(ParseBingResults, Page("duckduckgo-html-results-and-ad.html")).count, 0);
}

// DecodeResultLink unwraps the redirect addresses of Google, Yahoo, Bing and DuckDuckGo and undoes
// their percent escapes, for example %3F becoming ? in the first case. Plain links, redirects to
// something that is not a web address, and a Bing u value that does not decode come back
// unchanged. A protocol-relative link gains https, and an empty link stays empty.
TEST(ResultParsers, RedirectLinksLeadToTheResult) {
    const struct {
        const char* link;
        const char* url;
    } cases[] = {
        {"/url?q=https://a.example/x%3Fy%3D1&sa=U&ved=2", "https://a.example/x?y=1"},
        {"https://www.google.com/url?sa=t&url=https%3A%2F%2Fb.example%2F&usg=x", "https://b.example/"},
        {"https://r.search.yahoo.com/_ylt=A;_ylu=B/RV=2/RE=1/RO=10/RU=https%3a%2f%2fc.example%2fp%2f/RK=2/RS=x-",
         "https://c.example/p/"},
        {"https://www.bing.com/ck/a?!&&p=1&u=a1aHR0cHM6Ly9kLmV4YW1wbGUvcGFnZQ&ntb=1", "https://d.example/page"},
        {"//duckduckgo.com/l/?uddg=https%3A%2F%2Fe.example%2Fa%2Db&rut=1", "https://e.example/a-b"},
        // Left as they are: plain links, redirects to no web address, broken ones.
        {"https://f.example/url?x=1", "https://f.example/url?x=1"},
        {"/url?q=javascript:alert(1)&sa=U", "/url?q=javascript:alert(1)&sa=U"},
        {"https://www.bing.com/ck/a?u=a1!!!notbase64&ntb=1", "https://www.bing.com/ck/a?u=a1!!!notbase64&ntb=1"},
        {"//cdn.example/x.js", "https://cdn.example/x.js"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(DecodeResultLink(c.link), c.url);
    }
}

// Covers a saved bot-challenge page, the unusual-traffic text and a consent form. Ordinary result
// fixtures from each engine must not be flagged.
TEST(ResultParsers, ChallengePagesAreToldApart) {
    EXPECT_TRUE(IsChallengePage(Page("duckduckgo-bot-challenge.html")));
    EXPECT_TRUE(IsChallengePage(u"<p>Our systems have detected unusual traffic from your computer</p>"));
    EXPECT_TRUE(IsChallengePage(u"<form action=\"https://consent.google.com/save\">Before you continue</form>"));
    for (const char* fixture : {"bing-2026-b-algo-ck-links.html", "duckduckgo-html-results-and-ad.html",
                                "google-basic-2023-linked-headings.html", "yahoo-2022-algo-sr-results.html"})
        EXPECT_FALSE(IsChallengePage(Page(fixture))) << fixture;
}

TEST(ResultParsers, SponsoredResultsAreKeptAndMarked) {
    // One ResultPage is reused for every read. Each expectation lists only the latest page's
    // entries, so ReadResultPage replaces what it held rather than appending.
    ResultPage page;
    // ReadResultPage counts the ad as well, giving three entries where ParseDuckDuckGoResults
    // gives two.
    EXPECT_EQ(ReadResultPage(ResultReader::DuckDuckGo, Page("duckduckgo-html-results-and-ad.html"), page), 3);
    EXPECT_EQ(page.titles, QStringList({"Buy Caffeine Now", "Caffeine and Sleep Problems", "How Caffeine Affects Sleep"}));
    EXPECT_EQ(page.sponsored, QList<bool>({true, false, false}));
    ReadResultPage(ResultReader::Yahoo, Page("yahoo-res-blocks-german-box-and-ad.html"), page);
    EXPECT_EQ(page.sponsored, QList<bool>({false, false, true}));
    // Bing: each title of an ad list, in page order.
    ReadResultPage(ResultReader::Bing, Page("bing-b-algo-attribute-order-and-quoting.html"), page);
    // "Not a result" stands last and is marked sponsored, so the ad list is kept in page order
    // after the organic results.
    EXPECT_EQ(page.titles, QStringList({"Caffeine and Sleep", "Direct Plain Link", "Not a result"}));
    EXPECT_EQ(page.sponsored, QList<bool>({false, false, true}));
    // Google: links in its ad blocks, above and below the results.
    const QString google = "<div id=\"tads\"><div data-text-ad=\"1\"><a href=\"https://ad.example/\"><h3>Ad Shoes</h3></a>"
                           "</div></div><div class=\"g\"><a href=\"https://a.example/\"><h3>Red Shoes</h3></a></div>"
                           "<div id='bottomads'><a href=\"https://ad2.example/\"><h3>More Ads</h3></a></div>";
    // Google's ad blocks use the ids tads and bottomads, the latter in single quotes. The ads are
    // marked wherever they sit relative to the organic result.
    ReadResultPage(ResultReader::Google, google, page);
    EXPECT_EQ(page.titles, QStringList({"Ad Shoes", "Red Shoes", "More Ads"}));
    EXPECT_EQ(page.sponsored, QList<bool>({true, false, true}));
    // The plain Google parser keeps only the organic result, so its lists never contain ads.
    EXPECT_EQ(Parse(ParseGoogleResults, google).titles, QStringList({"Red Shoes"}));
    // An ad block whose link goes straight to the advertiser is one too.
    const QString direct = "<div class=\"result result--ad\"><a class=\"result__a\" href=\"https://shop.example/\">Shop</a></div>"
                           "<div class=\"result\"><a class=\"result__a\" href=\"https://a.example/\">Plain</a></div>";
    // Here only the result--ad class marks the ad, since its link goes straight to the shop and
    // not through DuckDuckGo.
    ReadResultPage(ResultReader::DuckDuckGo, direct, page);
    EXPECT_EQ(page.sponsored, QList<bool>({true, false}));
    // The plain DuckDuckGo parser drops such an ad as well.
    EXPECT_EQ(Parse(ParseDuckDuckGoResults, direct).titles, QStringList({"Plain"}));
}

// Each hidden element becomes a single space, together with everything nested in it. The cases
// cover hiding by class, aria-hidden, the hidden attribute, and inline display or visibility
// styles.
TEST(ResultParsers, HiddenTextAndBadgesAreLeftOut) {
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        {"<span class=\"LIGHT_HIGHLIGHT\">New listing</span>Dell XPS", " Dell XPS"},
        {"Dell<span class=clipped>Opens in a new window</span>", "Dell "},
        {"a<span class='x sr-only'>b</span>c<div class=\"visually-hidden\">d</div>e", "a c e"},
        {"a<span class=\"a11y-hint\">b</span>c<b class=\"s-card__new-listing\">d</b>e", "a c e"},
        {"a<i aria-hidden=\"true\">*</i>b<span hidden>c</span>d<p style=\"display: none\">e</p>f", "a b d f"},
        {"a<div style=\"visibility:hidden;\">b</div>c", "a c"},
        // Nested elements of the same name are skipped with their parent.
        {"a<span class=clipped>b<span>c</span>d</span>e", "a e"},
        // Visible elements and void ones stay; an unclosed hidden element
        // loses only its tag.
        {"a<span class=\"title\">b</span><img hidden src=x>c", "a<span class=\"title\">b</span> c"},
        {"a<span class=clipped>b", "a b"},
        {"aria-hidden=\"true\" as text", "aria-hidden=\"true\" as text"},
    };
    // The input is printed with a failure, because the expected texts differ from it mostly in
    // spaces.
    for (const auto& c : cases)
        EXPECT_EQ(RemoveHiddenText(QString::fromUtf8(c.html)), QString::fromUtf8(c.text)) << c.html;
}

// Each web address becomes a single space, including any brackets or trailing comma around it. A
// mailto link and dotted words that are not host names, such as Node.js or 3.14, stay as they are.
TEST(ResultParsers, WebAddressesAreNoWords) {
    const struct {
        const char* text;
        const char* words;
    } cases[] = {
        {"see https://www.google.com/search now", "see   now"},
        {"www.google.com, Google", "  Google"},
        {"(github.com/facebook) and de.example.org:8080/x", "  and  "},
        // Words with dots that are no host names stay.
        {"Node.js 3.14 e.g. U.S. React", "Node.js 3.14 e.g. U.S. React"},
        {"mailto:x ftp://files.example", "mailto:x  "},
    };
    // RemoveWebAddresses changes the string it is given, so each case works on its own copy.
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        RemoveWebAddresses(text);
        EXPECT_EQ(text, QString::fromUtf8(c.words)) << c.text;
    }
}

// Pages of 200,000 results, and marker floods without the tags around them,
// each read in one pass: a reader that searches back or ahead once per
// result takes minutes on them.
TEST(ResultParsers, HugePagesAreReadInOnePass) {
    // There is one inline page per reader with 200,000 results, plus floods of markers with none
    // of the tags that should surround them.
    constexpr int kResults = 200000;
    QString ddg, google, ddgFlood, googleFlood, anchorsNeverClosed;
    for (int i = 0; i < kResults; ++i) {
        ddg += QStringLiteral("<a class=\"result__a\" href=\"https://r%1.example/\">T</a>").arg(i);
        google += QStringLiteral("<a href=\"https://r%1.example/\"><h3>T</h3></a>").arg(i);
    }
    // The leading x and the bare DuckDuckGo class markers with no anchor around them give no
    // results.
    ddgFlood = QString("x") + QString("class=\"result__a\"").repeated(kResults);
    // There are only h3 openings and no links, so the Google reader finds nothing to read.
    googleFlood = QString("<h3>").repeated(kResults);
    // Anchors that are never closed give no results. They must still be passed over in one pass,
    // not searched ahead from each one.
    anchorsNeverClosed = QString("<a href=\"https://r.example/\"><h3>T</h3>").repeated(kResults);
    EXPECT_EQ(Parse(ParseDuckDuckGoResults, ddg).count, kResults);
    EXPECT_EQ(Parse(ParseGoogleResults, google).count, kResults);
    EXPECT_EQ(Parse(ParseDuckDuckGoResults, ddgFlood).count, 0);
    EXPECT_EQ(Parse(ParseGoogleResults, googleFlood).count, 0);
    EXPECT_EQ(Parse(ParseGoogleResults, anchorsNeverClosed).count, 0);
    // Each unclosed hidden tag becomes one space, as in the unclosed case of
    // HiddenTextAndBadgesAreLeftOut, so the output is as long as the number of tags.
    EXPECT_EQ(RemoveHiddenText(QString("<span hidden>").repeated(kResults)).size(), kResults);
}
