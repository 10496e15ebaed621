#pragma once

#include "core/pages/TrendsPage.h"
#include "core/util/CDateValue.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

class COrmondDoc;
class CRequestQueue;

// The client of the trends service: the two trends sources, their regions and
// remembered choices, the request for a region and day, and the answer stored
// in the project's trends caches. The frame's trends controls read and write
// through these; `lexo trends` uses the same request and store.

struct TrendsSourceRow {
    int index;           // selection index of the source box
    QStringView entry;   // the source box's entry
    QStringView section; // settings section of its remembered choice
    QStringView query;   // query appended to the service address
    QStringView kind;    // request kind, and which cache takes the answer
    int count;           // results asked for
    bool searchRegions;  // which region list the region box shows
};
extern const std::array<TrendsSourceRow, 2> TrendsSourceTable;

// The row of a source index: 1 is "Top Searches", any other "Top Trends".
const TrendsSourceRow& TrendsSourceFor(int sourceIndex);
// The row of a request kind ("trends" or "ghs"), or none.
const TrendsSourceRow* TrendsSourceForKind(QStringView kind);
// The region box's entries for a source, in order; the text is also what is
// sent. Top Trends without a trends service: every country of the
// trending-searches feed by its English name (TrendsFeedCountries).
QStringList TrendsRegions(int sourceIndex);
// Every country of the trending-searches feed, by its English name.
QStringList TrendsFeedCountries();
// True when "Trends Service" is set.
bool HasTrendsService();
// Whether `lexo trends` knows the region for the source (ignoring case):
// an entry of its region box, or without a trends service any country the
// feed serves and any name of the service's lists ("USA", "World").
bool IsKnownTrendsRegion(int sourceIndex, const QString& region);
// The region box entries close to an unknown name: misspelt, cut short, or
// sharing its first word.
QStringList CloseTrendsRegions(int sourceIndex, const QString& region);
// 'unknown region "X"; close names: A, B', or how to list the names.
QString UnknownTrendsRegionMessage(int sourceIndex, const QString& region);

// ---- the choice of the trends controls ----

// The selection the controls hold: none when the region index is outside
// the region entries or the date is not valid.
std::optional<TrendsSelection> GetTrendsSelection(int sourceIndex, const QStringList& regionEntries,
                                                  int regionIndex, const CDateValue& date);

// What is remembered for a source: the region index (0 when none) and the
// date text (empty when none).
struct SavedTrendsChoice {
    int nRegion = 0;
    QString strDate;
};
SavedTrendsChoice ReadTrendsChoice(int sourceIndex);

// Writes "Trend Source" in "Settings" and, in the section of the source,
// "Region", "Region Name" (the entry's text) and "Date"
// (FormatIsoDateTime).
void SaveTrendsSelection(int sourceIndex, int regionIndex, const CDateValue& date);

// A remembered date text read as a date (month before day where the text
// does not say); none when it is empty or unreadable.
std::optional<CDateValue> ParseTrendsDate(const QString& text);
// The remembered date of a source, for the date picker; none when there is
// none or it cannot be read.
std::optional<CDateValue> RestoreTrendsDate(int sourceIndex);

// ---- the request ----

// The request signature: "&s=" and the time as seconds since the epoch
// ("%lf"), then "&c=" and the check number of that text ("%lu").
QString TrendsSignature(double secondsSinceEpoch);
// The check number of the "s" text: see TrendsClient.cpp.
quint32 TrendsCheckNumber(QStringView sText);

// The request address: the service address, the query with "{region}" (as it
// is), "{num}" and "{date}" filled, then the signature for that time.
QString TrendsRequestUrl(const QString& serviceAddress, QStringView query, const QString& region,
                         const CDateValue& date, int count, double secondsSinceEpoch);
// The request tag: region, day and count joined by ";" ("USA;2014-05-01;100").
QString TrendsRequestTag(const QString& region, const CDateValue& date, int count);

enum class TrendsRequestResult {
    Queued,
    AlreadyQueued,    // the same request waits in the queue already
    NoServiceAddress, // neither "Trends Service" nor "Trends Feed" is set
    // Without a trends service (the trending-searches feed instead):
    SearchesNeedService, // "Top Searches" has no feed
    NoCountry,           // the region ("World") has no country code
    OnlyToday,           // the feed only knows today
};

// The request kind of the trending-searches feed; its answer goes to the
// "trends" cache.
inline constexpr QStringView kTrendsFeedKind = u"trendsfeed";

// The country code of a region ("Japan" gives "JP", "United Kingdom" and
// "UK" give "GB"), ignoring case; empty for "World" and for a name it does
// not know.
QString TrendsCountryCode(const QString& region);
// True when the date is today's (local time).
bool IsTodaysDate(const CDateValue& date);
// The feed address for a country: "{Trends Feed}/trending/rss?geo=CC".
QString TrendsFeedUrl(const QString& countryCode);

// The text that says why a request was not sent, for the results other than
// Queued and AlreadyQueued.
QString TrendsRequestMessage(TrendsRequestResult result);

// Queues one request to the trends service (the "Trends Service" address),
// signed with the current time, at the back of the queue. Without a
// trends service, "Top Trends" of today are asked of the trending-searches
// feed of the region's country (kind kTrendsFeedKind), stored in the trends
// cache under today's date; other days, "World" and "Top Searches" say why
// they cannot be fetched.
TrendsRequestResult RequestTrends(CRequestQueue& queue, const QString& region, const CDateValue& date,
                                  int count, QStringView query, const QString& kind);
// "Retrieve Data" for a selection: the request of its source.
TrendsRequestResult RequestTrends(CRequestQueue& queue, const TrendsSelection& selection);

// The status-bar text when the service address is missing.
QString NoTrendsServiceMessage();

// The page body the trends view shows when it has nothing stored for the
// selection: what to do instead of a blank area.
QString EmptyTrendsPageBody(const std::optional<TrendsSelection>& selection);

// ---- the answer ----

// The list part of an answer: the text after the first "<pre>\n" up to the
// next "</pre>" (any case), or empty text when it has none (a failed request
// stores empty text too).
QString TrendsListFromAnswer(const QString& text);

// The items of a trending-searches feed as an answer of the trends service:
// "<pre>" and a line feed, then one line per item with the tab-separated
// fields phrase, approximate traffic, the first news item's title, the day
// (yyyy-mm-dd of `day`) and the news item's address ("-" for a missing
// field). Empty text when the feed has no items (not a feed, or an error).
QString TrendsFeedToAnswer(const QString& feed, const CDateValue& day);

// Stores an answer of the kind "trends" or "ghs" in the project's cache of
// that kind under the trends key (the tag up to its last ";"), creating the
// row when needed, marks the project modified and updates its views. An
// answer of the feed kind is turned into the service's form first and goes
// to the "trends" cache; one without items stores nothing. False, nothing
// changed, for another kind or an empty key.
bool StoreTrendsResponse(COrmondDoc& doc, const QString& tag, const QString& kind, const QString& text);
