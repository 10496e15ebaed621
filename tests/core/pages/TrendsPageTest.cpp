/*
 * Tests the rendering of raw tab-separated trends answers into HTML pages, along with phrase
 * extraction, cache keys, Analyze-link parsing and reading the current answer from a project's
 * caches. The pure renderers get fixed hosts from TestHosts, so every expected link is known in
 * advance. The exact-byte tests pin the frame and the markup of a single row. The table-driven
 * cases check row counts, balanced tags and wanted or unwanted substrings. The fixture tests fill
 * a document's caches through FindOrAddTrendsRow before asking for the current page.
 */
#include "core/app/CSettingsStore.h"
#include "core/pages/TrendsPage.h"
#include "core/project/COrmondDoc.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Converts to std::string so EXPECT_EQ can compare against string literals and print a readable
// difference.
std::string S(const QString& s) {
    return s.toStdString();
}

// Fixed hosts keep the expected addresses short and predictable. todayOnly keeps its default,
// which the last test shows gives the "any specified date" text.
TrendsLinkHosts TestHosts() {
    TrendsLinkHosts h;
    h.google = QStringLiteral("http://g.test");
    h.bing = QStringLiteral("http://b.test");
    h.yahoo = QStringLiteral("http://y.test");
    h.trends = QStringLiteral("http://t.test");
    h.news = QStringLiteral("http://n.test");
    return h;
}

// Any source other than kTopSearchesSource goes to the trends renderer.
QString Render(int source, const QString& raw) {
    return source == kTopSearchesSource ? RenderTopSearchesPage(raw, TestHosts())
                                        : RenderTopTrendsPage(raw, TestHosts());
}

// The exact-byte tests expect this frame first, then the rows, then one closing "</div>\n" for the
// wrapper.
const char* const kSearchesFrameStart =
    "<div class=\"infobox\">\n"
    "<p>Find the top search phrases on <b>any specified date</b> (data available from <b>August 15, "
    "2013</b>). You can use this tool to get <b>insights</b> into what people are interested in, what "
    "keywords you may want to target and so on.</p>\n"
    "</div>\n"
    "<div class=\"wrapper\">\n";
// Matches the searches frame except for the word "trending".
const char* const kTrendsFrameStart =
    "<div class=\"infobox\">\n"
    "<p>Find the top trending phrases on <b>any specified date</b> (data available from <b>August 15, "
    "2013</b>). You can use this tool to get <b>insights</b> into what people are interested in, what "
    "keywords you may want to target and so on.</p>\n"
    "</div>\n"
    "<div class=\"wrapper\">\n";

// Expected links for the phrase "red shoes", in their fixed order and joined by "&nbsp; ". The
// space becomes '+' in each query, while the Analyze placeholder {{lu:...}} keeps the phrase as
// written.
const char* const kRedShoesLinks = "<a href=\"{{lu:red shoes}}\">Analyze</a>"
                                   "&nbsp; <a href=\"http://g.test/search?num=100&q=red+shoes\">Google</a>"
                                   "&nbsp; <a href=\"http://b.test/search?count=50&q=red+shoes\">Bing</a>"
                                   "&nbsp; <a href=\"http://y.test/search?n=100&p=red+shoes\">Yahoo</a>"
                                   "&nbsp; <a href=\"http://t.test/trends/explore?q=red+shoes\">Trends</a>"
                                   "&nbsp; <a href=\"http://n.test/news/search?q=red+shoes\">News</a>";

// Counts non-overlapping occurrences, which is enough for the tag-balance checks.
qsizetype Count(const QString& html, const char* what) {
    return html.count(QString::fromUtf8(what));
}

} // namespace

