/*
 * Holds the program's menus as one flat table of rows and builds Qt popup menus from it. Rows with
 * the same menu number form one menu. A Popup row opens a menu or submenu, Item and Separator rows
 * fill the innermost open one, and an End row closes it, so Popup and End rows nest like brackets.
 * CreatePopupMenu walks the table with a stack of open menus and adds each item through
 * AppendCommand, which makes the action through CCommandActions; the action is registered when an
 * action set is given. FindAction later looks a command up again in a built menu by walking it
 * depth first.
 */
#include "app/CMenuTable.h"

#include "app/CCommandActions.h"
#include "app/CCommandTable.h"

#include <QMenu>

namespace {

using M = CMenuRow;

// Within each menu number the rows are contiguous, and every Popup is matched by a later End. Qt
// shows text after a tab as the shortcut hint, an ampersand marks the mnemonic letter, and a
// doubled ampersand shows a literal one. Separator and End rows carry id 0 and no text. Ids repeat
// across menus (1455 is in menus 146, 178 and 424), and each built menu makes its own action for
// them.
constexpr M kRows[] = {
    // The main menu; the system button shows its "&File" popup.
    {128, M::Popup, 0, u"&File"},
    {128, M::Item, 57600, u"&New\tCtrl+N"},
    {128, M::Item, 57601, u"&Open...\tCtrl+O"},
    {128, M::Item, 57603, u"&Save\tCtrl+S"},
    {128, M::Item, 57604, u"Save &As..."},
    {128, M::Separator, 0, {}},
    {128, M::Item, 57607, u"&Print...\tCtrl+P"},
    {128, M::Item, 57609, u"Print Pre&view"},
    {128, M::Item, 57606, u"P&rint Setup..."},
    {128, M::Separator, 0, {}},
    {128, M::Item, 57616, u"Recent File"},
    {128, M::Separator, 0, {}},
    {128, M::Item, 57665, u"E&xit"},
    {128, M::End, 0, {}},

    // The base keyword list.
    {145, M::Popup, 0, u"Base Keywords"},
    {145, M::Item, 2240, u"Copy Selected Keywords"},
    {145, M::Item, 2241, u"Copy All Keywords"},
    {145, M::Separator, 0, {}},
    {145, M::Item, 32845, u"Delete Selected"},
    {145, M::Item, 32846, u"Delete All"},
    {145, M::Item, 32847, u"Lookup Keyword Again"},
    {145, M::Separator, 0, {}},
    {145, M::Item, 32848, u"Colors and Font..."},
    {145, M::End, 0, {}},

    // The research results view.
    {146, M::Popup, 0, u"Results"},
    {146, M::Popup, 0, u"Copy To Clipboard"},
    {146, M::Item, 1455, u"Selected Rows"},
    {146, M::Item, 1454, u"All Rows"},
    {146, M::Item, 32851, u"Selected Keywords"},
    {146, M::Item, 32852, u"Copy All Keywords"},
    {146, M::End, 0, {}},
    {146, M::Separator, 0, {}},
    {146, M::Item, 32849, u"Export Selected Keywords to Library..."},
    {146, M::Separator, 0, {}},
    {146, M::Item, 32853, u"Edit Selected && Export To Library..."},
    {146, M::Separator, 0, {}},
    {146, M::Item, 1456, u"Select All"},
    {146, M::Item, 1457, u"Unselect All"},
    {146, M::Item, 1458, u"Invert Selection"},
    {146, M::Separator, 0, {}},
    {146, M::Popup, 0, u"&Search Using Browser"},
    {146, M::Item, 2210, u"Search in Google"},
    {146, M::Item, 2211, u"Search in Yahoo"},
    {146, M::Item, 2212, u"Search in Bing"},
    {146, M::End, 0, {}},
    {146, M::End, 0, {}},

    // The keyword database view.
    {178, M::Popup, 0, u"Keyword Database"},
    {178, M::Popup, 0, u"&Copy To Clipboard"},
    {178, M::Item, 2215, u"Selected Keywords"},
    {178, M::Item, 2216, u"All Keywords"},
    {178, M::Separator, 0, {}},
    {178, M::Item, 1455, u"Selected Rows"},
    {178, M::Item, 1454, u"All Rows"},
    {178, M::Separator, 0, {}},
    {178, M::Item, 1466, u"Select Columns && Selected Rows..."},
    {178, M::Item, 1465, u"Select Columns && All Rows..."},
    {178, M::End, 0, {}},
    {178, M::Separator, 0, {}},
    {178, M::Popup, 0, u"Export"},
    {178, M::Item, 2163, u"Selected To CSV File"},
    {178, M::Item, 2159, u"All To CSV File"},
    {178, M::Separator, 0, {}},
    {178, M::Item, 2232, u"Selected To My Keywords"},
    {178, M::Item, 2233, u"All To My Keywords"},
    {178, M::End, 0, {}},
    {178, M::Separator, 0, {}},
    {178, M::Item, 1456, u"&Select All"},
    {178, M::Item, 1457, u"&Unselect All"},
    {178, M::Item, 1458, u"&Invert Selection"},
    {178, M::Separator, 0, {}},
    {178, M::Item, 2213, u"&Delete Selected"},
    {178, M::Separator, 0, {}},
    {178, M::Popup, 0, u"&Search Using Browser"},
    {178, M::Item, 2210, u"Search in Google"},
    {178, M::Item, 2211, u"Search in Yahoo"},
    {178, M::Item, 2212, u"Search in Bing"},
    {178, M::End, 0, {}},
    {178, M::End, 0, {}},

    // The keyword lists.
    {424, M::Popup, 0, u"Keyword List"},
    {424, M::Popup, 0, u"&Copy To Clipboard"},
    {424, M::Item, 1455, u"Selected Keywords"},
    {424, M::Item, 1454, u"All Keywords"},
    {424, M::End, 0, {}},
    {424, M::Item, 1460, u"&Lookup Selected"},
    {424, M::Separator, 0, {}},
    {424, M::Item, 1459, u"&Delete Selected"},
    {424, M::Item, 1463, u"Delete All"},
    {424, M::Separator, 0, {}},
    {424, M::Item, 1456, u"&Select All"},
    {424, M::Item, 1457, u"&Unselect All"},
    {424, M::Item, 1458, u"&Invert Selection"},
    {424, M::Item, 57636, u"Find && Highlight"},
    {424, M::Separator, 0, {}},
    {424, M::Item, 57641, u"Search && Replace"},
    {424, M::End, 0, {}},

    // The header of the extended lists.
    {402, M::Popup, 0, u"Header"},
    {402, M::Item, 9325, u"Sort Ascending"},
    {402, M::Item, 9326, u"Sort Descending"},
    {402, M::Separator, 0, {}},
    {402, M::Popup, 0, u"Alignment"},
    {402, M::Item, 9327, u"Align Left"},
    {402, M::Item, 9328, u"Align Center"},
    {402, M::Item, 9329, u"Align Right"},
    {402, M::End, 0, {}},
    {402, M::Separator, 0, {}},
    {402, M::Item, 1452, u"Columns..."},
    {402, M::End, 0, {}},

    // The tray icon.
    {400, M::Popup, 0, u"RClickTrayIcon"},
    {400, M::Item, 401, u"&Restore Window..."},
    {400, M::Separator, 0, {}},
    {400, M::Item, 1431, u"E&xit"},
    {400, M::End, 0, {}},
};

} // namespace

