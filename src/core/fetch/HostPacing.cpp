/*
 * Works out how long a web host rests between requests. HostPauseFor starts from a default: a
 * suggestion service's own pause when one of the listed services' current addresses names the
 * host, else the standard pause from the seconds keys' defaults. It then overrides each part of
 * the pause with the host's own settings section. Every lookup in one call reads a single snapshot
 * of the store.
 */
#include "core/fetch/HostPacing.h"

#include "core/app/CSettingsStore.h"
#include "core/text/TextHelpers.h"
#include "core/util/CaseFold.h"

#include <optional>

namespace {

// A fixed 300 ms plus a random part below 400 ms.
constexpr HostPause kSuggestionPause{300, 400};

// The stored integer of a key, or nothing when the key is not set.
std::optional<qint64> StoredInt(const CSettingsStore::Snapshot& store, QStringView section, QStringView key) {
    // Unset and set are told apart first, so a stored 0 still overrides the default.
    if (!store.GetProfileValue(section, key))
        return std::nullopt;
    return store.GetProfileInt(section, key, 0);
}

HostPause DefaultHostPause(const CSettingsStore::Snapshot& store, const QString& host) {
    // The table is walked in order, so the first service whose address names the host wins; a
    // service with no address is skipped.
    for (const HostPauseDefault& d : HostPauseDefaults()) {
        const QString address = store.Get(d.service);
        if (!address.isEmpty() && AsciiCase::Equal(HostOfAddress(address), host))
            return d.pause;
    }
    return StandardHostPause();
}

} // namespace

const QList<HostPauseDefault>& HostPauseDefaults() {
    static const QList<HostPauseDefault> table = {
        {SettingsKeys::ServiceSuggestGoogle, kSuggestionPause},
        {SettingsKeys::ServiceSuggestYouTube, kSuggestionPause},
        {SettingsKeys::ServiceSuggestBing, kSuggestionPause},
        {SettingsKeys::ServiceSuggestDuckDuckGo, kSuggestionPause},
    };
    return table;
}

HostPause StandardHostPause() {
    // The seconds keys' defaults, turned into milliseconds.
    return {qint64(SettingsKeys::ConnectionMinWait.def) * 1000, qint64(SettingsKeys::ConnectionMaxWait.def) * 1000};
}

QString HostOfAddress(const QString& address) {
    QString host = address.trimmed();
    HostFromUrl(host);
    // "host?query" when a whole address has no path.
    const qsizetype query = host.indexOf(u'?');
    if (query >= 0)
        host.truncate(query);
    return host;
}

HostPause DefaultHostPause(const QString& host) {
    return DefaultHostPause(CSettingsStore::Now(), host);
}

HostPause HostPauseFor(const QString& host) {
    // The queue asks at every start and completion: one look at the store.
    const CSettingsStore::Snapshot store = CSettingsStore::Now();
    HostPause pause = DefaultHostPause(store, host);
    // The millisecond key wins over the seconds key. Each of the two parts is picked on its own:
    // with only "Connection Min Wait" set to 2 in the host's section, minMs becomes 2000 and maxMs
    // keeps its default.
    const auto pick = [&store, &host](const SettingsKeys::IntKey& ms, const SettingsKeys::IntKey& seconds,
                                      qint64& into) {
        if (const auto v = StoredInt(store, host, ms.key))
            into = *v;
        else if (const auto s = StoredInt(store, host, seconds.key))
            into = *s * 1000;
    };
    // With no host there is no section to read, so the default stands.
    if (host.isEmpty())
        return pause;
    pick(SettingsKeys::ConnectionMinWaitMs, SettingsKeys::ConnectionMinWait, pause.minMs);
    pick(SettingsKeys::ConnectionMaxWaitMs, SettingsKeys::ConnectionMaxWait, pause.maxMs);
    return pause;
}