// A searches line is phrase, date, then fields that are not shown. Rows are numbered from 1, and
// "10:20:30" is cut after the minutes to "10:20".
TEST(TrendsPageTest, TopSearchesRowExactBytes) {
    const QString html =
        RenderTopSearchesPage(QStringLiteral("red shoes\t2013-08-15 10:20:30\tx\ty"), TestHosts());
    const std::string expected = std::string(kSearchesFrameStart) +
                                 "<div class=\"row\">\n"
                                 "<div class=\"indexbox\"><p>1</p>\n</div>\n"
                                 "<div class=\"phrasebox\"><p><b>red shoes</b></p>\n</div>\n"
                                 "<div class=\"datebox\"><p>2013-08-15 10:20</p>\n</div>\n"
                                 "<div class=\"controlbox\"><p>" +
                                 kRedShoesLinks +
                                 "</p>\n</div>\n<div class=\"clear\"></div>\n"
                                 "</div>\n<div class=\"clear\"></div>\n"
                                 "</div>\n";
    EXPECT_EQ(S(html), expected);
}

// A trends line is phrase, Twitter address, unused field, date, link, and more. The Twitter link
// comes before the shared links and Link comes after them. The '&' in the Twitter address is
// written as &amp; inside the attribute.
TEST(TrendsPageTest, TopTrendsRowExactBytes) {
    const QString raw = QStringLiteral(
        "red shoes\thttps://twitter.com/search?q=red%20shoes&src=tren\tx\t2013-08-15 10:20:30\t"
        "http://example.com/a\ty\tz");
    const std::string expected =
        std::string(kTrendsFrameStart) +
        "<div class=\"row\">\n"
        "<div class=\"indexbox\"><p>1</p>\n</div>\n"
        "<div class=\"phrasebox\"><p><b>red shoes</b></p>\n</div>\n"
        "<div class=\"datebox\"><p>2013-08-15 10:20</p>\n</div>\n"
        "<div class=\"controlbox\"><p>"
        "<a href=\"https://twitter.com/search?q=red%20shoes&amp;src=tren\">Twitter</a>"
        "&nbsp; " +
        kRedShoesLinks +
        "&nbsp; <a href=\"http://example.com/a\">Link</a>"
        "</p>\n</div>\n<div class=\"clear\"></div>\n"
        "</div>\n<div class=\"clear\"></div>\n"
        "</div>\n";
    EXPECT_EQ(S(RenderTopTrendsPage(raw, TestHosts())), expected);
}

