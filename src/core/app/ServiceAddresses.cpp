/*
 * Holds the table of services whose addresses are settings, checks addresses typed for them, and
 * lists the hosts whose requests are paced. Each Service row pairs a settings key with whether its
 * address is whole (path and query allowed) or a base (scheme, host and port only), and whether it
 * may be left empty. Problem returns a message for the user, or a null string when the address is
 * acceptable; it and HostOf parse through Filled, so addresses holding placeholders parse like the
 * requests that use them. PacedHosts reads the current settings each time it is called.
 */
#include "core/app/ServiceAddresses.h"

#include "core/app/CSettingsStore.h"
#include "core/util/CaseFold.h"

#include <QUrl>

namespace ServiceAddresses {

namespace {

using namespace SettingsKeys;

// Names for the two bool fields of each Service row, so the table reads as words.
constexpr bool Whole = true;
constexpr bool Base = false;
constexpr bool MayBeEmpty = true;
constexpr bool Needed = false;

const Service kServices[] = {
    {&ServiceGoogle, Base, Needed},
    {&ServiceYahoo, Base, Needed},
    {&ServiceBing, Base, Needed},
    {&ServiceDuckDuckGo, Base, Needed},
    {&ServiceAmazonUS, Base, Needed},
    {&ServiceAmazonUK, Base, Needed},
    {&ServiceAmazonDE, Base, Needed},
    {&ServiceEbayUS, Base, Needed},
    {&ServiceEbayUK, Base, Needed},
    {&ServiceEbayDE, Base, Needed},
    {&ServiceEbayIT, Base, Needed},
    {&ServiceEbayItems, Base, Needed},
    {&ServiceTwitter, Base, Needed},
    {&ServiceGoogleNews, Base, Needed},
    {&ServiceGoogleTrends, Base, Needed},
    {&ServiceSuggestGoogle, Whole, MayBeEmpty},
    {&ServiceSuggestYouTube, Whole, MayBeEmpty},
    {&ServiceSuggestBing, Whole, MayBeEmpty},
    {&ServiceSuggestDuckDuckGo, Whole, MayBeEmpty},
    {&ServiceSocialReddit, Base, MayBeEmpty},
    {&ServiceSocialMastodon, Base, MayBeEmpty},
    {&ServiceTrendsFeed, Base, Needed},
    {&ServiceTrends, Whole, MayBeEmpty},
    {&ServiceKeywordPlanner, Whole, Needed},
    {&ServicePage, Whole, MayBeEmpty},
};

// The address as a request would send it.
QUrl Filled(const QString& address) {
    QString text = address;
    // Placeholders become their default values before parsing, e.g. "{lang}" becomes "en";
    // StrictMode makes QUrl reject malformed text instead of correcting it, so isValid reports it.
    text.replace(kGoogleDomainPlaceholder.toString(), kGoogleDefaultDomain.toString());
    text.replace(QLatin1String("{lang}"), QLatin1String("en"));
    return QUrl(text, QUrl::StrictMode);
}

} // namespace

std::span<const Service> All() {
    return kServices;
}

const Service* Find(QStringView key) {
    // A linear search comparing keys ignoring ASCII case, as the store does; the first match wins,
    // and an unknown key gives nullptr.
    for (const Service& s : kServices)
        if (AsciiCase::Equal(s.key->key, key))
            return &s;
    return nullptr;
}

QString Problem(const Service& service, const QString& text) {
    // An empty address is accepted only for a service marked MayBeEmpty; the null QString means no
    // problem.
    if (text.isEmpty())
        return service.mayBeEmpty ? QString() : QStringLiteral("This service needs an address.");
    // Checked on the raw text, before placeholders are filled and the text is parsed.
    for (QChar c : text)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return QStringLiteral("No spaces in an address.");
    const QUrl url = Filled(text);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QStringLiteral("The address must begin with http:// or https://.");
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("The address must name a host.");
    if (!url.userInfo().isEmpty())
        return QStringLiteral("No user name or password in the address.");
    if (!service.whole && (!url.path().isEmpty() || url.hasQuery() || url.hasFragment()))
        return QStringLiteral("Only scheme, host and port: no path, no trailing slash.");
    return QString();
}

QString HostOf(const QString& address) {
    if (address.isEmpty())
        return QString();
    const QUrl url = Filled(address);
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    // As the request queue names a host: with the port when one is given.
    QString host = url.host().toLower();
    if (url.port() >= 0)
        host += QLatin1Char(':') + QString::number(url.port());
    return host;
}

QStringList PacedHosts() {
    QStringList hosts;
    auto add = [&hosts](const QString& host) {
        // Duplicates are dropped ignoring case; the first spelling seen is kept.
        if (!host.isEmpty() && !hosts.contains(host, Qt::CaseInsensitive))
            hosts.append(host);
    };
    for (const Service& s : kServices)
        add(HostOf(CSettingsStore::Get(*s.key)));
    // Any section holding one of the four wait keys (names compared ignoring ASCII case) has its
    // name taken as a host to pace, as written in the file.
    for (const CSettingsStore::Section& section : CSettingsStore::ReadAll())
        for (const CSettingsStore::Entry& e : section.entries)
            for (const IntKey* pause :
                 {&ConnectionMinWait, &ConnectionMaxWait, &ConnectionMinWaitMs, &ConnectionMaxWaitMs})
                if (AsciiCase::Equal(e.key, pause->key))
                    add(section.name);
    // Sorted ignoring case, so the result does not depend on table or file order.
    hosts.sort(Qt::CaseInsensitive);
    return hosts;
}

} // namespace ServiceAddresses
