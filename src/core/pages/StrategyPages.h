#pragma once

#include <QString>
#include <QStringView>

#include <array>

// The six built-in strategy pages, named by their page resource number:
// caption, picture and main heading.
namespace StrategyPages {

struct StrategyPageRow {
    int resource;        // page resource number, 139..144
    QStringView caption; // the task item's caption
    int picture;         // picture resource number
    QStringView heading; // the page's main heading
};
extern const std::array<StrategyPageRow, 6> StrategyPageTable;

// The page the strategy view starts on ("Introduction").
inline constexpr int kInitialPage = 139;

// Row of a page resource number; nullptr for any other number.
const StrategyPageRow* FindPageByResource(int resource);

// What the strategy view puts into its page's body for a page resource
// number: the page's body, entity-decoded, with the program's addresses
// mapped (PageResources::PreparePageBody). Empty for a missing page.
QString StrategyPageBody(int resource, const QString& programPath);

} // namespace StrategyPages
