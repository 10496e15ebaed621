#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

// The actions behind ribbon controls and menu items. Each carries a command
// id; triggering it sends the command along the route, and its enabled and
// checked state comes from the route's update rules: on every update request
// (after each command and when idle) and right before a menu shows.
class CCommandActions : public QObject {
    Q_OBJECT
public:
    explicit CCommandActions(QObject* parent = nullptr);

    // The shared action of a ribbon command, made on first use: the caption
    // as text, the description as status tip, caption and description as
    // screen tip, and the command's pictures.
    QAction* Action(int id);
    // Another action for the same command with its own text (a menu item, or
    // a control captioned differently); `parent` owns it. It is refreshed
    // with the others while it lives.
    QAction* CreateAction(int id, const QString& text, QObject* parent);
    // Keeps an action made elsewhere (already bound) refreshed with the rest.
    void Register(QAction* action);

    // Re-reads the state of every action from the route.
    void UpdateAll();

    // Makes `action` send command `id` when triggered.
    static void Bind(QAction* action, int id);
    // The command id an action carries, or 0.
    static int CommandId(const QAction* action);
    // Applies the route's update rule of the action's command.
    static void Refresh(QAction* action);
    // Refreshes the menu's items (and those of its sub-menus as they open)
    // right before it shows.
    static void WatchMenu(QMenu* menu);
    // The screen tip of a command: the caption in bold, the description below.
    static QString ScreenTip(int id, const QString& caption = QString());
    // A routed action with the command's picture, text and tips.
    static QAction* MakeAction(int id, const QString& text, QObject* parent);

private:
    QHash<int, QAction*> m_shared;
    QList<QPointer<QAction>> m_actions;
};
