/*
 * Builds the maker's page addresses and screens addresses before they go to the browser.
 * BuildPageUrl appends the fixed build values to the configured base. PrepareUrl normalizes an
 * address in place, checks its scheme and then asks IsAdvertisementUrl, which needs both a
 * provider's site and one of its click markers. IsPageOwnAddress picks out the pages that load
 * inside a page view.
 */
#include "core/app/BrowserLinks.h"

#include "core/app/BuildConfig.h"
#include "core/app/CSettingsStore.h"
#include "core/app/SettingsKeys.h"

namespace {

// A site with up to two click markers; an unused slot is nullptr and the inner loop skips it.
struct AdvertisementMarker {
    const char* site;
    const char* clickMarkers[2];
};

// Each row: the provider's main site and the click markers of its ads.
const AdvertisementMarker kMarkers[] = {
    {"google.com", {"pagead/", "url?sa="}},
    {"msn.com", {"act2.aspx?", nullptr}},
    {"yahoo.com", {"overture.com/", nullptr}},
};

} // namespace

namespace BrowserLinks {

QString BuildPageUrl(const QString& pageName) {
    const QString base = CSettingsStore::Get(SettingsKeys::ServicePage);
    if (base.isEmpty())
        return QString();
    QString date = BuildConfig::kBuildDate.toString();
    // The dots go so the date becomes eight digits: "03.29.2016" gives "03292016".
    date.remove(QLatin1Char('.'));
    return base + QStringLiteral("&page=") + pageName + QStringLiteral("&source=") +
           BuildConfig::kPageSource.toString() + QStringLiteral("&partner=") +
           BuildConfig::kPagePartner.toString() + QStringLiteral("&version=") +
           BuildConfig::kPageVersion.toString() + date;
}

bool IsAdvertisementUrl(const QString& url) {
    for (const AdvertisementMarker& m : kMarkers) {
        // The site and a marker may stand anywhere in the address, in any case:
        // "MSN.com/act2.aspx?x" matches, "google.com/search" does not.
        if (!url.contains(QLatin1String(m.site), Qt::CaseInsensitive))
            continue;
        for (const char* click : m.clickMarkers)
            if (click && url.contains(QLatin1String(click), Qt::CaseInsensitive))
                return true;
    }
    return false;
}

UrlCheck PrepareUrl(QString& url) {
    url = url.trimmed();
    if (url.isEmpty())
        return UrlCheck::Empty;
    url.replace(QLatin1Char(' '), QStringLiteral("%20"));
    const QUrl parsed(url);
    const QString scheme = (parsed.scheme().isEmpty() ? QUrl::fromUserInput(url) : parsed).scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return UrlCheck::NotWeb;
    // The check runs on the trimmed text with spaces already escaped.
    return IsAdvertisementUrl(url) ? UrlCheck::Advertisement : UrlCheck::Open;
}

bool IsPageOwnAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"qrc" || (scheme == u"about" && url.path() == u"blank");
}

} // namespace BrowserLinks
