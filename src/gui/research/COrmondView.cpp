/*
 * Shows the current base keyword's ideas, one per row, and the results view that holds them.
 * CKeywordIdeaList reads the research text from the document whenever it needs it and splits it
 * into lines. It keeps that split until the text's buffer or length changes. Its commands copy,
 * export, edit and web-search the selected ideas. COrmondView stacks a hidden progress label above
 * the list and passes each update on to the list first. It then fills the label from the
 * suggestions' progress, the social messages notice or an unfinished research state, taking the
 * first that has something to say.
 */
#include "gui/research/COrmondView.h"

#include "core/lookup/CompetitionSources.h"
#include "core/lookup/ResearchSources.h"
#include "core/project/COrmondDoc.h"
#include "core/research/SearchQueries.h"
#include "core/util/CaseFold.h"
#include "gui/command/OpenUrl.h"
#include "gui/command/TaskItems.h"
#include "gui/listui/CXTHeaderCtrlEx.h"
#include "gui/listui/ListRowCommands.h"
#include "gui/listviews/KeywordExport.h"
#include "gui/research/CResearchCommands.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Each column's caption is compared to this value to tell the number column from the ideas column.
const QString kRowNumberColumn = CColumnSpec::kRowNumberCaption.toString();

// The current row's ideas; a view no column fills shows its task item and
// the keyword.
QString ResearchText(const COrmondDoc& doc) {
    // When a column fills the current view, or the current row is out of range, the document's
    // research text is used. Otherwise the text is "[item] K", which splits into a single idea
    // row.
    const int row = doc.m_nCurrentRow;
    if (FindViewColumn(doc.CurrentView()) || row < 0 || row >= doc.m_ResearchTable.GetRowCount())
        return GetResearchText(doc);
    return QStringLiteral("[%1] %2")
        .arg(TaskItems::ItemOfResearchView(doc.CurrentView()))
        .arg(doc.m_ResearchTable.GetCellText(row, ResearchColumns::kKeyword.toString()));
}

} // namespace

// ---- the list ----

CKeywordIdeaList::CKeywordIdeaList(QWidget* parent) : CXTListViewEx(parent) {
    SetListName(kProfileName.toString());

    // The hasKeyword check matches WebSearch, which does nothing for an empty selected keyword.
    auto always = [](CCmdUI& ui) { ui.Enable(); };
    auto hasSelection = [this](CCmdUI& ui) { ui.Enable(HasSelectedRows()); };
    auto hasKeyword = [this](CCmdUI& ui) { ui.Enable(!GetSelectedKeyword(*this).isEmpty()); };

    OnCommand(
        kCopySelectedIdeas, [this] { CopySelectedRows(*this, kIdeasColumn); }, always);
    OnCommand(
        kCopyAllIdeas, [this] { CopyAllRows(*this, kIdeasColumn); }, always);
    // The export gets a function instead of a list, so the selection is read only when the export
    // calls it.
    OnCommand(
        kExportSelected,
        [this] { ExportKeywordsToList(window(), GetDocument(), [this] { return SelectedIdeas(); }); },
        always);
    OnCommand(
        kEditAndExport, [this] { EditAndExportKeywords(window(), GetDocument(), SelectedIdeas()); },
        hasSelection);
    // Every id from kSearchGoogle to kSearchBing goes to WebSearch, which picks the engine from
    // the id.
    OnCommandRange(
        kSearchGoogle, kSearchBing, [this](int id) { WebSearch(id); }, hasKeyword);
}

const QStringList& CKeywordIdeaList::Ideas() const {
    const COrmondDoc* doc = GetDocument();
    const QString text = doc ? ResearchText(*doc) : QString();
    // The cell's text is shared, not copied: the same buffer is the same
    // text, so a long list is split once, not at every cell painted.
    if (!m_bHaveIdeas || text.constData() != m_strIdeasSource.constData() ||
        text.size() != m_strIdeasSource.size()) {
        // The copy shares the text's buffer, so the next call finds the same pointer. m_bHaveIdeas
        // makes the first call split even when both texts are empty.
        m_strIdeasSource = text;
        // Empty lines are dropped, so "a\n\nb\n" gives two ideas and a row count of 2.
        m_Ideas = text.split(u'\n', Qt::SkipEmptyParts);
        m_bHaveIdeas = true;
    }
    return m_Ideas;
}

bool CKeywordIdeaList::GetKeywordIdeas(QStringList& ideas) const {
    ideas = Ideas();
    // Returns false for an empty split, which covers both no document and an empty research text.
    return !ideas.isEmpty();
}

void CKeywordIdeaList::SetupColumns() {
    SetContextMenuId(kContextMenuId);
    // Always these two; the stored layout is not read. The ideas take the
    // width the number leaves.
    SetColumns({{kRowNumberColumn, 50, true}, {kIdeasColumn.toString(), 420, false}});
    // Sorting is off and no column is marked sorted (-1), so row i always shows line i of the
    // split.
    GetHeaderCtrl()->SetSortable(false);
    GetHeaderCtrl()->SetSortState(-1, true);
}

QString CKeywordIdeaList::GetCellText(int row, int column) {
    const QString caption = GetColumnCaption(column);
    if (caption == kRowNumberColumn)
        return QString::number(row + 1);
    // The ideas caption is matched ignoring ASCII case, unlike the number caption. A row past the
    // end of the ideas gets an empty text.
    if (AsciiCase::Equal(caption, kIdeasColumn)) {
        const QStringList& ideas = Ideas();
        return row >= 0 && row < ideas.size() ? ideas[row] : QString();
    }
    return QString();
}

