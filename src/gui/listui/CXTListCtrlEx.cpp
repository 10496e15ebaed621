/*
 * Adapts the shared list base to a child list whose commands go to an owner frame. SetupListCtrl
 * marks the list as set up and loads colours, font and theme, and the destructor writes the
 * colours back only after that. Header clicks record the sort column and direction and then call
 * SortByColumn, which does nothing here. Context-menu commands go to the owner frame, and header
 * commands try the owner frame first and otherwise go to the global command router.
 */
#include "gui/listui/CXTListCtrlEx.h"

#include "core/util/CaseFold.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/CCommandTarget.h"
#include "gui/listui/CXTHeaderCtrlEx.h"

#include <QMenu>

#include <memory>

CXTListCtrlEx::CXTListCtrlEx(QWidget* parent) : CXTListBase(QStringLiteral("List Ctrls"), parent) {}

CXTListCtrlEx::~CXTListCtrlEx() {
    // Without SetupListCtrl the colours were never loaded, so nothing is written back.
    if (m_bSetUp)
        StoreColors();
}

void CXTListCtrlEx::SetupListCtrl() {
    m_bSetUp = true;
    ReloadColorsAndFont(true);
    RefreshTheme();
}

void CXTListCtrlEx::ShowContextMenu(const QPoint& globalPos) {
    if (GetContextMenuId() == 0)
        return;
    // The menu is deleted when this function returns, after RunCommandMenu has finished with it.
    std::unique_ptr<QMenu> menu(CreateMenu(GetContextMenuId(), this));
    if (menu)
        RunCommandMenu(menu.get(), globalPos, GetOwnerFrame());
}

void CXTListCtrlEx::RefreshTheme() {
    CXTListBase::RefreshTheme();
}

bool CXTListCtrlEx::FindAndSelectRow(int column, const QString& text) {
    const int n = GetItemCount();
    if (column < 0 || column >= GetColumnCount() || n == 0)
        return false;
    int found = -1;
    // First pass: an exact match ignoring case, stopping at the first hit from the top.
    for (int row = 0; row < n && found < 0; ++row)
        if (AsciiCase::Equal(GetCellText(row, column), text))
            found = row;
    if (found < 0) {
        // Example: with 5 rows and row 3 selected, start is 4, so rows 4, 0, 1, 2 and 3 are tried
        // in that order; with nothing selected (-1) the search starts at row 0.
        const int start = GetFirstSelectedRow() + 1;
        for (int i = 0; i < n && found < 0; ++i) {
            const int row = (start + i) % n;
            if (GetCellText(row, column).contains(text))
                found = row;
        }
    }
    if (found < 0)
        return false;
    SelectRow(found, true);
    return true;
}

QString CXTListCtrlEx::GetSelectedCellText(const QString& columnName) {
    if (GetSelectedCount() != 1)
        return QString();
    const int column = FindColumn(columnName);
    return column < 0 ? QString() : GetCellText(GetFirstSelectedRow(), column);
}

void CXTListCtrlEx::OnItemSelectionChanged(bool rowsAdded) {
    if (rowsAdded)
        OnSelectionChanged();
}

void CXTListCtrlEx::OnHeaderSort(int column, bool ascending) {
    m_nSortColumn = column;
    m_bSortAscending = ascending;
    SortByColumn(column, ascending);
}

void CXTListCtrlEx::OnHeaderCommand(int id) {
    CCommandTarget* frame = GetOwnerFrame();
    if (!frame || !frame->OnCmdMsg(id))
        CCommandRouter::Instance().Execute(id);
}
