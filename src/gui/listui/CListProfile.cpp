/*
 * Merges new entries into a profile section and writes the whole section back in one store call,
 * so related keys change together.
 */
#include "gui/listui/CListProfile.h"

#include "core/util/CaseFold.h"

bool CListProfile::WriteEntries(QStringView section, const QList<CSettingsStore::Entry>& entries) {
    if (section.isEmpty())
        return false;
    QList<CSettingsStore::Entry> merged;
    if (std::optional<CSettingsStore::Section> existing = CSettingsStore::ReadSection(section))
        merged = std::move(existing->entries);
    // Only the entries read from the store are searched, so two new entries with the same key are
    // both appended. Keys match without regard to ASCII case.
    const qsizetype kept = merged.size();
    for (const CSettingsStore::Entry& e : entries) {
        bool replaced = false;
        // Sections hold a handful of keys; the stored spelling of a key stays.
        for (qsizetype i = 0; i < kept && !replaced; ++i) {
            if (AsciiCase::Equal(merged[i].key, e.key)) {
                merged[i].value = e.value;
                replaced = true;
            }
        }
        if (!replaced)
            merged.append(e);
    }
    return CSettingsStore::ReplaceProfileSection(section, merged);
}