void CKeywordIdeaList::RefreshItemCount() {
    const int count = int(Ideas().size());
    // A new count resets the rows. The same count only repaints the visible rows, because their
    // texts may have changed with the research text.
    if (count != GetItemCount())
        SetItemCount(count);
    else
        RedrawVisibleRows();
}

void CKeywordIdeaList::OnInitialUpdate() {
    RefreshItemCount();
    CXTListViewEx::OnInitialUpdate();
}

void CKeywordIdeaList::OnUpdate() {
    RefreshItemCount();
}

QStringList CKeywordIdeaList::SelectedIdeas() {
    QStringList ideas;
    CollectSelectedKeywords(*this, ideas);
    return ideas;
}

void CKeywordIdeaList::WebSearch(int command) {
    const COrmondDoc* doc = GetDocument();
    QString keyword = GetSelectedKeyword(*this);
    if (!doc || keyword.isEmpty())
        return;
    // Spaces become '+', so "garden tools" is searched as "garden+tools". Each builder gets the
    // keyword, 100 and the project's region.
    keyword.replace(u' ', u'+');
    // Unlike the other lists, the search is made for the project's region.
    const QString region = doc->GetMarketRegion();
    QString url;
    switch (command) {
    case kSearchGoogle:
        url = BuildGoogleSearchUrl(keyword, 100, region);
        break;
    case kSearchYahoo:
        url = BuildYahooSearchUrl(keyword, 100, region);
        break;
    // Any other id, including Bing's own, builds a Bing search.
    default:
        url = BuildBingSearchUrl(keyword, 100, region);
        break;
    }
    OpenUrl(url, this);
}

// ---- the view ----

COrmondView::COrmondView(COrmondDoc* doc, QWidget* parent) : CView(ViewKind::Results, doc, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pProgress = new QLabel(this);
    m_pProgress->setObjectName(QStringLiteral("SuggestionProgress"));
    m_pProgress->setContentsMargins(6, 3, 6, 3);
    m_pProgress->hide();
    layout->addWidget(m_pProgress);
    m_pList = new CKeywordIdeaList(this);
    m_pList->SetDocument(doc);
    m_pList->Create();
    layout->addWidget(m_pList);
    // Focus given to the view goes on to the list.
    setFocusProxy(m_pList);
    // The frame makes its first view without an initial update.
    m_pList->SetItemCount(0);
    // Because the count was set to 0 first, any ideas make the counts differ, so the rows are set
    // rather than only repainted.
    m_pList->OnUpdate();
}

void COrmondView::OnInitialUpdate() {
    m_pList->OnInitialUpdate();
    RefreshSuggestionProgress();
}

void COrmondView::OnUpdate() {
    m_pList->OnUpdate();
    RefreshSuggestionProgress();
}

void COrmondView::RefreshSuggestionProgress() {
    QString text;
    const COrmondDoc* doc = GetDocument();
    // The suggestions source: its first column's view is the only view where the suggestion count
    // is shown.
    const ResearchSourceRow* source = FindResearchSource(ResearchColumns::kSuggestionsStamp);
    CResearchCommands* commands = CResearchCommands::Current();
    CLookupDriver* driver = commands ? commands->ExistingDriver() : nullptr;
    if (doc && source && driver && doc->CurrentView() == source->columns[0].view &&
        doc->m_nCurrentRow >= 0 && doc->m_nCurrentRow < doc->m_ResearchTable.GetRowCount()) {
        const QString keyword =
            doc->m_ResearchTable.GetCellText(doc->m_nCurrentRow, ResearchColumns::kKeyword.toString());
        // The count is shown only when asked > 0. For example, 12 answered of 38 asked gives
        // "Search suggestions for K: 12 of 38".
        const CLookupDriver::SuggestionProgress progress = driver->SuggestionsProgress(keyword);
        if (progress.asked > 0)
            text = QStringLiteral("Search suggestions for %1: %2 of %3")
                       .arg(keyword)
                       .arg(progress.answered)
                       .arg(progress.asked);
    }
    // An empty social messages view says why.
    if (text.isEmpty() && doc)
        text = SocialMessagesNotice(*doc);
    // A keyword whose research stopped part-way (a project saved while it
    // ran) says so instead of looking empty.
    // Only where the view's own source has no answer yet.
    const ResearchSourceRow* shown = nullptr;
    // The last source in the table that has a named column in the current view becomes the one
    // shown.
    if (doc)
        for (const ResearchSourceRow& row : ResearchSourceTable)
            for (const ResearchIdeaColumn& column : row.columns)
                if (!column.column.isEmpty() && column.view == doc->CurrentView())
                    shown = &row;
    // This is checked only when nothing else was found, and only when the current row's last-check
    // cell for that source is still empty.
    if (text.isEmpty() && doc && commands && shown && doc->m_nCurrentRow >= 0 &&
        doc->m_nCurrentRow < doc->m_ResearchTable.GetRowCount() &&
        doc->m_ResearchTable.GetCell(doc->m_nCurrentRow, LastCheckColumn(shown->name)).IsEmpty()) {
        const QString state = commands->ResearchState(doc->m_nCurrentRow);
        // With ResearchState "not finished: 3 of 7 sources", the line reads "K: not finished: 3 of
        // 7 sources (Research All or Lookup Keyword Again finishes it)".
        if (state.startsWith(u"not finished"))
            text = QStringLiteral("%1: %2 (Research All or Lookup Keyword Again finishes it)")
                       .arg(doc->m_ResearchTable.GetCellText(doc->m_nCurrentRow,
                                                             ResearchColumns::kKeyword.toString()),
                            state);
    }
    m_pProgress->setText(text);
    // The label is hidden whenever there is nothing to say.
    m_pProgress->setVisible(!text.isEmpty());
}

CCommandTarget* COrmondView::CommandTarget() {
    // The results view's row and list commands reach the idea list.
    return m_pList;
}
