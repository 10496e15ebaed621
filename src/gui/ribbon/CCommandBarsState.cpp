/*
 * Converts the command bar customisation to and from the entries of a settings section. Load
 * either skips the section or hands its entries to FromEntries. FromEntries starts from Defaults
 * and lets the stored entries override the two switches, the quick access list and each command's
 * keys. Save writes ToEntries as the whole profile section. FromEntries ends by giving each key to
 * at most one command.
 */
#include "gui/ribbon/CCommandBarsState.h"

#include "core/app/SettingsKeys.h"
#include "core/util/CaseFold.h"
#include "gui/ribbon/CCommandTable.h"
#include "gui/ribbon/CRibbonLayout.h"

#include <QSet>

#include <algorithm>

namespace {

using SettingsKeys::kKeysPrefix;
using SettingsKeys::kQuickAccess;
using SettingsKeys::kShowQuickAccess;
using SettingsKeys::kShowScreenTips;

// Only ids that the command table lists with the Command kind pass; 0 and unknown ids fail.
bool IsCommand(int id) {
    const CCommandInfo* info = CCommandTable::Find(id);
    return info && info->kind == CCommandInfo::Command;
}

// A whole positive decimal number, or 0.
int ParseId(QStringView text) {
    // Leading and trailing spaces are ignored: " 12 " gives 12, while "-3", "0", "x" and "" give
    // 0, which IsCommand then rejects.
    bool ok = false;
    const int id = text.trimmed().toInt(&ok);
    return ok && id > 0 ? id : 0;
}

} // namespace

CCommandBarsState CCommandBarsState::Defaults() {
    CCommandBarsState s;
    for (int id : CRibbonLayout::DefaultQuickAccess())
        s.quickAccess.append(id);
    s.keys = CAcceleratorTable::Defaults();
    return s;
}

CCommandBarsState CCommandBarsState::Load(bool bNoCommandBarsState) {
    if (bNoCommandBarsState)
        return Defaults();
    const std::optional<CSettingsStore::Section> section =
        CSettingsStore::ReadSection(SettingsKeys::kCommandBars);
    if (!section)
        return Defaults();
    return FromEntries(section->entries);
}

bool CCommandBarsState::Save() const {
    return CSettingsStore::ReplaceProfileSection(SettingsKeys::kCommandBars, ToEntries());
}

QList<CSettingsStore::Entry> CCommandBarsState::ToEntries() const {
    QList<CSettingsStore::Entry> entries;
    QStringList ids;
    for (int id : quickAccess)
        ids.append(QString::number(id));
    // The quick access ids are joined with commas, so [3, 7] is written as "3,7".
    entries.append({kQuickAccess.toString(), ids.join(u',')});
    entries.append({kShowQuickAccess.toString(), QString::number(showQuickAccess ? 1 : 0)});
    entries.append({kShowScreenTips.toString(), QString::number(showScreenTips ? 1 : 0)});
    // Keys are written in ascending id order, so the same state always writes the same entries. A
    // command with no keys still gets an entry with empty text, and on load that entry clears the
    // command's default keys.
    QList<int> keyIds = keys.keys();
    std::sort(keyIds.begin(), keyIds.end());
    for (int id : keyIds) {
        QStringList texts;
        for (const QKeySequence& k : keys.value(id))
            texts.append(k.toString(QKeySequence::PortableText));
        entries.append({kKeysPrefix.toString() + QString::number(id), texts.join(u'\n')});
    }
    return entries;
}

CCommandBarsState CCommandBarsState::FromEntries(const QList<CSettingsStore::Entry>& entries) {
    CCommandBarsState s = Defaults();
    QHash<int, QList<QKeySequence>> stored;
    for (const CSettingsStore::Entry& e : entries) {
        // Switches: any value but 0 (number or text) is on.
        const bool on = std::visit(
            [](const auto& v) {
                // A text value is on unless it reads "0" after trimming, so "1", "yes" and "" all
                // count as on. A number is on unless it is zero, and any other kind of value is
                // on. The result is used only by the two switch keys.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>)
                    return v.trimmed() != u'0';
                else if constexpr (std::is_arithmetic_v<std::decay_t<decltype(v)>>)
                    return v != 0;
                else
                    return true;
            },
            e.value);
        // Key names are compared ignoring ASCII case.
        if (AsciiCase::Equal(e.key, kShowQuickAccess)) {
            s.showQuickAccess = on;
            continue;
        }
        if (AsciiCase::Equal(e.key, kShowScreenTips)) {
            s.showScreenTips = on;
            continue;
        }
        // The list and key entries need text; a number stored under one of their names is skipped.
        const QString* text = std::get_if<QString>(&e.value);
        if (!text)
            continue;
        if (AsciiCase::Equal(e.key, kQuickAccess)) {
            // A stored list replaces the default list even when none of its ids survive, which
            // leaves the toolbar empty. Repeated ids keep their first place: "5,x,5,7" gives [5,
            // 7] when both are commands.
            s.quickAccess.clear();
            QSet<int> seen;
            for (QStringView part : QStringView(*text).split(u',', Qt::SkipEmptyParts)) {
                const int id = ParseId(part);
                if (IsCommand(id) && !seen.contains(id)) {
                    seen.insert(id);
                    s.quickAccess.append(id);
                }
            }
        } else if (e.key.size() > kKeysPrefix.size() &&
                   AsciiCase::Equal(QStringView(e.key).left(kKeysPrefix.size()), kKeysPrefix)) {
            // Only the prefix is compared, and at least one character must follow it, so the
            // prefix alone is not a key entry.
            const int id = ParseId(QStringView(e.key).mid(kKeysPrefix.size()));
            if (!IsCommand(id))
                continue;
            QList<QKeySequence>& list = stored[id];
            // A later entry for the same id replaces an earlier one.
            list.clear();
            for (QStringView line : QStringView(*text).split(u'\n', Qt::SkipEmptyParts)) {
                const QKeySequence key =
                    QKeySequence::fromString(line.trimmed().toString(), QKeySequence::PortableText);
                // Lines that QKeySequence cannot read come back empty or with an unknown key, and
                // are dropped.
                if (!key.isEmpty() && key[0].key() != Qt::Key_unknown)
                    list.append(key);
            }
        }
    }
    // One key sends one command. A stored key beats a default one; between
    // two stored (or two default) owners the lower id keeps it.
    QList<int> storedIds = stored.keys();
    // Stored owners go first, in ascending id order. If "Keys 5" and "Keys 9" both hold Ctrl+K,
    // command 5 keeps it and 9 loses it. After that, default owners with no stored entry keep only
    // the keys that no stored command took.
    std::sort(storedIds.begin(), storedIds.end());
    QSet<QKeySequence> taken;
    for (int id : storedIds) {
        QList<QKeySequence> kept;
        for (const QKeySequence& k : stored.value(id)) {
            if (!taken.contains(k)) {
                taken.insert(k);
                kept.append(k);
            }
        }
        s.keys[id] = kept;
    }
    QList<int> defaultIds = s.keys.keys();
    std::sort(defaultIds.begin(), defaultIds.end());
    for (int id : defaultIds) {
        // s.keys now also holds the stored ids, and those are already settled.
        if (stored.contains(id))
            continue;
        QList<QKeySequence> kept;
        for (const QKeySequence& k : s.keys.value(id)) {
            if (!taken.contains(k)) {
                taken.insert(k);
                kept.append(k);
            }
        }
        s.keys[id] = kept;
    }
    return s;
}
