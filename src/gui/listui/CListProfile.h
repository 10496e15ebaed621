#pragma once

#include "core/app/CSettingsStore.h"

#include <QList>
#include <QStringView>

// Writes several entries of a list's profile section in one rewrite of the
// settings file, keeping the section's other entries.
class CListProfile {
public:
    static bool WriteEntries(QStringView section, const QList<CSettingsStore::Entry>& entries);
};
