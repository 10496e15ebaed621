/*
 * Tests CSearchResultTableData, a table with one row per keyword (matched ignoring case) holding
 * each engine's stored page and lookup time. Stored pages feed an analysis that parses them into
 * per-engine titles and URLs (index 0 Google, 1 Yahoo, 2 Bing, 3 DuckDuckGo), ranks titles by
 * position weight, and builds keyword suggestions from repeated words and phrases. The suggestions
 * are cached in the row's "Keyword Suggestions" cell, and the analysis reads them from that cache
 * while it is filled. ClearEngineLookups empties the cache and requires Google, Yahoo and Bing to
 * be stored again before AllEnginesLooked holds. Two seeded random tests check that CollectPhrases
 * and CStopWordFilter agree with simpler reference versions.
 */
#include "core/text/TextHelpers.h"
#include "core/research/CSearchResultTableData.h"
#include "core/research/CStopWordFilter.h"
#include "core/research/IRequestQueue.h"
#include "core/research/ResearchText.h"
#include "core/util/DateText.h"
#include "support/TestSupport.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <array>
#include <vector>

namespace {

// Result pages the three parsers read, made from titles and snippets.
QString GooglePage(const QStringList& titles, const QStringList& snippets = {}) {
    QString page = "<html><body>";
    // snippets.value(i) yields an empty string past the end, so callers may pass titles alone.
    // Each result gets a distinct g<i>.example link.
    for (qsizetype i = 0; i < titles.size(); ++i)
        page += QStringLiteral("<h3 class=\"r\"><a href=\"http://g%1.example/\">%2</a></h3><div>%3</div>")
                    .arg(i)
                    .arg(titles[i], snippets.value(i));
    return page + "</body></html>";
}

// Each result sits in its own "yst result" block with a y<i>.example host heading. There is no
// page wrapper around them.
QString YahooPage(const QStringList& titles, const QStringList& snippets = {}) {
    QString page;
    for (qsizetype i = 0; i < titles.size(); ++i)
        page += QStringLiteral("<div class=\"yst result\"><h3>%1</h3><h4>y%2.example</h4><p>%3</p></div>")
                    .arg(titles[i])
                    .arg(i)
                    .arg(snippets.value(i));
    return page;
}

// Each RSS item carries a b<i>.example link. The URL tests check these for Bing.
QString BingRss(const QStringList& titles, const QStringList& snippets = {}) {
    QString page = "<rss><channel>";
    for (qsizetype i = 0; i < titles.size(); ++i)
        page += QStringLiteral("<item><title>%1</title><link>http://b%2.example/</link>"
                               "<description>%3</description></item>")
                    .arg(titles[i])
                    .arg(i)
                    .arg(snippets.value(i));
    return page + "</channel></rss>";
}

class SearchResultTableTest : public ::testing::Test {
protected:
    TestSupport::ScopedSettingsHome home;
    // A new table per test. SuggestionRules reuses it across cases by assigning a fresh object.
    CSearchResultTableData table;

    // These three are the engines AllEnginesLooked waits for, so one call makes a row ready for
    // analysis.
    void StoreAll(const QString& keyword, const QString& google, const QString& yahoo, const QString& bing) {
        table.StoreLookupResult(keyword, "Google", google);
        table.StoreLookupResult(keyword, "Yahoo", yahoo);
        table.StoreLookupResult(keyword, "Bing", bing);
    }
    // The row is found ignoring case, and the column comes from LookupAtColumn, e.g. "Google
    // Lookup At". The time is stored as an OLE date, which is how NeedsLookup reads it.
    void SetLookupTime(const QString& keyword, const QString& engine, const CDateValue& when) {
        table.SetCellDate(table.FindRowNoCase("Keyword", keyword),
                          CSearchResultTableData::LookupAtColumn(engine), when.GetOleDate());
    }
    // Pairs each ranked title with its raw strength in table order, so comparisons also check the
    // ranking order.
    std::vector<std::pair<QString, double>> Titles() const {
        std::vector<std::pair<QString, double>> out;
        for (int i = 0; i < table.m_TitleTable.GetRowCount(); ++i)
            out.emplace_back(table.m_TitleTable.GetCellText(i, "Title"),
                             table.m_TitleTable.GetCell(i, "Raw Strength").AsReal());
        return out;
    }
    // Frequencies are stored as integers and narrowed to int for comparison.
    std::vector<std::pair<QString, int>> Suggestions() const {
        std::vector<std::pair<QString, int>> out;
        for (int i = 0; i < table.m_SuggestionTable.GetRowCount(); ++i)
            out.emplace_back(table.m_SuggestionTable.GetCellText(i, "Keyword"),
                             int(table.m_SuggestionTable.GetCell(i, "Frequency").AsInteger()));
        return out;
    }
};

} // namespace

