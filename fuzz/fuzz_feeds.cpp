// RSS feeds: the news search feed's headlines, eBay's listings, the result
// items of an engine's feed and the trending-searches feed of the trends
// page, over any text.
#include "core/lookup/CompetitionSources.h"
#include "core/pages/TrendsClient.h"
#include "core/research/ResultParsers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString feed = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    ExtractNewsHeadlines(feed);
    ExtractEbayListings(feed, QStringLiteral("http://www.ebay.com/itm/"));
    QStringList urls, titles, snippets;
    ParseRssItems(feed, urls, titles, snippets);
    if (urls.size() != titles.size() || titles.size() != snippets.size())
        __builtin_trap();
    // After "<pre>", one line per item, five tab-separated fields each.
    const QString answer = TrendsFeedToAnswer(feed, CDateValue(45000.0));
    const QList<QStringView> lines = QStringView(answer).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i].count(u'\t') != 4)
            __builtin_trap();
    return 0;
}
