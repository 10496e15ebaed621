#pragma once

#include "app/CCommandTarget.h"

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
        kCopyAll = 1454,
        kCopySelected = 1455,
        kExportAllCsv = 2159,
        kExportSelectedCsv = 2163,
        kSearchGoogle = 2210,
        kSearchYahoo = 2211,
        kSearchBing = 2212,
        kColumnsAllRows = 1465,
        kColumnsSelectedRows = 1466,
        kBaseCopySelected = 2240,
        kBaseCopyAll = 2241,
        kBaseColors = 32848,
    };

    CListRowCommandTarget(ActiveListProvider activeList, BaseListProvider baseList);

private:
    ActiveListProvider m_activeList;
    BaseListProvider m_baseList;
};
