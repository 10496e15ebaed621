#pragma once

#include "gui/command/CommandIds.h"

#include <QHeaderView>
#include <QList>
#include <QString>

class QMenu;

// The header of the extended lists: it carries the list's profile name,
// keeps frozen columns from being resized (and lets the one unfrozen column
// fill the list when all others are frozen), asks its list to sort on a
// click, and offers the header menu on a right click.
class CXTHeaderCtrlEx : public QHeaderView {
    Q_OBJECT
public:
    // Header menu of lists that offer column setup.
    static constexpr int kHeaderMenuId = 402;
    // Its commands, handled here except 1452, which goes on to the list.
    static constexpr int kSortAscending = CommandIds::HeaderSortAscending;
    static constexpr int kSortDescending = CommandIds::HeaderSortDescending;
    static constexpr int kAlignLeft = CommandIds::HeaderAlignLeft;
    static constexpr int kAlignCenter = CommandIds::HeaderAlignCenter;
    static constexpr int kAlignRight = CommandIds::HeaderAlignRight;
    static constexpr int kSetupColumns = CommandIds::RowsSetupColumns;

    explicit CXTHeaderCtrlEx(QWidget* parent = nullptr);

    void SetProfileName(const QString& name) { m_strProfileName = name; }
    const QString& GetProfileName() const { return m_strProfileName; }

    // Whether the list offers column setup: selects menu 402 over the
    // built-in header menu.
    void SetColumnSetup(bool offered) { m_bColumnSetup = offered; }
    bool HasColumnSetup() const { return m_bColumnSetup; }
    // A header that does not sort neither sorts on a click nor shows menus.
    void SetSortable(bool sortable);
    bool IsSortable() const { return m_bSortable; }
    // The width a section needs to show its caption and sort arrow whole.
    int CaptionWidth(int section) const;
    // The last column fills the room the others leave (when no single
    // unfrozen column sizes itself): lists of phrases show them whole.
    void SetFillLastColumn(bool fill) {
        m_bFillLastColumn = fill;
        SetFrozenColumns(m_Frozen);
    }
    void EnableHeaderMenus(bool on) { m_bMenus = on; }

    // Set by the list once it has sorted; -1 clears it.
    void SetSortState(int column, bool ascending);
    int GetSortColumn() const { return m_nSortColumn; }
    bool IsSortAscending() const { return m_bSortAscending; }

    // One flag per section. Frozen sections cannot be resized; when all but
    // one are frozen, that one stretches to the width the others leave.
    void SetFrozenColumns(const QList<bool>& frozen);
    bool IsColumnFrozen(int column) const;
    bool IsAutoSizing() const { return m_nAutoSizeColumn >= 0; }

    // The menu shown for a right click on `column`, its check marks set;
    // nullptr when the header shows none there.
    QMenu* CreateHeaderMenu(int column);
    // Runs a header menu command for a column.
    void RunHeaderCommand(int id, int column);

Q_SIGNALS:
    // The list sorts and answers through SetSortState.
    void SortRequested(int column, bool ascending);
    void AlignmentRequested(int column, Qt::Alignment alignment);
    // A command the header hands to its list, delivered once control returns
    // to the event loop.
    void ListCommand(int id);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnSectionClicked(int column);
    QMenu* CreateBuiltInMenu();

    QString m_strProfileName;
    bool m_bColumnSetup = false;
    bool m_bSortable = true;
    bool m_bFillLastColumn = false;
    bool m_bMenus = true;
    int m_nSortColumn = -1;
    bool m_bSortAscending = true;
    QList<bool> m_Frozen;
    int m_nAutoSizeColumn = -1;
};
