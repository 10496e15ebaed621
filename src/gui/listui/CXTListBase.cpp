/*
 * Implements the shared list view: a QTableView over a CXTListModel, a CXTHeaderCtrlEx and a
 * CRowSelectionModel, all three created in the constructor and kept for the view's life.
 * Process-wide hooks supply the menu factory, the popup runner and the colours dialog, so menus
 * can be run without a modal loop. Selection lives as row spans, so the selection queries, the
 * delegate and selectionCommand ask the row selection rather than Qt's selection. Header sort and
 * command signals reach virtual handlers and alignment goes to the model. RunCommandMenu sets each
 * menu item from the update rules before running the chosen command.
 */
#include "gui/listui/CXTListBase.h"

#include "core/util/CaseFold.h"
#include "gui/command/CCmdUI.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/CCommandTarget.h"
#include "gui/listui/CListFont.h"
#include "gui/listui/CRowSelectionModel.h"
#include "gui/listui/CXTHeaderCtrlEx.h"
#include "gui/listui/CXTListDelegate.h"
#include "gui/listui/CXTListModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

namespace {

// An empty member means the default: no factory menus, QMenu::exec for popups, and no colours
// dialog.
struct Hooks {
    CXTListBase::MenuFactory menuFactory;
    CXTListBase::MenuExec menuExec;
    CXTListBase::ColorsDialog colorsDialog;
};

Hooks& TheHooks() {
    // A function-local static, so it exists before first use and every list shares one set of
    // hooks.
    static Hooks hooks;
    return hooks;
}

} // namespace

void CXTListBase::SetMenuFactory(MenuFactory factory) {
    TheHooks().menuFactory = std::move(factory);
}

namespace {

// The list runs the update rules and the chosen command itself: nothing the
// menu's maker connected may run a second time.
void TakeOver(QMenu* menu) {
    // Every receiver of the menu's signals and of each action's triggered signal is dropped, and
    // submenus are handled by recursion. A chosen item then only yields its id through ExecMenu.
    QObject::disconnect(menu, &QMenu::aboutToShow, nullptr, nullptr);
    QObject::disconnect(menu, &QMenu::triggered, nullptr, nullptr);
    for (QAction* a : menu->actions()) {
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        if (a->menu())
            TakeOver(a->menu());
    }
}

} // namespace

QMenu* CXTListBase::CreateMenu(int menuId, QWidget* parent) {
    const Hooks& h = TheHooks();
    // With no factory set, every menu id gives nullptr, and the header then falls back to its
    // built-in menu.
    QMenu* menu = h.menuFactory ? h.menuFactory(menuId, parent) : nullptr;
    if (menu)
        TakeOver(menu);
    return menu;
}

int CXTListBase::CommandIdOf(const QAction* action) {
    if (!action || action->isSeparator())
        return 0;
    // The id in data() wins when it converts to a nonzero int. Otherwise the property is read, and
    // a missing property converts to 0.
    bool ok = false;
    const int id = action->data().toInt(&ok);
    if (ok && id != 0)
        return id;
    return action->property("lexoCommandId").toInt();
}

void CXTListBase::SetMenuExec(MenuExec exec) {
    TheHooks().menuExec = std::move(exec);
}

QAction* CXTListBase::ExecMenu(QMenu& menu, const QPoint& globalPos) {
    const Hooks& h = TheHooks();
    // The result goes through CommandIdOf either way, so a replacement only has to return the
    // chosen action.
    if (h.menuExec)
        return h.menuExec(menu, globalPos);
    return menu.exec(globalPos);
}

void CXTListBase::SetColorsDialog(ColorsDialog dialog) {
    TheHooks().colorsDialog = std::move(dialog);
}

void CXTListBase::ForEachCommand(QMenu* menu, const std::function<void(QAction*, int)>& fn) {
    if (!menu)
        return;
    const QList<QAction*> actions = menu->actions();
    for (QAction* a : actions) {
        // Items that open submenus are not passed to fn; only leaf actions with a nonzero id are.
        if (a->menu()) {
            ForEachCommand(a->menu(), fn);
            continue;
        }
        if (const int id = CommandIdOf(a))
            fn(a, id);
    }
}

