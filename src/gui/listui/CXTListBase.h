#pragma once

#include "core/tables/CColumnSpec.h"
#include "gui/listui/CListColors.h"

#include <QIcon>
#include <QList>
#include <QPair>
#include <QString>
#include <QTableView>
#include <functional>

class CCmdUI;
class CCommandTarget;
class CRowSelectionModel;
class CXTHeaderCtrlEx;
class CXTListModel;
class QMenu;

// What the extended list view and the extended list control share: a
// report list in virtual mode (the list knows its row count and is asked for
// the text of each cell it paints), alternating row colours and a font read
// from the list's profile section, columns laid out by a column
// specification, and selection operations that stay fast on a million rows.
class CXTListBase : public QTableView {
    Q_OBJECT
public:
    // Makes the first popup of menu resource `menuId` as a new menu owned by
    // `parent`, or nullptr when there is none. Each command item carries its
    // command id as an int in QAction::data() (or, as the command table's
    // menus do, in the "lexoCommandId" property). The list takes the menu
    // over: whatever the items and menus are connected to is disconnected,
    // the list asks the update rules before the menu shows and runs the
    // chosen command itself. The frame sets this at start-up.
    using MenuFactory = std::function<QMenu*(int menuId, QWidget* parent)>;
    // Shows a popup modally and answers the chosen item (nullptr: none).
    // Tests replace it to look at a menu without a modal loop.
    using MenuExec = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;
    // Runs the colours and font dialog for a profile; true on OK, the dialog
    // having written the list's settings.
    using ColorsDialog = std::function<bool(QWidget* parent, const QString& profileName, bool specialRows)>;

    static void SetMenuFactory(MenuFactory factory);
    static QMenu* CreateMenu(int menuId, QWidget* parent);
    static void SetMenuExec(MenuExec exec);
    static QAction* ExecMenu(QMenu& menu, const QPoint& globalPos);
    static void SetColorsDialog(ColorsDialog dialog);
    // Calls `fn` for every item of the menu and its submenus that carries a
    // command id.
    static void ForEachCommand(QMenu* menu, const std::function<void(QAction*, int)>& fn);
    // The command id of a menu item; 0 for none.
    static int CommandIdOf(const QAction* action);

    CXTListBase(const QString& profileName, QWidget* parent);
    ~CXTListBase() override;

    CXTHeaderCtrlEx* GetHeaderCtrl() const { return m_pHeader; }
    CXTListModel* GetListModel() const { return m_pModel; }
    CRowSelectionModel* GetRowSelection() const { return m_pSelection; }

    // The settings section of the list's columns, colours, font and
    // selection; the header holds it.
    QString GetProfileName() const;

    // ---- rows ----
    int GetItemCount() const;
    // Rows that stay keep their selection; nothing is asked of the owner.
    void SetItemCount(int count);
    // Repaints the rows on screen (their texts are asked for again).
    void RedrawVisibleRows();

    // ---- cells (asked only for cells being painted) ----
    // Base: the row number for the "#" column, empty otherwise.
    virtual QString GetCellText(int row, int column);
    // The cell as data for a CSV file: the text, unless the cell draws its
    // value as a picture (bars) that a file cannot use.
    virtual QString GetCellDataText(int row, int column) { return GetCellText(row, column); }
    // Index into the image list; -1 for none.
    virtual int GetCellImage(int row, int column);
    void SetImageList(const QList<QIcon>& images) { m_Images = images; }
    const QList<QIcon>& GetImageList() const { return m_Images; }

    // ---- columns ----
    int GetColumnCount() const;
    QString GetColumnCaption(int column) const;
    // First column with this caption ignoring case (A-Z only); -1 for none.
    int FindColumn(QStringView caption) const;
    bool IsRowNumberColumn(int column) const;
    // Replaces all columns: captions, widths (kept within 0..kMaxColumnWidth),
    // frozen marks and automatic sizing. The selection stays.
    void SetColumns(const QList<CColumnSpec::Column>& columns);
    // The columns in display order with their current widths.
    QList<CColumnSpec::Column> GetColumns() const;
    QString BuildColumnSpec(bool withWidths) const;
    static constexpr int kMaxColumnWidth = 32767;

    // ---- colours and font ----
    const CListColors& GetColors() const { return m_Colors; }
    void SetColors(const CListColors& colors, bool redraw = true);
    // Fixed colours are neither read nor stored, and the font is not read.
    void SetColorsFixed(bool fixed) { m_bColorsFixed = fixed; }
    bool AreColorsFixed() const { return m_bColorsFixed; }
    // Unless the colours are fixed: reads the six colours and the font of the
    // profile, sets the font and, with `redraw`, repaints.
    virtual void ReloadColorsAndFont(bool redraw);
    // Stores the six colours unless they are fixed.
    bool StoreColors() const;
    // Sets the font and a row height to match.
    void SetListFont(const QFont& font);
    // The colours and font dialog; on OK the colours and font are read again.
    virtual void ShowColorsDialog(bool specialRows);
    // Theme-dependent drawing (repaints).
    virtual void RefreshTheme();

    // ---- selection (whole rows, kept as spans) ----
    int GetSelectedCount() const;
    bool HasSelectedRows() const;
    int GetFirstSelectedRow() const;
    bool IsRowSelected(int row) const;
    // Ascending row indexes.
    QList<int> GetSelectedRows() const;
    // Ascending, non-overlapping, non-adjacent [first, last] row spans.
    QList<QPair<int, int>> GetSelectedRanges() const;
    // Replace the selection. Rows outside the list are ignored; runs of
    // consecutive rows become one span each.
    void SelectRows(QList<int> rows);
    void SelectRanges(QList<QPair<int, int>> spans);
    void SelectAllRows();
    void UnselectAllRows();
    void InvertSelection();
    // Selects one row, optionally clearing the others, makes it current and
    // scrolls it into view.
    void SelectRow(int row, bool clearOthers = true);

    // ---- menus ----
    void SetContextMenuId(int id) { m_nContextMenuId = id; }
    int GetContextMenuId() const { return m_nContextMenuId; }
    // Shows the list's context menu at a screen position.
    virtual void ShowContextMenu(const QPoint& globalPos) {}

protected:
    void SetProfileNameInternal(const QString& name);
    // Selection changes reach the derived list here, unless suspended;
    // `rowsAdded` when some row became selected.
    virtual void OnItemSelectionChanged(bool rowsAdded) {}
    // A header click or a sort command of the header menu.
    virtual void OnHeaderSort(int column, bool ascending) {}
    // A command the header hands on to the list (1452).
    virtual void OnHeaderCommand(int id) {}
    // Update rules, the modal popup and the chosen command, asking `first`
    // before the command route.
    void RunCommandMenu(QMenu* menu, const QPoint& globalPos, CCommandTarget* first);

    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    // The platform's rules for clicks and keys, asking the row selection
    // whether a row is selected.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

    bool m_bNotificationsSuspended = false;

private:
    CXTListModel* m_pModel;
    CXTHeaderCtrlEx* m_pHeader;
    CRowSelectionModel* m_pSelection;
    // The last press, for the release that follows it.
    int m_nPressedRow = -1;
    Qt::KeyboardModifiers m_PressedModifiers;
    bool m_bPressedSelected = false;
    CListColors m_Colors;
    bool m_bColorsFixed = false;
    int m_nContextMenuId = 0;
    QList<QIcon> m_Images;
};
