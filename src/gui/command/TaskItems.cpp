/*
 * Maps task-panel item ids both ways: to and from research views, and to and from strategy page
 * resource numbers. Each lookup scans a small constant table in order and returns the first
 * matching row. An unknown input yields nullopt or 0. These two tables are the only place where
 * the pairs are listed.
 */
#include "gui/command/TaskItems.h"

#include "gui/command/CommandIds.h"

#include <array>

namespace TaskItems {

namespace {

struct ViewItem {
    int item;
    ResearchView view;
};
// Each id and each view appears in one row only; a duplicate would make a lookup return only its
// first row.
constexpr std::array<ViewItem, 10> kViewItems = {{
    {CommandIds::TaskProductIdeas, ResearchView::ProductIdeas},
    {CommandIds::TaskSemanticIdeas, ResearchView::SemanticIdeas},
    {CommandIds::TaskRankedTitleIdeas, ResearchView::RankedTitleIdeas},
    {CommandIds::TaskSocialIdeas, ResearchView::SocialIdeas},
    {CommandIds::TaskSingleWordIdeas, ResearchView::SingleWordIdeas},
    {CommandIds::TaskCompetingPageIdeas, ResearchView::CompetingPageIdeas},
    {CommandIds::TaskNewsIdeas, ResearchView::NewsIdeas},
    {CommandIds::TaskMarketplaceIdeas, ResearchView::MarketplaceIdeas},
    {CommandIds::TaskProductSearch, ResearchView::ProductSearch},
    {CommandIds::TaskSuggestionIdeas, ResearchView::SuggestionIdeas},
}};

struct PageItem {
    int item;
    int resource; // StrategyPages::StrategyPageTable
};
// No row uses 0 as an id or resource, which is why 0 can mean "not found" in the two page lookups.
constexpr std::array<PageItem, 6> kPageItems = {{
    {CommandIds::TaskStrategyIntroduction, 139},
    {CommandIds::TaskStrategyTargetMarket, 140},
    {CommandIds::TaskStrategyKeywordResearch, 141},
    {CommandIds::TaskStrategyCompetition, 142},
    {CommandIds::TaskStrategyWebPage, 143},
    {CommandIds::TaskStrategyRegional, 144},
}};

} // namespace

std::optional<ResearchView> ResearchViewOf(int taskItem) {
    for (const ViewItem& row : kViewItems)
        if (row.item == taskItem)
            return row.view;
    return std::nullopt;
}

int ItemOfResearchView(ResearchView view) {
    for (const ViewItem& row : kViewItems)
        if (row.view == view)
            return row.item;
    // A view with no row here gives 0, the same "none" value the page lookups use.
    return 0;
}

int StrategyPageOf(int taskItem) {
    for (const PageItem& row : kPageItems)
        if (row.item == taskItem)
            return row.resource;
    return 0;
}

int ItemOfStrategyPage(int resource) {
    for (const PageItem& row : kPageItems)
        if (row.resource == resource)
            return row.item;
    return 0;
}

} // namespace TaskItems