TEST_F(SearchResultTableTest, StoreLookupResult) {
    // An empty keyword or engine name is rejected, and no row is created.
    EXPECT_FALSE(table.StoreLookupResult("", "Google", "page"));
    EXPECT_FALSE(table.StoreLookupResult("shoes", "", "page"));
    EXPECT_EQ(table.GetRowCount(), 0);

    EXPECT_TRUE(table.StoreLookupResult("Red Shoes", "Google", "first"));
    // The second spelling reuses the existing row: the keyword keeps its first spelling, while the
    // page is overwritten.
    EXPECT_TRUE(table.StoreLookupResult("red shoes", "Google", "second"));
    EXPECT_TRUE(table.StoreLookupResult("red shoes", "Bing", ""));
    ASSERT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetCellText(0, "Keyword"), "Red Shoes");
    EXPECT_EQ(table.GetCellText(0, "Google Data"), "second");
    // An empty page is still stored as a string value, not left as an empty cell.
    EXPECT_EQ(table.GetCell(0, "Bing Data").Type(), VT_BSTR);
    EXPECT_EQ(table.GetCell(0, "Google Lookup At").Type(), VT_DATE);
}

// The third argument is an age limit in minutes. A missing row or a missing engine lookup always
// needs a lookup.
TEST_F(SearchResultTableTest, NeedsLookupByAge) {
    EXPECT_TRUE(table.NeedsLookup("shoes", "Google", 10));
    table.StoreLookupResult("shoes", "Google", "page");
    EXPECT_FALSE(table.NeedsLookup("SHOES", "Google", 10));
    EXPECT_TRUE(table.NeedsLookup("shoes", "Yahoo", 10));
    const struct {
        CDateValue when;
        bool needed;
    } cases[] = {
        {NowMinusMinutes(11), true},
        {NowMinusMinutes(9), false},
        {NowPlusMinutes(60), false}, // a time in the future counts as fresh
        {CDateValue::FromYmd(1970, 6, 1), true},
    };
    // With a limit of 10, a lookup 11 minutes old is stale and one 9 minutes old is fresh. A
    // future time counts as fresh, and a date long past is stale.
    for (const auto& c : cases) {
        SetLookupTime("shoes", "Google", c.when);
        EXPECT_EQ(table.NeedsLookup("shoes", "Google", 10), c.needed) << c.when.GetOleDate();
    }
    // A lookup time that is not a date counts as no lookup at all.
    table.SetCellText(0, "Google Lookup At", "yesterday");
    EXPECT_TRUE(table.NeedsLookup("shoes", "Google", 10));
}

TEST_F(SearchResultTableTest, QueueLookupJobOnce) {
    QStringList lines;
    CRequestLineList jobs(lines);
    // Jobs go out as "url::keyword::engine".
    EXPECT_TRUE(table.QueueLookupJob("shoes", "Google", "http://g/", true, jobs));
    // This job differs from the first only in case across keyword, engine and url, so it is
    // refused.
    EXPECT_FALSE(table.QueueLookupJob("Shoes", "GOOGLE", "http://G/", true, jobs));
    EXPECT_EQ(lines, QStringList({"http://g/::shoes::Google"}));
    // A fresh lookup is not queued again unless forced.
    table.StoreLookupResult("shoes", "Yahoo", "page");
    // The lookup stored just before is fresh, so the job is skipped. Forcing it queues it anyway.
    EXPECT_FALSE(table.QueueLookupJob("shoes", "Yahoo", "http://y/", false, jobs));
    EXPECT_TRUE(table.QueueLookupJob("shoes", "Yahoo", "http://y/", true, jobs));
}

