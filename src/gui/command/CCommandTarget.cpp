/*
 * Keeps one row per command id (handler, update rule, text handler) in a hash and answers the
 * router's questions from these rows. A row with no handler serves only as an update rule, and the
 * route goes on past it.
 */
#include "gui/command/CCommandTarget.h"

bool CCommandTarget::OnCmdMsg(int id) {
    auto it = m_map.constFind(id);
    if (it == m_map.cend() || !it->run)
        return false;
    const Handler run = it->run; // the handler may change the map
    run(id);
    return true;
}

bool CCommandTarget::OnTextCmdMsg(int id, const QString& text) {
    auto it = m_map.constFind(id);
    if (it == m_map.cend() || !it->runText)
        return OnCmdMsg(id);
    const TextHandler run = it->runText; // the handler may change the map
    run(text);
    return true;
}

bool CCommandTarget::OnUpdateCmdUI(CCmdUI& ui) {
    auto it = m_map.constFind(ui.m_nID);
    if (it == m_map.cend())
        return false;
    if (!it->run) {
        // An update rule only: it applies, but the route goes on for a handler.
        if (it->update)
            it->update(ui);
        return false;
    }
    ui.m_bHandled = true;
    // The command is enabled before the rule runs, so the rule can disable it again.
    ui.Enable(true);
    if (it->update)
        it->update(ui);
    return true;
}

bool CCommandTarget::HasHandler(int id) const {
    auto it = m_map.constFind(id);
    return it != m_map.cend() && it->run;
}

void CCommandTarget::OnCommand(int id, Handler run, UpdateRule update) {
    // insert replaces the whole row, dropping any update rule OnUpdate set earlier; calling
    // OnUpdate after OnCommand keeps the handler.
    m_map.insert(id, Entry{std::move(run), std::move(update), {}});
}

void CCommandTarget::OnCommand(int id, std::function<void()> run, UpdateRule update) {
    OnCommand(id, Handler([run = std::move(run)](int) { run(); }), std::move(update));
}

void CCommandTarget::OnTextCommand(int id, TextHandler run, UpdateRule update) {
    Handler withoutText = [run](int) { run(QString()); };
    m_map.insert(id, Entry{std::move(withoutText), std::move(update), std::move(run)});
}

void CCommandTarget::OnCommandRange(int first, int last, Handler run, UpdateRule update) {
    // Both ends are included: 100 to 104 registers five rows, each handler receiving its own id; a
    // first above last registers none.
    for (int id = first; id <= last; ++id)
        m_map.insert(id, Entry{run, update, {}});
}

void CCommandTarget::OnUpdate(int id, UpdateRule update) {
    auto it = m_map.find(id);
    if (it != m_map.end())
        it->update = std::move(update);
    else
        m_map.insert(id, Entry{Handler(), std::move(update), {}});
}
