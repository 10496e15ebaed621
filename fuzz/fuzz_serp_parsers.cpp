// Search-engine result pages: the Google, Yahoo, Bing and RSS readers over
// any text, then the whole analysis with the text as all three pages.
#include "research/CSearchResultTableData.h"
#include "research/ResultParsers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString page = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList urls, titles, snippets;
    ParseGoogleResults(page, urls, titles, snippets);
    ParseYahooResults(page, urls, titles, snippets);
    ParseBingResults(page, urls, titles, snippets);
    ParseRssItems(page, urls, titles, snippets);
    if (urls.size() != titles.size() || titles.size() != snippets.size())
        __builtin_trap();

    // Storing takes the current time only; no settings are read.
    CSearchResultTableData table;
    for (const char* engine : {"Google", "Yahoo", "Bing"})
        table.StoreLookupResult(QStringLiteral("red shoes"), QString::fromLatin1(engine), page);
    table.AnalyzeSearchResults(QStringLiteral("red shoes"));
    table.AnalyzeSearchResults(QStringLiteral("red shoes"));
    return 0;
}
