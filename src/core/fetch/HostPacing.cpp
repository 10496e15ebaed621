#include "core/fetch/HostPacing.h"

#include "core/app/CSettingsStore.h"
#include "core/text/TextHelpers.h"
#include "core/util/CaseFold.h"

#include <optional>

namespace {

constexpr HostPause kSuggestionPause{300, 400};

// The stored integer of a key, or nothing when the key is not set.
std::optional<qint64> StoredInt(QStringView section, QStringView key) {
    if (!CSettingsStore::GetProfileValue(section, key))
        return std::nullopt;
    return CSettingsStore::GetProfileInt(section, key, 0);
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
    for (const HostPauseDefault& d : HostPauseDefaults()) {
        const QString address = CSettingsStore::Get(d.service);
        if (!address.isEmpty() && AsciiCase::Equal(HostOfAddress(address), host))
            return d.pause;
    }
    return StandardHostPause();
}

HostPause HostPauseFor(const QString& host) {
    HostPause pause = DefaultHostPause(host);
    const auto pick = [&host](const SettingsKeys::IntKey& ms, const SettingsKeys::IntKey& seconds,
                              qint64& into) {
        if (const auto v = StoredInt(host, ms.key))
            into = *v;
        else if (const auto s = StoredInt(host, seconds.key))
            into = *s * 1000;
    };
    if (host.isEmpty())
        return pause;
    pick(SettingsKeys::ConnectionMinWaitMs, SettingsKeys::ConnectionMinWait, pause.minMs);
    pick(SettingsKeys::ConnectionMaxWaitMs, SettingsKeys::ConnectionMaxWait, pause.maxMs);
    return pause;
}
