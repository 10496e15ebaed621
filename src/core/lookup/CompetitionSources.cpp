/*
 * Reads the answers of the research sources out of fetched page text and writes them into the
 * keyword's research row. The sources are search engines, Amazon, eBay, news, tweets, social
 * messages and search suggestions. Most handlers find the row by exact keyword text and turn the
 * page into lines by marker search. They strip tags and entities, store the lines newline-joined
 * in the source's column with a "-Last Check At" stamp, and call MarkResearchRowChanged.
 * Search-engine pages first go to the document's search-result table; once every engine has
 * looked, WriteCompetition fills Title and Semantic and may move the Competition stamp. An Amazon
 * search page may instead yield a department link, which queues a second request under the same
 * keyword.
 */
#include "core/lookup/CompetitionSources.h"

#include "core/text/TextHelpers.h"
#include "core/lists/ListEditing.h"
#include "core/lookup/ResearchSources.h"
#include "core/project/COrmondDoc.h"
#include "core/research/IRequestQueue.h"
#include "core/research/MarkerSearch.h"
#include "core/research/PageReading.h"
#include "core/research/ResearchText.h"
#include "core/research/ResultAddresses.h"
#include "core/research/SearchQueries.h"
#include "core/research/SocialMessages.h"
#include "core/util/CDateValue.h"
#include "core/util/CaseFold.h"

#include <QUrl>

namespace {

constexpr auto AsWritten = CMarkerFinder::AsWritten;
constexpr auto AnyCase = CMarkerFinder::AnyCase;

QString Column(QStringView name) {
    return name.toString();
}

// The research row of a keyword: exact text, and never for an empty keyword.
int FindResearchRow(const COrmondDoc& doc, const QString& keyword) {
    // An empty keyword returns -1 before any search, so an empty tag never resolves to a row.
    if (keyword.isEmpty())
        return -1;
    return doc.m_ResearchTable.FindRowByText(Column(ResearchColumns::kKeyword), keyword);
}

// Each entry is followed by a newline, the last included. For example, {"a", "bc"} gives
// "a\nbc\n", 5 code units, the size reserved in advance. An empty list gives an empty string.
QString Lines(const QStringList& entries) {
    qsizetype size = 0;
    for (const QString& e : entries)
        size += e.size() + 1;
    QString out;
    out.reserve(size);
    for (const QString& e : entries) {
        out += e;
        out += u'\n';
    }
    return out;
}

// Tags to spaces, entities decoded, white space trimmed.
void StripDecodeTrim(QString& text) {
    // Tags are removed before entities are decoded. An encoded "&lt;b&gt;" therefore survives as
    // the text "<b>" instead of being taken for a tag.
    RemoveMarkedSpans(text, QStringLiteral("<"), QStringLiteral(">"));
    DecodeHtmlEntities(text);
    Markers::TrimWhite(text);
}

// Writes a source's cell and stamp, marks the project modified and says so.
void StoreSourceCell(COrmondDoc& doc, int row, QStringView column, QStringView stamp, const QString& text) {
    // The stamp is the current time as a day count. The keyword passed on is read back from the
    // row's keyword cell.
    doc.m_ResearchTable.SetCellText(row, Column(column), text);
    doc.m_ResearchTable.SetCellDate(row, LastCheckColumn(stamp), CDateValue::Now().GetOleDate());
    doc.MarkResearchRowChanged(doc.m_ResearchTable.GetCellText(row, Column(ResearchColumns::kKeyword)),
                               stamp.toString());
}

} // namespace

// For example, "Amazon" gives the column "Amazon-Last Check At".
QString LastCheckColumn(QStringView source) {
    return source.toString() + QStringLiteral("-Last Check At");
}

// ---- Search engines ----

static QStringList EbaySearchPageTitles(QStringView page);

