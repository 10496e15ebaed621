#pragma once

#include <QStringView>

// Values fixed when the program is built, in one place.
namespace BuildConfig {

// The product title; "{BUILDDATE}" is replaced by the build date and the
// marked spans are removed where it is shown as plain text.
inline constexpr QStringView kProductTitle = u"Lexo Workbench Pro {BUILDDATE}";
inline constexpr QStringView kBuildDatePlaceholder = u"{BUILDDATE}";
// Month, day, year.
inline constexpr QStringView kBuildDate = u"03.29.2016";

// The maker's page service: its base address is the "Page Service" setting;
// these values follow it in every page address. Empty until configured.
inline constexpr QStringView kPageSource = u"";
inline constexpr QStringView kPagePartner = u"";
inline constexpr QStringView kPageVersion = u"";

// Texts of the About box.
inline constexpr QStringView kProductName = u"Lexo Workbench Pro";
inline constexpr QStringView kEdition = u"Linux Edition";
inline constexpr QStringView kCopyright = u"Copyright \u00A9 the Lexo Workbench developers";
inline constexpr QStringView kCoBrand = u"Lexo";
inline constexpr QStringView kWebLinkTip = u"Visit our web site";
inline constexpr QStringView kBuildLinkTip = u"Look for a newer version";

} // namespace BuildConfig
