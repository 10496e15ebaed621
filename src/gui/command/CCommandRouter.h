#pragma once

#include "gui/command/CCmdUI.h"

#include <QList>
#include <QObject>
#include <functional>

class CCommandTarget;

// Sends a command along the route (active view, frame, application): the
// first target with a handler runs it. Asked the same way for update rules;
// a command no target handles is disabled. Controls and menu items register
// here so their state is refreshed before they show and when idle.
class CCommandRouter : public QObject {
    Q_OBJECT
public:
    using RouteProvider = std::function<QList<CCommandTarget*>()>;

    static CCommandRouter& Instance();

    // The targets in route order; asked at each command, so it always
    // reflects the active view.
    void SetRouteProvider(RouteProvider provider) { m_route = std::move(provider); }

    // Runs the command; false when nothing on the route handles it or, for
    // a user's command, the update rule disables it.
    bool Execute(int id, bool fromUser = true);
    // Runs a command with the text its control carries (the research box's
    // keyword): the handler receives it instead of reading the control.
    bool ExecuteText(int id, const QString& text, bool fromUser = true);
    // Queues the command to run once control returns to the event loop, as
    // a posted command message: its update rule is not asked.
    void PostCommand(int id);
    CCmdUI Update(int id) const;

    // Asks every registered control to refresh its state now.
    void RequestUpdate();

    // While long work runs behind the progress window no command starts:
    // Execute refuses, every control reads disabled, and posted commands
    // wait until the work has ended.
    void SetBusy(bool busy);
    bool IsBusy() const { return m_bBusy; }

Q_SIGNALS:
    // Emitted when controls should re-read their state (after a command and
    // on idle).
    void UpdateRequested();
    // Emitted after a command ran.
    void CommandExecuted(int id);

private:
    CCommandRouter();
    bool Run(int id, bool fromUser, const std::function<bool(CCommandTarget&)>& run);
    RouteProvider m_route;
    bool m_bUpdatePending = false;
    bool m_bBusy = false;
    QList<int> m_Deferred;
};
