#pragma once

#include "gui/listui/CXTListCtrlEx.h"

class COrmondDoc;

// The list of the "Base Keyword List" docking pane: one row per row of the
// project's research table, showing its number and its keyword. Picking a
// single row makes it the project's current base keyword.
class CBaseKeywordList : public CXTListCtrlEx {
    Q_OBJECT
public:
    static constexpr int kContextMenuId = 145;

    explicit CBaseKeywordList(QWidget* parent = nullptr);

    // Columns, colours and font. During the program's first start ("Run
    // Count" still 0 or absent) the pane's own "Row Back Odd" is stored
    // first, so its rows start pale green.
    void Create();

    // The frame sets the item count from the research table's row count.
    void SetDocument(COrmondDoc* doc) { m_pDoc = doc; }
    COrmondDoc* GetDocument() const { return m_pDoc; }

    // Column 0: the row number; column 1: the row's keyword.
    QString GetCellText(int row, int column) override;
    // Exactly one row selected and not yet the current base keyword: it
    // becomes the current one and the project's views update.
    void OnSelectionChanged() override;

private:
    COrmondDoc* m_pDoc = nullptr;
};