// The row selection is built on m_pModel, which the member order initialises first.
CXTListBase::CXTListBase(const QString& profileName, QWidget* parent)
    : QTableView(parent), m_pModel(new CXTListModel(this)), m_pHeader(new CXTHeaderCtrlEx(this)),
      m_pSelection(new CRowSelectionModel(m_pModel, this)) {
    m_pHeader->SetProfileName(profileName);
    setHorizontalHeader(m_pHeader);
    // The table view hides the header's sort arrow when it takes the header
    // (it sorts nothing itself); the lists sort, and the arrow shows how.
    m_pHeader->SetSortable(m_pHeader->IsSortable());
    setModel(m_pModel);
    // setModel creates a stock selection model. It is swapped for the span-based one and deleted
    // here, as setSelectionModel does not delete the old one.
    QItemSelectionModel* stock = selectionModel();
    setSelectionModel(m_pSelection);
    delete stock;
    // The delegate gets the row selection because Qt's isSelected does not see the spans.
    setItemDelegate(new CXTListDelegate(m_pSelection, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(ExtendedSelection);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(ScrollPerPixel);
    QHeaderView* rows = verticalHeader();
    // The vertical header is hidden and its sections are fixed, so every row has the default
    // height that SetListFont derives from the font.
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    connect(m_pHeader, &CXTHeaderCtrlEx::SortRequested, this,
            [this](int column, bool ascending) { OnHeaderSort(column, ascending); });
    connect(m_pHeader, &CXTHeaderCtrlEx::AlignmentRequested, this,
            [this](int column, Qt::Alignment align) { m_pModel->SetAlignment(column, align); });
    connect(m_pHeader, &CXTHeaderCtrlEx::ListCommand, this, [this](int id) { OnHeaderCommand(id); });
    // While m_bNotificationsSuspended is set, changes are dropped rather than queued, so the
    // derived list is never told about them.
    connect(m_pSelection, &CRowSelectionModel::RowsSelectionChanged, this, [this](bool rowsAdded) {
        if (!m_bNotificationsSuspended)
            OnItemSelectionChanged(rowsAdded);
    });
    // Applies the starting font so the row height matches it from the outset.
    SetListFont(font());
}

CXTListBase::~CXTListBase() = default;

QString CXTListBase::GetProfileName() const {
    return m_pHeader->GetProfileName();
}

void CXTListBase::SetProfileNameInternal(const QString& name) {
    m_pHeader->SetProfileName(name);
}

// ---- rows ----

int CXTListBase::GetItemCount() const {
    return m_pModel->rowCount();
}

void CXTListBase::SetItemCount(int count) {
    m_pModel->SetRowCount(count);
}

void CXTListBase::RedrawVisibleRows() {
    viewport()->update();
}

// ---- cells ----

QString CXTListBase::GetCellText(int row, int column) {
    if (IsRowNumberColumn(column))
        return QString::number(row + 1);
    return QString();
}

int CXTListBase::GetCellImage(int row, int column) {
    return -1;
}

// ---- columns ----

int CXTListBase::GetColumnCount() const {
    return m_pModel->columnCount();
}

QString CXTListBase::GetColumnCaption(int column) const {
    return m_pModel->Caption(column);
}

int CXTListBase::FindColumn(QStringView caption) const {
    const int n = GetColumnCount();
    // A linear scan in model order, so with duplicate captions the lowest column index wins.
    for (int i = 0; i < n; ++i)
        if (AsciiCase::Equal(m_pModel->Caption(i), caption))
            return i;
    return -1;
}

bool CXTListBase::IsRowNumberColumn(int column) const {
    return m_pModel->Caption(column) == CColumnSpec::kRowNumberCaption;
}

void CXTListBase::SetColumns(const QList<CColumnSpec::Column>& columns) {
    // The row selection outlives the columns; the current cell does not.
    const int current = currentIndex().row();
    QStringList captions;
    QList<bool> frozen;
    captions.reserve(columns.size());
    frozen.reserve(columns.size());
    for (const CColumnSpec::Column& c : columns) {
        captions.append(c.name);
        frozen.append(c.frozen);
    }
    m_pModel->SetColumns(captions);
    // Widths first: a stretching section ignores them.
    m_pHeader->SetFrozenColumns(QList<bool>(columns.size(), false));
    for (int i = 0; i < columns.size(); ++i) {
        // A column of fixed width is never narrower than its caption (the
        // user cannot widen it); a hidden one (width 0) stays hidden.
        int width = qBound(0, columns[i].width, kMaxColumnWidth);
        // Example: a frozen width of 10 whose caption needs 60 becomes 60; a width of 40000 is cut
        // to 32767; a frozen width of 0 stays 0.
        if (columns[i].frozen && width > 0)
            width = qMax(width, m_pHeader->CaptionWidth(i));
        m_pHeader->resizeSection(i, width);
    }
    // The real flags are set only now, so a lone unfrozen column stretches over the widths just
    // set and frozen columns turn Fixed.
    m_pHeader->SetFrozenColumns(frozen);
    // A sort column past the new column count is cleared with -1.
    if (m_pHeader->GetSortColumn() >= columns.size())
        m_pHeader->SetSortState(-1, true);
    if (!columns.isEmpty() && current >= 0 && current < GetItemCount())
        m_pSelection->setCurrentIndex(m_pModel->index(current, 0), QItemSelectionModel::NoUpdate);
    RedrawVisibleRows();
}

QList<CColumnSpec::Column> CXTListBase::GetColumns() const {
    QList<CColumnSpec::Column> columns;
    const int n = GetColumnCount();
    columns.reserve(n);
    for (int visual = 0; visual < n; ++visual) {
        // Display position is mapped to the model column, so the caption, width and frozen flag
        // all come from that same column.
        const int logical = m_pHeader->logicalIndex(visual);
        columns.append({m_pModel->Caption(logical), m_pHeader->sectionSize(logical),
                        m_pHeader->IsColumnFrozen(logical)});
    }
    return columns;
}

QString CXTListBase::BuildColumnSpec(bool withWidths) const {
    return CColumnSpec::Build(GetColumns(), withWidths);
}

// ---- colours and font ----

void CXTListBase::SetColors(const CListColors& colors, bool redraw) {
    m_Colors = colors;
    if (redraw)
        RedrawVisibleRows();
}

void CXTListBase::ReloadColorsAndFont(bool redraw) {
    // Fixed colours skip both the colour read and the font read.
    if (m_bColorsFixed)
        return;
    const QString profile = GetProfileName();
    m_Colors = CListColors::Read(profile);
    // The stored font settings are applied on top of the application font for this widget.
    SetListFont(CListFont::Read(profile).ToQFont(QApplication::font(this)));
    if (redraw)
        RedrawVisibleRows();
}

bool CXTListBase::StoreColors() const {
    if (m_bColorsFixed)
        return false;
    return m_Colors.Write(GetProfileName());
}

void CXTListBase::SetListFont(const QFont& f) {
    setFont(f);
    // Row height is the font height plus 4 px; for example, a 16 px font gives 20 px rows.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
}

void CXTListBase::ShowColorsDialog(bool specialRows) {
    const Hooks& h = TheHooks();
    // A reload happens only when a dialog hook exists and it returns true.
    if (h.colorsDialog && h.colorsDialog(this, GetProfileName(), specialRows))
        ReloadColorsAndFont(true);
}

void CXTListBase::RefreshTheme() {
    viewport()->update();
    m_pHeader->viewport()->update();
}

// ---- selection ----

QList<QPair<int, int>> CXTListBase::GetSelectedRanges() const {
    return m_pSelection->Ranges();
}

int CXTListBase::GetSelectedCount() const {
    // The row selection counts in qint64; the value is narrowed to int here.
    return int(m_pSelection->SelectedCount());
}

bool CXTListBase::HasSelectedRows() const {
    return m_pSelection->HasSelectedRows();
}

int CXTListBase::GetFirstSelectedRow() const {
    const QList<QPair<int, int>>& spans = m_pSelection->Ranges();
    // Spans are sorted, so the first span's start is the lowest selected row; -1 when nothing is
    // selected.
    return spans.isEmpty() ? -1 : spans.first().first;
}

bool CXTListBase::IsRowSelected(int row) const {
    return m_pSelection->IsRowSelected(row);
}

QList<int> CXTListBase::GetSelectedRows() const {
    QList<int> rows;
    rows.reserve(m_pSelection->SelectedCount());
    for (const QPair<int, int>& s : m_pSelection->Ranges())
        for (int r = s.first; r <= s.second; ++r)
            rows.append(r);
    return rows;
}

void CXTListBase::SelectRows(QList<int> rows) {
    if (!std::is_sorted(rows.cbegin(), rows.cend()))
        std::sort(rows.begin(), rows.end());
    QList<QPair<int, int>> spans;
    // Example: rows {5, 3, 4, 9, 9} sort to {3, 4, 5, 9, 9} and give spans [3,5] and [9,9], the
    // duplicate 9 falling inside the last span. The qint64 sum keeps last+1 from overflowing at
    // INT_MAX. Clipping to the list is left to SetRanges.
    for (int r : rows) {
        if (!spans.isEmpty() && qint64(r) <= qint64(spans.last().second) + 1)
            spans.last().second = qMax(spans.last().second, r);
        else
            spans.append({r, r});
    }
    m_pSelection->SetRanges(std::move(spans));
}

void CXTListBase::SelectRanges(QList<QPair<int, int>> spans) {
    m_pSelection->SetRanges(std::move(spans));
}

void CXTListBase::SelectAllRows() {
    // On an empty list nothing happens, since [0, -1] would be no span.
    if (GetItemCount() > 0)
        m_pSelection->SetRanges({{0, GetItemCount() - 1}});
}

void CXTListBase::UnselectAllRows() {
    m_pSelection->ClearRows();
}

void CXTListBase::InvertSelection() {
    const int n = GetItemCount();
    // Example: 10 rows with [2,4] selected become [0,1] and [5,9]. An empty list gets an empty
    // selection.
    m_pSelection->SetRanges(n > 0 ? CRowSelectionModel::Difference({{0, n - 1}}, m_pSelection->Ranges())
                                  : QList<QPair<int, int>>());
}

void CXTListBase::SelectRow(int row, bool clearOthers) {
    // Without columns there is no valid index to make current.
    if (row < 0 || row >= GetItemCount() || GetColumnCount() == 0)
        return;
    const QModelIndex index = m_pModel->index(row, 0);
    // This goes through the row selection's select override, so the spans change and the row
    // becomes current in one call.
    m_pSelection->setCurrentIndex(
        index, (clearOthers ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) |
                   QItemSelectionModel::Rows);
    scrollTo(index);
}

// ---- events ----

void CXTListBase::selectionChanged(const QItemSelection&, const QItemSelection&) {
    // The row selection tells what changed only as spans: repaint what shows.
    viewport()->update();
}

QItemSelectionModel::SelectionFlags CXTListBase::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    using Sel = QItemSelectionModel;
    const Sel::SelectionFlags rows = Sel::Rows;
    // Whether the row is selected comes from the spans, since Qt's isSelected does not see them.
    const bool selected = index.isValid() && m_pSelection->IsRowSelected(index.row());
    const QEvent::Type type = event ? event->type() : QEvent::None;
    const auto* mouse = event ? dynamic_cast<const QMouseEvent*>(event) : nullptr;
    // Modifiers come from the mouse or key event when there is one, otherwise from the current
    // keyboard state.
    Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    if (mouse)
        mods = mouse->modifiers();
    else if (type == QEvent::KeyPress)
        mods = static_cast<const QKeyEvent*>(event)->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;

    switch (selectionMode()) {
    case NoSelection:
        return Sel::NoUpdate;
    case SingleSelection:
        // In single mode a release changes nothing, and Ctrl on the selected row deselects it,
        // except while dragging.
        if (type == QEvent::MouseButtonRelease)
            return Sel::NoUpdate;
        if (ctrl && selected && type != QEvent::MouseMove)
            return Sel::Deselect | rows;
        return Sel::ClearAndSelect | rows;
    case ExtendedSelection:
        break;
    default:
        return QTableView::selectionCommand(index, event);
    }

    switch (type) {
    case QEvent::MouseMove:
        // A drag with Ctrl adds or removes rows as the pressed row went.
        if (ctrl)
            return (m_bPressedSelected ? Sel::Deselect : Sel::Select) | Sel::Current | rows;
        break;
    case QEvent::MouseButtonPress:
        // A press on a selected row keeps the selection (a right click
        // then shows the menu for all of it).
        if (!shift && !ctrl && selected)
            return Sel::NoUpdate;
        // A plain press on empty space clears the selection; a right press there keeps it for the
        // menu.
        if (!index.isValid() && !(mouse->button() & Qt::RightButton) && !shift && !ctrl)
            return Sel::Clear;
        // Ctrl alone flips just the pressed row; Ctrl+Shift falls through and extends.
        if (ctrl && !shift)
            return (selected ? Sel::Deselect : Sel::Select) | rows;
        break;
    case QEvent::MouseButtonRelease:
        // A plain left click on a selected row leaves only that row.
        if (index.isValid() && index.row() == m_nPressedRow && mouse->button() == Qt::LeftButton &&
            !(m_PressedModifiers & (Qt::ShiftModifier | Qt::ControlModifier)) && selected)
            return Sel::ClearAndSelect | rows;
        return Sel::NoUpdate;
    case QEvent::KeyPress:
        switch (static_cast<const QKeyEvent*>(event)->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Ctrl with a navigation key moves the current row without touching the selection.
            if (ctrl)
                return Sel::NoUpdate;
            break;
        case Qt::Key_Space:
            // Space selects the current row; Ctrl+Space toggles it.
            return (ctrl ? Sel::Toggle : Sel::Select) | rows;
        default:
            break;
        }
        break;
    default:
        break;
    }
    // Fallback order: Shift extends from the anchor, Ctrl toggles, a drag extends, and anything
    // else replaces the selection with this row.
    if (shift)
        return Sel::SelectCurrent | rows;
    if (ctrl)
        return Sel::Toggle | rows;
    if (state() == DragSelectingState)
        return Sel::SelectCurrent | rows;
    return Sel::ClearAndSelect | rows;
}

void CXTListBase::mousePressEvent(QMouseEvent* event) {
    // These are recorded before the base handler runs, as it asks selectionCommand about the
    // press; the release and a Ctrl drag read them.
    const QModelIndex index = indexAt(event->position().toPoint());
    m_nPressedRow = index.isValid() ? index.row() : -1;
    m_PressedModifiers = event->modifiers();
    m_bPressedSelected = index.isValid() && m_pSelection->IsRowSelected(index.row());
    QTableView::mousePressEvent(event);
}

void CXTListBase::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // The press before it has already selected the row under the pointer.
    if (GetItemCount() > 0)
        ShowContextMenu(event->globalPos());
}

