#pragma once

#include <QString>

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
enum class UrlCheck { Open, Empty, Advertisement };
// Trims the address, turns inner spaces into "%20" and says whether it may
// be opened.
UrlCheck PrepareUrl(QString& url);

inline constexpr const char16_t* kNoUrlMessage = u"No URL Specified";
inline constexpr const char16_t* kAdvertisementMessage =
    u"Unable to open URL\nIt appears to be a PPC advertisement.";

} // namespace BrowserLinks
