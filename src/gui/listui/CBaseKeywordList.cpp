/*
 * Backs the base keyword list pane with rows read from the document's research table. The
 * constructor binds the list to its settings profile and context menu, allows one selected row,
 * and hides a header that cannot sort. Create then sets up the two columns. Cells are drawn from
 * the document on demand, and a single picked row is handed back to the document. Without a
 * document, every keyword cell is empty and selections are ignored.
 */
#include "gui/listui/CBaseKeywordList.h"

#include "core/app/CSettingsStore.h"
#include "core/project/COrmondDoc.h"
#include "gui/listui/CXTHeaderCtrlEx.h"

namespace {
const QString kKeywordColumn = QStringLiteral("Keyword");
}

CBaseKeywordList::CBaseKeywordList(QWidget* parent) : CXTListCtrlEx(parent) {
    SetProfileName(SettingsKeys::kBaseKeywordList.toString());
    SetContextMenuId(kContextMenuId);
    setSelectionMode(SingleSelection);
    GetHeaderCtrl()->SetSortable(false);
    GetHeaderCtrl()->hide();
}

void CBaseKeywordList::Create() {
    // Only on the first run: the pane's own odd-row background is stored under its profile before
    // SetupListCtrl reads the colours.
    if (CSettingsStore::Get(SettingsKeys::RunCount) == 0)
        CSettingsStore::Set(SettingsKeys::RowBackOdd.In(SettingsKeys::kBaseKeywordList),
                            SettingsKeys::kBaseKeywordListFirstRowBackOdd);
    // The row number column is 50 wide and frozen (the 'f'); the keyword column is 200 wide.
    SetColumns(CColumnSpec::Parse(u"#:w50f,Keyword:w200"));
    SetupListCtrl();
}

QString CBaseKeywordList::GetCellText(int row, int column) {
    // Row numbers are shown from 1.
    if (column == 0)
        return QString::number(row + 1);
    if (column == 1 && m_pDoc)
        return m_pDoc->m_ResearchTable.GetCellText(row, kKeywordColumn);
    return QString();
}

void CBaseKeywordList::OnSelectionChanged() {
    if (!m_pDoc)
        return;
    // Nothing is done with no selection or with more than one row selected.
    if (GetSelectedCount() != 1)
        return;
    // SelectKeywordRow updates the views itself, and refuses the row that is
    // current already.
    m_pDoc->SelectKeywordRow(GetFirstSelectedRow());
}
