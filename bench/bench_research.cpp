// The search-result analysis and the result-page parsers on generated pages.
//
//   bench_research [--results N] [--runs R]
//
// Prints the milliseconds of one AnalyzeSearchResults over a Google, a Yahoo
// and a Bing page of N results each (300 by default, about 300 KB of text per
// page), and each parser's throughput in MB/s on a page of about 1 MB, beside
// a plain QString::indexOf walk over the same page's result markers.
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

// Snippets of about 800 characters make a result of about 1 KB.
constexpr int kSnippetWords = 130;

QString GooglePage(QRandomGenerator& rng, int results) {
    QString page = QStringLiteral("<html><body><div id=\"ires\"><ol>");
    for (int i = 0; i < results; ++i)
        page +=
            QStringLiteral("<li class=\"g\"><h3 class=\"r\"><a href=\"http://site%1.example/%2\">%3</a></h3>"
                           "<div class=\"s\"><cite>site%1.example/%2</cite><span class=\"st\">%4</span>"
                           "</div></li>\n")
                .arg(i)
                .arg(Words(rng, 2).replace(u' ', u'-'), Words(rng, 6), Words(rng, kSnippetWords));
    return page + QStringLiteral("</ol></div></body></html>");
}

QString YahooPage(QRandomGenerator& rng, int results) {
    QString page = QStringLiteral("<html><body><div id=\"web\"><h2>Web Results</h2><ol>");
    for (int i = 0; i < results; ++i)
        page +=
            QStringLiteral("<li id=\"r%1\"><div class=\"res\"><h3><a href=\"http://y%1.example/\">%2</a></h3>"
                           "<span class=url>y%1.example/</span><div class=\"abstr\">%3</div></div></li>\n")
                .arg(i)
                .arg(Words(rng, 6), Words(rng, kSnippetWords));
    return page + QStringLiteral("</ol></div></body></html>");
}

QString BingRss(QRandomGenerator& rng, int results) {
    QString page = QStringLiteral("<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Bing</title>");
    for (int i = 0; i < results; ++i)
        page += QStringLiteral("<item><title>%2</title><link>http://b%1.example/</link>"
                               "<description>%3</description></item>\n")
                    .arg(i)
                    .arg(Words(rng, 6), Words(rng, kSnippetWords));
    return page + QStringLiteral("</channel></rss>");
}

QString BingHtml(QRandomGenerator& rng, int results) {
    QString page = QStringLiteral("<html><body><ul class=\"sb_results\">");
    for (int i = 0; i < results; ++i)
        page += QStringLiteral("<li><h3><a href=\"http://b%1.example/\">%2</a></h3><cite>b%1.example</cite>"
                               "<p>%3</p></li>\n")
                    .arg(i)
                    .arg(Words(rng, 6), Words(rng, kSnippetWords));
    return page + QStringLiteral("</ul></body></html>");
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
    std::printf("AnalyzeSearchResults, 3 pages x %d results (%.0f, %.0f, %.0f KB of text): %.2f ms "
                "(goal < 30 ms); %d titles, %d suggestions\n",
                results, google.size() / 1024.0, yahoo.size() / 1024.0, bing.size() / 1024.0, analysis,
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
