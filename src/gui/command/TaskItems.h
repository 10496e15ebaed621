#pragma once

#include "core/project/ResearchView.h"

#include <optional>

// The task-panel items that stand for keys of the core: the research views
// and the strategy pages (by page resource number). The one place where
// those keys meet command ids.
namespace TaskItems {

// The research view a task item shows; none for any other id.
std::optional<ResearchView> ResearchViewOf(int taskItem);
// The task item of a research view.
int ItemOfResearchView(ResearchView view);

// The strategy page resource a task item shows; 0 for any other id.
int StrategyPageOf(int taskItem);
// The task item of a strategy page resource; 0 for any other number.
int ItemOfStrategyPage(int resource);

} // namespace TaskItems
