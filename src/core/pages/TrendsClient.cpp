/*
 * Builds, sends and stores trends requests for two sources, Top Trends and Top Searches, and keeps
 * the user's region and date choice in the settings. When a trends service address is set, a
 * request goes there as a signed URL. Otherwise only today's Top Trends of one country can be
 * asked, from the trending-searches feed, whose RSS items are rewritten into the service's
 * tab-separated list form. Both kinds are queued under a "region;day;count" tag, and
 * StoreTrendsResponse keys the project's trends cache by that tag without the count. Region lists,
 * name checks, spelling suggestions and messages all depend on whether the service address is set.
 */
#include "core/pages/TrendsClient.h"

#include "core/app/CSettingsStore.h"
#include "core/app/SettingsKeys.h"
#include "core/fetch/CRequestQueue.h"
#include "core/text/TextHelpers.h"
#include "core/project/COrmondDoc.h"
#include "core/util/DateText.h"

#include <QDate>

#include <algorithm>

#include <utility>

#include <QDateTime>
#include <QUrl>

namespace {

// Cache column that receives the list part of an answer.
const QString kRawDataColumn = QStringLiteral("RawData");
// An answer's list starts right after this exact text; TrendsFeedToAnswer starts its answers with
// it, so feed answers pass through the same extraction.
constexpr QStringView kListMarker = u"<pre>\n";

// Region names offered for Top Trends while a trends service is set.
constexpr std::array<QStringView, 21> kTrendRegions = {
    u"World",   u"USA",         u"UK",     u"Canada",  u"Australia", u"India",       u"Russia",
    u"Japan",   u"Germany",     u"France", u"Belgium", u"Spain",     u"New Zealand", u"Singapore",
    u"Ukraine", u"Netherlands", u"Sweden", u"Brazil",  u"Portugal",  u"Italy",       u"Norway",
};
// Region names offered for a source whose row asks for search regions, with or without a service.
constexpr std::array<QStringView, 12> kSearchRegions = {
    u"USA",   u"Canada",    u"UK",     u"Germany",   u"Russia",    u"Israel",
    u"India", u"Singapore", u"Taiwan", u"Hong Kong", u"Australia", u"Japan",
};

template <size_t N> QStringList ToList(const std::array<QStringView, N>& items) {
    QStringList list;
    list.reserve(qsizetype(N));
    for (QStringView s : items)
        list << s.toString();
    return list;
}

} // namespace

// Each row gives a source's index, its name in the list, its settings section, a query template
// whose {num}, {region} and {date} TrendsRequestUrl fills, its request kind, how many entries it
// asks for and whether it uses the search regions.
const std::array<TrendsSourceRow, 2> TrendsSourceTable = {{
    {kTopTrendsSource, u"Top Trends", SettingsKeys::kTwitterTrends,
     u"cmd=last&num={num}&region={region}&fromdate={date}", u"trends", 200, false},
    {kTopSearchesSource, u"Top Searches", SettingsKeys::kGhsTrends,
     u"cmd=ghs&num={num}&region={region}&fromdate={date}", u"ghs", 100, true},
}};

const TrendsSourceRow& TrendsSourceFor(int sourceIndex) {
    // Any index other than kTopSearchesSource, negative or too large included, falls to Top
    // Trends, so the lookup never leaves the table.
    return TrendsSourceTable[sourceIndex == kTopSearchesSource ? 1 : 0];
}

