/*
 * Specializes the keyword database view with its own context menu id and with sending the rows'
 * keywords to one of the document's keyword lists. The keywords are gathered behind a progress
 * window.
 */
#include "gui/kwdb/CGoogleKwDbView.h"

#include "core/project/COrmondDoc.h"
#include "gui/dialogs/CProgressDlg.h"
#include "gui/kwdb/CKeywordDbList.h"
#include "gui/listviews/KeywordExport.h"

CGoogleKwDbView::CGoogleKwDbView(COrmondDoc* doc, QWidget* parent) : CGoogleCSVDbView(doc, parent) {}

void CGoogleKwDbView::SetupColumns() {
    CGoogleCSVDbView::SetupColumns();
    m_pList->SetContextMenuId(kContextMenuId);
}

// Returns 0 on a cancelled gathering, with no document, with no keywords or when the export
// answers below zero. Otherwise it updates every view and returns the keyword count.
int CGoogleKwDbView::SendKeywordsToList(bool allRows) {
    COrmondDoc* doc = GetDocument();
    QList<int> storage;
    const QList<int>* rows = Rows(allRows, storage);
    QStringList keywords;
    CProgressDlg progress(this);
    if (!progress.Run([&](IProgressSink& sink) { keywords = m_Core.KeywordsToSend(rows, &sink); }))
        return 0;
    if (!doc || keywords.isEmpty())
        return 0;
    if (ExportKeywordsToList(window(), doc, keywords) < 0)
        return 0;
    doc->UpdateAllViews();
    return int(keywords.size());
}