namespace {

// Once the three engines have answered: the analysis, and "Title" and
// "Semantic" of the keyword's row. The "Competition" stamp moves only when no
// engine's lookup is still on its way and no engine's last answer was a
// challenge page, so a blocked engine is asked again by the next lookup.
void WriteCompetition(COrmondDoc& doc, const QString& keyword) {
    CSearchResultTableData& results = doc.m_SearchResults;
    // Nothing is written until every engine has looked for the keyword, so early answers only wait
    // in the search-result table.
    if (!results.AllEnginesLooked(keyword))
        return;
    results.AnalyzeSearchResults(keyword);
    const int row = FindResearchRow(doc, keyword);
    if (row < 0)
        return;
    const double now = CDateValue::Now().GetOleDate();
    QStringList titles;
    const QString titleColumn = Column(CSearchResultTableData::kTitleColumn);
    // Title and Semantic are rebuilt from the title and suggestion tables as AnalyzeSearchResults
    // left them, one line per table row.
    for (int i = 0; i < results.m_TitleTable.GetRowCount(); ++i)
        titles.append(results.m_TitleTable.GetCellText(i, titleColumn));
    QStringList phrases;
    const QString keywordColumn = Column(CSearchResultTableData::kKeywordColumn);
    for (int i = 0; i < results.m_SuggestionTable.GetRowCount(); ++i)
        phrases.append(results.m_SuggestionTable.GetCellText(i, keywordColumn));
    doc.m_ResearchTable.SetCellText(row, Column(ResearchColumns::kTitle), Lines(titles));
    doc.m_ResearchTable.SetCellText(row, Column(ResearchColumns::kSemantic), Lines(phrases));
    bool blocked = false;
    // A pending engine holds back the stamp like a blocked one. The row is still marked changed,
    // because Title and Semantic were rewritten.
    for (const QString& engine : CSearchResultTableData::SearchEngineNames())
        blocked = blocked || results.WasBlocked(keyword, engine) || results.IsPending(keyword, engine);
    if (!blocked)
        doc.m_ResearchTable.SetCellDate(row, LastCheckColumn(ResearchColumns::kCompetitionStamp), now);
    doc.MarkResearchRowChanged(keyword, ResearchColumns::kCompetitionStamp.toString());
}

// The engine's top addresses in the keyword's research row, which the
// project keeps (the search-result table is not saved). A page that reads
// as no results leaves the engine's last addresses as they were.
void KeepResultAddresses(COrmondDoc& doc, const QString& keyword, const QString& engine, const QString& pageText) {
    const int row = FindResearchRow(doc, keyword);
    if (row < 0)
        return;
    QStringList urls, titles, snippets;
    // A parse that yields nothing keeps the engine's earlier addresses in the row.
    if (CSearchResultTableData::ParseEnginePage(engine, pageText, urls, titles, snippets) == 0 || urls.isEmpty())
        return;
    const QString column = Column(kResultUrlsColumn);
    const QString before = doc.m_ResearchTable.GetCellText(row, column);
    const QString after = ReplaceEngineAddresses(before, engine, urls);
    // When ReplaceEngineAddresses changes nothing, the project is not marked modified.
    if (after == before)
        return;
    doc.m_ResearchTable.SetCellText(row, column, after);
    doc.SetModifiedFlag(true);
}

} // namespace

// WriteCompetition runs even when nothing was stored, so the answer that completes the set of
// engines triggers the analysis whatever its content.
bool AddSearchResult(COrmondDoc& doc, const QString& keyword, const QString& engine,
                     const QString& pageText) {
    const bool stored = doc.m_SearchResults.StoreLookupResult(keyword, engine, pageText);
    if (stored)
        KeepResultAddresses(doc, keyword, engine, pageText);
    WriteCompetition(doc, keyword);
    return stored;
}

// The engine is recorded as blocked, then WriteCompetition runs again; its stamp test consults
// WasBlocked for each engine.
void AddBlockedSearchResult(COrmondDoc& doc, const QString& keyword, const QString& engine) {
    doc.m_SearchResults.MarkEngineBlocked(keyword, engine);
    WriteCompetition(doc, keyword);
}

// ---- Amazon ----

