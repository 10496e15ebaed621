/*
 * Implements a list view over one string list, its rows drawn on demand from GetStringList. The
 * constructor binds each command id to a handler with an enable rule. Most handlers ask for
 * parameters in a modal dialog and then call RunListOp. RunListOp looks up the catalogue
 * operation, confirms large outputs, runs it against the document with an optional wait cursor and
 * progress window, and hands the result to ShowResult. Input commands build a walk that RunWalk
 * runs on a copy behind a progress dialog; Finish then applies the outcome. A changed list
 * refreshes the rows and updates all of the document's views. The frame's counts are set only by a
 * visible view.
 */
#include "gui/listviews/CStringListView.h"

#include "core/lists/ListCleaning.h"
#include "core/lists/ListEditing.h"
#include "core/lists/ListExport.h"
#include "core/lists/ListModifying.h"
#include "core/lists/ListOutcomeText.h"
#include "core/project/COrmondDoc.h"
#include "core/util/CaseFold.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/CommandIds.h"
#include "gui/command/IFrameServices.h"
#include "gui/dialogs/CFindAndReplaceDlg.h"
#include "gui/dialogs/CMisspellGenDlg.h"
#include "gui/dialogs/CMultiCharEntryDlg.h"
#include "gui/dialogs/CMultiRowEntryDlg.h"
#include "gui/dialogs/CNumberSelectDlg.h"
#include "gui/dialogs/CProgressDlg.h"
#include "gui/listui/CXTHeaderCtrlEx.h"
#include "gui/listui/CopyTextToClipboard.h"
#include "gui/listui/FileNamePrompt.h"
#include "gui/listui/ListRowCommands.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

#include <climits>
#include <optional>

