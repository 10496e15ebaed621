#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

class COrmondDoc;
class IRequestQueue;

// The competition sources of a base keyword: the answers of the search
// engines, Amazon, eBay, the news search and Twitter, cut into result lines
// and written into the keyword's row of the research table. A handler finds
// the row by its exact "Keyword" text; without one it stores nothing. Each
// stored cell holds one result per line, every line ending with a line
// feed, and comes with its source's "-Last Check At" stamp; the project is
// then marked modified and its views updated.

namespace ResearchColumns {
inline constexpr QStringView kKeyword = u"Keyword";
inline constexpr QStringView kTitle = u"Title";
inline constexpr QStringView kSemantic = u"Semantic";
inline constexpr QStringView kProduct = u"Product";
inline constexpr QStringView kEbay = u"Ebay";
inline constexpr QStringView kNews = u"News";
inline constexpr QStringView kTweets = u"Tweets";
inline constexpr QStringView kSuggestions = u"Suggestions";
// Stamp names: the stamp column is the name followed by "-Last Check At".
inline constexpr QStringView kCompetitionStamp = u"Competition";
inline constexpr QStringView kAmazonStamp = u"Amazon";
inline constexpr QStringView kNewsStamp = u"News";
inline constexpr QStringView kEbayStamp = u"Ebay";
inline constexpr QStringView kTweetsStamp = u"Tweets";
inline constexpr QStringView kSuggestionsStamp = u"Suggestions";
} // namespace ResearchColumns

// "<source>-Last Check At".
QString LastCheckColumn(QStringView source);

// Request kinds of the competition sources.
inline constexpr QStringView kKindAmazon = u"amazon";
inline constexpr QStringView kKindAmazonProducts = u"amazonproducts";
inline constexpr QStringView kKindEbay = u"ebay";
inline constexpr QStringView kKindRecentNews = u"recentnews";
// The social services; "_AGENT" sends the program's own User-Agent, as
// their rules ask. Mastodon is asked after Reddit when both are on.
inline constexpr QStringView kKindReddit = u"reddit_AGENT";
inline constexpr QStringView kKindMastodon = u"mastodon_AGENT";
inline constexpr QStringView kKindMastodonAfterReddit = u"mastodonmore_AGENT";

// ---- Search engines ----

// Stores the engine's page in the project's search-result table; once all
// three engines have answered, analyses them and writes the ranked titles
// ("Title") and the suggestions ("Semantic") with the "Competition" stamp.
// Returns what StoreLookupResult returns.
bool AddSearchResult(COrmondDoc& doc, const QString& keyword, const QString& engine, const QString& pageText);

// The engine answered with a challenge page: its stored page and lookup
// time stay, but the analysis need not wait for it; the "Competition" stamp
// does not move while an engine's last answer was such a page.
void AddBlockedSearchResult(COrmondDoc& doc, const QString& keyword, const QString& engine);

// ---- Amazon ----

enum class AmazonPageOutcome {
    DepartmentQueued, // the top department's page was queued ("amazonproducts")
    ReadAsProducts,   // no department box: the page was read as a product list
    NothingFound,     // a department box without a link that can be followed
};

// The answer of the Amazon product search: queues the page of its top
// department at the back of the queue, or reads the page itself as a product
// list when it has no department box.
AmazonPageOutcome HandleAmazonSearchPage(COrmondDoc& doc, IRequestQueue& queue, const QString& keyword,
                                         const QString& pageText);

// The department box of an Amazon search page. found: the page has one of
// the box markers; link: its first link, trimmed (empty when none).
struct AmazonDepartment {
    bool found = false;
    QString link;
};
AmazonDepartment FindAmazonDepartment(const QString& pageText);

// The address to fetch for a department link: a site-relative link loses
// "&sort=salesrank" and gets the regional site's root in front; an "http://"
// or "https://" link stays as it is; anything else gives an empty text (not
// followed).
QString AmazonDepartmentUrl(const QString& link, const QString& region);

// Product titles in page order (tags removed, entities decoded, trimmed;
// empty ones kept), neither sorted nor de-duplicated. Today's pages (2020
// on) by their "s-search-result" blocks; the 2019 attribute form includes
// the later results its page keeps inside a comment.
QStringList ExtractAmazonProductTitles(const QString& pageText);

// Writes "Product" (possibly empty) and the "Amazon" stamp. False when the
// keyword has no research row.
bool ParseAmazonProducts(COrmondDoc& doc, const QString& keyword, const QString& pageText);

// ---- eBay ----

// The listings of eBay's search page (2020 on: "s-item__title" or
// "s-card__title", the placeholder item skipped), cleaned and
// de-duplicated. Otherwise the cleaned, de-duplicated titles of an eBay
// search feed (the feed's own
// title among them); when the feed has no titles or reports an error, the
// item names in the addresses that begin with itemAddressPrefix
// (by http or https).
QStringList ExtractEbayListings(const QString& feedText, const QString& itemAddressPrefix);

// True when the text is an eBay feed or search page with listings.
bool ReadsAsEbayAnswer(const QString& text);

// Writes "Ebay" and its stamp; false when nothing was stored.
bool HandleEbayFeed(COrmondDoc& doc, const QString& keyword, const QString& feedText);

// ---- News ----

// Headlines of the news search feed (RSS), each item's title without its
// trailing " - Publisher". For an HTML page, headlines in page order:
// "<h2 class=\"title\">" ones, then, while there
// are at most two, "<h3 class=\"r\">" and "<h3 class=r>" ones; tags removed,
// entities decoded, trimmed.
QStringList ExtractNewsHeadlines(const QString& pageText);

// Writes "News" and its stamp; false when nothing was stored.
bool HandleNewsPage(COrmondDoc& doc, const QString& keyword, const QString& pageText);

// ---- Tweets ----

// The harvest of a loaded Twitter search page, given the outer HTML of its
// body and the keyword the tweets view awaits. Without tweet texts on the
// page nothing changes (the view keeps awaiting). Otherwise the awaited
// keyword is taken and cleared, and when it has a research row its cleaned,
// de-duplicated tweets are written to "Tweets" with the stamp. True when
// stored.
bool HarvestTweets(COrmondDoc& doc, QString& awaitedKeyword, const QString& bodyHtml);

// ---- Social messages ----

// Writes the messages of a social service to "Tweets", one per line,
// cleaned and de-duplicated: replacing the cell, or (append) joining the
// messages the service asked before stored in this lookup. The stamp moves
// unless moveStamp is false. False when the keyword has no research row.
bool StoreSocialMessages(COrmondDoc& doc, const QString& keyword, const QStringList& messages, bool append,
                         bool moveStamp);

// Why the current row's social messages are empty, for the research view
// that shows them; empty when there are messages, another view is shown,
// or nothing needs saying.
QString SocialMessagesNotice(const COrmondDoc& doc);

// ---- Search suggestions ----

// Writes "Suggestions" (one idea per line, possibly none) and, unless
// `moveStamp` is false, its stamp. False when the keyword has no row.
bool StoreSuggestions(COrmondDoc& doc, const QString& keyword, const QStringList& ideas, bool moveStamp);

// ---- Research views ----

// The current row's cell for the current research view; empty for a view
// no column fills (the window shows its own placeholder) and when the
// current row is not in the table.
QString GetResearchText(const COrmondDoc& doc);