AmazonDepartment FindAmazonDepartment(const QString& pageText) {
    static constexpr QStringView kBoxMarkers[] = {
        u"<div id=\"kindOfSort_content\" style=\"display:none\">",
        u"<div class=\"store\">",
        u"<h2>Department</h2>",
        u"<ul style=\"display:block;\" id=\"seeAllDepartmentOpen\" data-typeid=\"i\">",
        u"<ul style=\"display:block;\" id=\"seeAllDepartmentOpen1\" data-typeid=\"n\" "
        u"class=\"seeAllSmartRefDepartmentOpen\">",
    };
    AmazonDepartment department;
    // Markers are tried in table order, and the first one present ends the search. `found` is set
    // even when no link follows it, which the caller reads as NothingFound.
    for (QStringView marker : kBoxMarkers) {
        const qsizetype at = Markers::IndexOf(pageText, marker, AsWritten);
        if (at < 0)
            continue;
        department.found = true;
        QString span;
        if (ExtractMarkedSpan(span, pageText.mid(at + marker.size()), QStringLiteral("<a href=\""),
                              QStringLiteral("\">"))) {
            // The span keeps its markers, so they are removed to leave just the href value.
            span.remove(QStringLiteral("<a href=\""));
            span.remove(QStringLiteral("\">"));
            Markers::TrimWhite(span);
            department.link = span;
        }
        break;
    }
    return department;
}

QString AmazonDepartmentUrl(const QString& link, const QString& region) {
    // A path of more than one character starting with "/" is joined to the region's site root,
    // without "&sort=salesrank". For example, "/s?k=x&sort=salesrank" becomes root + "/s?k=x". A
    // lone "/" falls through and is returned empty.
    if (link.size() > 1 && link.startsWith(u'/')) {
        QString path = link;
        Markers::RemoveAll(path, u"&sort=salesrank");
        return AmazonSiteRoot(region) + path;
    }
    // A fetched page chooses this address: only web addresses on the
    // service's own host are followed.
    if (!link.startsWith(u"http://", Qt::CaseInsensitive) &&
        !link.startsWith(u"https://", Qt::CaseInsensitive))
        return QString();
    const QString host = QUrl(link).host();
    // An absolute address is kept only when its host equals the site root's host, ignoring case;
    // anything else gives an empty string.
    return !host.isEmpty() && host.compare(QUrl(AmazonSiteRoot(region)).host(), Qt::CaseInsensitive) == 0
               ? link
               : QString();
}

AmazonPageOutcome HandleAmazonSearchPage(COrmondDoc& doc, IRequestQueue& queue, const QString& keyword,
                                         const QString& pageText) {
    const AmazonDepartment department = FindAmazonDepartment(pageText);
    // A page with no department box is read as the product list itself and moves the Amazon stamp.
    if (!department.found) {
        ParseAmazonProducts(doc, keyword, pageText);
        return AmazonPageOutcome::ReadAsProducts;
    }
    if (department.link.isEmpty())
        return AmazonPageOutcome::NothingFound;
    const QString url = AmazonDepartmentUrl(department.link, doc.GetMarketRegion());
    if (url.isEmpty())
        return AmazonPageOutcome::NothingFound;
    // The department page is queued under the products kind with the keyword as tag, so its answer
    // returns here as a product page.
    QueueRequest(queue, kKindAmazonProducts.toString(), keyword, url, false);
    return AmazonPageOutcome::DepartmentQueued;
}