namespace {

// A multiplication that would add this many entries or more says so, with
// its size, and starts only when the user agrees; one that would not fit is
// refused by the operation itself.
bool ConfirmLargeOutput(QWidget* parent, const CListEstimate& estimate) {
    // Example: an estimate of 2,500,000 entries that fits asks the user first. One of 900,000 runs
    // without asking. One that does not fit returns true here, so the operation itself refuses it.
    constexpr double kConfirmEntries = 1000000;
    if (!estimate.Fits() || estimate.m_fEntries < kConfirmEntries)
        return true;
    return CModalSeam::Message(parent, estimate.Describe() + QStringLiteral(" Continue?"), CModalSeam::YesNo,
                               CModalSeam::Question) == CModalSeam::Yes;
}

const QString kTextExtension = QStringLiteral("txt");
// The pipe-separated filter form is passed as is to PromptForFileName, for both import and save.
const QString kTextFilter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");

// The terms of a typed text and where they must stand.
CListOpParams TermsAt(const QString& text, int position) {
    // Only the terms and the position are set; every other parameter keeps its default.
    CListOpParams params;
    params.m_strTerms = text;
    params.m_nPosition = position;
    return params;
}

// The wait cursor for the life of the object.
class CWaitCursor {
public:
    // The override cursor is pushed here and popped in the destructor, so each scope that holds
    // one is balanced, even on early return.
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is deleted, so one push can never be popped twice.
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

} // namespace

CStringListView::CStringListView(QWidget* parent) : CXTListViewEx(parent) {
    GetHeaderCtrl()->SetFillLastColumn(true);
    // Enabled while a list is bound and has at least one entry; a missing list disables the
    // command too.
    auto hasRows = [this](CCmdUI& ui) {
        const QStringList* list = GetStringList();
        ui.Enable(list && !list->isEmpty());
    };
    auto hasSelection = [this](CCmdUI& ui) { ui.Enable(GetStringList() && HasSelectedRows()); };
    // Add and Import work on an empty list, so they only need to be reachable.
    auto always = [](CCmdUI& ui) { ui.Enable(true); };

    // Input and basic editing.
    OnCommand(
        CommandIds::ListAdd, [this] { OnAddKeywords(); }, always);
    OnCommand(
        CommandIds::ListImport, [this] { OnImportKeywords(); }, always);
    OnCommand(
        CommandIds::EditPaste, [this] { OnPasteKeywords(); },
        [](CCmdUI& ui) { ui.Enable(ClipboardHasText()); });
    // Several command ids share one handler and enable rule; each id in the list is bound to the
    // same lambda.
    for (int id : {CommandIds::RowsDeleteSelected, CommandIds::ListDeleteSelected})
        OnCommand(
            id, [this] { OnDeleteSelectedEntries(); }, hasSelection);
    for (int id : {CommandIds::RowsDeleteAll, CommandIds::ListDeleteAll})
        OnCommand(
            id, [this] { OnDeleteAllEntries(); }, hasRows);
    OnCommand(
        CommandIds::ListRemoveDuplicates, [this] { OnRemoveDuplicateEntries(); }, hasRows);
    // Cut: copy the selected entries, then delete them.
    OnCommand(
        CommandIds::EditCut, [this] { OnCutEntries(); }, hasSelection);
    // Copying writes the key column of the selected rows to the clipboard; the list is not
    // touched.
    for (int id : {CommandIds::RowsCopySelected, CommandIds::EditCopy, CommandIds::ListCopySelected})
        OnCommand(
            id, [this] { CopySelectedRows(*this, GetKeyColumnName()); }, hasSelection);
    for (int id : {CommandIds::RowsCopyAll, CommandIds::ListCopy, CommandIds::ListCopyAll})
        OnCommand(
            id, [this] { CopyAllRows(*this, GetKeyColumnName()); }, hasRows);

    // Removing and cleaning: the command's preset, -1 for the user's choice.
    struct Preset {
        int id;
        int preset;
    };
    // A preset of -1 lets the dialog offer every comparison or position. The other ids fix the
    // comparison or position beforehand.
    for (const Preset& c : {Preset{CommandIds::ListRemoveByLength, -1},
                            {CommandIds::ListRemoveLessThanNWords, CompareLess},
                            {CommandIds::ListRemoveEqualToNWords, CompareEqual},
                            {CommandIds::ListRemoveMoreThanNWords, CompareMore}})
        OnCommand(
            c.id, [this, p = c.preset] { OnRemoveByWordCount(p); }, hasRows);
    for (const Preset& c : {Preset{CommandIds::ListRemoveContaining, -1},
                            {CommandIds::ListRemoveWordsAtStart, PositionStart},
                            {CommandIds::ListRemoveWordsAtEnd, PositionEnd},
                            {CommandIds::ListRemoveWordsInMiddle, PositionMiddle},
                            {CommandIds::ListRemoveWordsAnywhere, PositionAnywhere},
                            {CommandIds::ListRemoveWordsAtStartOrEnd, PositionStartOrEnd}})
        OnCommand(
            c.id, [this, p = c.preset] { OnRemoveEntriesContaining(p); }, hasRows);
    for (const Preset& c : {Preset{CommandIds::ListCleanCharacters, -1},
                            {CommandIds::ListCleanCharsAtStart, PositionStart},
                            {CommandIds::ListCleanCharsAtEnd, PositionEnd},
                            {CommandIds::ListCleanCharsInMiddle, PositionMiddle},
                            {CommandIds::ListCleanCharsAnywhere, PositionAnywhere},
                            {CommandIds::ListCleanCharsAtStartOrEnd, PositionStartOrEnd}})
        OnCommand(
            c.id, [this, p = c.preset] { OnRemoveCharacters(p); }, hasRows);
    for (const Preset& c : {Preset{CommandIds::ListCleanSubstrings, -1},
                            {CommandIds::ListCleanSubstringsAtStart, PositionStart},
                            {CommandIds::ListCleanSubstringsAtEnd, PositionEnd},
                            {CommandIds::ListCleanSubstringsInMiddle, PositionMiddle},
                            {CommandIds::ListCleanSubstringsAnywhere, PositionAnywhere},
                            {CommandIds::ListCleanSubstringsAtStartOrEnd, PositionStartOrEnd}})
        OnCommand(
            c.id, [this, p = c.preset] { OnRemoveSubstrings(p); }, hasRows);
    OnCommand(
        CommandIds::ListCleanRepeatedChars, [this] { OnRemoveRepeatedCharacters(); }, hasRows);

    // Modifying and multiplying.
    // The operations that ask nothing: the command runs the catalogue's row.
    struct Direct {
        int id;
        ListOpId op;
    };
    // These run without a dialog. ListMatchTypes runs the same Exact operation as ListExactMatch,
    // and ListMultiplyMatchTypes the same as ListMultiplyExactMatch.
    for (const Direct& c : {Direct{CommandIds::ListCleanRepeatedSpaces, ListOpId::CollapseSpaces},
                            {CommandIds::ListLowercase, ListOpId::Lowercase},
                            {CommandIds::ListUppercase, ListOpId::Uppercase},
                            {CommandIds::ListFirstLetterUppercase, ListOpId::FirstLetter},
                            {CommandIds::ListPhraseMatch, ListOpId::Phrase},
                            {CommandIds::ListMatchTypes, ListOpId::Exact},
                            {CommandIds::ListExactMatch, ListOpId::Exact},
                            {CommandIds::ListBroadMatch, ListOpId::Broad},
                            {CommandIds::ListMultiplyPhraseMatch, ListOpId::MultiplyPhrase},
                            {CommandIds::ListMultiplyExactMatch, ListOpId::MultiplyExact},
                            {CommandIds::ListMultiplyMatchTypes, ListOpId::MultiplyExact},
                            {CommandIds::ListMultiplyBroadMatch, ListOpId::MultiplyBroad},
                            {CommandIds::ListMultiplyRecombine, ListOpId::Recombine}})
        OnCommand(
            c.id, [this, op = c.op] { RunListOp(op); }, hasRows);
    for (int id : {CommandIds::ListFindAndReplace, CommandIds::EditReplace})
        OnCommand(
            id, [this] { OnReplaceInEntries(false); }, hasRows);
    OnCommand(
        CommandIds::ListMultiplyReplace, [this] { OnReplaceInEntries(true); }, hasRows);
    struct Sort {
        int id;
        int column;
        bool ascending;
    };
    // ListSort and ListSortAscending are both alphabetical ascending.
    for (const Sort& c : {Sort{CommandIds::ListSort, SortAlphabetical, true},
                          {CommandIds::ListSortAscending, SortAlphabetical, true},
                          {CommandIds::ListSortDescending, SortAlphabetical, false},
                          {CommandIds::ListSortLengthAscending, SortByLength, true},
                          {CommandIds::ListSortLengthDescending, SortByLength, false},
                          {CommandIds::ListSortWordCountAscending, SortByWordCount, true},
                          {CommandIds::ListSortWordCountDescending, SortByWordCount, false}})
        OnCommand(
            c.id, [this, c] { SortList(c.column, c.ascending); }, hasRows);
    // Append: -4 lets the user choose start or end, -2 fixes start, -3 end.
    struct Append {
        int id;
        int preset;
        bool modifying;
    };
    // Modifying appends edit entries in place (Append). The others add new entries
    // (MultiplyAppend).
    for (const Append& c : {Append{CommandIds::ListAppend, -4, true},
                            {CommandIds::ListAppendAtStart, -2, true},
                            {CommandIds::ListAppendAtEnd, -3, true},
                            {CommandIds::ListMultiplyAppend, -4, false},
                            {CommandIds::ListMultiplyAppendAtStart, -2, false},
                            {CommandIds::ListMultiplyAppendAtEnd, -3, false}})
        OnCommand(
            c.id, [this, c] { OnAppendWords(c.preset, c.modifying); }, hasRows);
    OnCommand(
        CommandIds::ListMultiplyMisspell, [this] { OnGenerateMisspellings(); }, hasRows);

    // Selecting and exporting.
    for (const Preset& c : {Preset{CommandIds::ListFilter, -1},
                            {CommandIds::ListSelectLessThanNWords, CompareLess},
                            {CommandIds::ListSelectEqualToNWords, CompareEqual},
                            {CommandIds::ListSelectMoreThanNWords, CompareMore}})
        OnCommand(
            c.id, [this, p = c.preset] { OnSelectByWordCount(p); }, hasRows);
    // No -1 preset here: each id fixes the position, and EditFind searches anywhere.
    for (const Preset& c : {Preset{CommandIds::ListSelectTermsAtStart, PositionStart},
                            {CommandIds::ListSelectTermsAtEnd, PositionEnd},
                            {CommandIds::ListSelectTermsInMiddle, PositionMiddle},
                            {CommandIds::ListSelectTermsAnywhere, PositionAnywhere},
                            {CommandIds::EditFind, PositionAnywhere}})
        OnCommand(
            c.id, [this, p = c.preset] { OnSelectContaining(p); }, hasRows);
    for (const Preset& c : {Preset{CommandIds::ListExport, ExportLinesAll},
                            {CommandIds::ListExportAllToFile, ExportLinesAll},
                            {CommandIds::ListExportAllToCsv, ExportCommaAll},
                            {CommandIds::ListExportAllToTsv, ExportTabAll}})
        OnCommand(
            c.id, [this, p = c.preset] { OnExportToFile(p); }, hasRows);
    // Exporting the selection needs selected rows; the whole-list forms above need only entries.
    for (const Preset& c : {Preset{CommandIds::ListExportSelectedToFile, ExportLinesSelected},
                            {CommandIds::ListExportSelectedToCsv, ExportCommaSelected},
                            {CommandIds::ListExportSelectedToTsv, ExportTabSelected}})
        OnCommand(
            c.id, [this, p = c.preset] { OnExportToFile(p); }, hasSelection);
    OnCommand(
        CommandIds::ListCopyAllCsv, [this] { OnCopyCommaList(false); }, hasRows);
    OnCommand(
        CommandIds::ListCopySelectedCsv, [this] { OnCopyCommaList(true); }, hasSelection);
}

// ---- overrides ----

void CStringListView::SetupColumns() {
    // The context menu and default column layout are set before the base class builds the columns
    // from the saved profile.
    SetContextMenuId(kContextMenuId);
    SetDefaultColumns(kDefaultColumns.toString());
    CXTListViewEx::SetupColumns();
}

QString CStringListView::GetCellText(int row, int column) {
    // The row-number column shows rows counted from 1, so row 0 reads "1".
    if (IsRowNumberColumn(column))
        return QString::number(row + 1);
    // Only the column whose caption equals the key column name, compared with ASCII case folding,
    // shows the entry; other columns stay blank.
    if (!AsciiCase::Equal(GetColumnCaption(column), GetKeyColumnName()))
        return QString();
    const QStringList* list = GetStringList();
    // Rows past the end of the list, or with no list, draw as empty instead of reading out of
    // range.
    return list && row >= 0 && row < list->size() ? list->at(row) : QString();
}

bool CStringListView::SortList(int column, bool ascending) {
    // With no list bound, the base class sorts. Otherwise the list itself is reordered as an
    // undoable operation and the view is redrawn.
    if (!GetStringList())
        return CXTListViewEx::SortList(column, ascending);
    CListOpParams params;
    params.m_nSortColumn = column;
    params.m_bAscending = ascending;
    // Only the alphabetical sort shows the wait cursor; length and word-count sorts run with no
    // feedback.
    RunListOp(ListOpId::Sort, params, column == SortAlphabetical ? Feedback::Wait : Feedback::Nothing);
    RedrawVisibleRows();
    NotifySelectionChanged();
    return true;
}

void CStringListView::OnInitialUpdate() {
    // A tab not yet shown has no columns: make them before rows are selected.
    Create();
    RefreshFromList();
    CXTListViewEx::OnInitialUpdate();
}

void CStringListView::RefreshFromList() {
    const QStringList* list = GetStringList();
    // The item count is an int, so a list larger than INT_MAX shows only INT_MAX rows.
    const int count = list ? int(qMin<qsizetype>(list->size(), INT_MAX)) : 0;
    // A changed count resizes the rows. An equal count, as after an in-place edit, only redraws
    // the rows in sight.
    if (GetItemCount() != count)
        SetItemCount(count);
    else
        RedrawVisibleRows();
    ShowCounts();
}

void CStringListView::ShowCounts() {
    // Only the list in sight speaks; the hidden tabs update too.
    if (!isVisible())
        return;
    // Without a frame the counts are skipped; a missing list reports 0 entries.
    if (IFrameServices* frame = IFrameServices::Instance()) {
        const QStringList* list = GetStringList();
        frame->SetListCounts(list ? list->size() : 0, GetSelectedCount());
    }
}

void CStringListView::NotifySelectionChanged() {
    CXTListViewEx::NotifySelectionChanged();
    ShowCounts();
}

void CStringListView::showEvent(QShowEvent* e) {
    CXTListViewEx::showEvent(e);
    ShowCounts();
}

QList<qsizetype> CStringListView::SelectedRowList() const {
    QList<qsizetype> rows;
    rows.reserve(GetSelectedCount());
    // Ranges are inclusive, so the span (3, 5) yields rows 3, 4 and 5.
    for (const QPair<int, int>& span : GetSelectedRanges())
        for (int row = span.first; row <= span.second; ++row)
            rows.append(row);
    return rows;
}

void CStringListView::SelectRowList(const QList<qsizetype>& rows) {
    // Runs of rows become spans as they come: the rows are ascending.
    QList<QPair<int, int>> spans;
    for (qsizetype row : rows) {
        const int r = int(row);
        // Example: rows 2, 3, 4, 7 become spans (2, 4) and (7, 7). Rows out of order would split
        // into more single-row spans.
        if (!spans.isEmpty() && r == spans.last().second + 1)
            spans.last().second = r;
        else
            spans.append({r, r});
    }
    SelectRanges(std::move(spans));
}

CListOpResult CStringListView::RunListOp(ListOpId id, const CListOpParams& params, Feedback feedback) {
    CUndoStringArray* list = GetStringList();
    COrmondDoc* doc = GetDocument();
    const CListOp& op = ListOp(id);
    // Only operations with an estimator are confirmed. A missing list or document, or a declined
    // confirmation, returns an empty result and changes nothing.
    if (!list || !doc || (op.m_pfnEstimate && !ConfirmLargeOutput(this, op.m_pfnEstimate(*list, params))))
        return {};
    CListOpResult result;
    {
        // The block scope ends the wait cursor before ShowResult can open a message box.
        std::optional<CWaitCursor> wait;
        if (feedback == Feedback::Wait || feedback == Feedback::WaitAndProgress)
            wait.emplace();
        ListWalkRunner behindWindow;
        // With no progress feedback the runner stays empty and ApplyListOp receives an empty
        // runner.
        if (feedback == Feedback::Progress || feedback == Feedback::WaitAndProgress)
            behindWindow = [this](QStringList& l, const ListWalk& walk) { return RunWalk(l, walk); };
        result = ApplyListOp(*doc, *list, op, params, behindWindow);
    }
    ShowResult(result);
    return result;
}

CListOutcome CStringListView::RunWalk(QStringList& list, const ListWalk& walk) {
    // The walk edits a copy; the list is replaced only when the progress run returns true.
    // Otherwise it keeps its old entries, yet the outcome the walk set is still returned.
    QStringList changed = list;
    CListOutcome outcome;
    CProgressDlg progress(this);
    if (progress.Run([&](IProgressSink& sink) { outcome = walk(changed, &sink); }))
        list = std::move(changed);
    return outcome;
}

void CStringListView::Finish(const CListOutcome& outcome) {
    CUndoStringArray* list = GetStringList();
    COrmondDoc* doc = GetDocument();
    // Without a list or document the outcome is dropped and nothing is shown.
    if (list && doc)
        ShowResult(ApplyListOutcome(*doc, *list, outcome));
}

void CStringListView::ShowResult(const CListOpResult& result) {
    // The list changed: the rows refresh and every view of the document updates.
    if (result.m_Outcome.m_bNotify)
        ShowListChanged();
    // A refused multiplication says how much it would have made.
    if (result.m_Outcome.m_bFailed && !result.m_Outcome.m_strMessage.isEmpty())
        CModalSeam::Message(this, result.m_Outcome.m_strMessage, CModalSeam::OkOnly, CModalSeam::Warning);
    // Every operation says what it did; a message box of its own may follow.
    if (!result.m_strStatus.isEmpty())
        if (IFrameServices* frame = IFrameServices::Instance())
            frame->SetStatusMessage(result.m_strStatus);
}

void CStringListView::ShowListChanged() {
    RefreshFromList();
    if (COrmondDoc* doc = GetDocument())
        doc->UpdateAllViews();
}

void CStringListView::OnCutEntries() {
    if (!GetStringList() || !HasSelectedRows())
        return;
    // The clipboard copy is made first, while the rows are still selected; deleting clears the
    // selection.
    CopySelectedRows(*this, GetKeyColumnName());
    OnDeleteSelectedEntries();
}

void CStringListView::keyPressEvent(QKeyEvent* e) {
    // Delete removes the selected entries, as the ribbon's Delete Selected.
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
        if (HasSelectedRows())
            OnDeleteSelectedEntries();
        e->accept();
        return;
    }
    CXTListViewEx::keyPressEvent(e);
}