// Each case names its source, its raw answer, the expected row count and the substrings that must
// or must not appear.
TEST(TrendsPageTest, RenderingCases) {
    struct Case {
        const char* name;
        int source;
        QString raw;
        int rows;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    // Counting from 0, field 10 is "-" and field 14 is an address. So the row gets an n02 link but
    // no n01 link.
    const QString searches15 =
        QStringLiteral("p\t2013-01-02 03:04:05\tc\t3\t4\t5\t6\t7\t8\t9\t-\t11\t12\t13\t"
                       "http://n2.test/x");
    const std::vector<Case> cases = {
        {"empty answer: the frame alone",
         kTopSearchesSource,
         QString(),
         0,
         {kSearchesFrameStart},
         {"class=\"row\""}},
        {"a service page head before the list",
         kTopSearchesSource,
         QStringLiteral(
             "<html><head><title>t</title></head><body><pre>\nalpha\t1:2\tc\td\nbeta\t3:4\tc\td\n"),
         2,
         {"<b>alpha</b>", "<b>beta</b>", "<p>2</p>"},
         {"title", "<pre>"}},
        {"empty lines and tab-only lines are not numbered",
         kTopSearchesSource,
         QStringLiteral("\n\na\tx\tc\td\n\t\t\n\nb\ty\tc\td\n"),
         2,
         {"<p>1</p>", "<p>2</p>", "<b>b</b>"},
         {"<p>3</p>"}},
        {"two tabs are one separator",
         kTopSearchesSource,
         QStringLiteral("a\t\t2013-01-01 10:00:00\tc\td"),
         1,
         {"<div class=\"datebox\"><p>2013-01-01 10:00</p>"},
         {}},
        {"a date without a colon is shown whole",
         kTopSearchesSource,
         QStringLiteral("a\t2013-01-01\tc\td"),
         1,
         {"<div class=\"datebox\"><p>2013-01-01</p>"},
         {}},
        {"field 10 of '-' gives no n01, field 14 gives n02",
         kTopSearchesSource,
         searches15,
         1,
         {"&nbsp; <a href=\"http://n2.test/x\">n02</a></p>\n</div>\n"},
         {"n01"}},
        {"a searches line with the phrase only still gets its links",
         kTopSearchesSource,
         QStringLiteral("red shoes"),
         1,
         {"<b>red shoes</b>", "<div class=\"datebox\"><p>&nbsp;</p>\n</div>\n<div class=\"controlbox\">",
          kRedShoesLinks},
         {}},
        {"a searches line of phrase and date",
         kTopSearchesSource,
         QStringLiteral("red shoes\t2013-08-15 10:20:30"),
         1,
         {"<p>2013-08-15 10:20</p>", kRedShoesLinks},
         {}},
        {"a trends line of phrase and Twitter address",
         kTopTrendsSource,
         QStringLiteral("red shoes\thttps://twitter.com/x"),
         1,
         {"<div class=\"datebox\"><p>&nbsp;</p>\n</div>\n"
          "<div class=\"controlbox\"><p><a href=\"https://twitter.com/x\">Twitter</a>&nbsp; <a href=\"{{lu:"},
         {"Link"}},
        {"a trends line of five fields shows its link",
         kTopTrendsSource,
         QStringLiteral("red shoes\thttps://twitter.com/x\tz\t2013-08-15 10:20:30\thttp://l.test/"),
         1,
         {"<p>2013-08-15 10:20</p>", "&nbsp; <a href=\"http://l.test/\">Link</a></p>"},
         {}},
        {"a trends link of '-' is not shown",
         kTopTrendsSource,
         QStringLiteral("a\thttps://twitter.com/x\tz\t2013-08-15 10:20:30\t-\ty\tz"),
         1,
         {"Twitter"},
         {"Link"}},
        {"markup in phrase and date is text",
         kTopSearchesSource,
         QStringLiteral("<script>alert(\"x\")</script> & co\t<b>1:2\tc\td"),
         1,
         {"<b>&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; co</b>",
          "<a href=\"{{lu:&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; co}}\">Analyze</a>",
          "<p>&lt;b&gt;1</p>"},
         {"<script", "<b>1"}},
        {"an apostrophe stays as it is: every attribute is in double quotes",
         kTopSearchesSource,
         QStringLiteral("men's shoes\t1:2\tc\td"),
         1,
         {"<b>men's shoes</b>", "<a href=\"{{lu:men's shoes}}\">Analyze</a>"},
         {"&#39;", "&apos;", "&#x27;"}},
        {"query characters of a phrase stay in its search term",
         kTopSearchesSource,
         QStringLiteral("AT&T c++ 50% \"x\" #tag"),
         1,
         {"http://g.test/search?num=100&q=AT%26T+c%2B%2B+50%25+%22x%22+%23tag\">Google</a>"},
         {}},
        {"addresses that are not web addresses are no links",
         kTopTrendsSource,
         QStringLiteral("a\tjavascript:alert(1)\tz\t2013-08-15 10:20:30\tdata:text/html,x\ty\tz"),
         1,
         {"<div class=\"controlbox\"><p><a href=\"{{lu:a}}\">Analyze</a>"},
         {"javascript", "data:", "Twitter", "Link"}},
        {"a quote in a field address cannot leave the attribute",
         kTopSearchesSource,
         QStringLiteral("p\t1:2\tc\t3\t4\t5\t6\t7\t8\t9\thttp://x.test/\"><img src=x>"),
         1,
         {"<a href=\"http://x.test/&quot;&gt;&lt;img src=x&gt;\">n01</a>"},
         {"<img"}},
    };
    // SCOPED_TRACE tags any failure with the case name, because all cases share the same
    // assertions.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString html = Render(c.source, c.raw);
        EXPECT_EQ(Count(html, "<div class=\"row\">"), c.rows);
        // Every box that opens closes, whatever the line held.
        EXPECT_EQ(Count(html, "<div"), Count(html, "</div>"));
        // A phrase-only line still opens and closes every paragraph.
        EXPECT_EQ(Count(html, "<p>"), Count(html, "</p>"));
        // Every numbered row gets exactly one control box, and an empty answer gets none.
        EXPECT_EQ(Count(html, "controlbox"), c.rows);
        for (const char* p : c.present)
            EXPECT_TRUE(html.contains(QString::fromUtf8(p))) << p << "\n" << S(html);
        for (const char* a : c.absent)
            EXPECT_FALSE(html.contains(QString::fromUtf8(a))) << a << "\n" << S(html);
    }
}

