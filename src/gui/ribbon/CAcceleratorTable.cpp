/*
 * Maps keys to command ids and turns each pair into a window-wide QShortcut that runs the command
 * through the command router. The static rows hold the defaults, and the constructor installs
 * them. Apply replaces every installed shortcut with those of a new map and keeps that map, so
 * CommandFor can say which command a key sends.
 */
#include "gui/ribbon/CAcceleratorTable.h"

#include "gui/command/CCommandRouter.h"
#include "gui/command/CommandIds.h"

#include <QShortcut>
#include <QWidget>

#include <algorithm>

using namespace CommandIds;

namespace {

// A command may have several rows: EditUndo has Ctrl+Z and Alt+Backspace, and Defaults appends
// both to its one list in row order.
constexpr CAcceleratorTable::Accel kRows[] = {
    {Qt::CTRL | Qt::Key_N, FileNew},         {Qt::CTRL | Qt::Key_O, FileOpen},
    {Qt::CTRL | Qt::Key_S, FileSave},        {Qt::CTRL | Qt::Key_P, FilePrint},
    {Qt::CTRL | Qt::Key_Z, EditUndo},        {Qt::CTRL | Qt::Key_X, EditCut},
    {Qt::CTRL | Qt::Key_C, EditCopy},        {Qt::CTRL | Qt::Key_V, EditPaste},
    {Qt::ALT | Qt::Key_Backspace, EditUndo}, {Qt::SHIFT | Qt::Key_Delete, EditCut},
    {Qt::CTRL | Qt::Key_Insert, EditCopy},   {Qt::SHIFT | Qt::Key_Insert, EditPaste},
    {Qt::CTRL | Qt::Key_Y, EditRedo},        {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, EditRedo},
    {QKeyCombination(Qt::Key_F6), NextPane}, {Qt::SHIFT | Qt::Key_F6, PreviousPane},
};

} // namespace

std::span<const CAcceleratorTable::Accel> CAcceleratorTable::DefaultRows() {
    return kRows;
}

CAcceleratorTable::KeyMap CAcceleratorTable::Defaults() {
    KeyMap map;
    for (const Accel& a : kRows)
        map[a.nID].append(QKeySequence(a.key));
    return map;
}

CAcceleratorTable::CAcceleratorTable(QWidget* window) : QObject(window), m_pWindow(window) {
    Apply(Defaults());
}

void CAcceleratorTable::Apply(const KeyMap& keys) {
    // The old shortcuts are deleted first, so keys left out of the new map stop working. The map
    // is stored even when the window is gone.
    qDeleteAll(m_shortcuts);
    m_shortcuts.clear();
    m_keys = keys;
    if (!m_pWindow)
        return;
    // Installed in id order so the same map always gives the same result.
    QList<int> ids = keys.keys();
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        for (const QKeySequence& key : keys.value(id)) {
            if (key.isEmpty())
                continue;
            auto* shortcut = new QShortcut(key, m_pWindow, nullptr, nullptr, Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [id] { CCommandRouter::Instance().Execute(id); });
            // A key that matches more than one shortcut still runs this shortcut's command,
            // instead of the press being dropped.
            connect(shortcut, &QShortcut::activatedAmbiguously, this,
                    [id] { CCommandRouter::Instance().Execute(id); });
            m_shortcuts.append(shortcut);
        }
    }
}

// The scan follows hash order, so if two lists held the same key, the id returned would depend on
// that order. A key held by no list gives 0.
int CAcceleratorTable::CommandFor(const QKeySequence& key) const {
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it)
        if (it.value().contains(key))
            return it.key();
    return 0;
}
