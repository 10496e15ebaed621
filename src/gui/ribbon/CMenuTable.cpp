/*
 * Turns the flat menu table into Qt menus. CreatePopupMenu scans every row, keeps those of one
 * menu id and holds a stack of popups being filled: each Popup row nests a sub-menu under the
 * innermost open one, and each End row closes it. Items, separators and Ends go to the innermost
 * popup, and items are built by AppendCommand, which makes a routed action and refreshes it at
 * once. FindAction searches an already built menu tree for a command's item.
 */
#include "gui/ribbon/CMenuTable.h"

#include "gui/command/CommandIds.h"
#include "gui/ribbon/CCommandActions.h"
#include "gui/ribbon/CCommandTable.h"

#include <QMenu>

using namespace CommandIds;

namespace {

using M = CMenuRow;

// Each menu id's rows open with a top-level Popup whose text is the popup's title, and its Popup
// and End rows must balance. In the 146 block, "Copy To Clipboard" nests inside "Results" and the
// End after "Copy All Keywords" closes it; the last two Ends close "&Search Using Browser" and
// then "Results". An empty text would make AppendCommand fall back to the command's caption.
constexpr M kRows[] = {
    // The main menu; the system button shows its "&File" popup.
    {128, M::Popup, 0, u"&File"},
    {128, M::Item, FileNew, u"&New\tCtrl+N"},
    {128, M::Item, FileOpen, u"&Open...\tCtrl+O"},
    {128, M::Item, FileSave, u"&Save\tCtrl+S"},
    {128, M::Item, FileSaveAs, u"Save &As..."},
    {128, M::Separator, 0, {}},
    {128, M::Item, FilePrint, u"&Print...\tCtrl+P"},
    {128, M::Item, FilePrintPreview, u"Print Pre&view"},
    {128, M::Item, FilePrintSetup, u"P&rint Setup..."},
    {128, M::Separator, 0, {}},
    {128, M::Item, FileRecentFirst, u"Recent File"},
    {128, M::Separator, 0, {}},
    {128, M::Item, AppExit, u"E&xit"},
    {128, M::End, 0, {}},

    // The base keyword list.
    {145, M::Popup, 0, u"Base Keywords"},
    {145, M::Item, IdeasCopySelected, u"Copy Selected Keywords"},
    {145, M::Item, IdeasCopyAll, u"Copy All Keywords"},
    {145, M::Separator, 0, {}},
    {145, M::Item, BaseDeleteSelected, u"Delete Selected"},
    {145, M::Item, BaseDeleteAll, u"Delete All"},
    {145, M::Item, BaseLookupAgain, u"Lookup Keyword Again"},
    {145, M::Item, BaseStopKeyword, u"Stop This Keyword"},
    {145, M::Item, BaseResearchAll, u"Research All"},
    {145, M::Separator, 0, {}},
    {145, M::Item, BaseColorsAndFont, u"Colors and Font..."},
    {145, M::End, 0, {}},

    // The research results view.
    {146, M::Popup, 0, u"Results"},
    {146, M::Popup, 0, u"Copy To Clipboard"},
    {146, M::Item, RowsCopySelected, u"Selected Rows"},
    {146, M::Item, RowsCopyAll, u"All Rows"},
    {146, M::Item, IdeasSelectedKeywords, u"Selected Keywords"},
    {146, M::Item, IdeasCopyAllKeywords, u"Copy All Keywords"},
    {146, M::End, 0, {}},
    {146, M::Separator, 0, {}},
    {146, M::Item, IdeasExportSelectedToLibrary, u"Export Selected Keywords to Library..."},
    {146, M::Separator, 0, {}},
    {146, M::Item, EditAndExport, u"Edit Selected && Export To Library..."},
    {146, M::Separator, 0, {}},
    {146, M::Item, RowsSelectAll, u"Select All"},
    {146, M::Item, RowsUnselectAll, u"Unselect All"},
    {146, M::Item, RowsInvertSelection, u"Invert Selection"},
    {146, M::Separator, 0, {}},
    {146, M::Popup, 0, u"&Search Using Browser"},
    {146, M::Item, RowsSearchGoogle, u"Search in Google"},
    {146, M::Item, RowsSearchYahoo, u"Search in Yahoo"},
    {146, M::Item, RowsSearchBing, u"Search in Bing"},
    {146, M::End, 0, {}},
    {146, M::End, 0, {}},

    // The keyword database view.
    {178, M::Popup, 0, u"Keyword Database"},
    {178, M::Popup, 0, u"&Copy To Clipboard"},
    {178, M::Item, KwdbCopySelectedKeywords, u"Selected Keywords"},
    {178, M::Item, KwdbCopyAllKeywords, u"All Keywords"},
    {178, M::Separator, 0, {}},
    {178, M::Item, RowsCopySelected, u"Selected Rows"},
    {178, M::Item, RowsCopyAll, u"All Rows"},
    {178, M::Separator, 0, {}},
    {178, M::Item, RowsSelectColumnsSelectedRows, u"Select Columns && Selected Rows..."},
    {178, M::Item, RowsSelectColumnsAllRows, u"Select Columns && All Rows..."},
    {178, M::End, 0, {}},
    {178, M::Separator, 0, {}},
    {178, M::Popup, 0, u"Export"},
    {178, M::Item, ListExportSelectedToCsv, u"Selected To CSV File"},
    {178, M::Item, ListExportAllToCsv, u"All To CSV File"},
    {178, M::Separator, 0, {}},
    {178, M::Item, IdeasSelectedToMyKeywords, u"Selected To My Keywords"},
    {178, M::Item, IdeasAllToMyKeywords, u"All To My Keywords"},
    {178, M::End, 0, {}},
    {178, M::Separator, 0, {}},
    {178, M::Item, RowsSelectAll, u"&Select All"},
    {178, M::Item, RowsUnselectAll, u"&Unselect All"},
    {178, M::Item, RowsInvertSelection, u"&Invert Selection"},
    {178, M::Separator, 0, {}},
    {178, M::Item, KwdbDeleteSelected, u"&Delete Selected"},
    {178, M::Separator, 0, {}},
    {178, M::Popup, 0, u"&Search Using Browser"},
    {178, M::Item, RowsSearchGoogle, u"Search in Google"},
    {178, M::Item, RowsSearchYahoo, u"Search in Yahoo"},
    {178, M::Item, RowsSearchBing, u"Search in Bing"},
    {178, M::End, 0, {}},
    {178, M::End, 0, {}},

    // The keyword lists.
    {424, M::Popup, 0, u"Keyword List"},
    {424, M::Popup, 0, u"&Copy To Clipboard"},
    {424, M::Item, RowsCopySelected, u"Selected Keywords"},
    {424, M::Item, RowsCopyAll, u"All Keywords"},
    {424, M::End, 0, {}},
    {424, M::Item, RowsLookupSelected, u"&Lookup Selected"},
    {424, M::Separator, 0, {}},
    {424, M::Item, RowsDeleteSelected, u"&Delete Selected"},
    {424, M::Item, RowsDeleteAll, u"Delete All"},
    {424, M::Separator, 0, {}},
    {424, M::Item, RowsSelectAll, u"&Select All"},
    {424, M::Item, RowsUnselectAll, u"&Unselect All"},
    {424, M::Item, RowsInvertSelection, u"&Invert Selection"},
    {424, M::Item, EditFind, u"Find && Highlight"},
    {424, M::Separator, 0, {}},
    {424, M::Item, EditReplace, u"Search && Replace"},
    {424, M::End, 0, {}},

    // The header of the extended lists.
    {402, M::Popup, 0, u"Header"},
    {402, M::Item, HeaderSortAscending, u"Sort Ascending"},
    {402, M::Item, HeaderSortDescending, u"Sort Descending"},
    {402, M::Separator, 0, {}},
    {402, M::Popup, 0, u"Alignment"},
    {402, M::Item, HeaderAlignLeft, u"Align Left"},
    {402, M::Item, HeaderAlignCenter, u"Align Center"},
    {402, M::Item, HeaderAlignRight, u"Align Right"},
    {402, M::End, 0, {}},
    {402, M::Separator, 0, {}},
    {402, M::Item, RowsSetupColumns, u"Columns..."},
    {402, M::End, 0, {}},

    // The tray icon.
    {400, M::Popup, 0, u"RClickTrayIcon"},
    {400, M::Item, TrayRestoreWindow, u"&Restore Window..."},
    {400, M::Separator, 0, {}},
    {400, M::Item, TrayExit, u"E&xit"},
    {400, M::End, 0, {}},
};

} // namespace

