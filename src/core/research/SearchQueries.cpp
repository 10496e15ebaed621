/*
 * Builds request URLs for search engines and for shopping, tweet and news sources from a keyword
 * and a region string, using two region tables and a per-source path table. A region may carry a
 * suffix after a colon, which CutRegion drops before most lookups. Site roots are read from
 * CSettingsStore on every call, so a changed setting applies to the next URL built.
 * MarketRegionTable supplies per-engine query additions, TodaysRegionTable supplies DuckDuckGo's
 * kl value and the news parameters, and SourceRequestTable supplies a path template whose term
 * placeholder is filled with the search text.
 */
#include "core/research/SearchQueries.h"

#include "core/app/CSettingsStore.h"
#include "core/text/TextHelpers.h"
#include "core/util/CaseFold.h"

using namespace SettingsKeys;

// FindMarketRegion looks rows up case-insensitively by code. The second column replaces the domain
// placeholder in Google's site. The columns holding the "&hl=", "&vc=" and "&setmkt=" pieces are
// appended unchanged to Google, Yahoo and Bing queries. An empty piece adds nothing: "nz", for
// example, adds no Yahoo parameters.
const std::array<MarketRegionRow, 22> MarketRegionTable = {{
    {u"us", u"com", u"us", u"&hl=en", u"&vc=us", u"&setmkt=en-US"},
    {u"uk", u"co.uk", u"uk", u"", u"&vc=gb", u"&setmkt=en-GB"},
    {u"au", u"com.au", u"au", u"", u"&vc=au", u"&setmkt=en-AU"},
    {u"in", u"co.in", u"in", u"", u"&vc=in", u"&setmkt=en-IN"},
    {u"nz", u"co.nz", u"nz", u"", u"", u"&setmkt=en-NZ"},
    {u"ca", u"ca", u"ca", u"", u"&vc=ca", u"&setmkt=en-CA"},
    {u"ie", u"ie", u"ie", u"", u"", u"&setmkt=en-IE"},
    {u"za", u"co.za", u"za", u"&hl=af", u"", u"&setmkt=en-ZA"},
    {u"se", u"se", u"se", u"&hl=sv", u"", u"&setmkt=sv-SE"},
    {u"fi", u"fi", u"fi", u"&hl=fi", u"", u"&setmkt=fi-FI"},
    {u"es", u"es", u"es", u"&hl=es", u"&vc=es&vl=lang_es&fl=1", u"&setmkt=es-ES"},
    {u"de", u"de", u"de", u"&hl=de", u"&vc=de&vl=lang_de&fl=1", u"&setmkt=de-DE"},
    {u"fr", u"fr", u"fr", u"&hl=fr", u"&vc=fr&vl=lang_fr&fl=1", u"&setmkt=fr-FR"},
    {u"it", u"it", u"it", u"&hl=it", u"", u"&setmkt=it-IT"},
    {u"nl", u"nl", u"nl", u"&hl=nl", u"", u"&setmkt=nl-NL"},
    {u"be-nl", u"be", u"be", u"&hl=nl", u"", u"&setmkt=nl-BE"},
    {u"be-fr", u"be", u"be", u"&hl=fr", u"", u"&setmkt=fr-BE"},
    {u"gr", u"gr", u"gr", u"&hl=gr", u"", u"&setmkt=el-GR"},
    {u"is", u"is", u"is", u"&hl=is", u"", u""},
    {u"no", u"no", u"no", u"&hl=no", u"", u"&setmkt=nb-NO"},
    {u"pl", u"pl", u"pl", u"&hl=pl", u"&vc=pl&vl=lang_pl&fl=1", u""},
    {u"cn", u"cn", u"cn", u"&hl=zh-CN", u"", u"&setmkt=zh-CN"},
}};

namespace {

// Shared by the UK and US Amazon rows. Its term placeholder receives the search text without URL
// encoding.
constexpr QStringView kAmazonPath =
    u"/s/ref=nb_ss?url=search-alias%3Daps&field-keywords={term}&sort=salesrank";
constexpr QStringView kEbayPath = u"/i.html?_nkw={term}&_ipg=200&LH_TitleDesc=1&_rss=1";

} // namespace

