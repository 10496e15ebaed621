/*
 * A table of research sources ties each stamp name to a start function that queues its requests,
 * to readers matched by request kind that write answers into the project, and to the idea columns
 * its views show. A lookup starts a source through the row's start function. Each answer then
 * comes back with its kind, and FindResearchReader picks the reader that stores it. The find
 * functions below search this one table by stamp name, kind, ideas name or view, and the first
 * match in table order wins. IsBlockedAnswer uses a reader's answer test to tell a real answer
 * from a challenge page.
 */
#include "core/lookup/ResearchSources.h"

#include "core/fetch/HttpTransfer.h"
#include "core/text/TextHelpers.h"
#include "core/lookup/CLookupDriver.h"
#include "core/lookup/CompetitionSources.h"
#include "core/project/COrmondDoc.h"
#include "core/research/CSearchResultTableData.h"
#include "core/research/IRequestQueue.h"
#include "core/research/ITweetsView.h"
#include "core/research/PageReading.h"
#include "core/research/SearchQueries.h"
#include "core/research/SearchSuggestions.h"
#include "core/research/SocialMessages.h"
#include "core/util/CaseFold.h"

#include <QStringList>

using namespace ResearchColumns;

namespace {

// ---- requests ----

void QueueSource(const ResearchLookup& l, QStringView kind, QStringView source) {
    // The address comes from the source, the region and the search text, and the keyword travels
    // with the request so that its reader gets it back as the tag.
    QueueRequest(l.queue, kind.toString(), l.keyword, BuildSourceRequestUrl(source, l.region, l.searchText),
                 false);
}

void StartAmazon(const ResearchLookup& l) {
    QueueSource(l, kKindAmazon, kSourceAmazon);
}
void StartNews(const ResearchLookup& l) {
    QueueSource(l, kKindRecentNews, kSourceNews);
}
void StartEbay(const ResearchLookup& l) {
    QueueSource(l, kKindEbay, kSourceEbay);
}
// Mastodon is queued here only when Reddit has no address; otherwise ReadReddit queues it with the
// after-Reddit kind, so its messages join Reddit's instead of replacing them.
void StartTweets(const ResearchLookup& l) {
    // Reddit first, then Mastodon (asked by Reddit's reader); without either
    // the source stays due.
    if (const QString reddit = RedditSearchUrl(l.keyword); !reddit.isEmpty())
        QueueRequest(l.queue, kKindReddit.toString(), l.keyword, reddit, false);
    else if (const QString mastodon = MastodonTagUrl(l.keyword); !mastodon.isEmpty())
        QueueRequest(l.queue, kKindMastodon.toString(), l.keyword, mastodon, false);
    // The tweets view loads the Twitter page itself where it still answers.
    if (ITweetsView* view = l.driver.TweetsView())
        view->AwaitTweets(l.keyword, BuildSourceRequestUrl(kSourceTweets, l.region, l.searchText));
}
void StartCompetition(const ResearchLookup& l) {
    // The selection is compared ignoring ASCII case, so "All" or "COMPETITION" also start it; any
    // other selection queues no engine lookups.
    if (AsciiCase::Equal(l.selection, u"all") || AsciiCase::Equal(l.selection, u"competition"))
        l.doc.m_SearchResults.QueueSearchLookups(l.queue, l.keyword, QStringLiteral("all"), l.region, l.force);
}
void StartSuggestions(const ResearchLookup& l) {
    // A keyword whose suggestion run already exists is not started a second time.
    if (!l.driver.HasSuggestionRun(l.keyword))
        l.driver.StartSuggestions(l.keyword, l.region);
}

// ---- readers ----

void ReadAmazonSearch(const ResearchAnswer& a) {
    HandleAmazonSearchPage(a.doc, a.queue, a.tag, a.text);
}
void ReadAmazonProducts(const ResearchAnswer& a) {
    ParseAmazonProducts(a.doc, a.tag, a.text);
}
// Both Amazon kinds share this test: a department box counts even when it has no link to follow,
// and so does a page with at least one product title.
bool AmazonAnswers(const QString&, const QString& text) {
    return FindAmazonDepartment(text).found || !ExtractAmazonProductTitles(text).isEmpty();
}
QString AmazonAddress(const QString& region) {
    return AmazonSiteRoot(region);
}

void ReadNews(const ResearchAnswer& a) {
    HandleNewsPage(a.doc, a.tag, a.text);
}
bool NewsAnswers(const QString&, const QString& text) {
    return !ExtractNewsHeadlines(text).isEmpty();
}
QString NewsAddress(const QString& region) {
    return BuildSourceRequestUrl(kSourceNews, region, QString());
}

void ReadEbay(const ResearchAnswer& a) {
    HandleEbayFeed(a.doc, a.tag, a.text);
}
bool EbayAnswers(const QString&, const QString& text) {
    return ReadsAsEbayAnswer(text);
}
QString EbayAddress(const QString& region) {
    return BuildSourceRequestUrl(kSourceEbay, region, QString());
}

// The engines' kinds are their names.
void ReadEngine(const ResearchAnswer& a) {
    // The Competition rows set the label to the engine's name, and that name selects the engine's
    // place in the search-result table.
    AddSearchResult(a.doc, a.tag, a.reader.label.toString(), a.text);
}
void EngineBlocked(const ResearchAnswer& a) {
    AddBlockedSearchResult(a.doc, a.tag, a.reader.label.toString());
}
// The kind is compared ignoring ASCII case, so "bing" picks the Bing parser; the page answers only
// when that parser finds at least one result, and an unknown kind never answers.
bool EngineAnswers(const QString& kind, const QString& text) {
    QStringList urls, titles, snippets;
    for (const QString& engine : CSearchResultTableData::SearchEngineNames())
        if (AsciiCase::Equal(kind, engine))
            return CSearchResultTableData::ParseEnginePage(engine, text, urls, titles, snippets) > 0;
    return false;
}
QString GoogleAddress(const QString& region) {
    return GoogleSiteAddress(region);
}
QString YahooAddress(const QString& region) {
    return BuildYahooSearchUrl(QString(), 100, region);
}
QString BingAddress(const QString& region) {
    return BuildBingSearchUrl(QString(), 50, region);
}
QString DuckDuckGoAddress(const QString& region) {
    return BuildDuckDuckGoSearchUrl(QString(), region);
}
// The ranked titles each engine gave in the last analysis.
QString EngineCounts(const COrmondDoc& doc) {
    QString engines;
    const CSearchResultTableData& results = doc.m_SearchResults;
    // Engines with no ranked titles are left out. For example, Google with 12 titles of which 2
    // are sponsored, and Bing with 8 and none sponsored, give " (Google 10, Bing 8)"; with none at
    // all the text is empty.
    for (size_t e = 0; e < size_t(CSearchResultTableData::kSearchEngineCount); ++e) {
        // Ads are kept with the results but are no ranked titles.
        const qsizetype ranked = results.m_ResultTitles[e].size() - results.m_ResultSponsored[e].count(true);
        if (ranked == 0)
            continue;
        engines += engines.isEmpty() ? QStringLiteral(" (") : QStringLiteral(", ");
        engines += QStringLiteral("%1 %2").arg(CSearchResultTableData::SearchEngineNames()[e]).arg(ranked);
    }
    if (!engines.isEmpty())
        engines += u')';
    return engines;
}

// Each social answer stores its messages; one that failed or is no answer
// stores none and leaves the stamp, so the source stays due unless the
// other service answered.
void ReadReddit(const ResearchAnswer& a) {
    QStringList messages;
    // The stamp moves only when the request succeeded and the page parsed as Reddit messages.
    const bool read = a.success && ParseRedditMessages(a.text, messages);
    // Mastodon is asked after storing, whether or not Reddit gave anything, as long as the keyword
    // yields a Mastodon address.
    const QString mastodon = MastodonTagUrl(a.tag);
    StoreSocialMessages(a.doc, a.tag, messages, false, read);
    if (!mastodon.isEmpty())
        QueueRequest(a.queue, kKindMastodonAfterReddit.toString(), a.tag, mastodon, false);
}
void ReadMastodon(const ResearchAnswer& a) {
    QStringList messages;
    const bool read = a.success && ParseMastodonMessages(a.text, messages);
    // Only the after-Reddit kind appends; a direct Mastodon answer replaces the cell.
    const bool afterReddit = AsciiCase::Equal(a.kind, kKindMastodonAfterReddit);
    StoreSocialMessages(a.doc, a.tag, messages, afterReddit, read);
}

// Suggestion services judge and pace their own answers.
void ReadSuggestions(const ResearchAnswer& a) {
    // The driver gets the tag, the kind, the page, the success flag and the status, and decides on
    // its own what to store.
    a.driver.HandleSuggestionAnswer(a.tag, a.kind, a.page, a.success, a.status);
}

// A view of older projects: no source fills its column today.
constexpr ResearchIdeaColumn kProductSearchView = {u"Product Search", ResearchView::ProductSearch, u"From Product Search", u"", u""};

} // namespace

