// The search-result analysis and the result-page parsers on generated pages.
//
//   bench_research [--results N] [--runs R] [--snippet-words W]
//
// Prints the milliseconds of one AnalyzeSearchResults over a Google, a Yahoo
// and a Bing page of N results each (300 by default: about 300 KB for the two
// HTML pages, less for the compact RSS answer), and each parser's throughput
// in MB/s on a page of about 1 MB, beside a plain QString::indexOf walk over
// the same page's result markers: the older layouts and today's pages
// (Bing li.b_algo, Yahoo algo-sr, Google's basic page, DuckDuckGo, Amazon's
// and eBay's search pages, the news search feed).
#include "core/lookup/CompetitionSources.h"
#include "core/research/CSearchResultTableData.h"
#include "core/research/ResultParsers.h"

#include "BenchTiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using BenchTiming::Median;

const char* const kWords[] = {
    "red",    "shoes",  "running",  "cheap",    "best",    "women",   "men",        "kids",     "buy",
    "online", "sale",   "leather",  "boots",    "summer",  "winter",  "sport",      "black",    "white",
    "size",   "review", "store",    "discount", "near",    "how",     "to",         "clean",    "wide",
    "fit",    "trail",  "hiking",   "vegan",    "the",     "and",     "for",        "with",     "new",
    "brand",  "free",   "delivery", "returns",  "classic", "comfort", "fashion",    "designer", "shop",
    "outlet", "guide",  "top",      "rated",    "2024",    "deals",   "waterproof", "suede",    "canvas",
};

// Joins n words drawn uniformly from kWords with single spaces, for example "red shoes cheap" for
// n = 3, and advances rng once per word. An n of zero gives an empty string. Every generator draws
// through the caller's rng, so a page depends on the order of the calls as well as on the seed.
QString Words(QRandomGenerator& rng, int n) {
    QString s;
    for (int i = 0; i < n; ++i) {
        if (i)
            s += QLatin1Char(' ');
        s += QLatin1String(kWords[rng.bounded(int(std::size(kWords)))]);
    }
    return s;
}

// Result pages are mostly markup: each result carries about 200 characters
// of snippet and title words in about 1 KB of tags and attributes.
int kSnippetWords = 30; // --snippet-words

// The tracking attributes and the action menu every result has.
QString Chrome(int i) {
    // Every result gets the same attribute text apart from its index, so a page grows by a fixed
    // amount of markup per result.
    return QStringLiteral(
               " onmousedown=\"return rwt(this,'','','','%1','AFQjCNHUfA0sPj-O8Rw5iTCWST0AkOrZyw','',"
               "'0CF8QFjAL','','',event)\"")
        .arg(i);
}
// Both %1 markers take the index, because arg replaces every occurrence of the lowest-numbered
// marker. The menu id and the cached link therefore carry the same number.
QString ActionMenu(int i) {
    return QStringLiteral(
               "<div class=\"action-menu ab_ctl\"><a class=\"_Fmb ab_button\" href=\"#\" id=\"am-b%1\" "
               "aria-label=\"Result details\" aria-expanded=\"false\" aria-haspopup=\"true\" "
               "role=\"button\" jsaction=\"ab.tdd;keydown:ab.hbke;keypress:ab.mskpe\" "
               "data-ved=\"0CGAQ7B0wCw\"><span class=\"mn-dwn-arw\"></span></a><div "
               "class=\"action-menu-panel ab_dropdown\" role=\"menu\" tabindex=\"-1\" "
               "jsaction=\"keydown:ab.hdke;mouseover:ab.hdhne;mouseout:ab.hdhue\" "
               "data-ved=\"0CGEQqR8wCw\"><ul><li class=\"action-menu-item ab_dropdownitem\" "
               "role=\"menuitem\"><a class=\"fl\" href=\"http://cache.example/search?q=cache:%1\">"
               "Cached</a></li></ul></div></div>")
        .arg(i);
}