// ---- input and basic editing ----

void CStringListView::OnAddKeywords() {
    QStringList* list = GetStringList();
    if (!list)
        return;
    CMultiRowEntryDlg dlg(this);
    dlg.SetCaption(QStringLiteral("Add Keywords"));
    dlg.SetPrompt(QStringLiteral("Please type in the keywords to add (one entry per line)"));
    dlg.SetHidePosition(true);
    if (!CModalSeam::Exec(&dlg))
        return;
    CListOutcome outcome;
    {
        // The typed text is captured by value, and the walk parses it into the list copy that
        // RunWalk keeps only on success.
        outcome = RunWalk(*list, [&, text = dlg.GetText()](QStringList& l, IProgressSink* p) {
            return AddKeywordsFromText(text, l, ListTexts::kKeywordDelimiters, p);
        });
    }
    Finish(outcome);
}

void CStringListView::OnImportKeywords() {
    QStringList* list = GetStringList();
    if (!list)
        return;
    QString path;
    if (!PromptForFileName(this, true, kTextExtension, kTextFilter, QStringLiteral("Import Keywords From"),
                           path))
        return;
    CListOutcome outcome;
    {
        outcome =
            RunWalk(*list, [&](QStringList& l, IProgressSink* p) { return ::ImportKeywords(path, l, p); });
    }
    Finish(outcome);
}