// The whole table, all menus in order, as a read-only view of static storage, so the span stays
// valid for the program's life.
std::span<const CMenuRow> CMenuTable::Rows() {
    return kRows;
}

QMenu* CMenuTable::CreatePopupMenu(int menuId, QWidget* parent, CCommandActions* actions) {
    // Stays nullptr when no row carries menuId, which is how an unknown id yields nullptr.
    QMenu* top = nullptr;
    QList<QMenu*> open; // the popups being filled, innermost last
    // Rows of other menus are skipped rather than ending the scan, so each call walks the entire
    // table.
    for (const CMenuRow& row : kRows) {
        if (row.nMenu != menuId)
            continue;
        if (row.kind == CMenuRow::Popup) {
            if (open.isEmpty()) {
                // Once the first popup's End has emptied the stack, a second top-level Popup of
                // the same id stops the scan; only the first popup is returned.
                if (top)
                    break; // only the first popup of the resource
                // The top popup is owned by `parent`; sub-menus made by addMenu belong to the menu
                // they are added to.
                top = new QMenu(row.text.toString(), parent);
                // Every popup is watched, nested ones as well as the top one.
                CCommandActions::WatchMenu(top);
                open.append(top);
            } else {
                QMenu* sub = open.last()->addMenu(row.text.toString());
                CCommandActions::WatchMenu(sub);
                open.append(sub);
            }
            continue;
        }
        // Rows before the first Popup, or after its closing End, have no menu to go into and are
        // dropped.
        if (open.isEmpty())
            continue;
        switch (row.kind) {
        case CMenuRow::Item: {
            // The row's own text is used; only an empty text makes AppendCommand fall back to the
            // command's caption.
            QAction* a = AppendCommand(open.last(), row.nID, row.text.toString());
            // Registering is optional. Without `actions` the item is still made through
            // AppendCommand but is not added to any action set.
            if (actions)
                actions->Register(a);
            break;
        }
        case CMenuRow::Separator:
            open.last()->addSeparator();
            break;
        case CMenuRow::End:
            // Pops the innermost popup. An End with nothing open never gets here, because of the
            // empty-stack check above.
            open.removeLast();
            break;
        case CMenuRow::Popup:
            break;
        }
    }
    return top;
}

QAction* CMenuTable::AppendCommand(QMenu* menu, int id, const QString& text) {
    // The row's text is used when given, otherwise the table caption. The action is refreshed as
    // soon as it is in the menu.
    QAction* a = CCommandActions::MakeAction(id, text.isEmpty() ? CCommandTable::Caption(id) : text, menu);
    menu->addAction(a);
    CCommandActions::Refresh(a);
    return a;
}

QAction* CMenuTable::FindAction(const QMenu* menu, int id) {
    if (!menu)
        return nullptr;
    // Depth first: each action is checked, then its sub-menu, before the next sibling. A match
    // inside an earlier sibling's sub-menu therefore beats a later top-level item. Separators
    // carry no command and are skipped.
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (CCommandActions::CommandId(a) == id)
            return a;
        // a->menu() is null for plain items; the null check at the top ends that branch.
        if (QAction* inner = FindAction(a->menu(), id))
            return inner;
    }
    return nullptr;
}
