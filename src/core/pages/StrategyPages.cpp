/*
 * Holds the table of the six strategy pages and finds a row by resource number with a linear
 * search. StrategyPageBody loads a page through PageResources and hands its text to
 * PreparePageBody.
 */
#include "core/pages/StrategyPages.h"

#include "core/pages/PageResources.h"

namespace StrategyPages {

const std::array<StrategyPageRow, 6> StrategyPageTable = {{
    {139, u"Introduction", 252, u"Strategic Keyword Brainstorming and Idea Generation Software!"},
    {140, u"Target Market Analysis", 251,
     u"Strategic Keyword Research - Importance of Preliminary Target Market Analysis"},
    {141, u"Keyword Research", 253, u"Strategic Keyword Research - Getting Started"},
    {142, u"Competition Research", 254, u"Strategic Competition Research"},
    {143, u"Web Page Strategy", 255, u"Creating the Perfect  Web Page Strategy"},
    {144, u"Regional Research", 256, u"Importance of Regional Search Insights"},
}};

const StrategyPageRow* FindPageByResource(int resource) {
    for (const StrategyPageRow& row : StrategyPageTable)
        if (row.resource == resource)
            return &row;
    return nullptr;
}

QString StrategyPageBody(int resource, const QString& programPath) {
    QString text;
    // A load of zero bytes, from a missing or an empty resource alike, gives an empty body rather
    // than a prepared empty page.
    if (PageResources::LoadTextResource(resource, text) == 0)
        return {};
    return PageResources::PreparePageBody(text, programPath);
}

} // namespace StrategyPages
