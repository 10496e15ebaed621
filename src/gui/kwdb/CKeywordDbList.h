#pragma once

#include "gui/listui/CXTListViewEx.h"

class CGoogleCSVDbView;

// The list inside the keyword database view. It draws and selects; what
// its cells show, how it sorts, its columns and the commands it answers
// first are the view's.
class CKeywordDbList : public CXTListViewEx {
    Q_OBJECT
public:
    explicit CKeywordDbList(CGoogleCSVDbView* view, QWidget* parent = nullptr);

    CGoogleCSVDbView* View() const { return m_pView; }

    QString GetCellText(int row, int column) override;
    QString GetCellDataText(int row, int column) override;
    bool SortList(int column, bool ascending) override;
    // The chart under the list follows the selection.
    void OnSelectionChanged(int firstSelected) override;
    void SetupColumns() override;

    // The view's commands, then the list's own.
    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CCmdUI& ui) override;

private:
    CGoogleCSVDbView* m_pView;
};
