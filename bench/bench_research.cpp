// The search-result analysis and the result-page parsers on generated pages.
//
//   bench_research [--results N] [--runs R] [--snippet-words W]
//
// Prints the milliseconds of one AnalyzeSearchResults over a Google, a Yahoo
// and a Bing page of N results each (300 by default: about 300 KB for the two
// HTML pages, less for the compact RSS answer), and each parser's throughput
// in MB/s on a page of about 1 MB, beside a plain QString::indexOf walk over
// the same page's result markers.
#include "research/CSearchResultTableData.h"
#include "research/ResultParsers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const char* const kWords[] = {
    "red",    "shoes",  "running",  "cheap",    "best",    "women",   "men",        "kids",     "buy",
    "online", "sale",   "leather",  "boots",    "summer",  "winter",  "sport",      "black",    "white",
    "size",   "review", "store",    "discount", "near",    "how",     "to",         "clean",    "wide",
    "fit",    "trail",  "hiking",   "vegan",    "the",     "and",     "for",        "with",     "new",
    "brand",  "free",   "delivery", "returns",  "classic", "comfort", "fashion",    "designer", "shop",
    "outlet", "guide",  "top",      "rated",    "2024",    "deals",   "waterproof", "suede",    "canvas",
};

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
    return QStringLiteral(
               " onmousedown=\"return rwt(this,'','','','%1','AFQjCNHUfA0sPj-O8Rw5iTCWST0AkOrZyw','',"
               "'0CF8QFjAL','','',event)\"")
        .arg(i);
}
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

QString GooglePage(QRandomGenerator& rng, int results) {
    QString page = QStringLiteral("<html><body><div id=\"ires\"><ol>");
    for (int i = 0; i < results; ++i) {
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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median milliseconds of runs of fn.
double TimeMs(int runs, const std::function<void()>& fn) {
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        fn();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return Median(ms);
}

// Results a page of about 1 MB holds.
int ResultsForMegabyte(const std::function<QString(QRandomGenerator&, int)>& make) {
    QRandomGenerator rng(7);
    const qsizetype per = make(rng, 100).size() / 100;
    return int(1024 * 1024 / std::max<qsizetype>(per, 1));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int results = 300;
    int runs = 21;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--results"))
            results = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--snippet-words"))
            kSnippetWords = std::max(1, args[i + 1].toInt());
    }

    // ---- the analysis ----
    QRandomGenerator rng(2024);
    const QString google = GooglePage(rng, results);
    const QString yahoo = YahooPage(rng, results);
    const QString bing = BingRss(rng, results);
    CSearchResultTableData table;
    const QString keyword = QStringLiteral("red shoes");
    table.StoreLookupResult(keyword, QStringLiteral("Google"), google);
    table.StoreLookupResult(keyword, QStringLiteral("Yahoo"), yahoo);
    table.StoreLookupResult(keyword, QStringLiteral("Bing"), bing);
    int titles = 0, suggestions = 0;
    const double analysis = TimeMs(runs, [&] {
        table.ClearEngineLookups(keyword);
        table.StoreLookupResult(keyword, QStringLiteral("Google"), google);
        table.StoreLookupResult(keyword, QStringLiteral("Yahoo"), yahoo);
        table.StoreLookupResult(keyword, QStringLiteral("Bing"), bing);
        table.AnalyzeSearchResults(keyword);
        titles = table.m_TitleTable.GetRowCount();
        suggestions = table.m_SuggestionTable.GetRowCount();
    });
    std::printf(
        "AnalyzeSearchResults, 3 pages x %d results of %d snippet words (%.0f, %.0f, %.0f KB of text): "
        "%.2f ms (goal < 30 ms); %d titles, %d suggestions\n",
        results, kSnippetWords, google.size() / 1024.0, yahoo.size() / 1024.0, bing.size() / 1024.0, analysis,
        titles, suggestions);

    // ---- the parsers on about 1 MB ----
    struct ParserCase {
        const char* name;
        std::function<QString(QRandomGenerator&, int)> make;
        qsizetype (*parse)(const QString&, QStringList&, QStringList&, QStringList&);
        const char* marker;
    };
    const ParserCase cases[] = {
        {"ParseGoogleResults", GooglePage, ParseGoogleResults, "<h3 class=\"r\">"},
        {"ParseYahooResults", YahooPage, ParseYahooResults, "<li id="},
        {"ParseBingResults (RSS)", BingRss, ParseBingResults, "<item>"},
        {"ParseBingResults (HTML)", BingHtml, ParseBingResults, "<li><h3>"},
        {"ParseRssItems", BingRss, ParseRssItems, "<item>"},
    };
    for (const ParserCase& c : cases) {
        QRandomGenerator pageRng(99);
        const QString page = c.make(pageRng, ResultsForMegabyte(c.make));
        const double mb = double(page.toUtf8().size()) / (1024.0 * 1024.0);
        qsizetype found = 0;
        const double ms = TimeMs(runs, [&] {
            QStringList urls, titles, snippets;
            found = c.parse(page, urls, titles, snippets);
        });
        // The peer: only finding each result's marker, nothing read.
        const QString marker = QString::fromLatin1(c.marker);
        qsizetype markers = 0;
        const double scanMs = TimeMs(runs, [&] {
            markers = 0;
            for (qsizetype at = page.indexOf(marker); at >= 0; at = page.indexOf(marker, at + 1))
                ++markers;
        });
        std::printf("%-24s %.2f MB, %lld results: %7.1f MB/s (goal >= 50)   marker walk: %7.1f MB/s\n",
                    c.name, mb, (long long)found, mb / (ms / 1000.0), mb / (scanMs / 1000.0));
    }
    return 0;
}
