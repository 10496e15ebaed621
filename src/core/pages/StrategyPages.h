#pragma once

#include <QString>
#include <QStringView>

#include <array>

// The six built-in strategy pages: which task item shows which page
// resource, its picture and its main heading.
namespace StrategyPages {

struct StrategyPageRow {
    int resource;        // page resource number, 139..144
    int command;         // task panel item
    QStringView caption; // the task item's caption
    int picture;         // picture resource number
    QStringView heading; // the page's main heading
};
extern const std::array<StrategyPageRow, 6> StrategyPageTable;

// The page the strategy view starts on ("Introduction").
inline constexpr int kInitialPage = 139;

// Row of a page resource number or of a task item command; nullptr for
// any other number.
const StrategyPageRow* FindPageByResource(int resource);
const StrategyPageRow* FindPageByCommand(int command);

// Page resource number shown for a task item, 0 when the item shows none.
int PageForCommand(int command);

// What the strategy view puts into its page's body for a page resource
// number: the page's body, entity-decoded, with the program's addresses
// mapped (PageResources::PreparePageBody). Empty for a missing page.
QString StrategyPageBody(int resource, const QString& programPath);

} // namespace StrategyPages