void CStringListView::OnPasteKeywords() {
    QStringList* list = GetStringList();
    QString text;
    // A missing list, unreadable clipboard or empty text leaves the list untouched.
    if (!list || !GetClipboardText(text) || text.isEmpty())
        return;
    CListOutcome outcome;
    {
        outcome = RunWalk(*list, [&](QStringList& l, IProgressSink* p) {
            return AddKeywordsFromText(text, l, ListTexts::kKeywordDelimiters, p);
        });
    }
    Finish(outcome);
}

void CStringListView::OnDeleteSelectedEntries() {
    QStringList* list = GetStringList();
    if (!list || !HasSelectedRows())
        return;
    // The rows are read before the selection is cleared, since SelectedRowList reads the current
    // selection.
    const QList<qsizetype> rows = SelectedRowList();
    // The rows selected are gone: no other entry takes their selection.
    UnselectAllRows();
    Finish(DeleteSelected(*list, rows));
}

void CStringListView::OnDeleteAllEntries() {
    QStringList* list = GetStringList();
    if (!list || list->isEmpty())
        return;
    // Only Yes goes on; No and Cancel both leave the list as it is.
    if (CModalSeam::Message(this, ListTexts::kDeleteAllQuestion.toString(), CModalSeam::YesNoCancel,
                            CModalSeam::Question) != CModalSeam::Yes)
        return;
    UnselectAllRows();
    RunListOp(ListOpId::DeleteAll, {}, Feedback::Nothing);
}

