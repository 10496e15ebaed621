/*
 * Implements a horizontal header that does not sort by itself: a click or a sort menu command only
 * emits SortRequested, and the arrow shows just the column and order the list reports back through
 * SetSortState. Frozen flags choose each section's resize mode, and a lone unfrozen column
 * stretches; the fill-last-column option applies only when there is no such column. A right click
 * builds either the menu from CXTListBase's menu factory or a built-in one, sets its check marks
 * from the sort state and the column's alignment, and runs the chosen command. Commands this
 * header does not handle are posted to the list.
 */
#include "gui/listui/CXTHeaderCtrlEx.h"

#include "gui/listui/CXTListBase.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QStyle>

#include <memory>

// Minimum size 0 lets a section shrink to width 0, which SetColumns uses for hidden columns.
// SetSortable runs last so the stored sort state (-1 at first) sets the indicator.
CXTHeaderCtrlEx::CXTHeaderCtrlEx(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsMovable(false);
    setHighlightSections(false);
    setMinimumSectionSize(0);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStretchLastSection(false);
    SetSortable(true);
    connect(this, &QHeaderView::sectionClicked, this, &CXTHeaderCtrlEx::OnSectionClicked);
}

void CXTHeaderCtrlEx::SetSortable(bool sortable) {
    m_bSortable = sortable;
    setSectionsClickable(sortable);
    setSortIndicatorShown(sortable);
    // Turning sorting off passes -1, which hides the arrow but keeps m_nSortColumn, so turning it
    // back on shows the last reported state again.
    setSortIndicator(sortable ? m_nSortColumn : -1,
                     m_bSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CXTHeaderCtrlEx::SetSortState(int column, bool ascending) {
    m_nSortColumn = column;
    m_bSortAscending = ascending;
    setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CXTHeaderCtrlEx::OnSectionClicked(int column) {
    if (!m_bSortable || column < 0)
        return;
    // A second click on the sorted column reverses the order.
    const bool ascending = column == m_nSortColumn ? !m_bSortAscending : true;
    // Example: with column 2 sorted ascending, a click on 2 requests (2, false) and a click on 4
    // requests (4, true). If the list sorts during this emit, SetSortState has already stored the
    // new state before the next line redraws the arrow.
    Q_EMIT SortRequested(column, ascending);
    // The header flips its arrow by itself on a click; only what the list
    // reported through SetSortState stands.
    setSortIndicator(m_nSortColumn, m_bSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CXTHeaderCtrlEx::SetFrozenColumns(const QList<bool>& frozen) {
    const int n = count();
    m_Frozen = frozen;
    // The flags are padded with false or cut to the current section count, so columns beyond the
    // given list count as unfrozen.
    m_Frozen.resize(n, false);
    int unfrozen = 0;
    int last = -1;
    for (int i = 0; i < n; ++i) {
        if (!m_Frozen[i]) {
            ++unfrozen;
            last = i;
        }
    }
    // Example: flags {true, false, true} leave one unfrozen column, 1, which stretches; {false,
    // false, true} leave two, and no section auto-sizes (-1). A header with no sections also gives
    // -1.
    m_nAutoSizeColumn = unfrozen == 1 ? last : -1;
    // A list that asks for it has its last column fill the room left when no
    // single column sizes itself.
    setStretchLastSection(m_bFillLastColumn && m_nAutoSizeColumn < 0);
    for (int i = 0; i < n; ++i) {
        // A stretching section wins over the frozen flag; the others are Fixed when frozen and
        // user-resizable otherwise.
        const ResizeMode mode = i == m_nAutoSizeColumn ? Stretch : m_Frozen[i] ? Fixed : Interactive;
        setSectionResizeMode(i, mode);
    }
}

int CXTHeaderCtrlEx::CaptionWidth(int section) const {
    const QString caption =
        model() ? model()->headerData(section, orientation(), Qt::DisplayRole).toString() : QString();
    // The width is the caption's text advance plus a margin on each side, 2 px, the sort-mark size
    // and one more margin beside the mark. With no model the caption is empty and only this
    // padding is returned.
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    // Room for the sort arrow too: a click on any header shows one.
    return fontMetrics().horizontalAdvance(caption) + 2 * margin + 2 +
           style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, this) + margin;
}

bool CXTHeaderCtrlEx::IsColumnFrozen(int column) const {
    // Out-of-range columns, including -1, report not frozen.
    return column >= 0 && column < m_Frozen.size() && m_Frozen[column];
}

// The built-in menu stores each item's id in QAction::data, where CommandIdOf finds it.
QMenu* CXTHeaderCtrlEx::CreateBuiltInMenu() {
    auto* menu = new QMenu(this);
    auto add = [](QMenu* m, const QString& text, int id) {
        QAction* a = m->addAction(text);
        a->setData(id);
        return a;
    };
    add(menu, QStringLiteral("Sort Ascending"), kSortAscending);
    add(menu, QStringLiteral("Sort Descending"), kSortDescending);
    menu->addSeparator();
    QMenu* align = menu->addMenu(QStringLiteral("Alignment"));
    add(align, QStringLiteral("Align Left"), kAlignLeft);
    add(align, QStringLiteral("Align Center"), kAlignCenter);
    add(align, QStringLiteral("Align Right"), kAlignRight);
    return menu;
}

QMenu* CXTHeaderCtrlEx::CreateHeaderMenu(int column) {
    // No menu for a header that does not sort, with menus turned off, or outside any section
    // (logicalIndexAt gives -1 there).
    if (!m_bSortable || !m_bMenus || column < 0 || column >= count())
        return nullptr;
    // A factory menu arrives already taken over, so its items act only through RunHeaderCommand.
    // When there is no factory menu, the built-in one is used and gains a Columns item if setup is
    // offered.
    QMenu* menu = m_bColumnSetup ? CXTListBase::CreateMenu(kHeaderMenuId, this) : nullptr;
    if (!menu) {
        menu = CreateBuiltInMenu();
        if (m_bColumnSetup) {
            menu->addSeparator();
            menu->addAction(QStringLiteral("Columns..."))->setData(kSetupColumns);
        }
    }
    // Only the horizontal bits of the column's alignment count. No model, or no alignment data,
    // gives 0, which checks Align Left.
    const Qt::Alignment align =
        Qt::Alignment(model() ? model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt()
                              : 0) &
        Qt::AlignHorizontal_Mask;
    CXTListBase::ForEachCommand(menu, [&](QAction* a, int id) {
        bool check = false;
        switch (id) {
        case kSortAscending:
            check = column == m_nSortColumn && m_bSortAscending;
            break;
        case kSortDescending:
            check = column == m_nSortColumn && !m_bSortAscending;
            break;
        case kAlignLeft:
            check = !(align & (Qt::AlignHCenter | Qt::AlignRight));
            break;
        case kAlignCenter:
            check = bool(align & Qt::AlignHCenter);
            break;
        case kAlignRight:
            check = bool(align & Qt::AlignRight);
            break;
        // The setup item is enabled but gets no check mark; ids outside this set are left as the
        // menu made them.
        case kSetupColumns:
            a->setEnabled(true);
            return;
        default:
            return;
        }
        a->setEnabled(true);
        a->setCheckable(true);
        a->setChecked(check);
    });
    return menu;
}

void CXTHeaderCtrlEx::RunHeaderCommand(int id, int column) {
    switch (id) {
    case kSortAscending:
    case kSortDescending:
        // A sort command for a column outside the header is dropped.
        if (column >= 0 && column < count())
            Q_EMIT SortRequested(column, id == kSortAscending);
        return;
    case kAlignLeft:
        Q_EMIT AlignmentRequested(column, Qt::AlignLeft);
        return;
    case kAlignCenter:
        Q_EMIT AlignmentRequested(column, Qt::AlignHCenter);
        return;
    case kAlignRight:
        Q_EMIT AlignmentRequested(column, Qt::AlignRight);
        return;
    default:
        // Posted, as the list may rebuild this header's sections.
        QMetaObject::invokeMethod(
            this, [this, id] { Q_EMIT ListCommand(id); }, Qt::QueuedConnection);
        return;
    }
}

void CXTHeaderCtrlEx::contextMenuEvent(QContextMenuEvent* event) {
    // Never handed on to the list: a right click on the header is not one on the rows.
    event->accept();
    const int column = logicalIndexAt(event->pos());
    // The menu is owned here and deleted when the handler returns, after the modal run; a nullptr
    // menu ends the handler.
    std::unique_ptr<QMenu> menu(CreateHeaderMenu(column));
    if (!menu)
        return;
    // A dismissed menu yields nullptr, which CommandIdOf turns into 0, so nothing runs.
    if (const int id = CXTListBase::CommandIdOf(CXTListBase::ExecMenu(*menu, event->globalPos())))
        RunHeaderCommand(id, column);
}
