/*
 * Hosts one CKwListView inside a margin-free layout and forwards updates and commands to it.
 * Task-panel items in the range kFirstListItem to kLastListItem pick which of the project's lists
 * it shows. The chosen index is kept in a function-local static, shared by all hosts, so a host
 * created later starts on the last list picked.
 */
#include "gui/listviews/CKwListViewHost.h"

#include "core/project/COrmondDoc.h"
#include "gui/command/CCommandRouter.h"
#include "gui/listviews/CKwListView.h"

#include <QVBoxLayout>

namespace {
// The list shown last, so a new view starts with it rather than with a list
// it is about to leave.
int& LastListIndex() {
    // Starts at 0, the first list, until SelectContent picks another.
    static int index = 0;
    return index;
}
} // namespace

CKwListViewHost::CKwListViewHost(COrmondDoc* doc, QWidget* parent) : CView(ViewKind::KwList, doc, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pList = new CKwListView(this);
    m_pList->SetDocument(doc);
    m_pList->SetListName(COrmondDoc::ListNames()[LastListIndex()]);
    layout->addWidget(m_pList);
    setFocusProxy(m_pList);
}

CCommandTarget* CKwListViewHost::CommandTarget() {
    return m_pList;
}

void CKwListViewHost::OnInitialUpdate() {
    m_pList->OnInitialUpdate();
}

void CKwListViewHost::OnUpdate() {
    m_pList->OnUpdate();
}

void CKwListViewHost::SelectContent(int taskItemId) {
    if (taskItemId < kFirstListItem || taskItemId > kLastListItem)
        return;
    // The item's offset from the first list item is the list index, from 0 to 4.
    const int index = taskItemId - kFirstListItem;
    LastListIndex() = index;
    m_pList->SwitchToList(COrmondDoc::ListNames()[index]);
    m_pList->setFocus();
    // The command states are asked again, since Undo and the others depend on the list now shown.
    CCommandRouter::Instance().RequestUpdate();
}
