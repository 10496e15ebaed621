/*
 * Implements the list view base. It registers handlers for the selection, colour, column-setup and
 * print commands and builds its columns on creation or on first show. It stores the column layout,
 * colours and last single selected row under the view's profile name. Selection changes flow into
 * NotifySelectionChanged, which informs derived views and refreshes enabled command states.
 * Printing and preview go through a separately loaded print module that calls back into
 * PrintToPrinter.
 */
#include "gui/listui/CXTListViewEx.h"

#include "core/app/CSettingsStore.h"
#include "core/project/COrmondDoc.h"
#include "core/util/CaseFold.h"
#include "core/util/DateText.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/IFrameServices.h"
#include "gui/listui/CListPrinter.h"
#include "gui/listui/CXTHeaderCtrlEx.h"
#include "gui/listui/CXTListModel.h"
#include "gui/listui/PrintModule.h"

#include <QApplication>
#include <QMenu>

#include <memory>

namespace {

const QString kDefaultProfile = QStringLiteral("List View");
// A column the views no longer show; layouts stored before still name it.
constexpr QStringView kRetiredColumn = u"Altavista Links";

// One hook for the whole program, empty until SetColumnSetupDialog installs a dialog.
CXTListViewEx::ColumnSetupDialog& ColumnSetupHook() {
    static CXTListViewEx::ColumnSetupDialog hook;
    return hook;
}

} // namespace

void CXTListViewEx::SetColumnSetupDialog(ColumnSetupDialog dialog) {
    ColumnSetupHook() = std::move(dialog);
}

bool CXTListViewEx::RunColumnSetupDialog(QWidget* parent, const ColumnSetupRequest& request,
                                         QString& result) {
    const ColumnSetupDialog& hook = ColumnSetupHook();
    // With no hook installed, the call behaves like a cancelled dialog: it returns false and
    // leaves result untouched.
    return hook && hook(parent, request, result);
}

CXTListViewEx::CXTListViewEx(QWidget* parent) : CXTListBase(kDefaultProfile, parent) {
    // Select-all and invert share one action each with their keyword variants, and all four are
    // enabled only while the list has rows.
    auto hasRows = [this](CCmdUI& ui) { ui.Enable(GetItemCount() > 0); };
    auto selectAll = [this] { RunSelectionCommand([this] { SelectAllRows(); }); };
    auto invert = [this] { RunSelectionCommand([this] { InvertSelection(); }); };
    OnCommand(kSelectAll, selectAll, hasRows);
    OnCommand(kSelectAllKeywords, selectAll, hasRows);
    OnCommand(kInvertSelection, invert, hasRows);
    OnCommand(kInvertKeywordSelection, invert, hasRows);
    OnCommand(
        kUnselectAll, [this] { RunSelectionCommand([this] { UnselectAllRows(); }); },
        [this](CCmdUI& ui) { ui.Enable(HasSelectedRows()); });
    OnCommand(kColorsAndFonts, [this] { ShowColorsDialog(HasSpecialRows()); });
    OnCommand(kSetupColumns, [this] {
        if (HasAvailableColumns())
            ShowColumnSetupDialog();
    });
    OnCommand(kPrint, [this] { PrintList(true); });
    OnCommand(kPrintDirect, [this] { PrintList(false); });
    OnCommand(kPrintPreview, [this] { PrintPreviewList(); });
}

CXTListViewEx::~CXTListViewEx() {
    // A view that was never created loaded no columns or colours, so it writes nothing back.
    if (!m_bCreated)
        return;
    SaveColumns();
    StoreColors();
}

void CXTListViewEx::Create() {
    // The guard keeps an explicit Create and the one from showEvent from running the setup twice.
    if (m_bCreated)
        return;
    m_bCreated = true;
    RefreshTheme();
    SetupColumns();
    GetHeaderCtrl()->SetColumnSetup(HasAvailableColumns());
    ReloadColorsAndFont(true);
}

void CXTListViewEx::showEvent(QShowEvent* event) {
    Create();
    CXTListBase::showEvent(event);
}

void CXTListViewEx::SetListName(const QString& name) {
    if (!AsciiCase::Equal(name, GetProfileName()))
        SetProfileNameInternal(name);
}