void CStringListView::OnRemoveDuplicateEntries() {
    if (!GetStringList())
        return;
    // The sort that finds the duplicates shows the wait cursor.
    const CListOpResult result = RunListOp(ListOpId::Dedupe, {}, Feedback::WaitAndProgress);
    if (!result.m_Outcome.m_strMessage.isEmpty())
        CModalSeam::Message(this, result.m_Outcome.m_strMessage, CModalSeam::OkOnly, CModalSeam::Information);
}

// ---- removing and cleaning ----

void CStringListView::OnRemoveByWordCount(int comparisonPreset) {
    if (!GetStringList())
        return;
    CNumberSelectDlg dlg(this);
    dlg.SetCaption(QStringLiteral("Delete keywords on word count"));
    dlg.SetPrompt(QStringLiteral("Delete keywords based on number of words"));
    dlg.SetComparisonPreset(comparisonPreset);
    if (!CModalSeam::Exec(&dlg))
        return;
    CListOpParams params;
    params.m_nCount = dlg.GetNumber();
    params.m_nComparison = dlg.GetComparison();
    // The dialog's number and comparison choose which entries are deleted; the default feedback
    // applies.
    RunListOp(ListOpId::RemoveWords, params);
}

void CStringListView::OnRemoveEntriesContaining(int positionPreset) {
    if (!GetStringList())
        return;
    CMultiRowEntryDlg dlg(this);
    dlg.SetCaption(QStringLiteral("Delete keywords containing..."));
    dlg.SetPositionPreset(positionPreset);
    if (!CModalSeam::Exec(&dlg))
        return;
    RunListOp(ListOpId::RemoveContaining, TermsAt(dlg.GetText(), dlg.GetPosition()));
}