QStringList ExtractAmazonProductTitles(const QString& pageText) {
    struct TitleMarkers {
        QStringView open, close;
    };
    static constexpr TitleMarkers kTitleMarkers[] = {
        {u"class=\"productTitle\">", u"</div>"},
        {u"class=productTitle>", u"</div>"},
        {u"<span class=\"srTitle\">", u"</span>"},
        {u"<div class=\"title\">", u"</div>"},
        {u"<div class=title>", u"</div>"},
        {u"<div class=\"data\">", u"</a>"},
        {u"<span class=srTitle>", u"</span>"},
        {u"<span class=\"lrg bold\">", u"</span>"},
        {u"<span class=\"s9TitleText\">", u"</span>"},
        {u"TitleText\">", u"</span>"},
        {u"<h2 class=\"a-size-base s-inline s-access-title a-text-normal\">", u"</h2>"},
        {u"<h2 class=\"a-size-medium s-inline s-access-title a-text-normal\">", u"</h2>"},
        {u"<h2 class=\"a-size-base a-color-null s-inline s-access-title a-text-normal\">", u"</h2>"},
        {u"<h2 class=\"a-size-medium a-color-null s-inline s-access-title a-text-normal\">", u"</h2>"},
    };
    static constexpr QStringView kAttributeTag = u"<h2 data-attribute=\"";

    QStringList titles;
    // Today's result list (2020 on): one block per product, its title in
    // the block's "<h2>".
    // The block's tag names it in any attribute order and quoting.
    if (Markers::Contains(pageText, u"s-search-result", AsWritten)) {
        const QStringView text(pageText);
        CWordTagCursor blocks(text, u"data-component-type", u"s-search-result");
        qsizetype at = blocks.Next();
        const bool any = at >= 0;
        while (at >= 0) {
            const qsizetype next = blocks.Next();
            const QStringView part = text.sliced(at, (next < 0 ? text.size() : next) - at);
            const qsizetype h2 = Markers::IndexOf(part, u"<h2", AnyCase);
            if (h2 >= 0) {
                QString title = RemoveHiddenText(ElementContentAt(part, h2, u"h2"));
                StripDecodeTrim(title);
                title = title.simplified();
                if (!title.isEmpty())
                    titles.append(title);
            }
            at = next;
        }
        if (any)
            return titles;
    }

    QString page = pageText;
    // Scripts are always removed. Comments are removed only when the attribute form is absent,
    // because that form keeps later results inside a comment.
    RemoveMarkedSpans(page, QStringLiteral("<script"), QStringLiteral("</script>"));
    // The page of 2019 keeps its later results (from the 16th on) inside a
    // comment, in the attribute form; those belong to the list.
    const bool attributeForm = Markers::Contains(page, kAttributeTag, AsWritten);
    if (!attributeForm)
        RemoveMarkedSpans(page, QStringLiteral("<!--"), QStringLiteral("-->"));

    const TitleMarkers* chosen = nullptr;
    // The first marker pair present decides the layout for the whole page. Only when none is
    // present is the attribute tag used, with the open length measured per tag up to its ">".
    for (const TitleMarkers& m : kTitleMarkers) {
        if (Markers::Contains(page, m.open, AsWritten)) {
            chosen = &m;
            break;
        }
    }
    const CMarkerFinder attributeTag(kAttributeTag, AsWritten);
    // The opening tag at a position: through its first ">"; 0 when it has none.
    const auto tagLength = [&page](qsizetype at) -> qsizetype {
        const qsizetype gt = page.indexOf(u'>', at);
        return gt < 0 ? 0 : gt + 1 - at;
    };

    qsizetype openAt, openSize;
    if (chosen) {
        openAt = Markers::IndexOf(page, chosen->open, AsWritten);
        openSize = chosen->open.size();
    } else {
        openAt = attributeTag.IndexIn(page);
        openSize = openAt >= 0 ? tagLength(openAt) : 0;
        if (openSize == 0)
            return titles;
    }
    // Without a chosen pair the open finder has an empty marker; that branch searches with
    // attributeTag instead.
    const CMarkerFinder open(chosen ? chosen->open : QStringView(), AsWritten);
    const CMarkerFinder close(chosen ? chosen->close : QStringView(u"</h2>"), AsWritten);

    // Items never overlap: the next title is sought after this one's close
    // marker.
    while (openAt >= 0) {
        const qsizetype start = openAt + openSize;
        const qsizetype end = close.IndexIn(page, start);
        // An item with no closing marker ends the list, and items before it are kept.
        if (end < 0)
            break;
        QString item = page.mid(start, end - start);
        StripDecodeTrim(item);
        titles.append(item);
        const qsizetype from = end + close.Size();
        if (chosen) {
            openAt = open.IndexIn(page, from);
        } else {
            // Each product's tag carries its own name, so the next tag is
            // the next marker.
            openAt = attributeTag.IndexIn(page, from);
            openSize = openAt >= 0 ? tagLength(openAt) : 0;
            if (openSize == 0)
                break;
        }
    }
    return titles;
}

// The title list is stored whatever its count, zero included. The stamp moves as long as the
// keyword has a row.
bool ParseAmazonProducts(COrmondDoc& doc, const QString& keyword, const QString& pageText) {
    const QStringList titles = ExtractAmazonProductTitles(pageText);
    const int row = FindResearchRow(doc, keyword);
    if (row < 0)
        return false;
    doc.m_ResearchTable.SetCellText(row, Column(ResearchColumns::kProduct), Lines(titles));
    doc.MarkResearchRowChanged(keyword, ResearchColumns::kAmazonStamp.toString());
    doc.m_ResearchTable.SetCellDate(row, LastCheckColumn(ResearchColumns::kAmazonStamp),
                                    CDateValue::Now().GetOleDate());
    return true;
}

