/*
 * Implements the keyword list view on top of CStringListView. The constructor adds Undo, Redo,
 * export to another list, grouping and the negative check, each with an enable rule that needs a
 * bound list. GetListByIndex resolves -1 to this view's own list by its profile name, and 0 to 4
 * to the document's lists. SwitchToList saves the old list's columns and colours before rebinding
 * the view by name. Edits made here end in Finish, so the base view refreshes the rows and updates
 * the document's views.
 */
#include "gui/listviews/CKwListView.h"

#include "core/lists/ListEditing.h"
#include "core/lists/ListExport.h"
#include "core/lists/ListOpCatalogue.h"
#include "core/lists/NegativeCheck.h"
#include "core/project/COrmondDoc.h"
#include "gui/command/CModalSeam.h"
#include "gui/dialogs/CMenuListDlg.h"
#include "gui/dialogs/CProgressDlg.h"
#include "gui/listui/CXTHeaderCtrlEx.h"
#include "gui/listviews/CKeywordGroupsDlg.h"
#include "gui/listviews/CNegativeCheckDlg.h"
#include "gui/listviews/KeywordExport.h"

CKwListView::CKwListView(QWidget* parent) : CStringListView(parent) {
    OnCommand(
        kUndo, [this] { OnUndo(); },
        [this](CCmdUI& ui) {
            // Undo is enabled only while the bound list exists and its own undo history allows it;
            // the same applies to Redo below.
            const CUndoStringArray* list = GetStringList();
            ui.Enable(list && list->CanUndo());
        });
    OnCommand(
        kRedo, [this] { OnRedo(); },
        [this](CCmdUI& ui) {
            const CUndoStringArray* list = GetStringList();
            ui.Enable(list && list->CanRedo());
        });
    OnCommand(
        kExportAllToList, [this] { OnExportToList(false); },
        [this](CCmdUI& ui) {
            const CUndoStringArray* list = GetStringList();
            ui.Enable(list && !list->isEmpty());
        });
    OnCommand(
        kExportSelectedToList, [this] { OnExportToList(true); },
        [this](CCmdUI& ui) { ui.Enable(GetStringList() && HasSelectedRows()); });
    // Shared by grouping and the negative check: both need at least one entry.
    auto hasEntries = [this](CCmdUI& ui) {
        const CUndoStringArray* list = GetStringList();
        ui.Enable(list && !list->isEmpty());
    };
    OnCommand(
        kGroupKeywords, [this] { OnGroupKeywords(); }, hasEntries);
    OnCommand(
        kCheckNegatives, [this] { OnCheckNegatives(); }, hasEntries);
}

void CKwListView::OnGroupKeywords() {
    const CUndoStringArray* list = GetStringList();
    if (!list || list->isEmpty())
        return;
    // The dialog takes a copy of the entries as a QStringList and is shown modally; the list
    // itself is not changed here.
    CKeywordGroupsDlg dlg(*list, GetDocument(), this);
    CModalSeam::Exec(&dlg);
}

void CKwListView::OnCheckNegatives() {
    CUndoStringArray* list = GetStringList();
    // The list at index 3 serves as the negatives; the check does nothing if either list is
    // missing.
    const CUndoStringArray* negatives = GetListByIndex(3);
    if (!list || !negatives)
        return;
    CNegativeCheck check;
    CProgressDlg progress(this);
    // Lists of up to 20,000 entries are checked directly, with no progress window. When a larger
    // list's run behind the progress dialog does not succeed, the check is made again without a
    // sink.
    if (list->size() <= 20000 ||
        !progress.Run([&](IProgressSink& sink) { check = FindBlockedEntries(*list, *negatives, &sink); }))
        check = FindBlockedEntries(*list, *negatives, nullptr);
    if (check.m_Blocked.isEmpty()) {
        CModalSeam::Message(this, QStringLiteral("No entry of this list is blocked by \"My Negative Keywords\"."));
        return;
    }
    CNegativeCheckDlg dlg(*list, *negatives, check, this);
    // Closing the dialog leaves the list unchanged; only "Remove Blocked" (accept) goes on.
    if (!CModalSeam::Exec(&dlg))
        return;
    // The removal goes through Finish, so the rows are refreshed and the other views update.
    Finish(RemoveBlockedEntries(*list, check));
}

CUndoStringArray* CKwListView::GetListByIndex(int index) {
    COrmondDoc* doc = GetDocument();
    if (!doc)
        return nullptr;
    // -1 looks the list up by this view's profile name, which SetListName set.
    if (index == -1)
        return doc->GetKeywordList(GetProfileName());
    if (index >= 0 && index < COrmondDoc::kListCount)
        return doc->GetKeywordList(index);
    return nullptr;
}

void CKwListView::SwitchToList(const QString& name) {
    // Choosing the list already shown only refreshes it, keeping its columns and colours.
    if (name == GetProfileName() && IsCreated()) {
        OnInitialUpdate();
        return;
    }
    // The old list's column layout and colours are saved under its own name before the name
    // changes.
    if (IsCreated()) {
        SaveColumns();
        StoreColors();
    }
    // Rows and selection are cleared before rebinding, so no row of the old list is drawn against
    // the new one.
    UnselectAllRows();
    SetItemCount(0);
    SetListName(name);
    if (IsCreated()) {
        // The sort marker is cleared (-1), because the new list's order is not that of the old
        // list's sort.
        GetHeaderCtrl()->SetSortState(-1, true);
        SetupColumns();
        ReloadColorsAndFont(true);
    } else {
        // A view not yet created builds its columns under the new name here.
        Create();
    }
    OnInitialUpdate();
}

void CKwListView::OnUndo() {
    CUndoStringArray* list = GetStringList();
    if (!list)
        return;
    Finish(UndoList(*list));
}

void CKwListView::OnRedo() {
    CUndoStringArray* list = GetStringList();
    if (!list)
        return;
    Finish(RedoList(*list));
}

void CKwListView::OnExportToList(bool selectedOnly) {
    CUndoStringArray* own = GetStringList();
    COrmondDoc* doc = GetDocument();
    if (!own || !doc)
        return;
    // A negative index means the user cancelled the choice.
    const int index = CMenuListDlg::ChooseExportTarget(this);
    if (index < 0)
        return;
    CUndoStringArray* target = GetListByIndex(index);
    const CListOutcome outcome =
        ::ExportToList(*own, target, selectedOnly, selectedOnly ? SelectedRowList() : QList<qsizetype>());
    // Nothing is reported when the export asks for no notice or the target index named no list.
    if (!outcome.m_bNotify || !target)
        return;
    ShowSentToList(*doc, index, outcome.m_nAdded);
    // The target's view shows the new entries when it is next shown or
    // updated; this list did not change.
    ApplyListOutcome(*doc, *target, outcome);
}