// A span over the static table, valid for the life of the program.
std::span<const CMenuRow> CMenuTable::Rows() {
    return kRows;
}

// For menu 146, the first Popup makes top and "Copy To Clipboard" becomes a submenu of it. Its
// four items go into that submenu, and the End pops back so the following Separator lands in top.
// The two final Ends close "&Search Using Browser" and then top. Returns nullptr when no row has
// menuId; otherwise top is returned with parent as its Qt parent.
QMenu* CMenuTable::CreatePopupMenu(int menuId, QWidget* parent, CCommandActions* actions) {
    QMenu* top = nullptr;
    QList<QMenu*> open; // the popups being filled, innermost last
    for (const CMenuRow& row : kRows) {
        if (row.nMenu != menuId)
            continue;
        if (row.kind == CMenuRow::Popup) {
            if (open.isEmpty()) {
                // Top was already closed by its End and another top-level Popup of the same number
                // follows, so building stops there and that later popup is never built.
                if (top)
                    break; // only the first popup of the resource
                top = new QMenu(row.text.toString(), parent);
                CCommandActions::WatchMenu(top);
                open.append(top);
            } else {
                QMenu* sub = open.last()->addMenu(row.text.toString());
                CCommandActions::WatchMenu(sub);
                open.append(sub);
            }
            continue;
        }
        // Rows outside any open popup, such as rows after top's End, are dropped.
        if (open.isEmpty())
            continue;
        switch (row.kind) {
        case CMenuRow::Item: {
            QAction* a = AppendCommand(open.last(), row.nID, row.text.toString());
            if (actions)
                actions->Register(a);
            break;
        }
        case CMenuRow::Separator:
            open.last()->addSeparator();
            break;
        case CMenuRow::End:
            // The check above guarantees a popup is open here; removing it makes the following
            // rows go to its parent.
            open.removeLast();
            break;
        // Popup rows were handled above; the case keeps the switch naming every kind.
        case CMenuRow::Popup:
            break;
        }
    }
    return top;
}

QAction* CMenuTable::AppendCommand(QMenu* menu, int id, const QString& text) {
    // An empty text falls back to the caption CCommandTable holds for the id.
    QAction* a = CCommandActions::MakeAction(id, text.isEmpty() ? CCommandTable::Caption(id) : text, menu);
    menu->addAction(a);
    CCommandActions::Refresh(a);
    return a;
}

// Searches depth first in menu order: each action is tested before the submenu it may carry, and
// the first match wins. Plain actions have no submenu, so the recursive call gets null and returns
// nullptr at once. For example, looking up 2211 in menu 146 passes "Copy To Clipboard" and its
// items, then finds it inside "&Search Using Browser".
QAction* CMenuTable::FindAction(const QMenu* menu, int id) {
    if (!menu)
        return nullptr;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (CCommandActions::CommandId(a) == id)
            return a;
        if (QAction* inner = FindAction(a->menu(), id))
            return inner;
    }
    return nullptr;
}
