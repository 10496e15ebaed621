#pragma once

#include "gui/listui/CXTListBase.h"

#include <QString>

class CCommandTarget;

// The extended list as a child control (the base keyword list in its
// docking pane). Its context menu goes to its owner frame; it does not sort.
// Life: construct, SetupListCtrl() (colours, font, header), set the item
// count. On destruction the six colours are stored once it was set up.
class CXTListCtrlEx : public CXTListBase {
    Q_OBJECT
public:
    explicit CXTListCtrlEx(QWidget* parent = nullptr);
    ~CXTListCtrlEx() override;

    // Reads the colours and the font.
    void SetupListCtrl();

    // The profile name is held by the header.
    void SetProfileName(const QString& name) { SetProfileNameInternal(name); }
    // Where the list's menu commands go first; nullptr: the command route.
    void SetOwnerFrame(CCommandTarget* frame) { m_pOwnerFrame = frame; }

    // ---- virtual operations ----
    virtual CCommandTarget* GetOwnerFrame() const { return m_pOwnerFrame; }
    // The menu of the context menu id as it is; nothing without one.
    void ShowContextMenu(const QPoint& globalPos) override;
    // No action: the list keeps its order.
    virtual void SortByColumn(int column, bool ascending) {}
    virtual void RedrawList() { RedrawVisibleRows(); }
    // No action: the owner sets the item count.
    virtual void RefreshItemCount() {}
    // A row became selected. Base: nothing.
    virtual void OnSelectionChanged() {}
    void RefreshTheme() override;

    // The first row whose cell in `column` equals `text` ignoring case;
    // failing that, the first row whose cell contains `text` (case
    // sensitive), searching from the row after the first selected one to the
    // end and then from the top. The row found becomes the only selected row
    // and is scrolled into view; false when none is found.
    bool FindAndSelectRow(int column, const QString& text);
    // With exactly one row selected, the text of the column captioned
    // `columnName` (ignoring case) in that row; otherwise empty.
    QString GetSelectedCellText(const QString& columnName);

    // The sort column and direction (column 1, ascending, at construction).
    int GetSortColumn() const { return m_nSortColumn; }
    bool IsSortAscending() const { return m_bSortAscending; }

protected:
    void OnItemSelectionChanged(bool rowsAdded) override;
    void OnHeaderSort(int column, bool ascending) override;
    void OnHeaderCommand(int id) override;

private:
    CCommandTarget* m_pOwnerFrame = nullptr;
    bool m_bSetUp = false;
    int m_nSortColumn = 1;
    bool m_bSortAscending = true;
};
