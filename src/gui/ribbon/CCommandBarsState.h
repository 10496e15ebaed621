#pragma once

#include "core/app/CSettingsStore.h"
#include "gui/ribbon/CAcceleratorTable.h"

#include <QList>

// What the user customised on the command bars: the commands of the quick
// access toolbar, whether it shows, whether screen tips show, and the
// keyboard shortcuts. Kept in the settings section "CommandBars" as "Quick
// Access" (ids separated by commas), "Show Quick Access" and "Show
// ScreenTips" (1 or 0) and one "Keys <id>" entry per command (its keys, one
// per line; empty: none).
struct CCommandBarsState {
    QList<int> quickAccess;
    CAcceleratorTable::KeyMap keys;
    bool showQuickAccess = true;
    bool showScreenTips = true;

    static CCommandBarsState Defaults();
    // The stored state, or the defaults when `bNoCommandBarsState` is set (the
    // "cbso" switch) or nothing is stored. Unknown ids and unreadable keys
    // are dropped; a key given to two commands stays with one.
    static CCommandBarsState Load(bool bNoCommandBarsState);
    bool Save() const;

    QList<CSettingsStore::Entry> ToEntries() const;
    static CCommandBarsState FromEntries(const QList<CSettingsStore::Entry>& entries);

    bool operator==(const CCommandBarsState&) const = default;
};
