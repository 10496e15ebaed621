// Search-engine result pages: the Google, Yahoo, Bing, DuckDuckGo and RSS
// readers, the redirect links and the challenge test over any text, then
// the whole analysis with the text as every engine's page.
#include "core/research/CSearchResultTableData.h"
#include "core/research/PageReading.h"
#include "core/research/ResultParsers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString page = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList urls, titles, snippets;
    ParseGoogleResults(page, urls, titles, snippets);
    ParseYahooResults(page, urls, titles, snippets);
    ParseBingResults(page, urls, titles, snippets);
    ParseRssItems(page, urls, titles, snippets);
    ParseDuckDuckGoResults(page, urls, titles, snippets);
    IsChallengePage(page);
    DecodeResultLink(page);
    if (urls.size() != titles.size() || titles.size() != snippets.size())
        __builtin_trap();

    // Storing takes the current time only; no settings are read.
    CSearchResultTableData table;
    for (const char* engine : {"Google", "Yahoo", "Bing", "DuckDuckGo"})
        table.StoreLookupResult(QStringLiteral("red shoes"), QString::fromLatin1(engine), page);
    table.AnalyzeSearchResults(QStringLiteral("red shoes"));
    table.AnalyzeSearchResults(QStringLiteral("red shoes"));
    return 0;
}
