#pragma once

#include <QString>
#include <QStringList>

// Readers of search-engine result pages. Each appends, per result, its URL,
// title and snippet to three parallel lists (index i of the three describes
// result i, in page order) and returns the number of results. Titles and
// snippets of the HTML layouts leave as plain words: tags removed, entities
// decoded, punctuation turned into spaces, text hidden from sight left out
// (RemoveHiddenText). A page of no known layout gives 0;
// nothing here fails. Linear in the page size.

// Each reader knows the markup of today's pages too, recognised by their
// content: Google's "<h3>" titles inside result links (2023), Yahoo's
// "algo-sr" results (2022), Bing's "li.b_algo" results (2021 on). Redirect
// links of today's pages are followed back to the result's own address.

// A result page read in full: every result in page order, sponsored ones
// (ads) included and marked.
struct ResultPage {
    QStringList urls, titles, snippets;
    QList<bool> sponsored;
    qsizetype size() const { return urls.size(); }
};

// In the order of CSearchResultTableData::SearchEngineNames().
enum class ResultReader { Google, Yahoo, Bing, DuckDuckGo };

// Empties `out`, reads the page with the engine's reader and returns the
// number of results, sponsored ones included. The readers below give the
// results that are not sponsored.
qsizetype ReadResultPage(ResultReader reader, const QString& page, ResultPage& out);

// Empties the lists first. Results under "<h2 class=r>", "<h3 class=\"r\">"
// or "<h3 class=r>" (the first of them on the page), else the older
// "<p><a href=\"/url?" layout. Only results whose URL begins with "http" are
// kept. Script and style spans are left out first, the last result ends at
// the "</ol>" that closes the result list, and a snippet candidate ends at
// "<cite" whether or not the tag has attributes.
qsizetype ParseGoogleResults(const QString& page, QStringList& urls, QStringList& titles,
                             QStringList& snippets);

// Today's "algo-sr" results when the page has them; else the
// "<h2>Web Results</h2>" list, or when that gives nothing the
// "<div class=\"yst result\">" / "<h3 class=\"title\">" blocks.
qsizetype ParseYahooResults(const QString& page, QStringList& urls, QStringList& titles,
                            QStringList& snippets);

// The RSS answer first; failing that the "li.b_algo" results of today's
// page, or the older "sb_results" HTML list, its last result included.
qsizetype ParseBingResults(const QString& page, QStringList& urls, QStringList& titles,
                           QStringList& snippets);

// DuckDuckGo's no-script result page: "a.result__a" titles, their
// "result__snippet", "/l/?uddg=" links followed. Ads are left out here;
// ReadResultPage keeps them, marked.
qsizetype ParseDuckDuckGoResults(const QString& page, QStringList& urls, QStringList& titles,
                                 QStringList& snippets);

// Every "<item>": its link, title and description, entity-decoded twice and
// otherwise as written, also when some are missing.
qsizetype ParseRssItems(const QString& page, QStringList& urls, QStringList& titles, QStringList& snippets);