// Every engine here has a lookup at most a minute old, so an unforced call queues none. A forced
// call queues all four, in the order Google, Yahoo, Bing, DuckDuckGo, with "uk" addresses from
// SearchQueries. The stored pages are empty, and AllEnginesLooked still reports false.
TEST_F(SearchResultTableTest, QueueSearchLookups) {
    StoreAll("red shoes", "", "", "");
    table.StoreLookupResult("red shoes", "DuckDuckGo", "");
    SetLookupTime("red shoes", "Google", NowMinusMinutes(1));
    QStringList lines;
    CRequestLineList jobs(lines);
    EXPECT_EQ(table.QueueSearchLookups(jobs, "red shoes", "all", "uk", false), 0);
    EXPECT_EQ(table.QueueSearchLookups(jobs, "red shoes", "all", "uk", true), 4);
    EXPECT_EQ(
        lines,
        QStringList({"https://www.google.co.uk/search?q=red+shoes&num=100&gl=uk::red shoes::Google",
                     "https://search.yahoo.com/search?p=red+shoes&n=100&vc=gb::red shoes::Yahoo",
                     "https://www.bing.com/search?q=red+shoes&count=50&setlang=en-US&format=rss&setmkt=en-GB&"
                     "showResults=1::red shoes::Bing",
                     "https://html.duckduckgo.com/html/?q=red+shoes&kl=uk-en::red shoes::DuckDuckGo"}));
    EXPECT_FALSE(table.AllEnginesLooked("red shoes"));

    QStringList only;
    CRequestLineList onlyJobs(only);
    // The engine filter matches "YAHOO" ignoring case and queues only Yahoo, tagged with the
    // spelling "Yahoo".
    EXPECT_EQ(table.QueueSearchLookups(onlyJobs, "boots", "YAHOO", "us", false), 1);
    EXPECT_TRUE(only.value(0).endsWith("::boots::Yahoo"));
}

// DuckDuckGo is not needed; Google, Yahoo and Bing are enough.
TEST_F(SearchResultTableTest, AllEnginesLookedAndClear) {
    EXPECT_FALSE(table.AllEnginesLooked("shoes"));
    StoreAll("shoes", "g", "y", "b");
    table.SetCellText(0, "Keyword Suggestions", "Shoe Box|2*");
    EXPECT_TRUE(table.AllEnginesLooked("shoes"));
    // Clearing matches the row ignoring case. It empties the suggestion cache and keeps the stored
    // pages, yet AllEnginesLooked turns false until all three engines are stored again.
    table.ClearEngineLookups("Shoes");
    EXPECT_FALSE(table.AllEnginesLooked("shoes"));
    EXPECT_TRUE(table.GetCellText(0, "Keyword Suggestions").isEmpty());
    EXPECT_EQ(table.GetCellText(0, "Google Data"), "g");
    table.StoreLookupResult("shoes", "Google", "g2");
    table.StoreLookupResult("shoes", "Yahoo", "y2");
    EXPECT_FALSE(table.AllEnginesLooked("shoes"));
    table.StoreLookupResult("shoes", "Bing", "b2");
    EXPECT_TRUE(table.AllEnginesLooked("shoes"));
}

TEST_F(SearchResultTableTest, AnalysisNeedsARowAndAllEngines) {
    // With no row there is nothing to analyze, so the call fails.
    EXPECT_FALSE(table.AnalyzeSearchResults("shoes"));
    table.StoreLookupResult("shoes", "Google", GooglePage({"Shoes"}));
    // With only Google stored, the call still succeeds but builds no titles and no result URLs.
    EXPECT_TRUE(table.AnalyzeSearchResults("shoes"));
    EXPECT_EQ(table.m_TitleTable.GetRowCount(), 0);
    EXPECT_TRUE(table.m_ResultUrls[0].isEmpty());
}