// ---- eBay ----

// Titles of eBay's search page (2020 on): elements of class
// "s-item__title", or the "s-card__title" of later pages; the placeholder
// item ("Shop on eBay", linked to item 123456) that heads some pages is
// skipped. The badge in front of a title ("New Listing", "Neues Angebot")
// and the screen-reader text after it are hidden text and left out.
static QStringList EbaySearchPageTitles(QStringView page) {
    QStringList titles;
    // Card titles are read only when item titles gave none, so a page never mixes both layouts.
    for (QStringView marker : {QStringView(u"s-item__title"), QStringView(u"s-card__title")}) {
        CWordTagCursor tags(page, u"class", marker);
        for (qsizetype tag = tags.Next(); tag >= 0; tag = tags.Next()) {
            QString title = RemoveHiddenText(ElementContentAt(page, tag));
            StripDecodeTrim(title);
            title = title.simplified();
            if (title.isEmpty() || title == u"Shop on eBay")
                continue;
            titles.append(title);
        }
        if (!titles.isEmpty())
            break;
    }
    return titles;
}

QStringList ExtractEbayListings(const QString& feedText, const QString& itemAddressPrefix) {
    QStringList found;
    // A page counts as an eBay search page only without "<rss" and with one of the title class
    // markers. Otherwise the text is read as a feed.
    const bool searchPage = !Markers::Contains(feedText, u"<rss", AnyCase) &&
                            (Markers::Contains(feedText, u"s-item__title", AsWritten) ||
                             Markers::Contains(feedText, u"s-card__title", AsWritten));
    if (searchPage) {
        QStringList listings = EbaySearchPageTitles(feedText);
        for (QString& entry : listings)
            Markers::TrimChars(entry, u"+-*.\"' ");
        listings.removeAll(QString());
        RemoveDuplicates(listings);
        return listings;
    }
    // With no titles, or at most 2 beside the error title, listings are read from item addresses
    // instead. Each listing is the text between the item prefix and the next "/".
    const qsizetype titles = Markers::ExtractAllSpans(feedText, found, u"<title>", u"</title>");
    if (titles == 0 ||
        (titles <= 2 && Markers::Contains(feedText, u"<![CDATA[eBay Search: (Error)]]>", AsWritten))) {
        Markers::ExtractAllSpans(feedText, found, itemAddressPrefix, u"/");
        // Older feeds link their items by http, newer ones by https,
        // whichever the setting names.
        QString otherScheme = itemAddressPrefix;
        if (otherScheme.startsWith(u"https://", Qt::CaseInsensitive))
            otherScheme.remove(4, 1);
        else if (otherScheme.startsWith(u"http://", Qt::CaseInsensitive))
            otherScheme.insert(4, u's');
        if (otherScheme != itemAddressPrefix)
            Markers::ExtractAllSpans(feedText, found, otherScheme, u"/");
        if (found.isEmpty())
            return found;
        RemoveDuplicates(found);
    }
    QStringList listings;
    listings.reserve(found.size());
    for (QString entry : std::as_const(found)) {
        Markers::RemoveAll(entry, u"<![CDATA[");
        Markers::RemoveAll(entry, u"]]>");
        Markers::TrimChars(entry, u"[]\r\n\t ");
        // Hyphens become spaces, so an address slug such as "red-shoe" reads as "red shoe".
        entry.replace(u'-', u' ');
        StripDecodeTrim(entry);
        Markers::TrimChars(entry, u"+-*.\"' ");
        listings.append(entry);
    }
    RemoveDuplicates(listings);
    return listings;
}

bool ReadsAsEbayAnswer(const QString& text) {
    return Markers::Contains(text, u"<item>", CMarkerFinder::AnyCase) || !EbaySearchPageTitles(text).isEmpty();
}