void CStringListView::OnRemoveSubstrings(int positionPreset) {
    if (!GetStringList())
        return;
    CMultiRowEntryDlg dlg(this);
    dlg.SetCaption(QStringLiteral("Clean keywords containing..."));
    dlg.SetPositionPreset(positionPreset);
    if (!CModalSeam::Exec(&dlg))
        return;
    RunListOp(ListOpId::RemoveSubstrings, TermsAt(dlg.GetText(), dlg.GetPosition()));
}

void CStringListView::OnRemoveCharacters(int positionPreset) {
    if (!GetStringList())
        return;
    CMultiCharEntryDlg dlg(this);
    dlg.SetPositionPreset(positionPreset);
    if (!CModalSeam::Exec(&dlg))
        return;
    CListOpParams params;
    params.m_strChars = dlg.GetCharacters();
    params.m_nPosition = dlg.GetPosition();
    // The views are updated once more, without a snapshot.
    if (RunListOp(ListOpId::RemoveChars, params).m_Outcome.m_bNotify)
        ShowListChanged();
}

void CStringListView::OnRemoveRepeatedCharacters() {
    if (!GetStringList())
        return;
    if (CModalSeam::Message(this, ListTexts::kRemoveRepeatedQuestion.toString(), CModalSeam::YesNoCancel,
                            CModalSeam::Question) != CModalSeam::Yes)
        return;
    RunListOp(ListOpId::RemoveRepeatedChars);
}

