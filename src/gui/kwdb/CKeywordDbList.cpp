/*
 * Forwards cell text, sorting and column setup to its owning database view, and puts that view
 * ahead of the list on the command route.
 */
#include "gui/kwdb/CKeywordDbList.h"

#include "gui/kwdb/CGoogleCSVDbView.h"

CKeywordDbList::CKeywordDbList(CGoogleCSVDbView* view, QWidget* parent)
    : CXTListViewEx(parent), m_pView(view) {}

QString CKeywordDbList::GetCellText(int row, int column) {
    return m_pView->GetCellText(row, column);
}

QString CKeywordDbList::GetCellDataText(int row, int column) {
    return m_pView->GetCellDataText(row, column);
}

bool CKeywordDbList::SortList(int column, bool ascending) {
    return m_pView->SortList(column, ascending);
}

void CKeywordDbList::SetupColumns() {
    m_pView->SetupColumns();
}

// The list's own handler runs only when the view did not take the command; command UI updates keep
// the same order.
bool CKeywordDbList::OnCmdMsg(int id) {
    return m_pView->OnCmdMsg(id) || CXTListViewEx::OnCmdMsg(id);
}

bool CKeywordDbList::OnUpdateCmdUI(CCmdUI& ui) {
    return m_pView->OnUpdateCmdUI(ui) || CXTListViewEx::OnUpdateCmdUI(ui);
}

// The base class handles the selection first, then the chart redraw is scheduled.
void CKeywordDbList::OnSelectionChanged(int firstSelected) {
    CXTListViewEx::OnSelectionChanged(firstSelected);
    m_pView->ScheduleChartUpdate();
}
