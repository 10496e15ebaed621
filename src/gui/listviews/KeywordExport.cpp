/*
 * Sends keywords to one of the document's keyword lists. ExportKeywordsToList asks the list
 * chooser for a target and checks it against COrmondDoc::kListCount before AppendToList appends
 * the entries, puts the count on the status bar and hands the outcome to ApplyListOutcome.
 * EditAndExportKeywords puts the same append behind the keyword edit dialog, whose export handler
 * splits the edited text and reports back whether the dialog may close.
 */
#include "gui/listviews/KeywordExport.h"

#include "core/lists/ListEditing.h"
#include "core/lists/ListExport.h"
#include "core/lists/ListOpCatalogue.h"
#include "core/lists/ListOutcomeText.h"
#include "core/project/COrmondDoc.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/IFrameServices.h"
#include "gui/dialogs/CKwEditDlg.h"
#include "gui/dialogs/CMenuListDlg.h"

namespace {

// Appends to list `index`; true when something was added.
bool AppendToList(COrmondDoc& doc, int index, const QStringList& entries) {
    CUndoStringArray* target = doc.GetKeywordList(index);
    if (!target)
        return false;
    const CListOutcome outcome = AppendEntries(*target, entries);
    ShowSentToList(doc, index, outcome.m_nAdded);
    ApplyListOutcome(doc, *target, outcome);
    // This flag is what the edit dialog's export handler returns, so it decides whether that
    // dialog closes.
    return outcome.m_bNotify;
}

} // namespace

void ShowSentToList(const COrmondDoc& doc, int index, qsizetype sent) {
    const CUndoStringArray* list = doc.GetKeywordList(index);
    IFrameServices* frame = IFrameServices::Instance();
    if (!list || !frame)
        return;
    frame->SetStatusMessage(SentToListSummary(sent, COrmondDoc::ListNames()[size_t(index)], list->size()));
}

int ExportKeywordsToList(QWidget* parent, COrmondDoc* doc, const std::function<QStringList()>& keywords) {
    if (!doc)
        return -1;
    const int index = CMenuListDlg::ChooseExportTarget(parent);
    // A cancelled chooser gives a negative index; an index past the last list is refused in the
    // same way.
    if (index < 0 || index >= COrmondDoc::kListCount)
        return -1;
    // The keywords are produced only after a list was chosen, so a cancel skips that work; an
    // empty function appends an empty list.
    AppendToList(*doc, index, keywords ? keywords() : QStringList());
    return index;
}

int ExportKeywordsToList(QWidget* parent, COrmondDoc* doc, const QStringList& keywords) {
    return ExportKeywordsToList(parent, doc, [&keywords] { return keywords; });
}

bool EditAndExportKeywords(QWidget* parent, COrmondDoc* doc, const QStringList& keywords) {
    if (!doc || keywords.isEmpty())
        return false;
    CKwEditDlg dlg(parent);
    dlg.SetText(JoinText(keywords, u"\r\n"));
    // Returning false from this handler keeps the dialog open; dlg is captured by reference and
    // outlives the handler because Exec runs within this function.
    dlg.SetExportHandler([&dlg, doc](const QString& text) {
        const int index = CMenuListDlg::ChooseExportTarget(&dlg);
        if (index < 0 || index >= COrmondDoc::kListCount)
            return false;
        QStringList pieces;
        // A text that splits into no pieces adds nothing and leaves the dialog open.
        if (SplitText(text, pieces, ListTexts::kKeywordDelimiters) == 0)
            return false;
        return AppendToList(*doc, index, pieces);
    });
    return CModalSeam::Exec(&dlg);
}
