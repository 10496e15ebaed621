#pragma once

#include "core/app/SettingsKeys.h"

#include <QString>
#include <QStringView>

#include <array>

// Query addresses of the research lookups: the search engines per market
// region and the request of every competition source. Hosts come from the
// "Service Addresses" settings, read at each call.

// ---- Market regions ----

// One market region; an empty text adds nothing for that engine.
struct MarketRegionRow {
    QStringView code;         // compared ignoring case
    QStringView googleDomain; // ending of Google's regional site name
    QStringView googleGl;
    QStringView googleHl;
    QStringView yahooAdditions;
    QStringView bingAdditions;
};
extern const std::array<MarketRegionRow, 22> MarketRegionTable;

// The row of a region code (A-Z/a-z folded), or nullptr.
const MarketRegionRow* FindMarketRegion(QStringView code);

// The keyword handed to the builders has its spaces already turned into "+";
// the builders apply UrlEncode, which keeps "+". Only the part of the region
// before its first ":" counts.

// "/search?q=...&num=N&gl=..." on Google's site for the region ("us" when the
// region is empty), with the region's "&hl=" when it has one.
QString BuildGoogleSearchUrl(const QString& keyword, int resultCount, const QString& region);
// "/search?p=...&n=N" on Yahoo, with the region's additions.
QString BuildYahooSearchUrl(const QString& keyword, int resultCount, const QString& region);
// Bing's RSS form, at most 50 results, with the region's additions and
// "&showResults=1".
QString BuildBingSearchUrl(const QString& keyword, int resultCount, const QString& region);

// The region parameters of today's services: DuckDuckGo's "kl", the news
// search feed's "hl", "gl" and "ceid", and the language of the suggestion
// services. Codes outside the table take the "us" row.
struct TodaysRegionRow {
    QStringView code;
    QStringView duckDuckGoKl;
    QStringView news; // "hl=...&gl=...&ceid=..."
    QStringView language;
};
extern const std::array<TodaysRegionRow, 22> TodaysRegionTable;
const TodaysRegionRow& TodaysRegionFor(const QString& region);

// DuckDuckGo's no-script result page: "/html/?q=...&kl=..." on the
// "DuckDuckGo" address.
QString BuildDuckDuckGoSearchUrl(const QString& keyword, const QString& region);

// Google's site address for a region: the "Google" service address with
// "{domain}" replaced by the region's domain ending.
QString GoogleSiteAddress(const QString& region);

// ---- Region tokens of the research keyword box ----

struct RegionTokenResult {
    QString keyword; // the text without its tokens, trimmed
    QString region;  // "de", "it" or "us"; empty when the text held no token
};

// "{de}"/"{DE}", "{it}"/"{IT}", "{us}"/"{US}", "{en}"/"{EN}" (gives "us"),
// checked in that order; the last one found wins. Every form of a found
// token is removed. The keyword left is trimmed again, so it is the text a
// research row stores.
RegionTokenResult ApplyRegionTokens(const QString& text);

// ---- Competition source requests ----

// "{term}" receives the search text (the keyword with spaces turned into
// "+"): as it is for Amazon and eBay, UrlEncode'd for Twitter and the news
// search feed, whose request ends with the region's "hl", "gl" and "ceid".
struct SourceRequestRow {
    QStringView source; // "Amazon", "Ebay", "Tweets", "News"
    QStringView region; // compared ignoring case; empty: any other region
    const SettingsKeys::StringKey* site;
    QStringView pathAndQuery;
};
extern const std::array<SourceRequestRow, 11> SourceRequestTable;

inline constexpr QStringView kSourceAmazon = u"Amazon";
inline constexpr QStringView kSourceEbay = u"Ebay";
inline constexpr QStringView kSourceTweets = u"Tweets";
inline constexpr QStringView kSourceNews = u"News";
inline constexpr QStringView kSearchTermPlaceholder = u"{term}";

// The row for a source and region: the first whose region matches, else the
// source's row for any other region; nullptr for an unknown source.
const SourceRequestRow* FindSourceRequest(QStringView source, QStringView region);

// The whole request URL of a source; empty for an unknown source.
QString BuildSourceRequestUrl(QStringView source, const QString& region, const QString& searchText);

// The keyword with every space replaced by "+".
QString SearchTextOf(const QString& keyword);

// Root of the regional Amazon site (no trailing slash): German for "de",
// British for "uk", US otherwise.
QString AmazonSiteRoot(const QString& region);

// The "eBay Items" address followed by "/itm/".
QString EbayItemAddressPrefix();
