/*
 * Binds keyboard shortcuts on one window to numeric command ids. When a bound key is pressed, it
 * runs the matching command through CCommandRouter. A fixed default table seeds the map at
 * construction. Apply replaces the whole map and rebuilds the QShortcut objects from it, and
 * CommandFor answers which id a key belongs to.
 */
#include "app/CAcceleratorTable.h"

#include "app/CCommandRouter.h"

#include <QShortcut>
#include <QWidget>

#include <algorithm>

namespace {

// An id may appear more than once. 57643, the Undo row of the command table, gets both Ctrl+Z and
// Alt+Backspace, and Defaults collects them as two sequences in one list.
constexpr CAcceleratorTable::Accel kRows[] = {
    {Qt::CTRL | Qt::Key_N, 57600},        {Qt::CTRL | Qt::Key_O, 57601},
    {Qt::CTRL | Qt::Key_S, 57603},        {Qt::CTRL | Qt::Key_P, 57607},
    {Qt::CTRL | Qt::Key_Z, 57643},        {Qt::CTRL | Qt::Key_X, 57635},
    {Qt::CTRL | Qt::Key_C, 57634},        {Qt::CTRL | Qt::Key_V, 57637},
    {Qt::ALT | Qt::Key_Backspace, 57643}, {Qt::SHIFT | Qt::Key_Delete, 57635},
    {Qt::CTRL | Qt::Key_Insert, 57634},   {Qt::SHIFT | Qt::Key_Insert, 57637},
    {QKeyCombination(Qt::Key_F6), 57680}, {Qt::SHIFT | Qt::Key_F6, 57681},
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
    // Old shortcuts are deleted first, so keys of the previous map stop firing. With no window,
    // the map is still stored, so CommandFor keeps working, but no shortcut is installed.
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
            // An empty sequence lets a map keep an id while binding no key to it.
            if (key.isEmpty())
                continue;
            auto* shortcut = new QShortcut(key, m_pWindow, nullptr, nullptr, Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [id] { CCommandRouter::Instance().Execute(id); });
            // Also handling the ambiguous signal means a key bound to two ids still runs a command
            // instead of doing nothing.
            connect(shortcut, &QShortcut::activatedAmbiguously, this,
                    [id] { CCommandRouter::Instance().Execute(id); });
            m_shortcuts.append(shortcut);
        }
    }
}

// Returns the first id, in the map's iteration order, whose list holds the key. Returns 0 when no
// id has it.
int CAcceleratorTable::CommandFor(const QKeySequence& key) const {
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it)
        if (it.value().contains(key))
            return it.key();
    return 0;
}