bool HandleEbayFeed(COrmondDoc& doc, const QString& keyword, const QString& feedText) {
    const QStringList listings = ExtractEbayListings(feedText, EbayItemAddressPrefix());
    // An answer with no listings stores nothing, and the eBay stamp stays, so the source remains
    // due.
    if (listings.isEmpty())
        return false;
    const int row = FindResearchRow(doc, keyword);
    if (row < 0)
        return false;
    StoreSourceCell(doc, row, ResearchColumns::kEbay, ResearchColumns::kEbayStamp, Lines(listings));
    return true;
}

// ---- News ----

// Headlines of the news search feed: each item's title without the
// trailing " - Publisher" (the item's "<source>" when it has one, else the
// last " - ").
static QStringList NewsFeedHeadlines(const QString& feed) {
    QStringList headlines;
    QStringList items;
    Markers::ExtractAllSpans(feed, items, u"<item>", u"</item>", false);
    for (const QString& item : std::as_const(items)) {
        QString title, source;
        // Decoded once, below, after the tags of a CDATA title are gone:
        // "&amp;lt;b&amp;gt;" is the text "&lt;b&gt;", not a tag.
        ExtractBetweenMarkersRaw(QStringLiteral("<title>"), title, item, QStringLiteral("</title>"));
        Markers::RemoveAll(title, u"<![CDATA[");
        Markers::RemoveAll(title, u"]]>");
        Markers::TrimWhite(title);
        // The source text is taken from after the ">" of "<source", so attributes on that tag are
        // skipped.
        const qsizetype s = Markers::IndexOf(item, u"<source", AnyCase);
        if (s >= 0) {
            const qsizetype gt = item.indexOf(u'>', s);
            const qsizetype end = gt < 0 ? -1 : Markers::IndexOf(item, u"</source>", AnyCase, gt);
            if (end >= 0) {
                source = item.mid(gt + 1, end - gt - 1);
                DecodeHtmlEntities(source);
                Markers::TrimWhite(source);
            }
        }
        // For example, the title "Rates rise - Daily Paper" with source "Daily Paper" loses 11 + 3
        // units and becomes "Rates rise". Without a matching source, the text after the last " - "
        // is cut, provided it does not start the title.
        if (!source.isEmpty() && title.endsWith(QStringLiteral(" - ") + source))
            title.chop(source.size() + 3);
        else if (const qsizetype dash = title.lastIndexOf(u" - "); dash > 0)
            title.truncate(dash);
        StripDecodeTrim(title);
        if (!title.isEmpty())
            headlines.append(title);
    }
    return headlines;
}

QStringList ExtractNewsHeadlines(const QString& pageText) {
    // Both "<rss" and "<item>" are needed for feed reading. Otherwise the page's heading elements
    // are tried in turn.
    if (Markers::Contains(pageText, u"<rss", AnyCase) && Markers::Contains(pageText, u"<item>", AnyCase))
        return NewsFeedHeadlines(pageText);
    QStringList headlines;
    Markers::ExtractAllSpans(pageText, headlines, u"<h2 class=\"title\">", u"</h2>");
    // Each later pattern is tried only while 2 or fewer headlines were found, and its matches are
    // appended to those.
    if (headlines.size() <= 2)
        Markers::ExtractAllSpans(pageText, headlines, u"<h3 class=\"r\">", u"</h3>");
    if (headlines.size() <= 2)
        Markers::ExtractAllSpans(pageText, headlines, u"<h3 class=r>", u"</h3>");
    for (QString& h : headlines)
        StripDecodeTrim(h);
    return headlines;
}

bool HandleNewsPage(COrmondDoc& doc, const QString& keyword, const QString& pageText) {
    const QStringList headlines = ExtractNewsHeadlines(pageText);
    if (headlines.isEmpty())
        return false;
    const int row = FindResearchRow(doc, keyword);
    if (row < 0)
        return false;
    StoreSourceCell(doc, row, ResearchColumns::kNews, ResearchColumns::kNewsStamp, Lines(headlines));
    return true;
}

// ---- Tweets ----