bool CXTListBase::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    // A tip only for a cell whose text is cut off.
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid()) {
        const QString text = GetCellText(index.row(), index.column());
        const QRect rect = visualRect(index);
        // The margin is twice the focus frame margin plus one. Example: with a margin metric of 3,
        // the padding is 8, so a 95 px text in a 100 px cell gets a tip.
        const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        if (!text.isEmpty() && fontMetrics().horizontalAdvance(text) + margin > rect.width()) {
            QToolTip::showText(help->globalPos(), text, viewport(), rect);
            return true;
        }
    }
    QToolTip::hideText();
    // The event is ignored but true is returned, so no other tooltip appears for this cell.
    event->ignore();
    return true;
}

void CXTListBase::RunCommandMenu(QMenu* menu, const QPoint& globalPos, CCommandTarget* first) {
    if (!menu)
        return;
    CCommandRouter& router = CCommandRouter::Instance();
    ForEachCommand(menu, [&](QAction* a, int id) {
        CCmdUI ui(id);
        // The first target gets the first say. When it is null or does not answer, the router's
        // answer replaces the default CCmdUI.
        if (!first || !first->OnUpdateCmdUI(ui))
            ui = router.Update(id);
        a->setEnabled(ui.m_bEnabled);
        // Check marks are only ever added: an unchecked answer leaves the item as the menu made
        // it, and empty text keeps its caption.
        if (ui.m_bChecked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (!ui.m_strText.isEmpty())
            a->setText(ui.m_strText);
    });
    const int id = CommandIdOf(ExecMenu(*menu, globalPos));
    if (id == 0)
        return;
    // The first target is offered the command before the router; the router executes it only if
    // that target does not take it.
    if (!first || !first->OnCmdMsg(id))
        router.Execute(id);
}
