#include "listui/CXTListBase.h"

#include "app/CCmdUI.h"
#include "app/CCommandRouter.h"
#include "app/CCommandTarget.h"
#include "listui/CListFont.h"
#include "listui/CXTHeaderCtrlEx.h"
#include "listui/CXTListModel.h"
#include "util/AsciiCase.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

#include <algorithm>

namespace {

struct Hooks {
    CXTListBase::MenuFactory menuFactory;
    CXTListBase::MenuExec menuExec;
    CXTListBase::ColorsDialog colorsDialog;
};

Hooks& TheHooks() {
    static Hooks hooks;
    return hooks;
}

// Sorts spans and joins overlapping or adjacent ones.
void NormalizeSpans(QList<QPair<int, int>>& spans) {
    if (!std::is_sorted(spans.cbegin(), spans.cend()))
        std::sort(spans.begin(), spans.end());
    qsizetype out = 0;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        if (out > 0 && qint64(spans[i].first) <= qint64(spans[out - 1].second) + 1)
            spans[out - 1].second = qMax(spans[out - 1].second, spans[i].second);
        else
            spans[out++] = spans[i];
    }
    spans.resize(out);
}

} // namespace

void CXTListBase::SetMenuFactory(MenuFactory factory) {
    TheHooks().menuFactory = std::move(factory);
}

QMenu* CXTListBase::CreateMenu(int menuId, QWidget* parent) {
    const Hooks& h = TheHooks();
    return h.menuFactory ? h.menuFactory(menuId, parent) : nullptr;
}

void CXTListBase::SetMenuExec(MenuExec exec) {
    TheHooks().menuExec = std::move(exec);
}

QAction* CXTListBase::ExecMenu(QMenu& menu, const QPoint& globalPos) {
    const Hooks& h = TheHooks();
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
        if (a->menu()) {
            ForEachCommand(a->menu(), fn);
            continue;
        }
        if (a->isSeparator())
            continue;
        bool ok = false;
        const int id = a->data().toInt(&ok);
        if (ok && id != 0)
            fn(a, id);
    }
}

CXTListBase::CXTListBase(const QString& profileName, QWidget* parent)
    : QTableView(parent), m_pModel(new CXTListModel(this)), m_pHeader(new CXTHeaderCtrlEx(this)) {
    m_pHeader->SetProfileName(profileName);
    setHorizontalHeader(m_pHeader);
    setModel(m_pModel);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(ExtendedSelection);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(ScrollPerPixel);
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    connect(m_pHeader, &CXTHeaderCtrlEx::SortRequested, this,
            [this](int column, bool ascending) { OnHeaderSort(column, ascending); });
    connect(m_pHeader, &CXTHeaderCtrlEx::AlignmentRequested, this,
            [this](int column, Qt::Alignment align) { m_pModel->SetAlignment(column, align); });
    connect(m_pHeader, &CXTHeaderCtrlEx::ListCommand, this, [this](int id) { OnHeaderCommand(id); });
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
    for (int i = 0; i < n; ++i)
        if (AsciiCase::Equal(m_pModel->Caption(i), caption))
            return i;
    return -1;
}

bool CXTListBase::IsRowNumberColumn(int column) const {
    return m_pModel->Caption(column) == CColumnSpec::kRowNumberCaption;
}

void CXTListBase::SetColumns(const QList<CColumnSpec::Column>& columns) {
    // Taking the columns away takes the selection with them; put it back.
    const QList<QPair<int, int>> selected = GetSelectedRanges();
    const int current = currentIndex().row();
    const bool suspended = m_bNotificationsSuspended;
    m_bNotificationsSuspended = true;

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
    for (int i = 0; i < columns.size(); ++i)
        m_pHeader->resizeSection(i, qBound(0, columns[i].width, kMaxColumnWidth));
    m_pHeader->SetFrozenColumns(frozen);
    if (m_pHeader->GetSortColumn() >= columns.size())
        m_pHeader->SetSortState(-1, true);

    if (!columns.isEmpty()) {
        if (current >= 0 && current < GetItemCount())
            selectionModel()->setCurrentIndex(m_pModel->index(current, 0), QItemSelectionModel::NoUpdate);
        if (!selected.isEmpty())
            SelectRanges(selected);
    }
    m_bNotificationsSuspended = suspended;
}

