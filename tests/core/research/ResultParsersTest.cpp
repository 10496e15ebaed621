#include "research/ResultParsers.h"
#include "support/TestSupport.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Parser = qsizetype (*)(const QString&, QStringList&, QStringList&, QStringList&);

QString Page(const char* fixture) {
    return QString::fromUtf8(TestSupport::ReadAll(TestSupport::Fixture(fixture)));
}

struct Parsed {
    qsizetype count = 0;
    QStringList urls, titles, snippets;
};

Parsed Parse(Parser parser, const QString& page) {
    Parsed p;
    p.count = parser(page, p.urls, p.titles, p.snippets);
    return p;
}

QString U(const char16_t* s) {
    return QString::fromUtf16(s);
}

} // namespace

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
        EXPECT_EQ(p.count, c.urls.size());
        EXPECT_EQ(p.urls, c.urls);
        EXPECT_EQ(p.titles, c.titles);
        EXPECT_EQ(p.snippets, c.snippets);
    }
}

TEST(ResultParsers, RssItemsAreParsedByTheRssReader) {
    const Parsed p = Parse(ParseRssItems, Page("bing-rss-five-items.xml"));
    EXPECT_EQ(p.count, 5);
    EXPECT_EQ(p.titles.value(1), "Tom & Jerry: Hello!");
    // A page with RSS items is read as RSS even when it has a result list.
    const Parsed both = Parse(ParseBingResults, "<ul class=\"sb_results\"><li><h3>A</h3><p>x</p></li></ul>"
                                                "<item><title>T</title><link>http://t/</link></item>");
    EXPECT_EQ(both.titles, QStringList({"T"}));
}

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed p = Parse(ParseGoogleResults, c.page);
        EXPECT_EQ(p.urls, c.urls);
        EXPECT_EQ(p.titles, c.titles);
        EXPECT_EQ(p.snippets, c.snippets);
    }
}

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
    for (const QString& phrase : phrases) {
        SCOPED_TRACE(phrase.toStdString());
        const Parsed p = Parse(ParseGoogleResults, "<h3 class=r><a href=\"http://a/\">A</a></h3>" + phrase +
                                                       " Real snippet<cite>a</cite>");
        EXPECT_EQ(p.snippets, QStringList({"Real snippet"}));
    }
    // Only at the start.
    const Parsed p =
        Parse(ParseGoogleResults, "<h3 class=r><a href=\"http://a/\">A</a></h3>Real Traduire cette page");
    EXPECT_EQ(p.snippets, QStringList({"Real Traduire cette page"}));
}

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
        for (Parser parser : {ParseGoogleResults, ParseYahooResults, ParseBingResults, ParseRssItems}) {
            const Parsed p = Parse(parser, page);
            EXPECT_EQ(p.count, 0);
            EXPECT_TRUE(p.urls.isEmpty() && p.titles.isEmpty() && p.snippets.isEmpty());
        }
    }
}

TEST(ResultParsers, GoogleEmptiesTheListsOthersAppend) {
    QStringList urls{"old"}, titles{"old"}, snippets{"old"};
    EXPECT_EQ(ParseGoogleResults("nothing", urls, titles, snippets), 0);
    EXPECT_TRUE(urls.isEmpty());
    urls = titles = snippets = QStringList{"old"};
    EXPECT_EQ(ParseRssItems("<item><title>t</title></item>", urls, titles, snippets), 1);
    EXPECT_EQ(titles, QStringList({"old", "t"}));
}

TEST(ResultParsers, NestedRssItemsDoNotOverlap) {
    // Each item ends at its own close tag; a second open tag inside an item
    // does not start another copy of the same text.
    QString page;
    for (int i = 0; i < 20000; ++i)
        page += "<item>";
    page += "<title>deep</title></item><item><title>next</title></item>";
    const Parsed p = Parse(ParseRssItems, page);
    EXPECT_EQ(p.titles, QStringList({"deep", "next"}));
}