// ---- modifying and multiplying ----

void CStringListView::OnReplaceInEntries(bool multiply) {
    QStringList* list = GetStringList();
    if (!list)
        return;
    CFindAndReplaceDlg dlg(this, multiply ? CFindAndReplaceDlg::AddCopies : CFindAndReplaceDlg::EditInPlace);
    // Only the multiplying replace passes an estimator, so the dialog can show the output size
    // before the run.
    if (multiply)
        dlg.SetOutputEstimate([list](const QString& find, const QString& with) {
            return EstimateMultiplyByReplace(*list, find, with);
        });
    if (!CModalSeam::Exec(&dlg))
        return;
    CListOpParams params;
    params.m_strFind = dlg.GetFindText();
    params.m_strWith = dlg.GetReplaceText();
    RunListOp(multiply ? ListOpId::MultiplyReplace : ListOpId::Replace, params);
}

void CStringListView::OnAppendWords(int positionPreset, bool modifying) {
    QStringList* list = GetStringList();
    if (!list)
        return;
    CMultiRowEntryDlg dlg(this);
    dlg.SetCaption(QStringLiteral("Append the following to keywords..."));
    dlg.SetPrompt(QStringLiteral("Please type in the words to append (one entry per line)"));
    dlg.SetPositionPreset(positionPreset);
    dlg.SetOutputEstimate(
        [list, modifying](const QString& text) { return EstimateAppendWords(*list, text, modifying); });
    if (!CModalSeam::Exec(&dlg))
        return;
    // The choice offers start (0) and end (1) only: the position codes.
    CListOpParams params;
    params.m_strWords = dlg.GetText();
    // The position the dialog returns is passed on as the append position.
    params.m_nAt = dlg.GetPosition();
    RunListOp(modifying ? ListOpId::Append : ListOpId::MultiplyAppend, params);
}

void CStringListView::OnGenerateMisspellings() {
    QStringList* list = GetStringList();
    if (!list)
        return;
    CMisspellGenDlg dlg(this);
    // The dialog can estimate the output for the misspelling kinds chosen before the run.
    dlg.SetOutputEstimate([list](int kinds) { return EstimateMisspellings(*list, kinds); });
    if (!CModalSeam::Exec(&dlg))
        return;
    CListOpParams params;
    params.m_nMisspellKinds = dlg.GetKinds();
    RunListOp(ListOpId::Misspell, params);
}