const TrendsSourceRow* TrendsSourceForKind(QStringView kind) {
    for (const TrendsSourceRow& row : TrendsSourceTable)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

QStringList TrendsRegions(int sourceIndex) {
    // Three lists: the search regions for Top Searches, the service's names for Top Trends with a
    // service, and otherwise the feed's countries, since the feed is asked per country.
    if (TrendsSourceFor(sourceIndex).searchRegions)
        return ToList(kSearchRegions);
    // Without a trends service the trends come from the feed, per country.
    return HasTrendsService() ? ToList(kTrendRegions) : TrendsFeedCountries();
}

std::optional<TrendsSelection> GetTrendsSelection(int sourceIndex, const QStringList& regionEntries,
                                                  int regionIndex, const CDateValue& date) {
    // A region index outside the list or an invalid date gives no selection; the selection keeps
    // the region's name, not its index.
    if (regionIndex < 0 || regionIndex >= regionEntries.size() || !date.IsValid())
        return std::nullopt;
    TrendsSelection selection;
    selection.nSource = sourceIndex;
    selection.strRegion = regionEntries[regionIndex];
    selection.date = date;
    return selection;
}

SavedTrendsChoice ReadTrendsChoice(int sourceIndex) {
    const QStringView section = TrendsSourceFor(sourceIndex).section;
    SavedTrendsChoice choice;
    // The stored index stands when the stored name is empty or no longer in the current list.
    choice.nRegion = CSettingsStore::Get(SettingsKeys::TrendRegion.In(section));
    choice.strDate = CSettingsStore::Get(SettingsKeys::TrendDate.In(section));
    // The list depends on whether a trends service is set: the name finds
    // the choice again where the index would point elsewhere.
    const QString name = CSettingsStore::Get(SettingsKeys::TrendRegionName.In(section));
    const QStringList regions = TrendsRegions(sourceIndex);
    if (const qsizetype at = regions.indexOf(name); !name.isEmpty() && at >= 0)
        choice.nRegion = int(at);
    else if (name.isEmpty() && !HasTrendsService() && !TrendsSourceFor(sourceIndex).searchRegions)
        // No country of the feed chosen yet (an index stored before counts
        // in the service's list): start where the feed itself does, not at
        // the first name of the alphabet.
        choice.nRegion = int(qMax<qsizetype>(0, regions.indexOf(QStringLiteral("United States"))));
    return choice;
}

void SaveTrendsSelection(int sourceIndex, int regionIndex, const CDateValue& date) {
    const QStringView section = TrendsSourceFor(sourceIndex).section;
    // The source choice is kept once for both sources; region and date are kept per source
    // section, so switching sources restores each one's own choice.
    CSettingsStore::Set(SettingsKeys::TrendSource, sourceIndex);
    CSettingsStore::Set(SettingsKeys::TrendRegion.In(section), regionIndex);
    // value() gives an empty name for an index past the list's end; ReadTrendsChoice then falls
    // back to the stored index.
    CSettingsStore::Set(SettingsKeys::TrendRegionName.In(section), TrendsRegions(sourceIndex).value(regionIndex));
    CSettingsStore::Set(SettingsKeys::TrendDate.In(section), FormatIsoDateTime(date));
}

std::optional<CDateValue> ParseTrendsDate(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    CDateValue date;
    QString hint = QStringLiteral("mmdd");
    if (!ParseDateText(text, date, hint))
        return std::nullopt;
    return date;
}

std::optional<CDateValue> RestoreTrendsDate(int sourceIndex) {
    // Reads back the date text SaveTrendsSelection stored for the source; a missing or unreadable
    // one gives no date.
    return ParseTrendsDate(ReadTrendsChoice(sourceIndex).strDate);
}

// The check number is the 32-bit FNV-1a hash of the "s" text's characters
// (offset basis 2166136261, prime 16777619), taken over their UTF-16 code
// units. The service recomputes it from the "s" value it receives, so a
// request whose signature was cut or altered on the way is told apart.
quint32 TrendsCheckNumber(QStringView sText) {
    quint32 hash = 2166136261u;
    // Empty text leaves the offset basis as the result; the unsigned multiply wraps modulo 2^32.
    for (const QChar ch : sText) {
        hash ^= ch.unicode();
        hash *= 16777619u;
    }
    return hash;
}

QString TrendsSignature(double secondsSinceEpoch) {
    // "%lf" prints six decimals, so 1.5 seconds gives "1.500000"; the check number is taken over
    // exactly the text sent after "&s=".
    const QString s = QString::asprintf("%lf", secondsSinceEpoch);
    return QStringLiteral("&s=") + s +
           QString::asprintf("&c=%lu", static_cast<unsigned long>(TrendsCheckNumber(s)));
}

QString TrendsRequestUrl(const QString& serviceAddress, QStringView query, const QString& region,
                         const CDateValue& date, int count, double secondsSinceEpoch) {
    QString url = serviceAddress + query.toString();
    // One query value: "&", "#" or "=" in it must not rewrite the query.
    url.replace(QStringLiteral("{region}"), QString::fromLatin1(QUrl::toPercentEncoding(region)));
    url.replace(QStringLiteral("{num}"), QString::asprintf("%d", count));
    url.replace(QStringLiteral("{date}"), TrendsDayText(date));
    // The signature is appended after every placeholder is filled and depends only on the time
    // passed in.
    return url + TrendsSignature(secondsSinceEpoch);
}

QString TrendsRequestTag(const QString& region, const CDateValue& date, int count) {
    // For Top Trends of the UK the tag reads "UK;<day>;200"; StoreTrendsResponse reads the day and
    // the key from its end, so a ";" inside the region breaks neither.
    return region + u';' + TrendsDayText(date) + u';' + QString::asprintf("%d", count);
}

namespace {

// The countries of the trending-searches feed: English name and the code
// its "geo" takes, in the order the region box shows them.
struct FeedCountry {
    QStringView name;
    QStringView code;
};
// Its order is the region box's order because TrendsFeedCountries copies it unchanged.
constexpr FeedCountry kFeedCountries[] = {
    {u"Albania", u"AL"}, {u"Algeria", u"DZ"}, {u"Angola", u"AO"}, {u"Argentina", u"AR"}, {u"Armenia", u"AM"},
    {u"Australia", u"AU"}, {u"Austria", u"AT"}, {u"Azerbaijan", u"AZ"}, {u"Bahrain", u"BH"},
    {u"Bangladesh", u"BD"}, {u"Belarus", u"BY"}, {u"Belgium", u"BE"}, {u"Bolivia", u"BO"},
    {u"Bosnia and Herzegovina", u"BA"}, {u"Botswana", u"BW"}, {u"Brazil", u"BR"}, {u"Bulgaria", u"BG"},
    {u"Cambodia", u"KH"}, {u"Cameroon", u"CM"}, {u"Canada", u"CA"}, {u"Chile", u"CL"}, {u"Colombia", u"CO"},
    {u"Costa Rica", u"CR"}, {u"Croatia", u"HR"}, {u"Cyprus", u"CY"}, {u"Czechia", u"CZ"}, {u"Denmark", u"DK"},
    {u"Dominican Republic", u"DO"}, {u"Ecuador", u"EC"}, {u"Egypt", u"EG"}, {u"El Salvador", u"SV"},
    {u"Estonia", u"EE"}, {u"Ethiopia", u"ET"}, {u"Finland", u"FI"}, {u"France", u"FR"}, {u"Georgia", u"GE"},
    {u"Germany", u"DE"}, {u"Ghana", u"GH"}, {u"Greece", u"GR"}, {u"Guatemala", u"GT"}, {u"Haiti", u"HT"},
    {u"Honduras", u"HN"}, {u"Hong Kong", u"HK"}, {u"Hungary", u"HU"}, {u"Iceland", u"IS"}, {u"India", u"IN"},
    {u"Indonesia", u"ID"}, {u"Iraq", u"IQ"}, {u"Ireland", u"IE"}, {u"Israel", u"IL"}, {u"Italy", u"IT"},
    {u"Ivory Coast", u"CI"}, {u"Jamaica", u"JM"}, {u"Japan", u"JP"}, {u"Jordan", u"JO"},
    {u"Kazakhstan", u"KZ"}, {u"Kenya", u"KE"}, {u"Kuwait", u"KW"}, {u"Kyrgyzstan", u"KG"}, {u"Latvia", u"LV"},
    {u"Lebanon", u"LB"}, {u"Libya", u"LY"}, {u"Lithuania", u"LT"}, {u"Luxembourg", u"LU"},
    {u"Madagascar", u"MG"}, {u"Malaysia", u"MY"}, {u"Malta", u"MT"}, {u"Mexico", u"MX"}, {u"Moldova", u"MD"},
    {u"Mongolia", u"MN"}, {u"Montenegro", u"ME"}, {u"Morocco", u"MA"}, {u"Mozambique", u"MZ"},
    {u"Myanmar", u"MM"}, {u"Namibia", u"NA"}, {u"Nepal", u"NP"}, {u"Netherlands", u"NL"},
    {u"New Zealand", u"NZ"}, {u"Nicaragua", u"NI"}, {u"Nigeria", u"NG"}, {u"North Macedonia", u"MK"},
    {u"Norway", u"NO"}, {u"Oman", u"OM"}, {u"Pakistan", u"PK"}, {u"Panama", u"PA"}, {u"Paraguay", u"PY"},
    {u"Peru", u"PE"}, {u"Philippines", u"PH"}, {u"Poland", u"PL"}, {u"Portugal", u"PT"},
    {u"Puerto Rico", u"PR"}, {u"Qatar", u"QA"}, {u"Romania", u"RO"}, {u"Russia", u"RU"}, {u"Rwanda", u"RW"},
    {u"Saudi Arabia", u"SA"}, {u"Senegal", u"SN"}, {u"Serbia", u"RS"}, {u"Singapore", u"SG"},
    {u"Slovakia", u"SK"}, {u"Slovenia", u"SI"}, {u"South Africa", u"ZA"}, {u"South Korea", u"KR"},
    {u"Spain", u"ES"}, {u"Sri Lanka", u"LK"}, {u"Sweden", u"SE"}, {u"Switzerland", u"CH"}, {u"Taiwan", u"TW"},
    {u"Tanzania", u"TZ"}, {u"Thailand", u"TH"}, {u"Trinidad and Tobago", u"TT"}, {u"Tunisia", u"TN"},
    {u"Turkey", u"TR"}, {u"Uganda", u"UG"}, {u"Ukraine", u"UA"}, {u"United Arab Emirates", u"AE"},
    {u"United Kingdom", u"GB"}, {u"United States", u"US"}, {u"Uruguay", u"UY"}, {u"Uzbekistan", u"UZ"},
    {u"Venezuela", u"VE"}, {u"Vietnam", u"VN"}, {u"Zambia", u"ZM"}, {u"Zimbabwe", u"ZW"},
};
// Names of the trends service's own region list for the same countries.
constexpr FeedCountry kServiceNames[] = {{u"USA", u"US"}, {u"UK", u"GB"}};

// Edits (insert, delete, replace) between two short texts, ignoring case.
qsizetype EditDistance(QStringView a, QStringView b) {
    // One row of the dynamic table suffices: after pass i, row[j] holds the distance between a's
    // first i characters and b's first j. "Germny" and "Germany" give 1.
    QList<qsizetype> row(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // diagonal holds the previous pass's value at j-1, saved before row[j-1] was overwritten.
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[j];
            const bool same = a[i - 1].toCaseFolded() == b[j - 1].toCaseFolded();
            // Deletion, insertion, or a substitution that costs nothing when the case-folded
            // characters match.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

QString TrendsCountryCode(const QString& region) {
    // Names are trimmed and compared ignoring case, feed names before the service's aliases: " usa
    // " gives "US", "World" an empty code.
    const QString name = region.trimmed();
    for (const FeedCountry& c : kFeedCountries)
        if (name.compare(c.name, Qt::CaseInsensitive) == 0)
            return c.code.toString();
    for (const FeedCountry& c : kServiceNames)
        if (name.compare(c.name, Qt::CaseInsensitive) == 0)
            return c.code.toString();
    return QString();
}

QStringList TrendsFeedCountries() {
    QStringList names;
    for (const FeedCountry& c : kFeedCountries)
        names << c.name.toString();
    return names;
}

bool HasTrendsService() {
    // An address of only white space counts as none.
    return !CSettingsStore::Get(SettingsKeys::ServiceTrends).trimmed().isEmpty();
}

bool IsKnownTrendsRegion(int sourceIndex, const QString& region) {
    const QString name = region.trimmed();
    // Without a service, "USA" is known through its alias and "World" through the service list
    // although it is no country; the request then reports NoCountry for it.
    if (TrendsRegions(sourceIndex).contains(name, Qt::CaseInsensitive))
        return true;
    // Without a service every country is one, and the service's own names
    // ("World") get their own answer from the request.
    return !HasTrendsService() && (!TrendsCountryCode(name).isEmpty() ||
                                   ToList(kTrendRegions).contains(name, Qt::CaseInsensitive) ||
                                   ToList(kSearchRegions).contains(name, Qt::CaseInsensitive));
}

QStringList CloseTrendsRegions(int sourceIndex, const QString& region) {
    const QString name = region.trimmed();
    QStringList misspelt, partly;
    if (name.isEmpty())
        return misspelt;
    // At least 2 edits, growing with length: a 6-letter name allows 2, a 20-letter one 5.
    const qsizetype allowed = std::max<qsizetype>(2, name.size() / 4);
    // At least three letters or half the name: "Germny" gives "Ger".
    const QString start = name.left(std::max<qsizetype>(3, name.size() / 2));
    // The first word of "New Zeland" is "New", which matches "New Zealand" through its words.
    const QString firstWord = name.split(u' ').first();
    for (const QString& known : TrendsRegions(sourceIndex)) {
        // A name close enough by edits never also lands in the partial list.
        if (EditDistance(name, known) <= allowed)
            misspelt << known;
        else if (known.startsWith(start, Qt::CaseInsensitive) || known.split(u' ').contains(firstWord, Qt::CaseInsensitive))
            partly << known;
    }
    // A misspelling says which name was meant; else the names that begin
    // alike or share a word.
    return misspelt.isEmpty() ? partly : misspelt;
}

QString UnknownTrendsRegionMessage(int sourceIndex, const QString& region) {
    const QStringList close = CloseTrendsRegions(sourceIndex, region);
    QString message = QStringLiteral("unknown region \"%1\"").arg(region.trimmed());
    // With no close names the message points to the command that lists them; otherwise the close
    // names follow, joined by commas.
    if (close.isEmpty())
        return message + QStringLiteral(": lexo trends --list-regions prints the names");
    return message + QStringLiteral("; close names: ") + close.join(QStringLiteral(", "));
}

bool IsTodaysDate(const CDateValue& date) {
    // Only the day texts are compared, so any time on today's date counts.
    return date.IsValid() && TrendsDayText(date) == TrendsDayText(CDateValue::Now());
}

QString TrendsFeedUrl(const QString& countryCode) {
    // The trimmed feed address is followed by the path and the country code:
    // "<feed>/trending/rss?geo=DE" for Germany.
    return CSettingsStore::Get(SettingsKeys::ServiceTrendsFeed).trimmed() + QStringLiteral("/trending/rss?geo=") +
           countryCode;
}

QString TrendsRequestMessage(TrendsRequestResult result) {
    switch (result) {
    case TrendsRequestResult::NoServiceAddress:
        return NoTrendsServiceMessage();
    case TrendsRequestResult::SearchesNeedService:
        return QStringLiteral("Top Searches needs a trends service (\"Trends Service\" in \"Service Addresses\": the Trends page of \"Settings...\")");
    case TrendsRequestResult::NoCountry:
        return QStringLiteral("Without a trends service, trends are fetched per country; \"World\" has none: "
                              "choose a country");
    case TrendsRequestResult::OnlyToday:
        return QStringLiteral("Only today's trends can be fetched without a trends service; other days show what "
                              "this project stored.");
    // Both queue results give an empty message.
    case TrendsRequestResult::Queued:
    case TrendsRequestResult::AlreadyQueued:
        break;
    }
    return QString();
}

namespace {

// Today's trends of the region's country from the trending-searches feed.
TrendsRequestResult RequestTrendsFeed(CRequestQueue& queue, const QString& region, const CDateValue& date,
                                      int count, const QString& kind) {
    // The checks run in this order, so Top Searches reports SearchesNeedService even when the feed
    // address is missing too.
    if (kind != TrendsSourceFor(kTopTrendsSource).kind)
        return TrendsRequestResult::SearchesNeedService;
    if (CSettingsStore::Get(SettingsKeys::ServiceTrendsFeed).trimmed().isEmpty())
        return TrendsRequestResult::NoServiceAddress;
    const QString code = TrendsCountryCode(region);
    if (code.isEmpty())
        return TrendsRequestResult::NoCountry;
    if (!IsTodaysDate(date))
        return TrendsRequestResult::OnlyToday;
    // The feed is queued under the feed kind, not the source's; StoreTrendsResponse turns it into
    // the Top Trends form when it arrives. A false return from QueueRequest is reported as
    // AlreadyQueued.
    return queue.QueueRequest(kTrendsFeedKind.toString(), TrendsRequestTag(region, date, count), TrendsFeedUrl(code),
                              false, RequestPriority::User)
               ? TrendsRequestResult::Queued
               : TrendsRequestResult::AlreadyQueued;
}

// A feed field as one field of a line: no tabs or line breaks, "-" when
// empty (empty fields do not count in a line).
QString FeedField(QString text) {
    // Tabs and line breaks would split the field or the answer's line, so each becomes a space.
    for (QChar& c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    text = text.trimmed();
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString FeedElement(const QString& item, QStringView name) {
    QString value;
    ExtractBetweenMarkersRaw(QStringLiteral("<%1>").arg(name), value, item, QStringLiteral("</%1>").arg(name));
    // CDATA markers are removed wherever they stand in the value, leaving the text they wrapped.
    value.remove(QStringLiteral("<![CDATA["));
    value.remove(QStringLiteral("]]>"));
    return value;
}

} // namespace

QString TrendsFeedToAnswer(const QString& feed, const CDateValue& day) {
    QStringList items;
    ExtractAllBetweenMarkers(feed, items, QStringLiteral("<item>"), QStringLiteral("</item>"));
    // RSS text without any item gives an empty answer, which StoreTrendsResponse treats as a
    // failed store.
    if (items.isEmpty())
        return QString();
    // No closing "</pre>" follows, so TrendsListFromAnswer keeps everything after the opening
    // marker.
    QString answer = QStringLiteral("<pre>\n");
    const QString dayText = TrendsDayText(day);
    for (const QString& item : std::as_const(items)) {
        const QString phrase = FeedField(FeedElement(item, u"title"));
        // Items without a title are dropped; the other fields become "-" when empty.
        if (phrase == u"-")
            continue;
        // Five tab-separated fields per line: phrase, approximate traffic, news title, the
        // requested day, news address.
        answer += phrase + u'\t' + FeedField(FeedElement(item, u"ht:approx_traffic")) + u'\t' +
                  FeedField(FeedElement(item, u"ht:news_item_title")) + u'\t' + dayText + u'\t' +
                  FeedField(FeedElement(item, u"ht:news_item_url")) + u'\n';
    }
    return answer;
}

TrendsRequestResult RequestTrends(CRequestQueue& queue, const QString& region, const CDateValue& date,
                                  int count, QStringView query, const QString& kind) {
    const QString service = CSettingsStore::Get(SettingsKeys::ServiceTrends).trimmed();
    // Without a service address the feed path decides, with its own checks and results.
    if (service.isEmpty())
        return RequestTrendsFeed(queue, region, date, count, kind);
    // Seconds since the epoch, with the milliseconds as the fraction.
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    const QString url = TrendsRequestUrl(service, query, region, date, count, now);
    // The user's own: it goes before every lookup waiting.
    return queue.QueueRequest(kind, TrendsRequestTag(region, date, count), url, false, RequestPriority::User)
               ? TrendsRequestResult::Queued
               : TrendsRequestResult::AlreadyQueued;
}

TrendsRequestResult RequestTrends(CRequestQueue& queue, const TrendsSelection& selection) {
    const TrendsSourceRow& source = TrendsSourceFor(selection.nSource);
    // Count, query and kind come from the source's table row; the region is the selection's name.
    return RequestTrends(queue, selection.strRegion, selection.date, source.count, source.query,
                         source.kind.toString());
}

QString NoTrendsServiceMessage() {
    return QStringLiteral(
        "No trends service address is configured (\"Trends Service\" in \"Service Addresses\": the Trends page of \"Settings...\")");
}

QString TrendsListFromAnswer(const QString& text) {
    // The opening marker is matched exactly, line break included; the closing tag ignoring case.
    const qsizetype at = text.indexOf(kListMarker);
    if (at < 0)
        return QString();
    const qsizetype start = at + kListMarker.size();
    // The rest of the page after the list is not kept.
    const qsizetype end = text.indexOf(QLatin1String("</pre>"), start, Qt::CaseInsensitive);
    // "x<pre>\nA\tB\n</pre>tail" gives "A\tB\n"; without "</pre>" it would give "A\tB\ntail".
    return text.mid(start, end < 0 ? -1 : end - start);
}

bool StoreTrendsResponse(COrmondDoc& doc, const QString& tag, const QString& kind, const QString& text) {
    if (kind == kTrendsFeedKind) {
        // The tag's day: "region;yyyy-mm-dd;count".
        const QStringList parts = tag.split(u';');
        // The day is the second field from the end, so a region holding ";" still reads right; an
        // unreadable day falls back to today.
        const QDate day = QDate::fromString(parts.value(parts.size() - 2), Qt::ISODate);
        const QString answer = TrendsFeedToAnswer(
            text, day.isValid() ? CDateValue::FromYmd(day.year(), day.month(), day.day()) : CDateValue::Now());
        if (answer.isEmpty())
            return false;
        // The converted text is stored as a Top Trends answer under the same tag, through the
        // branch below.
        return StoreTrendsResponse(doc, tag, TrendsSourceFor(kTopTrendsSource).kind.toString(), answer);
    }
    CPivotedTableData* cache = nullptr;
    // Only the two service kinds have a cache; any other kind stores nothing.
    if (kind == u"ghs")
        cache = &doc.m_GhsTrendsCache;
    else if (kind == u"trends")
        cache = &doc.m_TrendsCache;
    else
        return false;
    const qsizetype lastSemicolon = tag.lastIndexOf(u';');
    // The count is cut from the tag, so the cache key is "region;day" and lists of different
    // counts share one row.
    const QString key = lastSemicolon < 0 ? tag : tag.left(lastSemicolon);
    int row = -1;
    doc.FindOrAddTrendsRow(*cache, key, row);
    if (row < 0)
        return false;
    // A text without the list marker stores an empty list in the row.
    cache->SetCellText(row, kRawDataColumn, TrendsListFromAnswer(text));
    // The project is marked changed and its views redrawn only once a list was stored.
    doc.SetModifiedFlag(true);
    doc.UpdateAllViews();
    return true;
}

QString EmptyTrendsPageBody(const std::optional<TrendsSelection>& selection) {
    const auto escaped = [](QString text) { return text.toHtmlEscaped(); };
    QString what;
    if (selection)
        what = QStringLiteral("%1 of %2 on %3")
                   .arg(TrendsSourceFor(selection->nSource).entry.toString(), escaped(selection->strRegion),
                        TrendsDayText(selection->date));
    QString body = QStringLiteral("<div class=\"emptytrends\"><p><b>No trends stored");
    if (!what.isEmpty())
        body += QStringLiteral(" for ") + what;
    body += QStringLiteral(".</b></p>");
    const bool service = !CSettingsStore::Get(SettingsKeys::ServiceTrends).trimmed().isEmpty();
    if (service) {
        body += QStringLiteral("<p>Choose \"Retrieve Data\" to ask the trends service.</p>");
    } else {
        body += QStringLiteral("<p>No trends service is set (\"Trends Service\" in \"Service Addresses\": the Trends page of \"Settings...\"). "
                               "\"Retrieve Data\" fetches today's Top Trends of a country from the trending-"
                               "searches feed; choose a country and today's date.</p>"
                               "<p>Other days show what this project stored; Top Searches need a trends service.</p>");
    }
    body += QStringLiteral("</div>\n");
    return body;
}
