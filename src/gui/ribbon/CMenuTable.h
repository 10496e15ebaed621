#pragma once

#include <QString>
#include <QStringView>

#include <span>

class CCommandActions;
class QAction;
class QMenu;
class QWidget;

// One row of a menu resource. Rows of one menu follow each other: Popup
// opens a sub-menu that End closes; Item is a command with the menu's own
// text ("&&" a literal '&', "\t" then the shortcut shown).
struct CMenuRow {
    enum Kind { Popup, Item, Separator, End };
    int nMenu;
    Kind kind;
    int nID;
    QStringView text;
};

// The menu resources (the main menu's "&File" popup, the context menus of
// the lists and the list header, the tray menu) as data, built into menus
// whose items carry the commands' pictures and run through the command
// route, enabled and checked by its update rules when the menu opens.
class CMenuTable {
public:
    static std::span<const CMenuRow> Rows();

    // The first popup of menu `menuId` (as shown on a right click), owned by
    // `parent`; nullptr for an unknown menu. With `actions` its items are
    // also refreshed with the ribbon's when idle.
    static QMenu* CreatePopupMenu(int menuId, QWidget* parent, CCommandActions* actions = nullptr);
    // Appends a routed item; an empty text takes the command's caption.
    static QAction* AppendCommand(QMenu* menu, int id, const QString& text = QString());
    // The item of command `id` in the menu or its sub-menus, or nullptr.
    static QAction* FindAction(const QMenu* menu, int id);
};
