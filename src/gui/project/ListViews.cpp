/*
 * Registers the keyword list views with the view factory, installs the list colour and column
 * setup dialogs, and adds one row command target to the application. The target finds its lists
 * through the frame of the application that registered last.
 */
#include "project/ListViews.h"

#include "app/CMainFrame.h"
#include "app/COrmondApp.h"
#include "listui/CBaseKeywordList.h"
#include "listui/CListColSetupDlg.h"
#include "listui/CListCtrlVisualSetupDlg.h"
#include "listui/CListRowCommandTarget.h"
#include "project/CKwListTabView.h"
#include "project/CKwListViewHost.h"

namespace {

// The application whose frame the row commands look at: the one that
// registered last (tests start several in turn).
COrmondApp*& CurrentApp() {
    static COrmondApp* app = nullptr;
    return app;
}

// Returns null at the first missing link: no application, no frame, no top view, or a top view
// whose command target is not a CXTListViewEx.
CXTListViewEx* ActiveListView() {
    COrmondApp* app = CurrentApp();
    CMainFrame* frame = app ? app->Frame() : nullptr;
    CView* view = frame ? frame->TopView() : nullptr;
    return view ? dynamic_cast<CXTListViewEx*>(view->CommandTarget()) : nullptr;
}

CXTListCtrlEx* BaseKeywordList() {
    COrmondApp* app = CurrentApp();
    CMainFrame* frame = app ? app->Frame() : nullptr;
    return frame ? frame->BaseKeywordList() : nullptr;
}

} // namespace

void RegisterListViews(COrmondApp& app) {
    CurrentApp() = &app;
    CView::RegisterFactory(ViewKind::KwListTab,
                           [](COrmondDoc* doc, QWidget* parent) { return new CKwListTabView(doc, parent); });
    CView::RegisterFactory(ViewKind::KwList,
                           [](COrmondDoc* doc, QWidget* parent) { return new CKwListViewHost(doc, parent); });
    CXTListBase::SetColorsDialog(RunListColorsDialog);
    CXTListViewEx::SetColumnSetupDialog(RunListColumnSetupDialog);
    // The target is made once per process but added to every application that registers; its two
    // finders read CurrentApp at each call, so they follow the latest one.
    static CListRowCommandTarget rowCommands(ActiveListView, BaseKeywordList);
    app.AddCommandTarget(&rowCommands);
}
