/*
 * Routes command ids along the target list the route provider returns, asked anew at each call.
 * Update and Run walk the same route, so a user's command runs only where it reads enabled.
 * SetBusy holds back posted commands, and RequestUpdate and a 250 ms timer both emit
 * UpdateRequested for controls to re-read their state.
 */
#include "gui/command/CCommandRouter.h"

#include "gui/command/CCommandTarget.h"

#include <QTimer>

#include <utility>

CCommandRouter& CCommandRouter::Instance() {
    static CCommandRouter* router = new CCommandRouter; // lives as long as the process
    return *router;
}

CCommandRouter::CCommandRouter() {
    // Idle refresh of enabled and checked states, as update rules expect.
    auto* idle = new QTimer(this);
    idle->setInterval(250);
    // The idle timer emits directly, bypassing the coalescing in RequestUpdate.
    connect(idle, &QTimer::timeout, this, &CCommandRouter::UpdateRequested);
    idle->start();
}

CCmdUI CCommandRouter::Update(int id) const {
    CCmdUI ui(id);
    if (!m_route)
        return ui;
    if (m_bBusy) {
        ui.Enable(false);
        return ui;
    }
    // Targets with only an update rule may set fields yet return false, so the walk goes on; if no
    // target claims the command, it ends disabled whatever those rules set.
    for (CCommandTarget* target : m_route())
        if (target && target->OnUpdateCmdUI(ui))
            break;
    if (!ui.m_bHandled)
        ui.Enable(false);
    return ui;
}

bool CCommandRouter::Execute(int id, bool fromUser) {
    return Run(id, fromUser, [id](CCommandTarget& target) { return target.OnCmdMsg(id); });
}

bool CCommandRouter::ExecuteText(int id, const QString& text, bool fromUser) {
    return Run(id, fromUser, [id, &text](CCommandTarget& target) { return target.OnTextCmdMsg(id, text); });
}

bool CCommandRouter::Run(int id, bool fromUser, const std::function<bool(CCommandTarget&)>& run) {
    // Posted commands pass fromUser as false and so skip the update rule.
    if (!m_route || m_bBusy || (fromUser && !Update(id).m_bEnabled))
        return false;
    for (CCommandTarget* target : m_route()) {
        if (target && run(*target)) {
            Q_EMIT CommandExecuted(id);
            RequestUpdate();
            return true;
        }
    }
    return false;
}

void CCommandRouter::PostCommand(int id) {
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            // Busy is checked when the queued call runs, not when the command was posted.
            if (m_bBusy)
                m_Deferred << id;
            else
                Execute(id, false);
        },
        Qt::QueuedConnection);
}

void CCommandRouter::SetBusy(bool busy) {
    if (m_bBusy == busy)
        return;
    m_bBusy = busy;
    if (!busy)
        for (int id : std::exchange(m_Deferred, {}))
            PostCommand(id);
    RequestUpdate();
}

void CCommandRouter::RequestUpdate() {
    // Many requests within one event-loop pass give a single emission.
    if (m_bUpdatePending)
        return;
    m_bUpdatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bUpdatePending = false;
            Q_EMIT UpdateRequested();
        },
        Qt::QueuedConnection);
}