QList<CColumnSpec::Column> CXTListBase::GetColumns() const {
    QList<CColumnSpec::Column> columns;
    const int n = GetColumnCount();
    columns.reserve(n);
    for (int visual = 0; visual < n; ++visual) {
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
    if (m_bColorsFixed)
        return;
    const QString profile = GetProfileName();
    m_Colors = CListColors::Read(profile);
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
    verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
}

void CXTListBase::ShowColorsDialog(bool specialRows) {
    const Hooks& h = TheHooks();
    if (h.colorsDialog && h.colorsDialog(this, GetProfileName(), specialRows))
        ReloadColorsAndFont(true);
}

void CXTListBase::RefreshTheme() {
    viewport()->update();
    m_pHeader->viewport()->update();
}

// ---- selection ----

QList<QPair<int, int>> CXTListBase::GetSelectedRanges() const {
    QList<QPair<int, int>> spans;
    const QItemSelection selection = selectionModel()->selection();
    spans.reserve(selection.size());
    for (const QItemSelectionRange& r : selection)
        if (r.isValid())
            spans.append({r.top(), r.bottom()});
    NormalizeSpans(spans);
    return spans;
}

int CXTListBase::GetSelectedCount() const {
    qint64 n = 0;
    for (const QPair<int, int>& s : GetSelectedRanges())
        n += qint64(s.second) - s.first + 1;
    return int(n);
}

int CXTListBase::GetFirstSelectedRow() const {
    const QList<QPair<int, int>> spans = GetSelectedRanges();
    return spans.isEmpty() ? -1 : spans.first().first;
}

bool CXTListBase::IsRowSelected(int row) const {
    return row >= 0 && row < GetItemCount() && selectionModel()->rowIntersectsSelection(row, QModelIndex());
}

QList<int> CXTListBase::GetSelectedRows() const {
    const QList<QPair<int, int>> spans = GetSelectedRanges();
    QList<int> rows;
    qint64 n = 0;
    for (const QPair<int, int>& s : spans)
        n += qint64(s.second) - s.first + 1;
    rows.reserve(n);
    for (const QPair<int, int>& s : spans)
        for (int r = s.first; r <= s.second; ++r)
            rows.append(r);
    return rows;
}

void CXTListBase::SelectRows(QList<int> rows) {
    if (!std::is_sorted(rows.cbegin(), rows.cend()))
        std::sort(rows.begin(), rows.end());
    QList<QPair<int, int>> spans;
    for (int r : rows) {
        if (!spans.isEmpty() && qint64(r) <= qint64(spans.last().second) + 1)
            spans.last().second = qMax(spans.last().second, r);
        else
            spans.append({r, r});
    }
    SelectRanges(std::move(spans));
}

void CXTListBase::SelectRanges(QList<QPair<int, int>> spans) {
    const int n = GetItemCount();
    const int lastColumn = GetColumnCount() - 1;
    NormalizeSpans(spans);
    QItemSelection selection;
    if (lastColumn >= 0) {
        selection.reserve(spans.size());
        for (const QPair<int, int>& s : spans) {
            const int top = qMax(0, s.first);
            const int bottom = qMin(n - 1, s.second);
            if (top <= bottom)
                selection.append(
                    QItemSelectionRange(m_pModel->index(top, 0), m_pModel->index(bottom, lastColumn)));
        }
    }
    // Cleared first and then selected without the Rows flag (the ranges span
    // every column already): each step then costs one pass over the ranges,
    // where a combined step compares old and new ranges pairwise.
    QItemSelectionModel* model = selectionModel();
    model->clearSelection();
    if (!selection.isEmpty())
        model->select(selection, QItemSelectionModel::Select);
}

void CXTListBase::SelectAllRows() {
    if (GetItemCount() > 0)
        SelectRanges({{0, GetItemCount() - 1}});
}

void CXTListBase::UnselectAllRows() {
    selectionModel()->clearSelection();
}

void CXTListBase::InvertSelection() {
    const int n = GetItemCount();
    const QList<QPair<int, int>> selected = GetSelectedRanges();
    QList<QPair<int, int>> inverse;
    inverse.reserve(selected.size() + 1);
    int next = 0;
    for (const QPair<int, int>& s : selected) {
        if (s.first > next)
            inverse.append({next, s.first - 1});
        next = s.second + 1;
    }
    if (next < n)
        inverse.append({next, n - 1});
    SelectRanges(std::move(inverse));
}

void CXTListBase::SelectRow(int row, bool clearOthers) {
    if (row < 0 || row >= GetItemCount() || GetColumnCount() == 0)
        return;
    const QModelIndex index = m_pModel->index(row, 0);
    if (clearOthers)
        selectionModel()->clearSelection();
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    scrollTo(index);
}

// ---- events ----

void CXTListBase::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    if (!m_bNotificationsSuspended)
        OnItemSelectionChanged(selected, deselected);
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
        const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        if (!text.isEmpty() && fontMetrics().horizontalAdvance(text) + margin > rect.width()) {
            QToolTip::showText(help->globalPos(), text, viewport(), rect);
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

void CXTListBase::RunCommandMenu(QMenu* menu, const QPoint& globalPos, CCommandTarget* first) {
    if (!menu)
        return;
    CCommandRouter& router = CCommandRouter::Instance();
    ForEachCommand(menu, [&](QAction* a, int id) {
        CCmdUI ui(id);
        if (!first || !first->OnUpdateCmdUI(ui))
            ui = router.Update(id);
        a->setEnabled(ui.m_bEnabled);
        if (ui.m_bChecked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (!ui.m_strText.isEmpty())
            a->setText(ui.m_strText);
    });
    QAction* chosen = ExecMenu(*menu, globalPos);
    bool ok = false;
    const int id = chosen ? chosen->data().toInt(&ok) : 0;
    if (!ok || id == 0)
        return;
    if (!first || !first->OnCmdMsg(id))
        router.Execute(id);
}
