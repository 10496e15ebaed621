#pragma once

// What the research view shows of the current base keyword: one source's
// ideas, or one of the views no source fills. The core names them by this
// key; the window maps each to its task-panel item (gui/command/TaskItems).
// Never stored in a project file.
enum class ResearchView {
    ProductIdeas,
    SemanticIdeas,
    RankedTitleIdeas,
    SocialIdeas,
    SingleWordIdeas,
    CompetingPageIdeas,
    NewsIdeas,
    MarketplaceIdeas,
    ProductSearch,
    SuggestionIdeas,
};
