#pragma once

#include "gui/command/CCommandTarget.h"
#include "gui/command/CommandIds.h"

#include <functional>

class CXTListCtrlEx;
class CXTListViewEx;

// The row commands every extended list view offers (copy, CSV export, the
// browser searches, copying chosen columns), for the list view that is the
// active view when it does not handle them itself, and the copy and colour
// commands of the base keyword list's menu. It sits on the command route
// after the frame.
class CListRowCommandTarget : public CCommandTarget {
public:
    // The active view's list, or none.
    using ActiveListProvider = std::function<CXTListViewEx*()>;
    // The base keyword list, or none while its pane was never shown.
    using BaseListProvider = std::function<CXTListCtrlEx*()>;

    enum Command {
        kCopyAll = CommandIds::RowsCopyAll,
        kCopySelected = CommandIds::RowsCopySelected,
        kExportAllCsv = CommandIds::ListExportAllToCsv,
        kExportSelectedCsv = CommandIds::ListExportSelectedToCsv,
        kSearchGoogle = CommandIds::RowsSearchGoogle,
        kSearchYahoo = CommandIds::RowsSearchYahoo,
        kSearchBing = CommandIds::RowsSearchBing,
        kColumnsAllRows = CommandIds::RowsSelectColumnsAllRows,
        kColumnsSelectedRows = CommandIds::RowsSelectColumnsSelectedRows,
        kBaseCopySelected = CommandIds::IdeasCopySelected,
        kBaseCopyAll = CommandIds::IdeasCopyAll,
        kBaseColors = CommandIds::BaseColorsAndFont,
    };

    CListRowCommandTarget(ActiveListProvider activeList, BaseListProvider baseList);

private:
    ActiveListProvider m_activeList;
    BaseListProvider m_baseList;
};
