#pragma once

#include <QString>
#include <QStringList>

// Readers of search-engine result pages. Each appends, per result, its URL,
// title and snippet to three parallel lists (index i of the three describes
// result i, in page order) and returns the number of results. Titles and
// snippets of the HTML layouts leave as plain words: tags removed, entities
// decoded, punctuation turned into spaces. A page of no known layout gives 0;
// nothing here fails. Linear in the page size.

// Empties the lists first. Results under "<h2 class=r>", "<h3 class=\"r\">"
// or "<h3 class=r>" (the first of them on the page), else the older
// "<p><a href=\"/url?" layout. Only results whose URL begins with "http" are
// kept. Script and style spans are left out first, the last result ends at
// the "</ol>" that closes the result list, and a snippet candidate ends at
// "<cite" whether or not the tag has attributes.
qsizetype ParseGoogleResults(const QString& page, QStringList& urls, QStringList& titles,
                             QStringList& snippets);

// The "<h2>Web Results</h2>" list, or when that gives nothing the
// "<div class=\"yst result\">" / "<h3 class=\"title\">" blocks.
qsizetype ParseYahooResults(const QString& page, QStringList& urls, QStringList& titles,
                            QStringList& snippets);

// The RSS answer first; failing that the "sb_results" HTML list, its last
// result included.
qsizetype ParseBingResults(const QString& page, QStringList& urls, QStringList& titles,
                           QStringList& snippets);

// Every "<item>": its link, title and description, entity-decoded twice and
// otherwise as written, also when some are missing.
qsizetype ParseRssItems(const QString& page, QStringList& urls, QStringList& titles, QStringList& snippets);