// FindSourceRequest scans these rows in order and returns the first row of the source whose region
// matches or is empty. Each source's empty-region row must therefore stay last, because it catches
// every other region. For example, kSourceEbay with "fr" passes the de, uk and it rows and lands
// on the US row.
const std::array<SourceRequestRow, 11> SourceRequestTable = {{
    {kSourceAmazon, u"de", &ServiceAmazonDE,
     u"/s/ref=nb_ss?__mk_de_DE=%C5M%C5Z%D5%D1&url=search-alias%3Daps&field-keywords={term}&sort=salesrank"},
    {kSourceAmazon, u"uk", &ServiceAmazonUK, kAmazonPath},
    {kSourceAmazon, u"", &ServiceAmazonUS, kAmazonPath},
    {kSourceEbay, u"de", &ServiceEbayDE, kEbayPath},
    {kSourceEbay, u"uk", &ServiceEbayUK, kEbayPath},
    {kSourceEbay, u"it", &ServiceEbayIT, kEbayPath},
    {kSourceEbay, u"", &ServiceEbayUS, kEbayPath},
    {kSourceTweets, u"de", &ServiceTwitter, u"/search?q={term}%20lang%3Ade"},
    {kSourceTweets, u"it", &ServiceTwitter, u"/search?q={term}%20lang%3Ait"},
    {kSourceTweets, u"", &ServiceTwitter, u"/search?q={term}"},
    // The news search feed; its region parameters come from TodaysRegionTable.
    {kSourceNews, u"", &ServiceGoogleNews, u"/rss/search?q={term}&"},
}};

namespace {

// Keeps the text before the first colon, so "de:extra" gives "de". A region without a colon is
// returned whole.
QString CutRegion(const QString& region) {
    const qsizetype colon = region.indexOf(u':');
    return colon >= 0 ? region.left(colon) : region;
}

// A code outside the table becomes part of Google's host name and of the
// query, so only letters, digits and dashes pass; anything else is taken as
// no region at all.
bool IsPlainRegionCode(QStringView code) {
    if (code.isEmpty())
        return false;
    for (QChar c : code) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-'))
            return false;
    }
    return true;
}

// Falls back to "us" when the code is empty or holds other characters, so both "" and "x y" give
// "us".
QString GoogleRegion(const QString& region) {
    const QString code = CutRegion(region);
    return IsPlainRegionCode(code) ? code : QStringLiteral("us");
}

// A table code uses its listed Google domain, so "uk" gives "co.uk". Any other plain code is
// lowercased and used directly as the domain. The result is the ServiceGoogle setting with its
// domain placeholder replaced.
QString GoogleSiteFor(const QString& code) {
    const MarketRegionRow* row = FindMarketRegion(code);
    const QString domain = AsciiCase::Lower(row ? row->googleDomain : QStringView(code));
    QString site = CSettingsStore::Get(ServiceGoogle);
    site.replace(kGoogleDomainPlaceholder.toString(), domain);
    return site;
}

} // namespace