// .arg(i) runs first and fills every %1. The multi-argument arg then fills %2 to %6 in order with
// the slug, the chrome, a six-word title, the menu and the snippet. The "<h3 class=\"r\">" of each
// result is the marker that the plain walk counts for this layout.
QString GooglePage(QRandomGenerator& rng, int results) {
    QString page = QStringLiteral("<html><body><div id=\"ires\"><ol>");
    for (int i = 0; i < results; ++i) {
        // Three words with the spaces turned into hyphens, such as "red-shoes-cheap", so the same
        // slug can go into both the href and the cite text.
        const QString slug = Words(rng, 3).replace(u' ', u'-');
        page +=
            QStringLiteral(
                "<li class=\"g\"><div class=\"rc\"><h3 class=\"r\"><a href=\"http://site%1.example/%2\"%3>"
                "%4</a></h3><div class=\"s\"><div><div class=\"f kv _SWb\">"
                "<cite>site%1.example/%2</cite>%5</div><span class=\"st\">%6</span></div></div>"
                "</div></li>\n")
                .arg(i)
                .arg(slug, Chrome(i), Words(rng, 6), ActionMenu(i), Words(rng, kSnippetWords));
    }
    return page + QStringLiteral("</ol></div></body></html>");
}

// Each result is an li whose id is "r" plus the index. This gives the "<li id=" marker that the
// walk counts.
QString YahooPage(QRandomGenerator& rng, int results) {
    QString page = QStringLiteral("<html><body><div id=\"web\"><h2>Web Results</h2><ol>");
    for (int i = 0; i < results; ++i)
        page += QStringLiteral("<li id=\"r%1\"><div class=\"res\"><div><h3><a class=\"yschttl spt\" "
                               "href=\"http://y%1.example/\"%2>%3</a></h3></div><span class=url>y%1.example/"
                               "</span>%4<div class=\"abstr\">%5</div></div></li>\n")
                    .arg(i)
                    .arg(Chrome(i), Words(rng, 6), ActionMenu(i), Words(rng, kSnippetWords));
    return page + QStringLiteral("</ol></div></body></html>");
}

// .arg(i) fills the %1 in the link. %2 and %3 then take a six-word title and the snippet. Every
// item has the same fixed pubDate.
QString BingRss(QRandomGenerator& rng, int results) {
    QString page = QStringLiteral("<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Bing</title>");
    for (int i = 0; i < results; ++i)
        page += QStringLiteral("<item><title>%2</title><link>http://b%1.example/</link>"
                               "<description>%3</description><pubDate>Mon, 01 Jan 2024 08:00:00 GMT</pubDate>"
                               "</item>\n")
                    .arg(i)
                    .arg(Words(rng, 6), Words(rng, kSnippetWords));
    return page + QStringLiteral("</channel></rss>");
}

// Here the h3 follows the li directly, with no class on the li, which is what the "<li><h3>"
// marker matches.
QString BingHtml(QRandomGenerator& rng, int results) {
    QString page = QStringLiteral("<html><body><ol id=\"b_results\" class=\"sb_results\">");
    for (int i = 0; i < results; ++i)
        page +=
            QStringLiteral("<li><h3><a href=\"http://b%1.example/\" h=\"ID=SERP,%1\">%2</a></h3>"
                           "<div class=\"b_caption\"><div class=\"b_attribution\"><cite>b%1.example</cite>%3"
                           "</div><p>%4</p></div></li>\n")
                .arg(i)
                .arg(Words(rng, 6), ActionMenu(i), Words(rng, kSnippetWords));
    return page + QStringLiteral("</ol></body></html>");
}

// ---- today's pages (2020 on) ----