bool HarvestTweets(COrmondDoc& doc, QString& awaitedKeyword, const QString& bodyHtml) {
    QStringList tweets = ExtractTweetTexts(bodyHtml);
    if (tweets.isEmpty())
        return false;
    const QString keyword = awaitedKeyword;
    // The awaited keyword is cleared once tweets are found, even if its row is gone. A body with
    // no tweets leaves it waiting for a later one.
    awaitedKeyword.clear();
    const int row = FindResearchRow(doc, keyword);
    if (row < 0)
        return false;
    for (QString& t : tweets)
        CleanTweetText(t);
    RemoveDuplicates(tweets);
    StoreSourceCell(doc, row, ResearchColumns::kTweets, ResearchColumns::kTweetsStamp, Lines(tweets));
    return true;
}

// ---- Social messages ----

bool StoreSocialMessages(COrmondDoc& doc, const QString& keyword, const QStringList& messages, bool append,
                         bool moveStamp) {
    const int row = FindResearchRow(doc, keyword);
    if (row < 0)
        return false;
    const QString column = Column(ResearchColumns::kTweets);
    QStringList lines;
    // With append, the cell's current lines, blanks skipped, come first, and duplicates across old
    // and new are removed.
    if (append)
        lines = doc.m_ResearchTable.GetCellText(row, column).split(u'\n', Qt::SkipEmptyParts);
    lines += messages;
    RemoveDuplicates(lines);
    doc.m_ResearchTable.SetCellText(row, column, Lines(lines));
    if (moveStamp)
        doc.m_ResearchTable.SetCellDate(row, LastCheckColumn(ResearchColumns::kTweetsStamp),
                                        CDateValue::Now().GetOleDate());
    doc.MarkResearchRowChanged(keyword, ResearchColumns::kTweetsStamp.toString());
    return true;
}

QString SocialMessagesNotice(const COrmondDoc& doc) {
    const int row = doc.m_nCurrentRow;
    const ResearchIdeaColumn* view = FindViewColumn(doc.CurrentView());
    // A notice is given only for a valid current row, a view showing the tweets column, and an
    // empty cell there. Any other state gives an empty string.
    if (row < 0 || row >= doc.m_ResearchTable.GetRowCount() || !view || view->column != ResearchColumns::kTweets ||
        !doc.m_ResearchTable.GetCellText(row, Column(ResearchColumns::kTweets)).isEmpty())
        return QString();
    const QString keyword = doc.m_ResearchTable.GetCellText(row, Column(ResearchColumns::kKeyword));
    if (RedditSearchUrl(keyword).isEmpty() && MastodonTagUrl(keyword).isEmpty())
        return QStringLiteral("No social messages: \"Social Reddit\" and \"Social Mastodon\" in \"Service "
                              "Addresses\" are both empty, and the Twitter page needs a login.");
    // An empty stamp means no answer has moved it yet, as opposed to answers that held no
    // messages.
    if (doc.m_ResearchTable.GetCell(row, LastCheckColumn(ResearchColumns::kTweetsStamp)).IsEmpty())
        return QStringLiteral("No social messages yet: they arrive once Reddit and Mastodon have answered.");
    return QStringLiteral("No social messages: Reddit and Mastodon answered, but with none for \"%1\" "
                          "(or did not answer).")
        .arg(keyword);
}

// ---- Search suggestions ----

bool StoreSuggestions(COrmondDoc& doc, const QString& keyword, const QStringList& ideas, bool moveStamp) {
    const int row = FindResearchRow(doc, keyword);
    if (row < 0)
        return false;
    doc.m_ResearchTable.SetCellText(row, Column(ResearchColumns::kSuggestions), Lines(ideas));
    // Partial suggestion runs call this with moveStamp false, so their lines show while the source
    // stays due.
    if (moveStamp)
        doc.m_ResearchTable.SetCellDate(row, LastCheckColumn(ResearchColumns::kSuggestionsStamp),
                                        CDateValue::Now().GetOleDate());
    doc.MarkResearchRowChanged(keyword, ResearchColumns::kSuggestionsStamp.toString());
    return true;
}

// ---- Research views ----

QString GetResearchText(const COrmondDoc& doc) {
    const int row = doc.m_nCurrentRow;
    // An out-of-range current row, or a view without a research column, gives empty text.
    if (row < 0 || row >= doc.m_ResearchTable.GetRowCount())
        return QString();
    const ResearchIdeaColumn* view = FindViewColumn(doc.CurrentView());
    return view ? doc.m_ResearchTable.GetCellText(row, Column(view->column)) : QString();
}
