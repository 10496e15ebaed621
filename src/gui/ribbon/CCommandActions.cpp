/*
 * Builds and keeps QActions that carry a command id in a dynamic property. When triggered, an
 * action sends its id to the command router, and it takes its enabled, checked and text state from
 * the router's update answer. Action caches one shared action per id; CreateAction and Register
 * add other actions to a list of guarded pointers. UpdateAll, connected to the router's update
 * requests, refreshes that list and prunes it. WatchMenu refreshes a menu's items just before the
 * menu opens, and watches its sub-menus as they are found.
 */
#include "gui/ribbon/CCommandActions.h"

#include "gui/command/CCommandRouter.h"
#include "gui/ribbon/CCommandImages.h"
#include "gui/ribbon/CCommandTable.h"

#include <QAction>
#include <QMenu>

namespace {

// An action without this property reads as id 0, which means no command, and Refresh leaves it
// alone.
constexpr const char* kIdProperty = "lexoCommandId";
// The text an action had before an update rule replaced it.
constexpr const char* kTextProperty = "lexoCommandText";

} // namespace

CCommandActions::CCommandActions(QObject* parent) : QObject(parent) {
    connect(&CCommandRouter::Instance(), &CCommandRouter::UpdateRequested, this, &CCommandActions::UpdateAll);
}

QAction* CCommandActions::Action(int id) {
    auto it = m_shared.constFind(id);
    if (it != m_shared.cend())
        return *it;
    // Shared actions are owned by this object, so they live as long as it does, and there is one
    // for each id asked for.
    QAction* action = MakeAction(id, CCommandTable::Caption(id), this);
    m_shared.insert(id, action);
    Register(action);
    return action;
}

QAction* CCommandActions::CreateAction(int id, const QString& text, QObject* parent) {
    QAction* action = MakeAction(id, text, parent);
    Register(action);
    return action;
}

void CCommandActions::Register(QAction* action) {
    m_actions.append(action);
    Refresh(action);
}

void CCommandActions::UpdateAll() {
    // Drop the actions that went with their menus; keep the order of the rest.
    qsizetype kept = 0;
    // Compacts in place: a QPointer whose action was deleted reads as null and is skipped. For
    // example, [a, null, b] leaves kept at 2 and becomes [a, b] after the resize.
    for (qsizetype i = 0; i < m_actions.size(); ++i) {
        if (QAction* action = m_actions[i]) {
            Refresh(action);
            m_actions[kept++] = m_actions[i];
        }
    }
    m_actions.resize(kept);
}

void CCommandActions::Bind(QAction* action, int id) {
    action->setProperty(kIdProperty, id);
    // The action itself is the connection's context, so the connection ends when the action is
    // destroyed.
    QObject::connect(action, &QAction::triggered, action, [id] { CCommandRouter::Instance().Execute(id); });
}

int CCommandActions::CommandId(const QAction* action) {
    return action ? action->property(kIdProperty).toInt() : 0;
}

void CCommandActions::Refresh(QAction* action) {
    const int id = CommandId(action);
    if (id == 0)
        return;
    const CCmdUI ui = CCommandRouter::Instance().Update(id);
    action->setEnabled(ui.m_bEnabled);
    // A rule that reports checked makes the action checkable from then on; Refresh never turns
    // checkable off again.
    if (ui.m_bChecked && !action->isCheckable())
        action->setCheckable(true);
    if (action->isCheckable())
        action->setChecked(ui.m_bChecked);
    // An update rule may show another text; without one the own text returns.
    const QVariant own = action->property(kTextProperty);
    if (!ui.m_strText.isEmpty()) {
        if (!own.isValid())
            action->setProperty(kTextProperty, action->text());
        action->setText(ui.m_strText);
    } else if (own.isValid()) {
        action->setText(own.toString());
        action->setProperty(kTextProperty, QVariant());
    }
}

void CCommandActions::WatchMenu(QMenu* menu) {
    // The menu is the connection's context, so the connection goes with the menu. Sub-menus are
    // marked so that each is connected only once, although this lambda runs every time the parent
    // shows.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        for (QAction* action : menu->actions()) {
            if (QMenu* sub = action->menu()) {
                if (!sub->property("lexoWatched").toBool()) {
                    sub->setProperty("lexoWatched", true);
                    WatchMenu(sub);
                }
                continue;
            }
            Refresh(action);
        }
    });
    // The root is marked too, so a walk that meets it as a sub-menu does not connect it a second
    // time.
    menu->setProperty("lexoWatched", true);
}

QString CCommandActions::ScreenTip(int id, const QString& caption) {
    // Both texts go through DisplayText and are HTML-escaped. An empty description, or one equal
    // to the title, gives the bold title alone; no title gives the plain description; neither
    // gives an empty string.
    const QString title =
        CCommandTable::DisplayText(caption.isEmpty() ? CCommandTable::Caption(id) : caption).toHtmlEscaped();
    const QString body = CCommandTable::DisplayText(CCommandTable::Description(id)).toHtmlEscaped();
    if (body.isEmpty() || body == title)
        return title.isEmpty() ? QString() : QStringLiteral("<b>%1</b>").arg(title);
    if (title.isEmpty())
        return body;
    return QStringLiteral("<b>%1</b><br>%2").arg(title, body);
}

QAction* CCommandActions::MakeAction(int id, const QString& text, QObject* parent) {
    // The status tip is the description alone, while the tooltip combines it with the text this
    // action was given.
    auto* action = new QAction(text, parent);
    action->setIcon(CCommandImages::Icon(id));
    action->setStatusTip(CCommandTable::DisplayText(CCommandTable::Description(id)));
    action->setToolTip(ScreenTip(id, text));
    Bind(action, id);
    return action;
}