// A Bing click address: "u=a1" and the result's address in base64url.
QString BingClick(int i) {
    const QByteArray target = QStringLiteral("https://site%1.example/page").arg(i).toUtf8();
    return QStringLiteral("https://www.bing.com/ck/a?!&amp;&amp;p=2ebcb8fe7399edc8cefad01194&amp;ptn=3&amp;ver=2&amp;"
                          "hsh=4&amp;u=a1%1&amp;ntb=1")
        .arg(QString::fromLatin1(target.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
}

// The click address fills both %2 markers, so each result links to it twice: from the tile link
// and from the h2 title link.
QString BingAlgo(QRandomGenerator& rng, int results) {
    QString page = QStringLiteral("<html><body><ol id=\"b_results\" class=\"\">");
    for (int i = 0; i < results; ++i)
        page += QStringLiteral("<li class=\"b_algo\" data-id=\"\" iid=\"SERP.%1\"><div class=\"b_tpcn\"><a "
                               "class=\"tilk\" href=\"%2\"><div class=\"tptt\">site%1.example</div><cite>https://"
                               "site%1.example</cite></a></div><h2 class=\"\"><a target=\"_blank\" href=\"%2\" "
                               "h=\"ID=SERP,%1\">%3</a></h2>%4<div class=\"b_caption\"><p class=\"b_lineclamp2\">"
                               "%5</p></div></li>\n")
                    .arg(i)
                    .arg(BingClick(i), Words(rng, 6), ActionMenu(i), Words(rng, kSnippetWords));
    return page + QStringLiteral("</ol></body></html>");
}

// Each result sits in a div whose class list includes algo-sr, the marker for this case. The title
// anchor points at a redirect address rather than at the site itself.
QString YahooAlgo(QRandomGenerator& rng, int results) {
    QString page = QStringLiteral("<html><body><ol class=\" reg searchCenterMiddle\">");
    for (int i = 0; i < results; ++i)
        page += QStringLiteral("<li><div class=\"dd algo algo-sr relsrch Sr\"><div class=\"compTitle\"><h3 "
                               "class=\"title\"><a class=\" d-ib fz-20\" href=\"https://r.search.yahoo.com/_ylt="
                               "AwrX;_ylu=Y29s/RV=2/RE=1/RO=10/RU=https%3a%2f%2fy%1.example%2f/RK=2/RS=x-\"%2><span "
                               "class=\"d-ib\">y%1.example<span> &#8250; page</span></span>%3</a></h3></div>%4"
                               "<div class=\"compText aAbs\"><p class=\"fz-14\"><span>%5</span></p></div></div></li>\n")
                    .arg(i)
                    .arg(Chrome(i), Words(rng, 6), ActionMenu(i), Words(rng, kSnippetWords));
    return page + QStringLiteral("</ol></body></html>");
}

// The title is an h3 inside an anchor with a relative "/url?q=" href, and the href's parameters
// are &amp;-escaped. "<h3" is the marker for this layout.
QString GoogleBasic(QRandomGenerator& rng, int results) {
    QString page = QStringLiteral("<html><body><div id=\"main\">");
    for (int i = 0; i < results; ++i)
        page += QStringLiteral("<div><div class=\"Gx5Zad fP1Qef xpd EtOod pkphOe\"><div class=\"egMi0 kCrYT\"><a "
                               "href=\"/url?q=https://g%1.example/page&amp;sa=U&amp;ved=2ahUKEwjkq82N&amp;usg=AOvVaw0\">"
                               "<div class=\"DnJfK\"><div class=\"j039Wc\"><h3 class=\"zBAuLc l97dzf\"><div "
                               "class=\"BNeawe vvjwJb AP7Wnd\">%2</div></h3></div><div class=\"sCuL3\"><div "
                               "class=\"BNeawe UPmit AP7Wnd\">g%1.example</div></div></div></a></div>%3<div "
                               "class=\"kCrYT\"><div class=\"BNeawe s3v9rd AP7Wnd\">%4</div></div></div></div>\n")
                    .arg(i)
                    .arg(Words(rng, 6), ActionMenu(i), Words(rng, kSnippetWords));
    return page + QStringLiteral("</div></body></html>");
}

// The title anchor carries the class result__a, which is the marker. The URL line and the snippet
// are anchors too, each pointing at a redirect address.
QString DuckDuckGoPage(QRandomGenerator& rng, int results) {
    QString page = QStringLiteral("<html><body><div id=\"links\" class=\"results\">");
    for (int i = 0; i < results; ++i)
        page += QStringLiteral("<div class=\"result results_links web-result \"><div class=\"links_main "
                               "result__body\"><h2 class=\"result__title\"><a rel=\"nofollow\" class=\"result__a\" "
                               "href=\"//duckduckgo.com/l/?uddg=https%3A%2F%2Fd%1.example%2Fpage&amp;rut=c133\">%2"
                               "</a></h2><div class=\"result__extras\"><a class=\"result__url\" href=\"//"
                               "duckduckgo.com/l/?uddg=x\">d%1.example/page</a></div>%3<a class=\"result__snippet\" "
                               "href=\"//duckduckgo.com/l/?uddg=x\">%4</a></div></div>\n")
                    .arg(i)
                    .arg(Words(rng, 6), ActionMenu(i), Words(rng, kSnippetWords));
    return page + QStringLiteral("</div></body></html>");
}

// The title span joins eight words and two words with &ndash; and ends with &deg;, so the title
// text holds entities.
QString AmazonPage(QRandomGenerator& rng, int results) {
    QString page = QStringLiteral("<html><body><div class=\"s-main-slot s-result-list\">");
    for (int i = 0; i < results; ++i)
        page += QStringLiteral("<div data-asin=\"B0%1\" data-index=\"%1\" data-component-type=\"s-search-result\" "
                               "class=\"s-result-item s-asin\"><div class=\"a-section\">%2<h2 class=\"a-size-mini "
                               "a-spacing-none\"><a class=\"a-link-normal\" href=\"/dp/B0%1/ref=sr_1_%1\"><span "
                               "class=\"a-size-medium a-color-base a-text-normal\">%3 &ndash; %4&deg;</span></a></h2>"
                               "<div class=\"a-row\">%5</div></div></div>\n")
                    .arg(i)
                    .arg(ActionMenu(i), Words(rng, 8), Words(rng, 2), Words(rng, kSnippetWords));
    return page + QStringLiteral("</div></body></html>");
}

// Attribute values here are mostly unquoted, and the li's class list has repeated spaces. The
// title joins six and two words with &amp;.
QString EbayPage(QRandomGenerator& rng, int results) {
    QString page = QStringLiteral("<html><body><ul class=\"srp-results srp-list clearfix\">");
    for (int i = 0; i < results; ++i)
        page += QStringLiteral("<li class=\"s-item    s-item--watch-at-corner\" data-view=mi:1686|iid:%1><div "
                               "class=\"s-item__info clearfix\"><div class=s-item__title-hotness></div><a "
                               "class=s-item__link href=https://www.ebay.com/itm/x/%1><h3 class=s-item__title>%2 "
                               "&amp; %3</h3></a>%4<div class=s-item__details>%5</div></div></li>\n")
                    .arg(i)
                    .arg(Words(rng, 6), Words(rng, 2), ActionMenu(i), Words(rng, kSnippetWords));
    return page + QStringLiteral("</ul></body></html>");
}

// Each title ends in " - Publisher " and the index. The description carries an anchor escaped as
// &lt; and &gt; entities, so that markup is text inside the RSS element.
QString NewsFeed(QRandomGenerator& rng, int results) {
    QString page = QStringLiteral("<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>News</title>");
    for (int i = 0; i < results; ++i)
        page += QStringLiteral("<item><title>%2 - Publisher %1</title><link>https://news.example/rss/articles/"
                               "CBMib0FVX3lxTFBNOWNTSjE2QWQ2X3pnN0VMUjVId3NQNXJYb0JHLXptSVlyOUlfVjBo%1?oc=5</link>"
                               "<guid isPermaLink=\"false\">CBMib0FVX3lxTFBNOWNTSjE2QWQ2X3pnN0VMUjVId3NQ%1</guid>"
                               "<pubDate>Sat, 30 May 2026 07:00:00 GMT</pubDate><description>&lt;a href=\"https://"
                               "news.example/%1\"&gt;%3&lt;/a&gt;</description><source url=\"https://p%1.example\">"
                               "Publisher %1</source></item>\n")
                    .arg(i)
                    .arg(Words(rng, 8), Words(rng, kSnippetWords));
    return page + QStringLiteral("</channel></rss>");
}

// Median milliseconds of runs of fn.
double TimeMs(int runs, const std::function<void()>& fn) {
    // Each run is timed on its own timer, so the median is taken over per-run figures. Since fn
    // captures by reference, the outputs the caller reads come from the last run.
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        fn();
        // Converts nanoseconds to milliseconds; for example, 2,500,000 ns becomes 2.5 ms.
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // The median keeps a single slow run from moving the figure the way it would move a mean.
    return Median(ms);
}

// Results a page of about 1 MB holds.
int ResultsForMegabyte(const std::function<QString(QRandomGenerator&, int)>& make) {
    // A fixed seed of its own leaves the caller's generator untouched and gives the same count
    // each time.
    QRandomGenerator rng(7);
    // Average characters per result over a 100-result sample, with the page's header and footer
    // shared among the 100.
    const qsizetype per = make(rng, 100).size() / 100;
    // For example, a sample of 150,000 characters gives per = 1500, and 1,048,576 / 1500 = 699
    // results. The max keeps a generator that yields under 100 characters from dividing by zero.
    return int(1024 * 1024 / std::max<qsizetype>(per, 1));
}

} // namespace

int main(int argc, char** argv) {
    // The application object supplies arguments(), from which the options are read.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int results = 300;
    int runs = 21;
    // Options come as name-value pairs. i steps by two, and the test i + 1 < size keeps a trailing
    // name without a value from being read. An unknown name is skipped together with its value.
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        // Runs and snippet words are held at one or more, so every timing has at least one run and
        // every snippet has a word.
        if (args[i] == QLatin1String("--results"))
            results = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--snippet-words"))
            kSnippetWords = std::max(1, args[i + 1].toInt());
    }

    // ---- the analysis ----
    QRandomGenerator rng(2024);
    // All three pages come from one seeded sequence in this order, so reordering these calls
    // changes the pages.
    const QString google = GooglePage(rng, results);
    const QString yahoo = YahooPage(rng, results);
    const QString bing = BingRss(rng, results);
    // The table gets the three pages once before timing, and each timed run then clears and stores
    // them again.
    CSearchResultTableData table;
    const QString keyword = QStringLiteral("red shoes");
    table.StoreLookupResult(keyword, QStringLiteral("Google"), google);
    table.StoreLookupResult(keyword, QStringLiteral("Yahoo"), yahoo);
    table.StoreLookupResult(keyword, QStringLiteral("Bing"), bing);
    int titles = 0, suggestions = 0;
    // The timed body includes clearing the engine lookups and the three stores, so the figure
    // covers storing as well as analysing. titles and suggestions keep the counts from the last
    // run.
    const double analysis = TimeMs(runs, [&] {
        table.ClearEngineLookups(keyword);
        table.StoreLookupResult(keyword, QStringLiteral("Google"), google);
        table.StoreLookupResult(keyword, QStringLiteral("Yahoo"), yahoo);
        table.StoreLookupResult(keyword, QStringLiteral("Bing"), bing);
        table.AnalyzeSearchResults(keyword);
        titles = table.m_TitleTable.GetRowCount();
        suggestions = table.m_SuggestionTable.GetRowCount();
    });
    // The KB figures are characters / 1024. All generated text is ASCII, so these equal bytes.
    std::printf(
        "AnalyzeSearchResults, 3 pages x %d results of %d snippet words (%.0f, %.0f, %.0f KB of text): "
        "%.2f ms (goal < 30 ms); %d titles, %d suggestions\n",
        results, kSnippetWords, google.size() / 1024.0, yahoo.size() / 1024.0, bing.size() / 1024.0, analysis,
        titles, suggestions);

    // ---- the parsers on about 1 MB ----
    struct ParserCase {
        const char* name;
        std::function<QString(QRandomGenerator&, int)> make;
        // This is a plain function pointer, so the adapters below must be lambdas without
        // captures, which convert to it.
        qsizetype (*parse)(const QString&, QStringList&, QStringList&, QStringList&);
        // A string searched for across the page by the plain indexOf walk, for comparison.
        const char* marker;
    };
    // Each entry pairs a page generator with the parser under test. The same generator can serve
    // two parsers, as BingRss does for ParseBingResults and ParseRssItems.
    const ParserCase cases[] = {
        {"ParseGoogleResults", GooglePage, ParseGoogleResults, "<h3 class=\"r\">"},
        {"ParseYahooResults", YahooPage, ParseYahooResults, "<li id="},
        {"ParseBingResults (RSS)", BingRss, ParseBingResults, "<item>"},
        {"ParseBingResults (HTML)", BingHtml, ParseBingResults, "<li><h3>"},
        {"ParseRssItems", BingRss, ParseRssItems, "<item>"},
        // Today's pages.
        {"ParseBingResults (b_algo)", BingAlgo, ParseBingResults, "<li class=\"b_algo\""},
        {"ParseYahooResults (2022)", YahooAlgo, ParseYahooResults, "algo-sr"},
        {"ParseGoogleResults (2023)", GoogleBasic, ParseGoogleResults, "<h3"},
        {"ParseDuckDuckGoResults", DuckDuckGoPage, ParseDuckDuckGoResults, "result__a"},
        {"Amazon products (2022)", AmazonPage,
         [](const QString& p, QStringList&, QStringList& t, QStringList&) -> qsizetype {
             // The adapter fills only the titles list, leaves urls and snippets untouched, and
             // reports the number of titles as the count of results.
             t = ExtractAmazonProductTitles(p);
             return t.size();
         },
         "s-search-result"},
        {"eBay search page (2020)", EbayPage,
         [](const QString& p, QStringList&, QStringList& t, QStringList&) -> qsizetype {
             // The eBay extractor is called the same way, with a fixed address prefix as its
             // second argument.
             t = ExtractEbayListings(p, QStringLiteral("http://www.ebay.com/itm/"));
             return t.size();
         },
         "s-item__title"},
        {"News search feed", NewsFeed,
         [](const QString& p, QStringList&, QStringList& t, QStringList&) -> qsizetype {
             // The news headlines likewise go into the titles list, and their count is returned.
             t = ExtractNewsHeadlines(p);
             return t.size();
         },
         "<item>"},
    };
    for (const ParserCase& c : cases) {
        // Every case starts its page from seed 99, so a case's page is the same from one
        // invocation to the next.
        QRandomGenerator pageRng(99);
        // ResultsForMegabyte calls the generator once more, on 100 results with its own seed,
        // before the full page is built.
        const QString page = c.make(pageRng, ResultsForMegabyte(c.make));
        // Size is measured in UTF-8 bytes, so MB/s is in bytes of page read.
        const double mb = double(page.toUtf8().size()) / (1024.0 * 1024.0);
        qsizetype found = 0;
        const double ms = TimeMs(runs, [&] {
            QStringList urls, titles, snippets;
            // The three lists are declared inside the lambda, so each run starts from empty lists.
            found = c.parse(page, urls, titles, snippets);
        });
        // The peer: only finding each result's marker, nothing read.
        const QString marker = QString::fromLatin1(c.marker);
        qsizetype markers = 0;
        const double scanMs = TimeMs(runs, [&] {
            // The count is reset on each run, so it reflects a single pass over the page.
            markers = 0;
            // Each search resumes at at + 1, so every occurrence is counted, overlapping ones
            // included.
            for (qsizetype at = page.indexOf(marker); at >= 0; at = page.indexOf(marker, at + 1))
                ++markers;
        });
        // For example, 1.0 MB parsed in 20 ms gives 1.0 / 0.02 = 50 MB/s. found is cast to long
        // long to match %lld whatever width qsizetype has.
        std::printf("%-27s %.2f MB, %lld results: %7.1f MB/s (goal >= 50)   marker walk: %7.1f MB/s\n",
                    c.name, mb, (long long)found, mb / (ms / 1000.0), mb / (scanMs / 1000.0));
    }
    return 0;
}