TEST_F(SearchResultTableTest, TitleWeights) {
    // The weight is 1,000,000 / (rank + 1)^2: rank 0 gives 1,000,000, rank 1 gives 250,000, and
    // rank 9 gives 1,000,000 / 100 = 10,000.
    EXPECT_EQ(CSearchResultTableData::TitleWeight(0), 1000000.0);
    EXPECT_EQ(CSearchResultTableData::TitleWeight(1), 250000.0);
    EXPECT_EQ(CSearchResultTableData::TitleWeight(9), 10000.0);
    // Worked case: "Shoes" is Google rank 0 plus Yahoo rank 1, so 1,000,000 + 250,000. "Laces" is
    // Google rank 2 plus Yahoo rank 0, so 1,000,000 / 9 + 1,000,000. Bing's "shoes" is matched by
    // exact case, so it ranks on its own. Titles are ordered by falling strength.
    StoreAll("shoes", GooglePage({"Shoes", "Boots", "Laces"}), YahooPage({"Laces", "Shoes"}),
             BingRss({"shoes"}));
    ASSERT_TRUE(table.AnalyzeSearchResults("shoes"));
    const std::vector<std::pair<QString, double>> expected = {
        {"Shoes", 1250000.0},
        {"Laces", 1000000.0 + 1000000.0 / 9.0},
        {"shoes", 1000000.0}, // another spelling is another title
        {"Boots", 250000.0},
    };
    EXPECT_EQ(Titles(), expected);
    EXPECT_EQ(table.m_ResultTitles[1], QStringList({"Laces", "Shoes"}));
    EXPECT_EQ(table.m_ResultUrls[2], QStringList({"http://b0.example/"}));
}

