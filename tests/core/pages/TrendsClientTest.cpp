/*
 * Checks the trends client from choice to display. It covers the two sources and their region
 * lists, which change with whether a trends service address is set. It also covers choices
 * remembered in settings, signed request addresses and queuing through CRequestQueue. A feed
 * answer is turned into the service's <pre> line format. Answers are stored in the document's
 * caches, keyed by region and day. Data moves from a TrendsSelection through RequestTrends, which
 * queues a line of URL, tag and kind. The queue's result handler then passes the answer to
 * StoreTrendsResponse, and GetCurrentTrendsData and RenderCurrentTrendsPage read it back from the
 * document.
 */
#include "core/pages/TrendsClient.h"

#include "core/app/CSettingsStore.h"
#include "core/app/SettingsKeys.h"
#include "core/fetch/CRequestQueue.h"
#include "core/project/COrmondDoc.h"
#include "core/util/DateText.h"
#include "support/CFixtureWebServer.h"
#include "support/QtEventLoop.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QTime>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Converts to std::string so gtest prints the text itself when an expectation fails.
std::string S(const QString& s) {
    return s.toStdString();
}

// Fixed day used for selections and expected as "2014-05-01" in tags and addresses.
const CDateValue kMay1 = CDateValue::FromYmd(2014, 5, 1);

// Drops the time of day from a date. A failed conversion gives a null QDate, so the comparison
// fails instead of matching by chance.
QDate DayOf(const CDateValue& d) {
    QDate date;
    QTime time;
    return OleDate::ToDateAndTime(d.GetOleDate(), date, time) ? date : QDate();
}

} // namespace

