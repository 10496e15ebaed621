#pragma once

#include <QString>
#include <QUrl>

// Addresses the program sends to the user's browser.
namespace BrowserLinks {

// The maker's page for a page name ("home", "docs", "more", "update",
// "chome"): the "Page Service" base, "&page=", the name, then the source,
// partner and version (with the build date as eight digits). Empty while
// no page service is configured.
QString BuildPageUrl(const QString& pageName);

// True for the click addresses of paid search advertisements.
bool IsAdvertisementUrl(const QString& url);

// What OpenUrl checks before it opens anything.
enum class UrlCheck { Open, Empty, Advertisement, NotWeb };
// Trims the address, turns inner spaces into "%20" and says whether it may
// be opened: only http and https addresses go to the browser (an address
// without a scheme is read as the desktop reads it, "www.x" as http).
UrlCheck PrepareUrl(QString& url);

// The template and blank pages that load inside a page view: a qrc: page or
// about:blank, by exact scheme, never an address that merely mentions one.
bool IsPageOwnAddress(const QUrl& url);

inline constexpr const char16_t* kNoUrlMessage = u"No URL Specified";
inline constexpr const char16_t* kAdvertisementMessage =
    u"Unable to open URL\nIt appears to be a PPC advertisement.";
inline constexpr const char16_t* kNotWebMessage = u"Not opened: only http and https addresses go to the browser";

} // namespace BrowserLinks
