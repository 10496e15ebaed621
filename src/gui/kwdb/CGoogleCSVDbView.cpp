/*
 * Shows the rows of the keyword database in a list backed by a CKeywordDbViewCore, with a monthly
 * volume chart under it in a splitter when the chart module loads. The list asks this view for
 * cell text by column index, and the view turns that index into a column caption for the core.
 * Commands registered in the constructor act on the selection or on every row and are enabled from
 * the list's state. Searches, sorts and deletions go to the core, then the project views are
 * refreshed. Selection changes feed the chart through a single-shot timer.
 */
#include "gui/kwdb/CGoogleCSVDbView.h"

#include "core/kwdb/CKeywordDatabase.h"
#include "core/kwdb/CKeywordQuery.h"
#include "core/kwdb/ImportText.h"
#include "core/project/COrmondDoc.h"
#include "core/tables/RowText.h"
#include "core/util/CaseFold.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/IFrameServices.h"
#include "gui/dialogs/CProgressDlg.h"
#include "gui/kwdb/CKeywordDbList.h"
#include "gui/kwdb/CKwdbCommands.h"
#include "gui/listui/CXTHeaderCtrlEx.h"
#include "gui/kwdb/VolumeChartPaneModule.h"
#include "gui/listui/ListRowCommands.h"

#include <QLabel>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