TEST(TrendsClientTest, SourcesAndTheirRegions) {
    // With a trends service the boxes list the service's regions.
    TestSupport::ScopedSettingsHome home;
    // A non-empty service address makes the region boxes list the service's own regions instead of
    // the feed's countries.
    ASSERT_TRUE(CSettingsStore::Set(SettingsKeys::ServiceTrends, QStringLiteral("http://127.0.0.1:9/t?")));
    const struct {
        int index;
        const char* entry;
        const char* section;
        const char* kind;
        int count;
        qsizetype regions;
        const char* first;
        const char* last;
    } cases[] = {
        {0, "Top Trends", "Twitter Trends", "trends", 200, 21, "World", "Norway"},
        {1, "Top Searches", "GHS Trends", "ghs", 100, 12, "USA", "Japan"},
        // Any index but 1 is the first source.
        {2, "Top Trends", "Twitter Trends", "trends", 200, 21, "World", "Norway"},
        {-1, "Top Trends", "Twitter Trends", "trends", 200, 21, "World", "Norway"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Only index 1 selects Top Searches; any other index falls back to the first source.
        const TrendsSourceRow& row = TrendsSourceFor(c.index);
        EXPECT_EQ(S(row.entry.toString()), c.entry);
        EXPECT_EQ(S(row.section.toString()), c.section);
        EXPECT_EQ(S(row.kind.toString()), c.kind);
        EXPECT_EQ(row.count, c.count);
        // TrendsSourceForKind must return the same table row, so the rows are compared by address.
        EXPECT_EQ(TrendsSourceForKind(row.kind), &row);
        const QStringList regions = TrendsRegions(c.index);
        ASSERT_EQ(regions.size(), c.regions);
        EXPECT_EQ(S(regions.first()), c.first);
        EXPECT_EQ(S(regions.last()), c.last);
    }
    // A kind that no source uses finds no row.
    EXPECT_EQ(TrendsSourceForKind(u"google"), nullptr);
    EXPECT_TRUE(TrendsRegions(1).contains(QStringLiteral("Hong Kong")));
    EXPECT_EQ(TrendsRegions(0).indexOf(QStringLiteral("New Zealand")), 12);
    // Without one, Top Trends offers every country of the feed by its English name.
    ASSERT_TRUE(CSettingsStore::Set(SettingsKeys::ServiceTrends, QStringLiteral("")));
    // With the service address cleared, Top Trends lists the feed's countries. There are at least
    // 120 of them, and each has a two-letter code. Top Searches keeps its 12 regions either way.
    EXPECT_EQ(TrendsRegions(0), TrendsFeedCountries());
    EXPECT_GE(TrendsRegions(0).size(), 120);
    EXPECT_EQ(TrendsRegions(1).size(), 12);
    for (const QString& country : TrendsFeedCountries())
        EXPECT_EQ(TrendsCountryCode(country).size(), 2) << S(country);
}

// Without a service, regions are matched against the feed's names and short forms such as UK and
// USA. Case and surrounding spaces do not matter. With a service, only the service's own names
// count, so "United Kingdom" is no longer known. Misspellings suggest the nearest names, and a
// prefix such as "South" suggests each name that starts with it.
TEST(TrendsClientTest, RegionNames) {
    TestSupport::ScopedSettingsHome home;
    const struct {
        const char* region;
        const char* code;    // of the feed
        bool knownWithout;   // by `lexo trends` without a trends service
        bool knownWith;      // with one
        const char* close;   // the close names of an unknown one, without a service
    } cases[] = {
        {"United Kingdom", "GB", true, false, ""},
        {"united states", "US", true, false, ""},
        {" UK ", "GB", true, true, ""},
        {"USA", "US", true, true, ""},
        {"Japan", "JP", true, true, ""},
        {"Ivory Coast", "CI", true, false, ""},
        {"World", "", true, true, ""},
        {"Hong Kong", "HK", true, false, ""},
        {"United Kingdm", "", false, false, "United Kingdom"},
        {"germny", "", false, false, "Germany"},
        {"South", "", false, false, "South Africa, South Korea"},
        {"Atlantis", "", false, false, ""},
        {"", "", false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        const QString region = QString::fromUtf8(c.region);
        // The address is cleared at the start of each case because the second half of the previous
        // case set it.
        ASSERT_TRUE(CSettingsStore::Set(SettingsKeys::ServiceTrends, QStringLiteral("")));
        EXPECT_EQ(S(TrendsCountryCode(region)), c.code);
        EXPECT_EQ(IsKnownTrendsRegion(kTopTrendsSource, region), c.knownWithout);
        // Close names are asked for only when the region is unknown, since a known region needs no
        // suggestions.
        if (!c.knownWithout) {
            EXPECT_EQ(S(CloseTrendsRegions(kTopTrendsSource, region).join(", ")), c.close);
        }
        ASSERT_TRUE(CSettingsStore::Set(SettingsKeys::ServiceTrends, QStringLiteral("http://127.0.0.1:9/t?")));
        EXPECT_EQ(IsKnownTrendsRegion(kTopTrendsSource, region), c.knownWith);
    }
    // The message quotes the region and then lists the close names.
    EXPECT_EQ(S(UnknownTrendsRegionMessage(kTopTrendsSource, "Nrway")), "unknown region \"Nrway\"; close names: Norway");
}

// A selection needs a region index inside the list and a date that is set. With two regions, -1
// and 2 fail, and so does a default CDateValue.
TEST(TrendsClientTest, SelectionNeedsARegionAndADate) {
    const QStringList regions = {QStringLiteral("USA"), QStringLiteral("UK")};
    const struct {
        int region;
        CDateValue date;
        bool ok;
    } cases[] = {
        {0, kMay1, true}, {1, kMay1, true}, {-1, kMay1, false}, {2, kMay1, false}, {0, CDateValue(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        const auto selection = GetTrendsSelection(1, regions, c.region, c.date);
        ASSERT_EQ(selection.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(selection->nSource, 1);
            EXPECT_EQ(selection->strRegion, regions[c.region]);
            EXPECT_EQ(selection->date, c.date);
        }
    }
}

TEST(TrendsClientTest, ChoicesAreRememberedPerSource) {
    TestSupport::ScopedSettingsHome home;
    using namespace SettingsKeys;
    // Source 1 has nothing saved yet, so its region starts at index 0.
    EXPECT_EQ(ReadTrendsChoice(1).nRegion, 0);
    // Before any choice the feed's countries start at the United States,
    // where the feed does, not at the first name of the list; a service's
    // regions start at the first.
    EXPECT_EQ(TrendsRegions(0).value(ReadTrendsChoice(0).nRegion), QStringLiteral("United States"));
    {
        // In a fresh settings home that has a service address, source 0 starts at the first
        // region.
        TestSupport::ScopedSettingsHome withService;
        ASSERT_TRUE(CSettingsStore::Set(ServiceTrends, QStringLiteral("http://127.0.0.1:9/trends")));
        EXPECT_EQ(ReadTrendsChoice(0).nRegion, 0);
    }
    EXPECT_TRUE(ReadTrendsChoice(1).strDate.isEmpty());
    // No date has been saved, so there is nothing to restore.
    EXPECT_FALSE(RestoreTrendsDate(1));

    // A quarter day is added, so the saved text carries a time. The restored day is still 1 May.
    const CDateValue picked = CDateValue::FromYmd(2014, 5, 1).AddDays(0.25);
    // Saving records the source as the current one. It writes Region and Date under that source's
    // own section, "GHS Trends" for source 1.
    SaveTrendsSelection(1, 9, picked);
    EXPECT_EQ(CSettingsStore::Get(TrendSource), 1);
    EXPECT_EQ(CSettingsStore::GetProfileInt(u"GHS Trends", u"Region", -1), 9);
    EXPECT_EQ(CSettingsStore::GetProfileString(u"GHS Trends", u"Date"), FormatIsoDateTime(picked));
    // The other source keeps its own.
    EXPECT_EQ(CSettingsStore::GetProfileInt(u"Twitter Trends", u"Region", -1), -1);
    EXPECT_EQ(ReadTrendsChoice(1).nRegion, 9);
    const auto restored = RestoreTrendsDate(1);
    ASSERT_TRUE(restored);
    EXPECT_EQ(DayOf(*restored), QDate(2014, 5, 1));
    // Source 0 has no date yet; source 1's date is not shared with it.
    EXPECT_FALSE(RestoreTrendsDate(0));

    // Saving source 0 makes it the current source and leaves source 1's date untouched.
    SaveTrendsSelection(0, 2, CDateValue::FromYmd(2013, 8, 15));
    EXPECT_EQ(CSettingsStore::Get(TrendSource), 0);
    EXPECT_EQ(DayOf(*RestoreTrendsDate(0)), QDate(2013, 8, 15));
    EXPECT_EQ(DayOf(*RestoreTrendsDate(1)), QDate(2014, 5, 1));

    // Without a trends service the country list is another list: the name
    // finds the choice again.
    ASSERT_TRUE(CSettingsStore::Set(ServiceTrends, QStringLiteral("")));
    const int kingdom = int(TrendsRegions(0).indexOf(QStringLiteral("United Kingdom")));
    SaveTrendsSelection(0, kingdom, picked);
    EXPECT_EQ(CSettingsStore::GetProfileString(u"Twitter Trends", u"Region Name"), QStringLiteral("United Kingdom"));
    CSettingsStore::WriteProfileInt(u"Twitter Trends", u"Region", 3);
    EXPECT_EQ(ReadTrendsChoice(0).nRegion, kingdom);

    // Texts a user may have left there.
    const struct {
        const char* text;
        QDate day; // null: not read
    } texts[] = {
        {"", QDate()},
        {"-", QDate()},
        {"not a date", QDate()},
        {"05/01/2014", QDate(2014, 5, 1)}, // month first
        {"2014-05-01 10:20:30", QDate(2014, 5, 1)},
    };
    for (const auto& t : texts) {
        const auto date = ParseTrendsDate(QString::fromUtf8(t.text));
        EXPECT_EQ(date ? DayOf(*date) : QDate(), t.day) << t.text;
    }
}

TEST(TrendsClientTest, RequestAddressTagAndSignature) {
    // The check number is FNV-1a of the "s" text.
    EXPECT_EQ(S(TrendsSignature(1398902400.5)), "&s=1398902400.500000&c=3943467842");
    // A change in the last digit of the "s" text must change the check number.
    EXPECT_NE(TrendsCheckNumber(u"1398902400.500000"), TrendsCheckNumber(u"1398902400.500001"));

    // Each address is the base, then cmd set to the source's query ("ghs" or "last"), num set to
    // its count (100 or 200), the percent-encoded region, fromdate as yyyy-MM-dd and the
    // signature. The tag is region;day;count and keeps the region as typed.
    const struct {
        int source;
        const char* region;
        CDateValue date;
        const char* url;
        const char* tag;
    } cases[] = {
        {1, "Hong Kong", kMay1,
         "http://svc/t?cmd=ghs&num=100&region=Hong%20Kong&fromdate=2014-05-01&s=1398902400.500000&c=3943467842",
         "Hong Kong;2014-05-01;100"},
        // The region is one query value, whatever it holds: it cannot add
        // parameters or cut the signature.
        {1, "a&s=1#x", kMay1,
         "http://svc/t?cmd=ghs&num=100&region=a%26s%3D1%23x&fromdate=2014-05-01&s=1398902400.500000&c=3943467842",
         "a&s=1#x;2014-05-01;100"},
        {0, "USA", kMay1.AddDays(0.75),
         "http://svc/t?cmd=last&num=200&region=USA&fromdate=2014-05-01&s=1398902400.500000&c=3943467842",
         "USA;2014-05-01;200"},
        // A date without calendar fields sends -1 for each.
        {0, "UK", CDateValue(),
         "http://svc/t?cmd=last&num=200&region=UK&fromdate=-001--1--1&s=1398902400.500000&c=3943467842",
         "UK;-001--1--1;200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const TrendsSourceRow& row = TrendsSourceFor(c.source);
        const QString region = QString::fromUtf8(c.region);
        EXPECT_EQ(S(TrendsRequestUrl(QStringLiteral("http://svc/t?"), row.query, region, c.date, row.count,
                                     1398902400.5)),
                  c.url);
        EXPECT_EQ(S(TrendsRequestTag(region, c.date, row.count)), c.tag);
    }
}

TEST(TrendsClientTest, NothingIsQueuedWithoutAServiceAddress) {
    TestSupport::ScopedSettingsHome home;
    TestSupport::CoreApplication();
    // A fresh queue, so PendingRequests shows only what this test adds.
    CRequestQueue queue;
    const TrendsSelection selection{kTopSearchesSource, QStringLiteral("USA"), kMay1};
    // Top searches have no feed to fall back on.
    EXPECT_EQ(RequestTrends(queue, selection), TrendsRequestResult::SearchesNeedService);
    EXPECT_TRUE(queue.PendingRequests().isEmpty());
    EXPECT_FALSE(NoTrendsServiceMessage().isEmpty());

    ASSERT_TRUE(CSettingsStore::Set(SettingsKeys::ServiceTrends, QStringLiteral("http://127.0.0.1:9/q?")));
    EXPECT_EQ(RequestTrends(queue, selection), TrendsRequestResult::Queued);
    ASSERT_EQ(queue.PendingRequests().size(), 1);
    QString url, tag, kind;
    // A queued line splits into address, tag and kind. The tag and kind later route the answer to
    // its cache.
    CRequestQueue::SplitRequestLine(queue.PendingRequests().first(), url, tag, kind);
    EXPECT_TRUE(url.startsWith(
        QStringLiteral("http://127.0.0.1:9/q?cmd=ghs&num=100&region=USA&fromdate=2014-05-01&s=")))
        << S(url);
    EXPECT_EQ(S(tag), "USA;2014-05-01;100");
    EXPECT_EQ(S(kind), "ghs");
    // Stops the queue so no request outlives the test.
    queue.StopAll();
}

TEST(TrendsClientTest, WithoutAServiceTodaysTrendsComeFromTheFeed) {
    TestSupport::ScopedSettingsHome home;
    TestSupport::CoreApplication();
    CRequestQueue queue;
    // Only the feed address is set, so Top Trends falls back on the feed.
    ASSERT_TRUE(CSettingsStore::Set(SettingsKeys::ServiceTrendsFeed, QStringLiteral("http://127.0.0.1:9")));
    const CDateValue today = CDateValue::Now();
    const struct {
        const char* region;
        CDateValue date;
        TrendsRequestResult result;
    } cases[] = {
        {"World", today, TrendsRequestResult::NoCountry},
        {"Japan", kMay1, TrendsRequestResult::OnlyToday},
        {"Japan", today, TrendsRequestResult::Queued},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        const TrendsRequestResult r =
            RequestTrends(queue, TrendsSelection{kTopTrendsSource, QString::fromUtf8(c.region), c.date});
        EXPECT_EQ(r, c.result);
        // Every result that is not a queued one has a message for the user.
        if (r != TrendsRequestResult::Queued && r != TrendsRequestResult::AlreadyQueued) {
            EXPECT_FALSE(TrendsRequestMessage(r).isEmpty());
        }
    }
    EXPECT_EQ(S(TrendsRequestMessage(TrendsRequestResult::OnlyToday)),
              "Only today's trends can be fetched without a trends service; other days show what this project "
              "stored.");
    ASSERT_EQ(queue.PendingRequests().size(), 1);
    QString url, tag, kind;
    CRequestQueue::SplitRequestLine(queue.PendingRequests().first(), url, tag, kind);
    // The feed is asked by country code, and the answer's kind is "trendsfeed". The tag uses
    // today's day text and the source's count of 200.
    EXPECT_EQ(S(url), "http://127.0.0.1:9/trending/rss?geo=JP");
    EXPECT_EQ(S(tag), S(QStringLiteral("Japan;") + TrendsDayText(today) + QStringLiteral(";200")));
    EXPECT_EQ(S(kind), "trendsfeed");
    queue.StopAll();

    // Every region of the box but "World" has a country.
    for (const QString& region : TrendsRegions(kTopTrendsSource))
        EXPECT_EQ(TrendsCountryCode(region).size(), region == u"World" ? 0 : 2) << S(region);
    // No feed address either: nothing to ask.
    ASSERT_TRUE(CSettingsStore::Set(SettingsKeys::ServiceTrendsFeed, QStringLiteral("")));
    // With neither address set, nothing can be asked.
    EXPECT_EQ(RequestTrends(queue, TrendsSelection{kTopTrendsSource, QStringLiteral("Japan"), today}),
              TrendsRequestResult::NoServiceAddress);
}

// Each feed item becomes one tab-separated line after "<pre>\n": title, traffic, news title, the
// given day and link. A field the item lacks becomes "-". Text that is not a feed, or no text at
// all, gives no answer.
TEST(TrendsClientTest, FeedItemsBecomeLinesOfTheAnswer) {
    const QString feed = QString::fromUtf8(TestSupport::ReadAll(TestSupport::Fixture("trends-feed-two-items.xml")));
    EXPECT_EQ(S(TrendsFeedToAnswer(feed, kMay1)),
              "<pre>\n\u897f\u5800\t200+\t\u5e02\u9577\u9078 & \u544a\u793a \u307e\u3067\t2014-05-01\t"
              "https://news.example.jp/articles/1\n"
              "Tea & Cake\t-\t-\t2014-05-01\t-\n");
    // An answer in another format has no items.
    EXPECT_TRUE(TrendsFeedToAnswer(QStringLiteral("<html><body>Before you continue</body></html>"), kMay1).isEmpty());
    EXPECT_TRUE(TrendsFeedToAnswer(QString(), kMay1).isEmpty());
}

// Fixture with its own settings home and a document that counts its Changed signals.
class TrendsStoreTest : public ::testing::Test {
protected:
    TestSupport::ScopedSettingsHome home;
    COrmondDoc doc;
    int updates = 0;

    void SetUp() override {
        QObject::connect(&doc, &COrmondDoc::Changed, [this] { ++updates; });
    }
    // Reads the RawData cell of the row whose Region cell equals key. "<no row>" tells a missing
    // row apart from a row with empty data.
    QString Raw(const CPivotedTableData& cache, const char* key) const {
        const int row = cache.FindRowByText(QStringLiteral("Region"), QString::fromUtf8(key));
        return row < 0 ? QStringLiteral("<no row>") : cache.GetCellText(row, QStringLiteral("RawData"));
    }
};

// Each case checks the key, the cache and the data stored. The key is the tag without its count,
// so "USA;2014-05-01;200" is kept as "USA;2014-05-01". Kind "ghs" goes to the GHS cache and
// "trends" to the trends cache. The data starts after the first lowercase "<pre>\n" and ends
// before any closing tag in either case. An answer without that marker still gets its row with
// empty data. An empty tag or an unknown kind stores nothing and changes nothing.
TEST_F(TrendsStoreTest, AnswersAreKeyedAndCached) {
    const struct {
        const char* tag;
        const char* kind;
        const char* text;
        bool stored;
        bool ghs;
        const char* key;
        const char* raw;
    } cases[] = {
        {"USA;2014-05-01;200", "trends", "x<pre>\na\tb\nc\td", true, false, "USA;2014-05-01", "a\tb\nc\td"},
        {"Hong Kong;2014-05-01;100", "ghs", "<html><pre>\nred\t1:2\n</pre>", true, true,
         "Hong Kong;2014-05-01", "red\t1:2\n"},
        // The page's tail after the list is no part of it.
        {"USA;2014-05-04;200", "trends", "<pre>\na\tb\n</PRE></body><script>x</script>", true, false,
         "USA;2014-05-04", "a\tb\n"},
        // A failed request or an answer without the marker stores nothing
        // but the row.
        {"UK;2014-05-01;200", "trends", "Connection refused", true, false, "UK;2014-05-01", ""},
        {"UK;2014-05-02;200", "trends", "<PRE>\nshouting", true, false, "UK;2014-05-02", ""},
        // Only the first marker counts.
        {"USA;2014-05-03;200", "trends", "<pre>\n1<pre>\n2", true, false, "USA;2014-05-03", "1<pre>\n2"},
        // Without ";" the whole tag is the key.
        {"Solo", "ghs", "<pre>\nz", true, true, "Solo", "z"},
        {"", "ghs", "<pre>\nz", false, true, "", "<no row>"},
        {"USA;2014-05-01;100", "google", "<pre>\nz", false, true, "USA;2014-05-01", "<no row>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // The flag is reset before each case, so doc.IsModified() shows only that case's effect.
        doc.SetModifiedFlag(false);
        const int before = updates;
        EXPECT_EQ(StoreTrendsResponse(doc, QString::fromUtf8(c.tag), QString::fromUtf8(c.kind),
                                      QString::fromUtf8(c.text)),
                  c.stored);
        EXPECT_EQ(doc.IsModified(), c.stored);
        EXPECT_EQ(updates, before + (c.stored ? 1 : 0));
        const CPivotedTableData& cache = c.ghs ? doc.m_GhsTrendsCache : doc.m_TrendsCache;
        EXPECT_EQ(S(Raw(cache, c.key)), c.raw);
    }
    // Trends rows: USA for the 1st, 3rd and 4th, and UK for the 1st and 2nd, which makes 5. GHS
    // rows: Hong Kong and Solo, which makes 2.
    EXPECT_EQ(doc.m_TrendsCache.GetRowCount(), 5);
    EXPECT_EQ(doc.m_GhsTrendsCache.GetRowCount(), 2);

    // The feed's answer goes to the trends cache under the tag's day; one
    // without items stores nothing.
    const QString feed = QString::fromUtf8(TestSupport::ReadAll(TestSupport::Fixture("trends-feed-two-items.xml")));
    // A consent page has no items, so nothing is stored.
    EXPECT_FALSE(StoreTrendsResponse(doc, QStringLiteral("Japan;2014-05-01;200"), QStringLiteral("trendsfeed"),
                                     QStringLiteral("<html>consent</html>")));
    ASSERT_TRUE(StoreTrendsResponse(doc, QStringLiteral("Japan;2014-05-01;200"), QStringLiteral("trendsfeed"), feed));
    QStringList phrases;
    // The first column of each stored line gives the phrases, one for each item of the feed.
    ExtractTrendPhrases(Raw(doc.m_TrendsCache, "Japan;2014-05-01"), phrases);
    EXPECT_EQ(phrases, QStringList({QString::fromUtf16(u"\u897f\u5800"), QStringLiteral("Tea & Cake")}));
    EXPECT_EQ(doc.m_TrendsCache.GetRowCount(), 6);
    EXPECT_TRUE(doc.m_GhsTrendsCache.GetRowCount() == 2);

    // Retrieving the same region and day again replaces the answer in its row.
    ASSERT_TRUE(StoreTrendsResponse(doc, QStringLiteral("USA;2014-05-01;200"), QStringLiteral("trends"),
                                    QStringLiteral("<pre>\nnew")));
    EXPECT_EQ(S(Raw(doc.m_TrendsCache, "USA;2014-05-01")), "new");
    EXPECT_EQ(doc.m_TrendsCache.GetRowCount(), 6);
}

// The whole road: the request goes through the fetch engine to a local trends
// service, its answer lands in the cache and the page shows it.
TEST_F(TrendsStoreTest, RetrievalFromALocalService) {
    TestSupport::CoreApplication();
    CFixtureWebServer server;
    ASSERT_TRUE(server.IsListening());
    // The local server answers /trends with one <pre> list of two lines.
    server.Serve(QStringLiteral("/trends"),
                 CFixtureWebServer::Page("<html><body><pre>\nred shoes\t2014-05-01 10:20:30\tx\ty\n"
                                         "blue shoes\t2014-05-01 11:00:00\tx\ty\n</pre></body></html>",
                                         "text/plain"));
    ASSERT_TRUE(CSettingsStore::Set(SettingsKeys::ServiceTrends, server.Url(QStringLiteral("/trends?"))));

    CRequestQueue queue;
    int results = 0;
    // The handler stores each answer in the document, the same way the answer of a real request
    // would be stored.
    queue.SetResultHandler(
        [&](const QString& tag, const QString& kind, const QString& text, const QString&, bool success) {
            ++results;
            EXPECT_TRUE(success) << S(text);
            StoreTrendsResponse(doc, tag, kind, text);
        });
    const TrendsSelection selection{kTopSearchesSource, QStringLiteral("Hong Kong"), kMay1};
    ASSERT_EQ(RequestTrends(queue, selection), TrendsRequestResult::Queued);
    // The request is started by hand. RunEventsUntil then runs the event loop until the handler
    // has seen the answer.
    ASSERT_EQ(queue.TryStartNextRequest(), CRequestQueue::Started);
    ASSERT_TRUE(TestSupport::RunEventsUntil([&] { return results > 0; }));

    const auto requests = server.Requests();
    // The space of "Hong Kong" goes out escaped: a request line has no room for it.
    EXPECT_TRUE(requests.value(0).target.contains("region=Hong%20Kong&"))
        << requests.value(0).target.constData();
    ASSERT_EQ(requests.size(), 1);
    // The target gets a placeholder host so QUrl can parse it. The decoded query can then be
    // compared with the text the client signed.
    const QUrl sent(QStringLiteral("http://h") + QString::fromLatin1(requests[0].target));
    const QString query = QUrl::fromPercentEncoding(sent.query(QUrl::FullyEncoded).toLatin1());
    EXPECT_TRUE(query.startsWith(QStringLiteral("cmd=ghs&num=100&region=Hong Kong&fromdate=2014-05-01&s=")))
        << S(query);
    // The service can check the signature from what it received.
    const QString s = query.section(QStringLiteral("&s="), 1).section(u'&', 0, 0);
    const QString c = query.section(QStringLiteral("&c="), 1);
    // The check number received must equal TrendsCheckNumber of the received "s" text.
    EXPECT_EQ(c.toULong(), TrendsCheckNumber(s)) << S(query);

    // The selection's region and day find the stored row in the GHS cache. The page shows each
    // phrase in bold, and storing the answer marked the document as modified.
    EXPECT_EQ(
        S(GetCurrentTrendsData(&doc, selection)),
        "red shoes\t2014-05-01 10:20:30\tx\ty\nblue shoes\t2014-05-01 11:00:00\tx\ty\n");
    const QString page = RenderCurrentTrendsPage(&doc, selection);
    EXPECT_TRUE(page.contains(QStringLiteral("<b>red shoes</b>"))) << S(page);
    EXPECT_TRUE(page.contains(QStringLiteral("<b>blue shoes</b>")));
    EXPECT_TRUE(doc.IsModified());
}