// ---- selecting and exporting ----

void CStringListView::OnSelectByWordCount(int comparisonPreset) {
    QStringList* list = GetStringList();
    if (!list)
        return;
    CNumberSelectDlg dlg(this, CNumberSelectDlg::Selection);
    dlg.SetCaption(QStringLiteral("Select keywords on word count"));
    dlg.SetPrompt(QStringLiteral("Select keywords based on number of words"));
    dlg.SetComparisonPreset(comparisonPreset);
    // A cancelled dialog, or a view with fewer than two columns, selects nothing.
    if (!CModalSeam::Exec(&dlg) || GetColumnCount() < 2)
        return;
    CListOpParams params;
    params.m_nCount = dlg.GetNumber();
    params.m_nComparison = dlg.GetComparison();
    // The selecting operation returns row indexes; SelectRowList merges consecutive ones into
    // spans, which needs them ascending.
    RunSelectionCommand([&] { SelectRowList(ListOp(ListOpId::SelectWords).m_pfnSelect(*list, params)); });
}

void CStringListView::OnSelectContaining(int position) {
    QStringList* list = GetStringList();
    if (!list)
        return;
    CMultiRowEntryDlg dlg(this);
    dlg.SetCaption(QStringLiteral("Select keywords containing..."));
    dlg.SetPrompt(QStringLiteral("Please type in the words to look for (one entry per line)"));
    dlg.SetPositionPreset(position);
    if (!CModalSeam::Exec(&dlg) || GetColumnCount() < 2)
        return;
    const CListOpParams params = TermsAt(dlg.GetText(), position);
    RunSelectionCommand(
        [&] { SelectRowList(ListOp(ListOpId::SelectContaining).m_pfnSelect(*list, params)); });
}

void CStringListView::OnExportToFile(int form) {
    QStringList* list = GetStringList();
    if (!list)
        return;
    QString text;
    // A selection is joined directly. The whole list is joined behind a progress dialog, whose
    // return value is not checked here.
    if (IsSelectedForm(form)) {
        text = JoinSelected(*list, SelectedRowList(), ExportSeparator(form));
    } else {
        CProgressDlg progress(this);
        progress.Run(
            [&](IProgressSink& sink) { JoinWithProgress(*list, ExportSeparator(form), text, &sink); });
    }
    // The count for the status line is the selected rows or the whole list, to match the form.
    const qsizetype entries = IsSelectedForm(form) ? GetSelectedCount() : list->size();
    // Empty text means there is nothing to save, so no file prompt appears.
    if (!text.isEmpty())
        SaveTextToFile(text, entries);
}

void CStringListView::OnCopyCommaList(bool selectedOnly) {
    QStringList* list = GetStringList();
    if (!list)
        return;
    QString text;
    if (selectedOnly) {
        text = JoinSelected(*list, SelectedRowList(), ExportSeparator(ExportCommaSelected));
    } else {
        CProgressDlg progress(this);
        progress.Run([&](IProgressSink& sink) {
            JoinWithProgress(*list, ExportSeparator(ExportCommaAll), text, &sink);
        });
    }
    if (!text.isEmpty())
        CopyTextToClipboard(text);
}

bool CStringListView::SaveTextToFile(const QString& text, qsizetype entries) {
    QString path;
    if (!PromptForFileName(this, false, kTextExtension, kTextFilter, QStringLiteral("Save File Name"), path))
        return false;
    IFrameServices* frame = IFrameServices::Instance();
    // When the write fails, a warning is shown and false is returned, with no status message.
    if (!WriteUtf16TextFile(path, text)) {
        // Nothing was written (the file is made whole or not at all): say so.
        CModalSeam::Message(this, QStringLiteral("Could not write %1.").arg(QDir::toNativeSeparators(path)),
                            CModalSeam::OkOnly, CModalSeam::Warning);
        return false;
    }
    if (frame)
        frame->SetStatusMessage(FileWrittenSummary(entries, u"entry", u"entries", path));
    return true;
}