// Each row holds the stamp name, the start function, its readers and its idea columns. A reader
// given only a kind, a label and a read function has no answer test, so IsBlockedAnswer never
// calls its page blocked. The Competition row alone adds EngineCounts, which lists each engine's
// ranked titles.
const std::array<ResearchSourceRow, 6> ResearchSourceTable = {{
    {kAmazonStamp,
     StartAmazon,
     {{{kKindAmazon, u"", ReadAmazonSearch, AmazonAnswers, AmazonAddress},
       {kKindAmazonProducts, u"", ReadAmazonProducts, AmazonAnswers, AmazonAddress}}},
     {{{kProduct, ResearchView::ProductIdeas, u"From Products That Sell", u"products", u"products"}}}},
    {kNewsStamp,
     StartNews,
     {{{kKindRecentNews, u"", ReadNews, NewsAnswers, NewsAddress}}},
     {{{kNews, ResearchView::NewsIdeas, u"From Recent News", u"news", u"headlines"}}}},
    {kTweetsStamp,
     StartTweets,
     {{{kKindReddit, u"Reddit", ReadReddit},
       {kKindMastodon, u"Mastodon", ReadMastodon},
       {kKindMastodonAfterReddit, u"Mastodon", ReadMastodon}}},
     {{{kTweets, ResearchView::SocialIdeas, u"From Recent Social Messages", u"tweets", u"tweets"}}}},
    {kEbayStamp,
     StartEbay,
     {{{kKindEbay, u"", ReadEbay, EbayAnswers, EbayAddress}}},
     {{{kEbay, ResearchView::MarketplaceIdeas, u"From Buy & Sell Marketplace", u"marketplace", u"listings"}}}},
    {kCompetitionStamp,
     StartCompetition,
     {{{u"Google", u"Google", ReadEngine, EngineAnswers, GoogleAddress, EngineBlocked},
       {u"Yahoo", u"Yahoo", ReadEngine, EngineAnswers, YahooAddress, EngineBlocked},
       {u"Bing", u"Bing", ReadEngine, EngineAnswers, BingAddress, EngineBlocked},
       {u"DuckDuckGo", u"DuckDuckGo", ReadEngine, EngineAnswers, DuckDuckGoAddress, EngineBlocked}}},
     {{{kTitle, ResearchView::RankedTitleIdeas, u"From Top Ranked Page Titles", u"titles", u"titles"},
       {kSemantic, ResearchView::SemanticIdeas, u"From Semantic Words", u"semantic", u"semantic words"}}},
     u"",
     EngineCounts},
    {kSuggestionsStamp,
     StartSuggestions,
     {{{kSuggestKindPrefix, u"", ReadSuggestions}}},
     {{{kSuggestions, ResearchView::SuggestionIdeas, u"From Search Suggestions", u"suggestions", u"suggestions"}}}},
}};