TEST(TrendsPageTest, ControlBoxClosesAfterTheLastField) {
    // Lines that end on a link position: the link, then the box closes.
    const QString searches =
        RenderTopSearchesPage(QStringLiteral("p\t1:2\tc\t3\t4\t5\t6\t7\t8\t9\thttp://n1.test/"), TestHosts());
    EXPECT_TRUE(searches.contains(QStringLiteral(
        "<a href=\"http://n1.test/\">n01</a></p>\n</div>\n<div class=\"clear\"></div>\n</div>\n")));
    // This trends line has fields after its link ("y", "z"), yet nothing is written between Link
    // and the closing tags.
    const QString trends =
        RenderTopTrendsPage(QStringLiteral("p\thttps://t.test/\tz\t1:2\thttp://l.test/\ty\tz"), TestHosts());
    EXPECT_TRUE(trends.contains(QStringLiteral(
        "<a href=\"http://l.test/\">Link</a></p>\n</div>\n<div class=\"clear\"></div>\n</div>\n")));
}

// ExtractTrendPhrases appends the first non-empty field of each line that holds text, keeping what
// the list already held. Text up to "<pre>\n" is dropped, but a "<pre>" with no newline after it
// is kept as part of the phrase. Phrases are copied raw, with markup unescaped.
TEST(TrendsPageTest, ExtractTrendPhrases) {
    const struct {
        QString raw;
        QStringList phrases;
    } cases[] = {
        {QString(), {}},
        {QStringLiteral("x<pre>\na\tb\nc\td"), {QStringLiteral("a"), QStringLiteral("c")}},
        {QStringLiteral("\t\tlead\tx\n\n\t\n<b>&</b>"), {QStringLiteral("lead"), QStringLiteral("<b>&</b>")}},
        {QStringLiteral("no list marker<pre>here\nb"),
         {QStringLiteral("no list marker<pre>here"), QStringLiteral("b")}},
    };
    for (const auto& c : cases) {
        // The "kept" entry proves the function appends rather than replacing the list.
        QStringList phrases{QStringLiteral("kept")};
        // The return value is the list size after appending, so here it is one more than the
        // number of phrases found.
        EXPECT_EQ(ExtractTrendPhrases(c.raw, phrases), c.phrases.size() + 1);
        EXPECT_EQ(phrases, QStringList{QStringLiteral("kept")} + c.phrases) << S(c.raw);
    }
}

TEST(TrendsPageTest, TrendsKeys) {
    // The key is the region as given, a ';', then the day as yyyy-MM-dd.
    EXPECT_EQ(S(TrendsKey(QStringLiteral("Hong Kong"), CDateValue::FromYmd(2014, 5, 1))),
              "Hong Kong;2014-05-01");
    // The time of day does not count.
    EXPECT_EQ(S(TrendsDayText(CDateValue::FromYmd(2014, 5, 1).AddDays(0.75))), "2014-05-01");
    // A default-constructed date is formatted rather than rejected, and this pins that text.
    EXPECT_EQ(S(TrendsDayText(CDateValue())), "-001--1--1");
}