TEST_F(SearchResultTableTest, SuggestionRules) {
    // Fifty snippets of "zebra zebra" put the word in exactly 100 times.
    const QStringList hundredZebras(50, "zebra zebra");
    const struct {
        const char* name;
        QString keyword, google, yahoo, bing;
        std::vector<std::pair<QString, int>> suggestions;
        QString cache;
    } cases[] = {
        {"a phrase twice is suggested, once is not",
         "shoes",
         GooglePage({"Red Running Shoes", "Running Shoes Sale"}),
         YahooPage({}),
         BingRss({}),
         {{"Running Shoes", 2}},
         "Running Shoes|2*"},
        {"a word 100 times is not suggested",
         "zebra",
         GooglePage({}),
         YahooPage({}),
         BingRss(QStringList(50, ""), hundredZebras),
         {},
         ""},
        {"a word 101 times is",
         "zebra",
         GooglePage({}),
         YahooPage({"Zebra"}, {"x"}),
         BingRss(QStringList(50, ""), hundredZebras),
         {{"Zebra", 101}},
         "Zebra|101*"},
        {"stop words and single characters are not",
         "zebra",
         GooglePage({}),
         YahooPage({}),
         BingRss(QStringList(50, ""), QStringList(50, "the x the x the x")),
         {},
         ""},
        {"a two-word keyword gets no single words",
         "zebra crossing",
         GooglePage({}),
         YahooPage({"Zebra"}),
         BingRss(QStringList(50, ""), hundredZebras),
         {},
         ""},
        // RSS titles keep their commas, so title case leaves a word after one
        // in lower case.
        {"a phrase is suggested in its last spelling",
         "shoes",
         GooglePage({"Running Shoes"}),
         YahooPage({}),
         BingRss({"x,running shoes"}),
         {{"running Shoes", 2}},
         "running Shoes|2*"},
        {"a phrase is suggested in its last spelling, other order",
         "shoes",
         GooglePage({"Other", "Running Shoes"}),
         YahooPage({}),
         BingRss({"x,running shoes"}),
         {{"Running Shoes", 2}},
         "Running Shoes|2*"},
        {"the last run in sorted order counts",
         "time",
         GooglePage({"Zulu Time Now", "Zulu Time Zone", "Alpha Time"}),
         YahooPage({}),
         BingRss({}),
         {{"Zulu Time", 2}},
         "Zulu Time|2*"},
        {"the 50th result of an engine counts",
         "zebra",
         GooglePage({"Zebra Stripe"}),
         YahooPage({}),
         BingRss(QStringList(50, ""), QStringList(49, "") << "Zebra Stripe"),
         {{"Zebra Stripe", 2}},
         "Zebra Stripe|2*"},
        {"the 51st does not",
         "zebra",
         GooglePage({"Zebra Stripe"}),
         YahooPage({}),
         BingRss(QStringList(51, ""), QStringList(50, "") << "Zebra Stripe"),
         {},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a default object resets the shared fixture table, so earlier cases leave no
        // rows or phrase lists behind.
        CSearchResultTableData fresh;
        table = fresh;
        StoreAll(c.keyword, c.google, c.yahoo, c.bing);
        // Phrases need two occurrences, and a single word needs more than 100. Stop words and
        // one-letter words are never suggested, and a two-word keyword suppresses single words.
        // Each engine contributes at most 50 results.
        ASSERT_TRUE(table.AnalyzeSearchResults(c.keyword));
        EXPECT_EQ(Suggestions(), c.suggestions);
        EXPECT_EQ(table.GetCellText(0, "Keyword Suggestions"), c.cache);
    }
}

TEST_F(SearchResultTableTest, SuggestionsSortedByFrequency) {
    // Three copies of "Red Shoes Sale" give every sub-phrase of two or more words a count of 3.
    // "Sale" alone stays far below the single-word threshold.
    StoreAll("shoes",
             GooglePage({"Red Shoes Sale", "Red Shoes Sale", "Red Shoes Sale", "Blue Shoes", "Blue Shoes"}),
             YahooPage({}), BingRss({}));
    ASSERT_TRUE(table.AnalyzeSearchResults("shoes"));
    const std::vector<std::pair<QString, int>> expected = {
        {"Red Shoes", 3}, {"Red Shoes Sale", 3}, {"Shoes Sale", 3}, {"Blue Shoes", 2}};
    auto got = Suggestions();
    // Equal frequencies may come in any order.
    std::sort(got.begin(), got.begin() + 3);
    // Suggestions are ordered by falling frequency.
    EXPECT_EQ(got, expected);
}

// The cache format is "phrase|count", with "*" ending each entry.
TEST_F(SearchResultTableTest, SuggestionCacheIsReadBack) {
    StoreAll("shoes", GooglePage({"Red Running Shoes", "Running Shoes Sale"}), YahooPage({}), BingRss({}));
    ASSERT_TRUE(table.AnalyzeSearchResults("shoes"));
    ASSERT_EQ(table.GetCellText(0, "Keyword Suggestions"), "Running Shoes|2*");
    // The cache, not the pages, gives the suggestions while it is there.
    table.SetCellText(0, "Keyword Suggestions", "|5*Alpha|3*NoBar**Beta|x7*Gamma|12abc*");
    // Entries with an empty phrase or no "|" are dropped, and empty entries are skipped. A count
    // is read from its leading digits: "x7" gives 0 and "12abc" gives 12. The result is then
    // sorted by frequency, while the title table is still rebuilt from the pages.
    ASSERT_TRUE(table.AnalyzeSearchResults("shoes"));
    const std::vector<std::pair<QString, int>> expected = {{"Gamma", 12}, {"Alpha", 3}, {"Beta", 0}};
    EXPECT_EQ(Suggestions(), expected);
    EXPECT_EQ(table.m_TitleTable.GetRowCount(), 2);
    // Clearing the lookups drops the cache; the next complete set computes again.
    table.ClearEngineLookups("shoes");
    StoreAll("shoes", GooglePage({"Red Running Shoes", "Running Shoes Sale"}), YahooPage({}), BingRss({}));
    ASSERT_TRUE(table.AnalyzeSearchResults("shoes"));
    EXPECT_EQ(Suggestions(), (std::vector<std::pair<QString, int>>{{"Running Shoes", 2}}));
}

TEST_F(SearchResultTableTest, CollectPhrases) {
    // Tokens are title-cased and split on spaces and commas. Single words lose outer apostrophes,
    // and "'believin'" stays lower case because its first character is an apostrophe. Phrases keep
    // earlier tokens as they are. Any phrase repeating a word is dropped: "A A" and "A A B" are
    // left out, while "A B" is kept.
    table.CollectPhrases("don't stop, 'believin'", "a a b");
    EXPECT_EQ(table.m_PhraseLists[0], QStringList({"Don't", "Stop", "believin", "A", "A", "B"}));
    EXPECT_EQ(table.m_PhraseLists[1], QStringList({"Don't Stop", "Stop believin", "A B"}));
    EXPECT_EQ(table.m_PhraseLists[2], QStringList({"Don't Stop believin"}));
    EXPECT_TRUE(table.m_PhraseLists[3].isEmpty());

    // CollectPhrases appends to these lists, so they are emptied before the second call.
    for (QStringList& list : table.m_PhraseLists)
        list.clear();
    // Earlier tokens keep their apostrophes; snippets give no 4-word phrases.
    table.CollectPhrases("'tis one two three", "'tis one two three");
    EXPECT_EQ(table.m_PhraseLists[1].value(0), "'tis One");
    EXPECT_EQ(table.m_PhraseLists[3], QStringList({"'tis One Two Three"}));
    EXPECT_EQ(table.m_PhraseLists[0].value(0), "tis");
}

namespace {

// The phrase collection written plainly, asking HasRepeatedWord of every
// phrase.
std::array<QStringList, 4> PlainPhrases(const QString& title, const QString& snippet) {
    // Slot m holds phrases of m + 1 words, matching m_PhraseLists.
    std::array<QStringList, 4> lists;
    const QString texts[2] = {TitleCase(title), TitleCase(snippet)};
    for (int t = 0; t < 2; ++t) {
        QStringList tokens;
        for (const QString& piece : texts[t].split(u' '))
            for (const QString& token : piece.split(u','))
                if (!token.isEmpty())
                    tokens.append(token);
        for (qsizetype j = 0; j < tokens.size(); ++j) {
            QString word = tokens[j];
            while (word.startsWith(u'\'')) {
                word.remove(0, 1);
            }
            while (word.endsWith(u'\'')) {
                word.chop(1);
            }
            lists[0].append(word);
            if (j < 1)
                continue;
            // Only the newest word is stripped of apostrophes; the earlier tokens go in as they
            // were split.
            const QString two = tokens[j - 1] + u' ' + word;
            if (!HasRepeatedWord(two))
                lists[1].append(two);
            if (j < 2)
                continue;
            const QString three = tokens[j - 2] + u' ' + two;
            if (!HasRepeatedWord(three))
                lists[2].append(three);
            // Four-word phrases come only from the title (t == 0).
            if (j < 3 || t == 1)
                continue;
            const QString four = tokens[j - 3] + u' ' + three;
            if (!HasRepeatedWord(four))
                lists[3].append(four);
        }
    }
    return lists;
}

QString RandomText(QRandomGenerator& random) {
    // These pieces cover stop words, one-letter words, upper and lower case pairs including
    // non-ASCII ones, bare and nested apostrophes, a tab, a semicolon, and runs of spaces and
    // commas.
    static const QStringList pieces = {"the",
                                       "a",
                                       "X",
                                       "x",
                                       QString::fromUtf16(u"\u00dcnd"),
                                       QString::fromUtf16(u"\u00fcnd"),
                                       "'",
                                       "''a'",
                                       "a;b",
                                       "b",
                                       "c\td",
                                       "shoe",
                                       "Shoe",
                                       "of",
                                       " ",
                                       ",",
                                       ",,",
                                       "  "};
    QString text;
    // Each text has 0 to 11 pieces. Two times in three a separator follows, and that separator is
    // a comma one time in four.
    const int n = int(random.bounded(12));
    for (int i = 0; i < n; ++i) {
        text += pieces[random.bounded(int(pieces.size()))];
        if (random.bounded(3) != 0)
            text += random.bounded(4) == 0 ? u',' : u' ';
    }
    return text;
}

} // namespace

TEST(SearchResultPhrases, CollectionMatchesThePlainWordTest) {
    // The fixed seed makes every run draw the same 3000 pairs, so a failure can be reproduced. The
    // printed title and snippet identify the case.
    QRandomGenerator random(20261213);
    for (int round = 0; round < 3000; ++round) {
        const QString title = RandomText(random), snippet = RandomText(random);
        CSearchResultTableData table;
        table.CollectPhrases(title, snippet);
        const std::array<QStringList, 4> expected = PlainPhrases(title, snippet);
        for (size_t m = 0; m < 4; ++m)
            ASSERT_EQ(table.m_PhraseLists[m], expected[m])
                << title.toStdString() << " | " << snippet.toStdString();
    }
}

TEST(SearchResultPhrases, StopWordFilterMatchesTheTextHelper) {
    QRandomGenerator random(7);
    const QString keywords[] = {"red shoes", "the shoes", "a", "", QString::fromUtf16(u"\u00dcND x")};
    for (const QString& keyword : keywords) {
        // The filter is built once per keyword, and its answer must equal the free function's for
        // that same keyword. The keywords include stop words, an empty keyword and a non-ASCII
        // upper-case word.
        const CStopWordFilter filter(keyword);
        for (int round = 0; round < 500; ++round) {
            const QString phrase = RandomText(random);
            ASSERT_EQ(filter.ContainsStrayStopWord(phrase), ContainsStrayStopWord(phrase, keyword))
                << keyword.toStdString() << " | " << phrase.toStdString();
        }
    }
}

TEST_F(SearchResultTableTest, AdsAndAddressesStayOutOfTheAnalysis) {
    const QStringList titles = {"Red Shoes https://www.google.com", "Red Shoes www.google.com/shoes"};
    const QStringList snippets = {"see https://www.google.com/x Red Shoes", "at www.google.com Red Shoes"};
    StoreAll("shoes", GooglePage(titles, snippets), YahooPage(titles, snippets), BingRss(titles, snippets));
    // The first DuckDuckGo block carries the "result--ad" class, and the second is an ordinary
    // result.
    table.StoreLookupResult(
        "shoes", "DuckDuckGo",
        "<div class=\"result result--ad\"><a class=\"result__a\" href=\"https://duckduckgo.com/y.js?x\">Buy Ads Now</a>"
        "<a class=\"result__snippet\">Buy Ads Now</a></div>"
        "<div class=\"result\"><a class=\"result__a\" href=\"https://a.example/\">Red Shoes</a></div>");
    ASSERT_TRUE(table.AnalyzeSearchResults("shoes"));
    // The ad is kept with its engine's results, marked, and neither ranked nor read for phrases.
    EXPECT_EQ(table.m_ResultTitles[3], QStringList({"Buy Ads Now", "Red Shoes"}));
    EXPECT_EQ(table.m_ResultSponsored[3], QList<bool>({true, false}));
    ASSERT_FALSE(Titles().empty());
    // The addresses appended to the titles do not keep "Red Shoes" from ranking first.
    EXPECT_EQ(Titles().front().first, "Red Shoes");
    for (const auto& title : Titles())
        EXPECT_FALSE(title.first.contains("Ads")) << title.first.toStdString();
    ASSERT_FALSE(Suggestions().empty());
    // No suggested phrase may contain a word taken from the addresses or from the ad.
    for (const auto& [phrase, count] : Suggestions()) {
        for (const char* piece : {"Https", "Www", "Google", "Com", "Ads"})
            EXPECT_FALSE(phrase.split(' ').contains(piece)) << phrase.toStdString();
    }
}