// The match is exact and case-sensitive on the stamp name; an unknown name gives null.
const ResearchSourceRow* FindResearchSource(QStringView name) {
    for (const ResearchSourceRow& row : ResearchSourceTable)
        if (row.name == name)
            return &row;
    return nullptr;
}

// A reader kind ending in a space is a prefix, and the request kind must be longer than it: "ab "
// matches "ab c" but not "ab ". Other kinds must be equal, ignoring ASCII case. Readers with an
// empty kind never match, and source is written only when a reader is found.
const ResearchReader* FindResearchReader(QStringView kind, const ResearchSourceRow** source) {
    for (const ResearchSourceRow& row : ResearchSourceTable) {
        for (const ResearchReader& reader : row.readers) {
            if (reader.kind.isEmpty())
                continue;
            const bool prefix = reader.kind.endsWith(u' ');
            const bool match = prefix ? kind.size() > reader.kind.size() &&
                                            AsciiCase::Equal(kind.first(reader.kind.size()), reader.kind)
                                      : AsciiCase::Equal(kind, reader.kind);
            if (!match)
                continue;
            if (source)
                *source = &row;
            return &reader;
        }
    }
    return nullptr;
}

// The name is compared ignoring ASCII case, and columns with no ideas name are never found.
const ResearchIdeaColumn* FindIdeaColumn(QStringView ideasName) {
    for (const ResearchSourceRow& row : ResearchSourceTable)
        for (const ResearchIdeaColumn& column : row.columns)
            if (!column.ideasName.isEmpty() && AsciiCase::Equal(column.ideasName, ideasName))
                return &column;
    return nullptr;
}

// Gives the names in table order: "products, news, tweets, marketplace, titles, semantic,
// suggestions".
QString IdeaColumnNames() {
    QStringList names;
    for (const ResearchSourceRow& row : ResearchSourceTable)
        for (const ResearchIdeaColumn& column : row.columns)
            if (!column.ideasName.isEmpty())
                names << column.ideasName.toString();
    return names.join(QStringLiteral(", "));
}

// Table columns come first; only ProductSearch falls back to the older view, which no source fills
// and whose empty ideas name keeps it out of IdeaColumnNames.
const ResearchIdeaColumn* FindViewColumn(ResearchView view) {
    for (const ResearchSourceRow& row : ResearchSourceTable)
        for (const ResearchIdeaColumn& column : row.columns)
            if (!column.column.isEmpty() && column.view == view)
                return &column;
    return view == kProductSearchView.view ? &kProductSearchView : nullptr;
}

// The checks run in this order. A kind with no reader, or a reader without an answer test, is
// never blocked. Status 429 is always blocked. A refusal status is blocked only when its page is a
// challenge. Any other status is blocked only when the page is a challenge and does not also read
// as an answer.
bool IsBlockedAnswer(const QString& kind, const QString& text, int status) {
    const ResearchReader* reader = FindResearchReader(kind);
    if (!reader || !reader->answers)
        return false;
    if (status == 429)
        return true;
    if (IsRefusalStatus(status))
        return IsChallengePage(text);
    // A page that reads as an answer is one, whatever else it holds.
    return IsChallengePage(text) && !reader->answers(kind, text);
}