// A link matches when it is {{lu:...}} either raw or percent-encoded under qrc:/pages/. The prefix
// is matched without case ("LU"), and the phrase is percent-decoded, so %C3%A9 becomes é. In the
// third case both '#' signs are dropped: "%23World%20Cup#x" gives "World Cupx".
TEST(TrendsPageTest, PhraseFromTrendsLink) {
    const struct {
        const char* address;
        bool ok;
        const char* phrase;
    } cases[] = {
        {"{{lu:red shoes}}", true, "red shoes"},
        {"qrc:/pages/%7B%7Blu:red%20shoes%7D%7D", true, "red shoes"},
        {"qrc:/pages/%7B%7BLU:%23World%20Cup#x%7D%7D", true, "World Cupx"},
        {"{{lu:caf%C3%A9}}", true, "caf\xC3\xA9"},
        {"{{lu:}}", true, ""},
        {"http://www.google.com/search?q=red", false, ""},
        {"{{lu:open", false, ""},
    };
    for (const auto& c : cases) {
        // The sentinel shows that a failed match leaves the output untouched, while "{{lu:}}"
        // succeeds with an empty phrase.
        QString phrase = QStringLiteral("untouched");
        EXPECT_EQ(PhraseFromTrendsLink(QString::fromUtf8(c.address), phrase), c.ok) << c.address;
        EXPECT_EQ(S(phrase), c.ok ? c.phrase : "untouched") << c.address;
    }
}

// Members are built in declaration order, so the settings home exists before doc is constructed
// and is destroyed after it.
class TrendsDocTest : public ::testing::Test {
protected:
    TestSupport::ScopedSettingsHome home;
    COrmondDoc doc;

    void Store(CPivotedTableData& cache, const QString& key, const QString& raw) {
        // FindOrAddTrendsRow sets row to the matching or newly added row; -1 is only the value
        // before the call.
        int row = -1;
        doc.FindOrAddTrendsRow(cache, key, row);
        // The renderers read the raw answer from the RawData column.
        cache.SetCellText(row, QStringLiteral("RawData"), raw);
    }
};