// Rows are matched by their first column through TodaysRegionFor. Row 0 ("us") is the fallback for
// unknown regions, so it must stay first.
const std::array<TodaysRegionRow, 22> TodaysRegionTable = {{
    {u"us", u"us-en", u"hl=en-US&gl=US&ceid=US:en", u"en"},
    {u"uk", u"uk-en", u"hl=en-GB&gl=GB&ceid=GB:en", u"en"},
    {u"au", u"au-en", u"hl=en-AU&gl=AU&ceid=AU:en", u"en"},
    {u"in", u"in-en", u"hl=en-IN&gl=IN&ceid=IN:en", u"en"},
    {u"nz", u"nz-en", u"hl=en-NZ&gl=NZ&ceid=NZ:en", u"en"},
    {u"ca", u"ca-en", u"hl=en-CA&gl=CA&ceid=CA:en", u"en"},
    {u"ie", u"ie-en", u"hl=en-IE&gl=IE&ceid=IE:en", u"en"},
    {u"za", u"za-en", u"hl=en-ZA&gl=ZA&ceid=ZA:en", u"en"},
    {u"se", u"se-sv", u"hl=sv&gl=SE&ceid=SE:sv", u"sv"},
    {u"fi", u"fi-fi", u"hl=fi&gl=FI&ceid=FI:fi", u"fi"},
    {u"es", u"es-es", u"hl=es&gl=ES&ceid=ES:es", u"es"},
    {u"de", u"de-de", u"hl=de&gl=DE&ceid=DE:de", u"de"},
    {u"fr", u"fr-fr", u"hl=fr&gl=FR&ceid=FR:fr", u"fr"},
    {u"it", u"it-it", u"hl=it&gl=IT&ceid=IT:it", u"it"},
    {u"nl", u"nl-nl", u"hl=nl&gl=NL&ceid=NL:nl", u"nl"},
    {u"be-nl", u"be-nl", u"hl=nl&gl=BE&ceid=BE:nl", u"nl"},
    {u"be-fr", u"be-fr", u"hl=fr&gl=BE&ceid=BE:fr", u"fr"},
    {u"gr", u"gr-el", u"hl=el&gl=GR&ceid=GR:el", u"el"},
    {u"is", u"wt-wt", u"hl=is&gl=IS&ceid=IS:is", u"is"},
    {u"no", u"no-no", u"hl=no&gl=NO&ceid=NO:no", u"no"},
    {u"pl", u"pl-pl", u"hl=pl&gl=PL&ceid=PL:pl", u"pl"},
    {u"cn", u"cn-zh", u"hl=zh-CN&gl=CN&ceid=CN:zh-Hans", u"zh-CN"},
}};

// Unknown or empty regions get the first row, so a caller always receives a row.
const TodaysRegionRow& TodaysRegionFor(const QString& region) {
    const QString code = CutRegion(region);
    for (const TodaysRegionRow& row : TodaysRegionTable)
        if (AsciiCase::Equal(row.code, code))
            return row;
    return TodaysRegionTable[0];
}

// An unknown region here falls back to the "us-en" kl value, not to a region code taken from the
// input.
QString BuildDuckDuckGoSearchUrl(const QString& keyword, const QString& region) {
    QString url = CSettingsStore::Get(ServiceDuckDuckGo);
    url += u"/html/?q=";
    url += UrlEncode(keyword);
    url += u"&kl=";
    url += TodaysRegionFor(region).duckDuckGoKl;
    return url;
}

const MarketRegionRow* FindMarketRegion(QStringView code) {
    for (const MarketRegionRow& row : MarketRegionTable)
        if (AsciiCase::Equal(row.code, code))
            return &row;
    return nullptr;
}

QString GoogleSiteAddress(const QString& region) {
    return GoogleSiteFor(GoogleRegion(region));
}

// Both Belgian codes send gl=be, because the table tells them apart only by language. The
// "&num…&gl…" part is lowercased as a whole, so "DE" becomes gl=de. Example: "be-fr" with 10 gives
// "…&num=10&gl=be&hl=fr". The hl piece is added only for table codes.
QString BuildGoogleSearchUrl(const QString& keyword, int resultCount, const QString& region) {
    const QString code = GoogleRegion(region);
    const MarketRegionRow* row = FindMarketRegion(code);
    const bool belgian = AsciiCase::Equal(code, u"be-fr") || AsciiCase::Equal(code, u"be-nl");
    QString url = GoogleSiteFor(code);
    url += u"/search?q=";
    url += UrlEncode(keyword);
    url += AsciiCase::Lower(
        QStringLiteral("&num=%1&gl=%2").arg(resultCount).arg(belgian ? QStringLiteral("be") : code));
    if (row)
        url += row->googleHl;
    return url;
}

// A region without a table row adds no parameters. resultCount is passed through without a cap.
QString BuildYahooSearchUrl(const QString& keyword, int resultCount, const QString& region) {
    QString url = CSettingsStore::Get(ServiceYahoo);
    url += u"/search?p=";
    url += UrlEncode(keyword);
    url += u"&n=";
    url += QString::number(resultCount);
    if (const MarketRegionRow* row = FindMarketRegion(CutRegion(region)))
        url += row->yahooAdditions;
    return url;
}

