/*
 * Registers the keyword list views. It installs the factories for the tab view and the list host,
 * the colour and column setup dialogs, and one row command target. That target finds its list
 * controls through the two lookups below each time a command runs, not when it is registered.
 */
#include "gui/listviews/ListViews.h"

#include "gui/command/IAppRegistry.h"
#include "gui/command/IFrameServices.h"
#include "gui/listui/CBaseKeywordList.h"
#include "gui/listui/CListColSetupDlg.h"
#include "gui/listui/CListCtrlVisualSetupDlg.h"
#include "gui/listui/CListRowCommandTarget.h"
#include "gui/listviews/CKwListTabView.h"
#include "gui/listviews/CKwListViewHost.h"

namespace {

// The row commands look at the running frame (tests start several in turn).
CXTListViewEx* ActiveListView() {
    IFrameServices* frame = IFrameServices::Instance();
    CView* view = frame ? frame->TopView() : nullptr;
    // Null when there is no frame, no top view, or the top view's command target is not a list
    // view.
    return view ? dynamic_cast<CXTListViewEx*>(view->CommandTarget()) : nullptr;
}

CXTListCtrlEx* BaseKeywordList() {
    IFrameServices* frame = IFrameServices::Instance();
    return frame ? frame->BaseKeywordListCtrl() : nullptr;
}

} // namespace

void RegisterListViews(IAppRegistry& app) {
    CView::RegisterFactory(ViewKind::KwListTab,
                           [](COrmondDoc* doc, QWidget* parent) { return new CKwListTabView(doc, parent); });
    CView::RegisterFactory(ViewKind::KwList,
                           [](COrmondDoc* doc, QWidget* parent) { return new CKwListViewHost(doc, parent); });
    CXTListBase::SetColorsDialog(RunListColorsDialog);
    CXTListViewEx::SetColumnSetupDialog(RunListColumnSetupDialog);
    // Being static, this target is built on the first call only; each later call adds that same
    // object again.
    static CListRowCommandTarget rowCommands(ActiveListView, BaseKeywordList);
    app.AddCommandTarget(&rowCommands);
}