void CXTListViewEx::RefreshTheme() {
    CXTListBase::RefreshTheme();
}

void CXTListViewEx::SetupColumns() {
    ApplyColumnSpec();
}

void CXTListViewEx::OnSelectionChanged(int firstSelected) {}

void CXTListViewEx::NotifySelectionChanged() {
    OnSelectionChanged(GetFirstSelectedRow());
    CCommandRouter::Instance().RequestUpdate();
}

QString CXTListViewEx::GetCellText(int row, int column) {
    return CXTListBase::GetCellText(row, column);
}

int CXTListViewEx::GetCellImage(int row, int column) {
    return CXTListBase::GetCellImage(row, column);
}

void CXTListViewEx::ShowContextMenu(const QPoint& globalPos) {
    // A context menu id of 0, or a menu that fails to load, leaves an empty popup. The separator
    // is added only when the loaded menu has entries, each added action carries its command id as
    // data, and the commands are routed to this view.
    QMenu* loaded = GetContextMenuId() != 0 ? CreateMenu(GetContextMenuId(), this) : nullptr;
    std::unique_ptr<QMenu> menu(loaded ? loaded : new QMenu(this));
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    if (!AreColorsFixed())
        menu->addAction(QStringLiteral("Colors && Fonts..."))->setData(int(kColorsAndFonts));
    if (HasAvailableColumns())
        menu->addAction(QStringLiteral("Setup Columns..."))->setData(int(kSetupColumns));
    RunCommandMenu(menu.get(), globalPos, this);
}

void CXTListViewEx::SaveColumns() {
    const QString profile = GetProfileName();
    // Without a profile name there is no key to store under, so nothing is saved.
    if (profile.isEmpty())
        return;
    QString spec = BuildColumnSpec(true);
    if (spec.isNull())
        spec = QStringLiteral(""); // stored empty, not deleted
    CSettingsStore::Set(SettingsKeys::ListColumns.In(profile), spec);
}

bool CXTListViewEx::PrintPreviewList() {
    if (GetItemCount() == 0)
        return false;
    const CPrintModule* print = PrintModule::Load(this);
    if (!print)
        return false;
    // The module gets the modal runner and a callback that paints the rows onto whatever paged
    // device the preview supplies.
    if (!print->m_pfnPreview(
            this, &CModalSeam::Exec,
            [this](QPagedPaintDevice& printer) { return PrintToPrinter(printer); })) {
        CModalSeam::Message(this, QStringLiteral("Command failed."), CModalSeam::OkOnly, CModalSeam::Warning);
        return false;
    }
    return true;
}

void CXTListViewEx::ShowColorsDialog(bool specialRows) {
    CXTListBase::ShowColorsDialog(specialRows);
}

void CXTListViewEx::ReloadColorsAndFont(bool redraw) {
    CXTListBase::ReloadColorsAndFont(redraw);
}

void CXTListViewEx::ShowColumnSetupDialog() {
    if (!HasAvailableColumns())
        return;
    ColumnSetupRequest request;
    request.profileName = GetProfileName();
    request.currentColumns = BuildColumnSpec(true);
    request.availableColumns = m_strAvailableColumns;
    QString result;
    // On cancel, or with no dialog hook installed, the columns stay as they are.
    if (!RunColumnSetupDialog(this, request, result))
        return;
    ApplyColumnSpec(result);
    SaveColumns();
}

bool CXTListViewEx::SortList(int column, bool ascending) {
    RedrawVisibleRows();
    if (IFrameServices* frame = IFrameServices::Instance(); frame && m_pDoc)
        frame->RefreshBaseKeywordPane(-1);
    NotifySelectionChanged();
    // Always false here, so OnHeaderSort leaves the header's sort indicator unchanged unless a
    // derived view overrides this.
    return false;
}

void CXTListViewEx::OnInitialUpdate() {
    if (!HasSelectedRows() && GetItemCount() > 0) {
        const QString profile = GetProfileName();
        const int row =
            profile.isEmpty() ? 0 : CSettingsStore::Get(SettingsKeys::LastSingleSelection.In(profile));
        // Recording the row before SelectRow lets OnItemSelectionChanged treat it as already
        // stored and skip writing the same value back.
        m_nStoredSingleSelection = row;
        SelectRow(row);
    }
    RefreshTheme();
}