// The count is capped at 50, so 100 becomes &count=50. format=rss asks for the RSS answer, which
// ParseBingResults tries first.
QString BuildBingSearchUrl(const QString& keyword, int resultCount, const QString& region) {
    QString url = CSettingsStore::Get(ServiceBing);
    url += u"/search?q=";
    url += UrlEncode(keyword);
    url += u"&count=";
    url += QString::number(qMin(resultCount, 50));
    url += u"&setlang=en-US&format=rss";
    if (const MarketRegionRow* row = FindMarketRegion(CutRegion(region)))
        url += row->bingAdditions;
    url += u"&showResults=1";
    return url;
}

// Each token found in all-lower or all-upper form is removed and sets the region. A later token in
// kTokens overwrites an earlier one, so "{de} x {us}" yields "us", and "{en}" also yields "us".
// Mixed case such as "{De}" stays in the keyword. The final trim clears spaces left at the edges
// by the removals. Without a token, the region keeps its default value.
RegionTokenResult ApplyRegionTokens(const QString& text) {
    struct Token {
        QStringView lower, upper, region;
    };
    static constexpr Token kTokens[] = {
        {u"{de}", u"{DE}", u"de"},
        {u"{it}", u"{IT}", u"it"},
        {u"{us}", u"{US}", u"us"},
        {u"{en}", u"{EN}", u"us"},
    };
    RegionTokenResult result;
    QString rest = text.trimmed();
    for (const Token& t : kTokens) {
        if (rest.contains(t.lower) || rest.contains(t.upper)) {
            rest.remove(t.lower.toString());
            rest.remove(t.upper.toString());
            result.region = t.region.toString();
        }
    }
    result.keyword = rest.trimmed();
    return result;
}

// The first matching row wins, and an empty-region row matches any region. An unknown source gives
// nullptr.
const SourceRequestRow* FindSourceRequest(QStringView source, QStringView region) {
    for (const SourceRequestRow& row : SourceRequestTable) {
        if (row.source != source)
            continue;
        if (row.region.isEmpty() || AsciiCase::Equal(row.region, region))
            return &row;
    }
    return nullptr;
}

// Only spaces become '+'; every other character is left as it is.
QString SearchTextOf(const QString& keyword) {
    QString s = keyword;
    s.replace(u' ', u'+');
    return s;
}

// Returns an empty QString when no row matches. For news, the encoded term is placed before the
// path's trailing '&' and the region's news parameters follow it. Tweet terms are URL-encoded,
// while Amazon and eBay paths receive searchText unchanged.
QString BuildSourceRequestUrl(QStringView source, const QString& region, const QString& searchText) {
    const SourceRequestRow* row = FindSourceRequest(source, region);
    if (!row)
        return QString();
    QString path = row->pathAndQuery.toString();
    if (row->source == kSourceNews) {
        path.replace(kSearchTermPlaceholder.toString(), UrlEncode(searchText));
        return CSettingsStore::Get(*row->site) + path + TodaysRegionFor(region).news.toString();
    }
    path.replace(kSearchTermPlaceholder.toString(),
                 row->source == kSourceTweets ? UrlEncode(searchText) : searchText);
    return CSettingsStore::Get(*row->site) + path;
}

// Only "de" and "uk" are matched, case-insensitively. The region is not cut at a colon here, so
// "de:x" falls through to the US site.
QString AmazonSiteRoot(const QString& region) {
    if (AsciiCase::Equal(region, u"de"))
        return CSettingsStore::Get(ServiceAmazonDE);
    if (AsciiCase::Equal(region, u"uk"))
        return CSettingsStore::Get(ServiceAmazonUK);
    return CSettingsStore::Get(ServiceAmazonUS);
}

QString EbayItemAddressPrefix() {
    return CSettingsStore::Get(ServiceEbayItems) + QStringLiteral("/itm/");
}