// m_Core is the database core held by CKwdbCommands, reached through its instance rather than
// owned by this view.
CGoogleCSVDbView::CGoogleCSVDbView(COrmondDoc* doc, QWidget* parent)
    : CView(ViewKind::KwDatabase, doc, parent), m_Core(CKwdbCommands::Instance().Database()),
      m_pList(new CKeywordDbList(this, nullptr)), m_pSplitter(new QSplitter(Qt::Vertical, this)),
      m_pChartTimer(new QTimer(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pSplitter->setObjectName(QStringLiteral("KwdbChartSplitter"));
    m_pSplitter->addWidget(m_pList);
    QString missing;
    // When Load fails it returns null and fills `missing`; a label then takes the chart's place,
    // so the splitter still has the two children the stretch factors below refer to.
    if (const CVolumeChartPaneModule* charts = VolumeChartPaneModule::Load(missing)) {
        IVolumeChartPane::Hooks hooks;
        // These hooks route the chart's file dialog and its warnings through CModalSeam, like the
        // view's own dialogs.
        hooks.m_saveFileName = [](QWidget* parent, const QString& caption, const QString& filter) {
            return CModalSeam::SaveFileName(parent, caption, QString(), filter);
        };
        hooks.m_warning = [](QWidget* parent, const QString& text) {
            CModalSeam::Message(parent, text, CModalSeam::OkOnly, CModalSeam::Warning);
        };
        m_pChart = charts->m_pfnCreate(m_pSplitter, std::move(hooks));
        m_pSplitter->addWidget(m_pChart->Widget());
    } else {
        auto* note = new QLabel(QStringLiteral("The chart module is not installed: %1.").arg(missing), m_pSplitter);
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        m_pSplitter->addWidget(note);
    }
    // The list gets three parts of the height and the chart two.
    m_pSplitter->setStretchFactor(0, 3);
    m_pSplitter->setStretchFactor(1, 2);
    m_pSplitter->setChildrenCollapsible(true);
    layout->addWidget(m_pSplitter);
    m_pChartTimer->setSingleShot(true);
    // A single-shot interval of 60 ms: each call to ScheduleChartUpdate restarts it, so a burst of
    // changes leads to one UpdateChart.
    m_pChartTimer->setInterval(60);
    connect(m_pChartTimer, &QTimer::timeout, this, &CGoogleCSVDbView::UpdateChart);
    setFocusProxy(m_pList);

    m_pList->SetDocument(doc);
    m_pList->SetListName(CKeywordDbViewCore::ProfileName());
    m_pList->SetDefaultColumns(CKeywordDbViewCore::DefaultColumns());
    UpdateAvailableColumns();

    // These checks run whenever the command's state is updated, so the enabled state follows the
    // list's current row count and selection.
    auto hasRows = [this](CCmdUI& ui) { ui.Enable(m_pList->GetItemCount() > 0); };
    auto hasSelection = [this](CCmdUI& ui) { ui.Enable(m_pList->HasSelectedRows()); };
    OnCommand(
        CommandIds::KwdbDeleteSelected, [this] { DeleteSelected(); }, hasSelection);
    OnCommand(
        CommandIds::KwdbDeleteAll,
        [this] {
            // Only Yes deletes; No and Cancel both leave the database unchanged.
            if (CModalSeam::Message(window(), KwdbTexts::ConfirmDeleteAll, CModalSeam::YesNoCancel,
                                    CModalSeam::Question) == CModalSeam::Yes)
                DeleteAll();
        },
        hasRows);
    OnCommand(
        CommandIds::KwdbCopySelectedKeywords, [this] { CopyKeywords(false); }, hasSelection);
    OnCommand(
        CommandIds::KwdbCopyAllKeywords, [this] { CopyKeywords(true); }, hasRows);
    OnCommand(
        CommandIds::IdeasSelectedToMyKeywords, [this] { SendKeywordsToList(false); }, hasSelection);
    OnCommand(
        CommandIds::IdeasAllToMyKeywords, [this] { SendKeywordsToList(true); }, hasRows);
    // "Export To CSV" is every row, as its tip says; the rows a search shows
    // have their own command.
    OnCommand(
        CommandIds::ListExportAllToCsv, [this] { ExportEveryRowToCsv(); },
        [this](CCmdUI& ui) { ui.Enable(GetKeywordDatabase().IsOpen() && GetKeywordDatabase().m_nTotalRows > 0); });
    // This export takes the rows the list holds now, using the list's current column spec.
    OnCommand(
        CommandIds::KwdbExportShownToCsv,
        [this] { ExportRowsToCsv(*m_pList, m_pList->BuildColumnSpec(false), true); }, hasRows);
}

namespace {

// The cells of the database's query, by the captions of the view's columns.
class CQueryRowSource final : public IRowTextSource {
public:
    // The captions come from the column spec, in order, so a column index here is a position in
    // that spec.
    CQueryRowSource(const CKeywordDbViewCore& core, QStringView columns)
        : m_core(core), m_captions(RowText::SplitColumnList(columns)) {}
    // Captions are compared with ASCII case folding. A caption that is not found gives -1.
    int FindColumn(QStringView caption) const override {
        for (qsizetype i = 0; i < m_captions.size(); ++i)
            if (AsciiCase::Equal(m_captions[i], caption))
                return int(i);
        return -1;
    }
    // value() gives an empty caption for an index outside the list, instead of failing.
    QString CellText(int row, int column) override { return m_core.GetCellDataText(row, m_captions.value(column)); }

private:
    const CKeywordDbViewCore& m_core;
    QStringList m_captions;
};

} // namespace

// Returns whatever SaveCsvRows returns for the collected text and row count.
int CGoogleCSVDbView::ExportEveryRowToCsv() {
    const QString columns = m_pList->BuildColumnSpec(false);
    QString text;
    qsizetype rows = 0;
    // The list must not paint while the query holds other rows than it shows.
    m_pList->setUpdatesEnabled(false);
    m_Core.WithEveryRow([&] {
        // m_nShownRows is read inside WithEveryRow, while the query holds every row. For example,
        // 500 rows give the single span {0, 499}, and 0 rows give no spans.
        const int n = GetKeywordDatabase().m_nShownRows;
        CQueryRowSource source(m_Core, columns);
        rows = BuildCsvRows(this, source, columns, n > 0 ? RowText::RowSpans{{0, n - 1}} : RowText::RowSpans{},
                            text);
    });
    // Painting resumes only after WithEveryRow has returned.
    m_pList->setUpdatesEnabled(true);
    return SaveCsvRows(this, columns, text, rows);
}

CGoogleCSVDbView::~CGoogleCSVDbView() = default;

CCommandTarget* CGoogleCSVDbView::CommandTarget() {
    return m_pList;
}

CXTListViewEx* CGoogleCSVDbView::List() const {
    return m_pList;
}

CKeywordDatabase& CGoogleCSVDbView::GetKeywordDatabase() const {
    return m_Core.GetKeywordDatabase();
}

// The list control is created before the database is ensured, and the item count and columns are
// set before the list's own initial update runs.
void CGoogleCSVDbView::OnInitialUpdate() {
    m_pList->Create();
    GetKeywordDatabase().EnsureKeywordDatabase();
    m_pList->SetItemCount(m_Core.GetItemCount());
    UpdateAvailableColumns();
    m_pList->OnInitialUpdate();
}

void CGoogleCSVDbView::OnUpdate() {
    UpdateAvailableColumns();
    m_pList->SetItemCount(m_Core.GetItemCount());
    m_pList->RedrawVisibleRows();
    ScheduleChartUpdate();
}

void CGoogleCSVDbView::ScheduleChartUpdate() {
    m_pChartTimer->start();
}

void CGoogleCSVDbView::UpdateChart() {
    // Stopping the timer here means a direct call also cancels a pending timeout, so the chart is
    // not rebuilt a second time.
    m_pChartTimer->stop();
    QList<CVolumeSeries> series;
    // The first rows of the selection only: select all on a big database
    // must not read every row.
    for (const QPair<int, int>& range : m_pList->GetSelectedRanges()) {
        // The cap of kMaxChartSeries counts across all ranges. Selected rows beyond the core's
        // current item count are skipped, which can happen when the selection outlasts a refresh.
        for (int row = range.first; row <= range.second && series.size() < kMaxChartSeries; ++row) {
            if (row < 0 || row >= m_Core.GetItemCount())
                continue;
            CVolumeSeries s;
            s.m_strKeyword = m_Core.GetCellText(row, KwdbColumns::Keyword);
            s.m_Volumes = m_Core.MonthlyVolumes(m_Core.QueryRow(row));
            series.append(s);
        }
        if (series.size() >= kMaxChartSeries)
            break;
    }
    // Without the chart module the series are still built, but nothing receives them.
    if (m_pChart)
        m_pChart->SetSeries(m_Core.MonthColumns(), series);
}

int CGoogleCSVDbView::SendKeywordsToList(bool) {
    return 0;
}

void CGoogleCSVDbView::SetupColumns() {
    m_pList->ApplyColumnSpec();
    m_pList->SetContextMenuId(kContextMenuId);
}

QString CGoogleCSVDbView::GetCellText(int row, int column) {
    return m_Core.GetCellText(row, m_pList->GetColumnCaption(column));
}

QString CGoogleCSVDbView::GetCellDataText(int row, int column) {
    return m_Core.GetCellDataText(row, m_pList->GetColumnCaption(column));
}

bool CGoogleCSVDbView::SortList(int column, bool ascending) {
    QString message;
    // When the core refuses the sort, its message is shown and the list is neither redrawn nor
    // told of a new order.
    if (!m_Core.SortOnHeader(m_pList->GetColumnCaption(column), ascending, &message)) {
        CModalSeam::Message(window(), message, CModalSeam::OkOnly, CModalSeam::Warning);
        return false;
    }
    m_pList->RedrawVisibleRows();
    CKwdbCommands::Instance().ShowHeaderSort(m_pList->GetColumnCaption(column), ascending);
    // Frame services may be missing, in which case the pane refresh and the status message are
    // skipped.
    IFrameServices* frame = IFrameServices::Instance();
    if (frame)
        frame->RefreshBaseKeywordPane(-1);
    const CKeywordDatabase& db = GetKeywordDatabase();
    // The status bar shows the last error only when the query ended up closed after the sort.
    if (frame && db.QueryClosed() && !db.m_strLastError.isEmpty())
        frame->SetStatusMessage(db.m_strLastError);
    m_pList->NotifySelectionChanged();
    return true;
}

void CGoogleCSVDbView::UpdateAvailableColumns() {
    m_pList->SetAvailableColumns(m_Core.UpdateAvailableColumns());
}

void CGoogleCSVDbView::RefreshDisplay(const QString& searchBox, int sortIndex, bool descending) {
    QString message;
    // There are three outcomes: a refusal with a message gets a warning box, a refusal without one
    // empties the list through ShowRefusal, and success updates every project view.
    const bool ok = m_Core.RefreshDisplay(searchBox, sortIndex, descending, &message);
    if (!ok && !message.isEmpty())
        CModalSeam::Message(window(), message, CModalSeam::OkOnly, CModalSeam::Warning);
    else if (!ok)
        ShowRefusal();
    else
        UpdateProjectViews();
    // The header's sort state is set to column -1 whatever the outcome.
    m_pList->GetHeaderCtrl()->SetSortState(-1, true);
}

void CGoogleCSVDbView::ApplySearch(const QString& search, const QString& sort, bool descending) {
    QString message;
    const bool ok = m_Core.ApplySearch(search, sort, descending, &message);
    if (!ok && !message.isEmpty())
        CModalSeam::Message(window(), message, CModalSeam::OkOnly, CModalSeam::Warning);
    else if (!ok)
        ShowRefusal();
    else
        UpdateProjectViews();
    // The same three outcomes as RefreshDisplay, and the same reset of the header's sort state.
    m_pList->GetHeaderCtrl()->SetSortState(-1, true);
}

void CGoogleCSVDbView::ShowRefusal() {
    // The rows listed before are gone from the query; an empty list says so
    // better than rows of empty cells.
    m_pList->SetItemCount(m_Core.GetItemCount());
    m_pList->RedrawVisibleRows();
    if (IFrameServices* frame = IFrameServices::Instance())
        frame->SetStatusMessage(GetKeywordDatabase().m_strLastError);
}

// A null pointer stands for every row. Otherwise the selection is copied into the caller's storage
// and a pointer to it is returned, so the storage must outlive the result.
const QList<int>* CGoogleCSVDbView::Rows(bool allRows, QList<int>& storage) const {
    if (allRows)
        return nullptr;
    storage = m_pList->GetSelectedRows();
    return &storage;
}

void CGoogleCSVDbView::UpdateProjectViews() {
    // Without frame services, only this view is updated.
    if (IFrameServices* frame = IFrameServices::Instance())
        frame->UpdateAllViews();
    else
        OnUpdate();
}

int CGoogleCSVDbView::DeleteSelected() {
    // Deletion needs the Keyword column to be present in the list; without it nothing is deleted
    // and 0 is returned.
    const bool keywordColumn = m_pList->FindColumn(KwdbColumns::Keyword) >= 0;
    if (!keywordColumn)
        return 0;
    int deleted = 0;
    // The selected rows are read on the GUI thread before the worker starts; the worker only uses
    // this copy.
    const QList<int> rows = m_pList->GetSelectedRows();
    CProgressDlg progress(this);
    // Run returns false when another progress run is active; then nothing is deleted and the
    // selection is kept.
    if (!progress.Run(
            [&](IProgressSink& sink) { deleted = m_Core.DeleteSelected(rows, keywordColumn, &sink); }))
        return 0;
    m_pList->UnselectAllRows();
    UpdateProjectViews();
    return deleted;
}

int CGoogleCSVDbView::DeleteAll() {
    // Unlike DeleteSelected, this runs on the GUI thread without a progress window.
    const int deleted = m_Core.DeleteAll();
    m_pList->UnselectAllRows();
    UpdateProjectViews();
    return deleted;
}

int CGoogleCSVDbView::CopyKeywords(bool allRows) {
    if (allRows)
        CopyAllRows(*m_pList, KwdbColumns::Keyword);
    else
        CopySelectedRows(*m_pList, KwdbColumns::Keyword);
    // The returned count is taken from the list, not from the copy helpers.
    return allRows ? m_pList->GetItemCount() : m_pList->GetSelectedCount();
}
