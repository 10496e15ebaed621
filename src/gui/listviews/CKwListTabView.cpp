/*
 * Builds one tab per project keyword list, COrmondDoc::kListCount in all, in list order. Each
 * tab's view is a CKwListView bound to the document and to that list's name. Its icon comes from
 * the task-item command id at the same offset. The overrides pass initial updates and updates on
 * to each list view; activating a tab repeats that list's initial update before the base class
 * moves focus.
 */
#include "gui/listviews/CKwListTabView.h"

#include "core/project/COrmondDoc.h"
#include "gui/command/CommandIds.h"
#include "gui/listviews/CKwListView.h"
#include "gui/ribbon/CCommandImages.h"

namespace {
// Tab i uses the icon of command id kFirstListTaskItem + i, so the list command ids must run
// consecutively in list order.
constexpr int kFirstListTaskItem = CommandIds::TaskPrimaryKeywords;
}

CKwListTabView::CKwListTabView(COrmondDoc* doc, QWidget* parent)
    : CMultiTabView(ViewKind::KwListTab, doc, parent) {
    // Without a document no tabs are made, and GetListView then returns null for every index.
    if (!doc)
        return;
    const auto& names = COrmondDoc::ListNames();
    for (int i = 0; i < COrmondDoc::kListCount; ++i) {
        auto* view = new CKwListView(this);
        view->SetDocument(doc);
        view->SetListName(names[i]);
        view->ReloadColorsAndFont(false);
        // AddView uses the list's name as the tab caption, so tab index i and list index i match.
        AddView(view, names[i], CCommandImages::Icon(kFirstListTaskItem + i));
    }
}

CKwListView* CKwListTabView::GetListView(int index) const {
    return qobject_cast<CKwListView*>(GetTabView(index));
}

CKwListView* CKwListTabView::GetCurrentListView() const {
    return GetListView(GetCurrentTab());
}

void CKwListTabView::OnTabActivated(int index) {
    // The qobject_cast yields null for a foreign widget or an out-of-range index, and then only
    // the base step runs.
    if (CKwListView* view = GetListView(index))
        view->OnInitialUpdate();
    CMultiTabView::OnTabActivated(index);
}

void CKwListTabView::InitialUpdateTab(QWidget* view) {
    if (auto* list = qobject_cast<CKwListView*>(view))
        list->OnInitialUpdate();
}

void CKwListTabView::UpdateTab(QWidget* view) {
    if (auto* list = qobject_cast<CKwListView*>(view))
        list->OnUpdate();
}