TEST_F(TrendsDocTest, CurrentDataFromTheCacheOfTheSource) {
    const CDateValue day = CDateValue::FromYmd(2014, 5, 1);
    // Top searches are read from m_GhsTrendsCache and top trends from m_TrendsCache, both under
    // the same "region;day" key.
    Store(doc.m_GhsTrendsCache, QStringLiteral("USA;2014-05-01"), QStringLiteral("ghs phrase\t1:2\tc\td"));
    Store(doc.m_TrendsCache, QStringLiteral("USA;2014-05-01"),
          QStringLiteral("trend phrase\tu\tc\t1:2\tl\tx\ty"));
    // An empty stored answer stands for a failed request. It renders as the frame with no rows,
    // whereas a missing key gives an empty page.
    Store(doc.m_TrendsCache, QStringLiteral("UK;2014-05-01"), QString());

    // Together these cases show that the time of day is ignored (0.5 days later still matches),
    // the region is case-sensitive, source 2 matches neither cache, and a missing selection or
    // document gives empty data and an empty page.
    const struct {
        const char* name;
        bool withDoc;
        std::optional<TrendsSelection> selection;
        const char* data;
        const char* inPage; // nullptr: empty page
    } cases[] = {
        {"top searches", true, TrendsSelection{kTopSearchesSource, QStringLiteral("USA"), day},
         "ghs phrase\t1:2\tc\td", "<b>ghs phrase</b>"},
        {"top trends", true, TrendsSelection{kTopTrendsSource, QStringLiteral("USA"), day.AddDays(0.5)},
         "trend phrase\tu\tc\t1:2\tl\tx\ty", "<b>trend phrase</b>"},
        {"a failed request: the frame without rows", true,
         TrendsSelection{kTopTrendsSource, QStringLiteral("UK"), day}, "",
         "<div class=\"wrapper\">\n</div>\n"},
        {"another day", true, TrendsSelection{kTopSearchesSource, QStringLiteral("USA"), day.AddDays(1)}, "",
         nullptr},
        {"the key is case-sensitive", true, TrendsSelection{kTopSearchesSource, QStringLiteral("usa"), day},
         "", nullptr},
        {"a source outside the box", true, TrendsSelection{2, QStringLiteral("USA"), day}, "", nullptr},
        {"no selection", true, std::nullopt, "", nullptr},
        {"no project", false, TrendsSelection{kTopSearchesSource, QStringLiteral("USA"), day}, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null document must be accepted and must give no data.
        const COrmondDoc* d = c.withDoc ? &doc : nullptr;
        EXPECT_EQ(S(GetCurrentTrendsData(d, c.selection)), c.data);
        const QString page = RenderCurrentTrendsPage(d, c.selection);
        if (c.inPage)
            EXPECT_TRUE(page.contains(QString::fromUtf8(c.inPage))) << S(page);
        else
            EXPECT_TRUE(page.isEmpty()) << S(page);
    }
}

// Without a hosts argument the renderers build hosts from the settings at each call, so the later
// Set calls change the next page.
TEST_F(TrendsDocTest, LinkHostsComeFromTheSettings) {
    using namespace SettingsKeys;
    // Defaults: Google's "{domain}" becomes "com".
    QString html = RenderTopSearchesPage(QStringLiteral("red shoes"));
    for (const char* link :
         {"https://www.google.com/search?num=100&q=", "https://www.bing.com/search?count=50&q=",
          "https://search.yahoo.com/search?n=100&p=", "https://www.google.com/trends/explore?q=",
          "https://news.google.com/news/search?q="})
        EXPECT_TRUE(html.contains(QString::fromUtf8(link) + QStringLiteral("red+shoes"))) << link;

    // "{domain}" is replaced in a configured Google host as well.
    ASSERT_TRUE(CSettingsStore::Set(ServiceGoogle, QStringLiteral("http://127.0.0.1:8001/{domain}")));
    ASSERT_TRUE(CSettingsStore::Set(ServiceBing, QStringLiteral("http://127.0.0.1:8002")));
    ASSERT_TRUE(CSettingsStore::Set(ServiceYahoo, QStringLiteral("http://127.0.0.1:8003")));
    ASSERT_TRUE(CSettingsStore::Set(ServiceGoogleTrends, QStringLiteral("http://127.0.0.1:8004")));
    ASSERT_TRUE(CSettingsStore::Set(ServiceGoogleNews, QStringLiteral("http://127.0.0.1:8005")));
    html = RenderTopTrendsPage(QStringLiteral("red shoes"));
    for (const char* link : {"\"http://127.0.0.1:8001/com/search?num=100&q=red+shoes\">Google",
                             "\"http://127.0.0.1:8002/search?count=50&q=red+shoes\">Bing",
                             "\"http://127.0.0.1:8003/search?n=100&p=red+shoes\">Yahoo",
                             "\"http://127.0.0.1:8004/trends/explore?q=red+shoes\">Trends",
                             "\"http://127.0.0.1:8005/news/search?q=red+shoes\">News"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(link))) << link << "\n" << S(html);
}

// todayOnly replaces "any specified date" with "today" and drops the 2013 start-date sentence.
TEST(TrendsPageTest, WithoutATrendsServiceThePageSaysToday) {
    TrendsLinkHosts hosts = TestHosts();
    EXPECT_TRUE(RenderTopTrendsPage(QStringLiteral("red shoes"), hosts).contains("<b>any specified date</b>"));
    hosts.todayOnly = true;
    const QString today = RenderTopTrendsPage(QStringLiteral("red shoes"), hosts);
    EXPECT_TRUE(today.contains("<b>today</b>"));
    EXPECT_FALSE(today.contains("any specified date"));
    EXPECT_FALSE(today.contains("2013"));

    TestSupport::ScopedSettingsHome home;
    // With no trends service configured, FromSettings sets todayOnly; setting ServiceTrends to any
    // address clears it.
    EXPECT_TRUE(TrendsLinkHosts::FromSettings().todayOnly);
    ASSERT_TRUE(CSettingsStore::Set(SettingsKeys::ServiceTrends, QStringLiteral("http://127.0.0.1:9/t?")));
    EXPECT_FALSE(TrendsLinkHosts::FromSettings().todayOnly);
}