void CXTListViewEx::SetAvailableColumns(const QString& spec) {
    m_strAvailableColumns = spec;
    GetHeaderCtrl()->SetColumnSetup(HasAvailableColumns());
}

bool CXTListViewEx::ApplyColumnSpec(const QString& spec) {
    QString text = spec;
    // Fallback example: an empty spec for a profile with no stored columns uses
    // m_strDefaultColumns; with no defaults either, the columns stay unchanged and false is
    // returned.
    if (text.isEmpty()) {
        const QString profile = GetProfileName();
        if (!profile.isEmpty())
            text = CSettingsStore::Get(SettingsKeys::ListColumns.In(profile));
        if (text.isEmpty())
            text = m_strDefaultColumns;
        if (text.isEmpty())
            return false;
    }
    QList<CColumnSpec::Column> columns = CColumnSpec::Parse(text);
    // Removed ignoring case from every source, stored layouts included.
    columns.removeIf([](const CColumnSpec::Column& c) { return AsciiCase::Equal(c.name, kRetiredColumn); });
    SetColumns(columns);
    return true;
}

QString CXTListViewEx::GetPrintTitle() const {
    // Without a document, the profile name is used instead.
    return m_pDoc ? m_pDoc->GetTitle() : GetProfileName();
}

bool CXTListViewEx::PrintList(bool showDialog) {
    if (GetItemCount() == 0)
        return false;
    const CPrintModule* print = PrintModule::Load(this);
    // Success means the module reported at least one page; a missing module, a cancel or zero
    // pages all give false.
    return print && print->m_pfnPrint(
                        this, showDialog, &CModalSeam::Exec,
                        [this](QPagedPaintDevice& printer) { return PrintToPrinter(printer); }) > 0;
}

int CXTListViewEx::PrintToPrinter(QPagedPaintDevice& printer) {
    // The job gets this view, the title and the current local date and time as text, and its page
    // count is returned.
    CListPrinter job(*this, GetPrintTitle(), FormatLocalDateTime(CDateValue::Now()));
    return job.Print(printer);
}

void CXTListViewEx::OnItemSelectionChanged(bool) {
    NotifySelectionChanged();
    if (GetSelectedCount() != 1)
        return;
    const int row = GetFirstSelectedRow();
    const QString profile = GetProfileName();
    // Example: with row 3 stored, selecting only row 7 writes 7, while selecting row 3 again
    // writes nothing.
    if (row == m_nStoredSingleSelection || profile.isEmpty())
        return;
    // The remembered row changes only when the store accepts the write, so a failed write is tried
    // again on the next change.
    if (CSettingsStore::Set(SettingsKeys::LastSingleSelection.In(profile), row))
        m_nStoredSingleSelection = row;
}

void CXTListViewEx::OnHeaderSort(int column, bool ascending) {
    if (SortList(column, ascending))
        GetHeaderCtrl()->SetSortState(column, ascending);
}

void CXTListViewEx::OnHeaderCommand(int id) {
    // The view's own handlers get the command first, and unhandled ids go to the global router.
    if (!OnCmdMsg(id))
        CCommandRouter::Instance().Execute(id);
}

void CXTListViewEx::keyboardSearch(const QString&) {
    // Typing in the list always finds the first row.
    if (GetItemCount() == 0 || GetColumnCount() == 0)
        return;
    const QModelIndex first = GetListModel()->index(0, 0);
    // Any earlier selection is cleared, and the whole of row 0 is selected and made current.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(first);
}

void CXTListViewEx::RunSelectionCommand(const std::function<void()>& change) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The previous flag is restored rather than cleared, so a command nested inside another leaves
    // the outer one still suspended.
    const bool suspended = m_bNotificationsSuspended;
    m_bNotificationsSuspended = true;
    change();
    m_bNotificationsSuspended = suspended;
    QApplication::restoreOverrideCursor();
    // One notification after the cursor is restored covers every row the change touched.
    NotifySelectionChanged();
}
