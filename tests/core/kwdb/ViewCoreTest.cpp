#include "KwdbTestUtil.h"

#include "core/app/CSettingsStore.h"
#include "core/kwdb/CKeywordDbViewCore.h"
#include "core/kwdb/DataSource.h"

namespace {

class KwdbView : public KwdbTest {
protected:
    void SetUp() override {
        KwdbTest::SetUp();
        const struct {
            const char* keyword;
            const char* volume;
            const char* competition;
        } rows[] = {
            {"apple pie", "500", "0.85"},  {"banana split", "-1", "1"},  {"men's shoes", "900", "0.04"},
            {"[x] marks", "20", "1.5"},    {"red shoes", "700", "0.05"}, {"blue shoes", "800", ""},
            {"Red Blue Shoes", "100", ""}, {"almond", "", ""},
        };
        for (const auto& r : rows) {
            ASSERT_TRUE(db.SetKeywordValue(r.keyword, "Keyword", r.keyword));
            if (*r.volume) {
                ASSERT_TRUE(db.SetKeywordValue(r.keyword, "Avg Search Volume", r.volume));
            }
            if (*r.competition) {
                ASSERT_TRUE(db.SetKeywordValue(r.keyword, "Advertiser Competition", r.competition));
            }
        }
        db.RecountKeywords();
        db.ApplyFilter();
    }

    // The "Keyword" cells of the shown rows, in order.
    QStringList Shown() {
        QStringList out;
        for (int row = 0; row < view.GetItemCount(); ++row)
            out << view.GetCellText(row, "Keyword");
        return out;
    }

    CKeywordDbViewCore view{db};
};

} // namespace

TEST(KwdbViewFilter, SearchTextsBecomeConditions) {
    const struct {
        QString search, sort;
        bool desc;
        QString filter;
    } cases[] = {
        {"", "None", false, "SQL:[Keyword] Like '%'"},
        {"a%", "", false, "SQL:[Keyword] Like 'a%'"},
        {"a", "", false, "SQL:[Keyword] Like '%a%'"},
        {"men's", "", false, "SQL:[Keyword] Like '%men''s%'"},
        {"[x]", "", false, "SQL:[Keyword] Like '%[[]x[]]%'"},
        {"red|blue", "", false, "SQL:[Keyword] Like '%red%' OR [Keyword] Like '%blue%'"},
        {"red+blue", "", false, "SQL:[Keyword] Like '%red%' AND [Keyword] Like '%blue%'"},
        {"a%|b", "", false, "SQL:[Keyword] Like 'a%%' OR [Keyword] Like '%b'"},
        {"x", "Original Order", true, "SQL:[Keyword] Like '%x%' ORDER BY [SID] DESC"},
        {"x", "avg search volume", false, "SQL:[Keyword] Like '%x%' ORDER BY [avg search volume] ASC"},
        {"x", "NONE", true, "SQL:[Keyword] Like '%x%'"},
        {"x", "a]b", false, "SQL:[Keyword] Like '%x%' ORDER BY `a]b` ASC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CKeywordDbViewCore::BuildSearchFilter(c.search, c.sort, c.desc), c.filter) << Str(c.search);
}

TEST_F(KwdbView, SearchesShowTheMatchingKeywords) {
    const struct {
        QString search;
        QStringList shown;
    } cases[] = {
        {"",
         {"apple pie", "banana split", "men's shoes", "[x] marks", "red shoes", "blue shoes",
          "Red Blue Shoes", "almond"}},
        {"a%", {"apple pie", "almond"}},
        {"A", {"apple pie", "banana split", "[x] marks", "almond"}},
        {"men's", {"men's shoes"}},
        {"[x]", {"[x] marks"}},
        {"x]", {"[x] marks"}},
        {"red|blue", {"red shoes", "blue shoes", "Red Blue Shoes"}},
        {"red+blue", {"Red Blue Shoes"}},
        {"nothing at all", {}},
    };
    for (const auto& c : cases) {
        QString message;
        EXPECT_TRUE(view.ApplySearch(c.search, "None", false, &message)) << Str(c.search);
        EXPECT_EQ(message, "");
        EXPECT_EQ(Shown(), c.shown) << Str(c.search);
        EXPECT_EQ(db.m_nShownRows, c.shown.size());
    }
}

// "SQL:" typed into the search is text like any other: only the filter's
// own marker is taken off.
TEST_F(KwdbView, SearchTextMayHoldTheConditionMarker) {
    for (const char* k : {"nosql:x", "nox"})
        ASSERT_TRUE(db.SetKeywordValue(k, "Keyword", k));
    db.RecountKeywords();
    QString message;
    ASSERT_TRUE(view.ApplySearch("noSQL:x", "None", false, &message));
    EXPECT_EQ(Shown(), QStringList{"nosql:x"});
    ASSERT_TRUE(view.ApplySearch("SQL:", "None", false, &message));
    EXPECT_EQ(Shown(), QStringList{"nosql:x"});
}

TEST_F(KwdbView, SortsAndHeaderClicks) {
    ASSERT_TRUE(view.ApplySearch("", "Original Order", true));
    EXPECT_EQ(Shown().first(), "almond"); // newest first
    EXPECT_EQ(Shown().last(), "apple pie");
    ASSERT_TRUE(view.ApplySearch("shoes", "Avg Search Volume", true));
    EXPECT_EQ(Shown(), (QStringList{"men's shoes", "blue shoes", "red shoes", "Red Blue Shoes"}));
    // Sorting remembers nothing of the order in the texts kept for counting.
    EXPECT_EQ(db.m_strWhere, "[Keyword] Like '%shoes%'");
    EXPECT_EQ(db.m_strSelect, "SELECT * FROM [Keywords] WHERE [Keyword] Like '%shoes%'");

    ASSERT_TRUE(view.SortOnHeader("#", false));
    EXPECT_EQ(Shown(), (QStringList{"Red Blue Shoes", "blue shoes", "red shoes", "men's shoes"}));
    ASSERT_TRUE(view.SortOnHeader("Keyword", true));
    EXPECT_EQ(Shown(), (QStringList{"blue shoes", "men's shoes", "Red Blue Shoes", "red shoes"}));
    EXPECT_EQ(db.m_nShownRows, 4);
    // A search afterwards returns to its own ordering.
    ASSERT_TRUE(view.ApplySearch("shoes", "Avg Search Volume", true));
    EXPECT_EQ(Shown().first(), "men's shoes");

    // The sort choice's index is kept.
    ASSERT_TRUE(view.RefreshDisplay("  shoes  ", 1, false));
    EXPECT_EQ(CSettingsStore::Get(SettingsKeys::GoogleKwdSort), 1);
    EXPECT_EQ(Shown().first(), "men's shoes");
}

// An export of every row gives the view back its rows in the order a
// header click chose.
TEST_F(KwdbView, EveryRowWorkKeepsTheHeaderOrder) {
    ASSERT_TRUE(view.ApplySearch("shoes", "Avg Search Volume", true));
    ASSERT_TRUE(view.SortOnHeader("Keyword", false));
    const QStringList sorted{"red shoes", "Red Blue Shoes", "men's shoes", "blue shoes"};
    ASSERT_EQ(Shown(), sorted);
    int everyRow = 0;
    view.WithEveryRow([&] { everyRow = db.m_nShownRows; });
    EXPECT_EQ(everyRow, 8);
    EXPECT_EQ(db.m_nShownRows, 4);
    EXPECT_EQ(Shown(), sorted);
}

TEST_F(KwdbView, CellTexts) {
    ASSERT_TRUE(view.ApplySearch("", "None", false));
    const struct {
        int row;
        QString caption, text;
    } cases[] = {
        {0, "#", "1"},
        {7, "#", "8"},
        {0, "keyword", "apple pie"},
        {0, "Avg Search Volume", "500"},
        {1, "Avg Search Volume", "-"}, // -1
        {0, "Advertiser Competition", QString(17, '|')},
        {1, "Advertiser Competition", QString(20, '|')},
        {2, "Advertiser Competition", ""},  // 0.04
        {3, "Advertiser Competition", ""},  // 1.5
        {4, "Advertiser Competition", "|"}, // 0.05
        {5, "Advertiser Competition", ""},  // no value
        {0, "No Such Column", ""},
        {99, "Keyword", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(view.GetCellText(c.row, c.caption), c.text) << c.row << " " << Str(c.caption);
    EXPECT_EQ(CKeywordDbViewCore::CompetitionBars(0.85), 17);
    EXPECT_EQ(CKeywordDbViewCore::LeadingNumber("0.85 high"), 0.85);
    EXPECT_EQ(CKeywordDbViewCore::LeadingNumber("high"), 0.0);
}

TEST_F(KwdbView, ARejectedConditionShowsNothing) {
    ASSERT_TRUE(view.ApplySearch("shoes", "", false));
    EXPECT_FALSE(db.SetFilter("SQL:[No Such Column] = 1"));
    EXPECT_EQ(db.m_nShownRows, 0);
    EXPECT_TRUE(db.m_strLastError.contains("no such column")) << Str(db.m_strLastError);
    EXPECT_EQ(view.GetCellText(0, "Keyword"), "");
    EXPECT_FALSE(db.SetFilter("SQL:1=1; DROP TABLE [Keywords]"));
    EXPECT_FALSE(db.SetFilter("SQL:1=1 ORDER BY [No Such Column]"));
    EXPECT_FALSE(view.ApplySearch("x", "No Such Column", false));
    EXPECT_EQ(db.m_nShownRows, 0);
    // The table is untouched and a good search shows rows again.
    ASSERT_TRUE(view.ApplySearch("", "", false));
    EXPECT_EQ(db.m_nShownRows, 8);
}

TEST(KwdbViewFilter, QueryTemplates) {
    const QDate today(2024, 3, 1);
    int asked = 0;
    QString caption, prompt;
    KwdbPrompt answer = [&](const QString& c, const QString& p, QString& a) {
        ++asked;
        caption = c;
        prompt = p;
        a = p == "cancel" ? QString() : p == "quote" ? QStringLiteral("men's") : QStringLiteral("[TODAY-1]");
        return p != "cancel";
    };
    const struct {
        QString in, out;
        int asked;
    } cases[] = {
        {"[Keyword] Like '%{UITEXT:Type a word}%'", "[Keyword] Like '%2024/02/29%'", 1},
        {"a = '{UITEXT:w}' OR b = '{UITEXT:other}'", "a = '2024/02/29' OR b = '2024/02/29'", 1},
        {"k = '{UITEXT:quote}'", "k = 'men''s'", 1},
        {"d > '[TODAY]'\r\nAND\te < '[TODAY+30]'", "d > '2024/03/01' AND e < '2024/03/31'", 0},
        {"[TODAY-1] [TODAYx] [TODAY-1] [TODAY-2]", "2024/02/29 [TODAYx] 2024/02/29 [TODAY-2]", 0},
        {"[TODAY-366] [TODAY-abc]", "2023/03/01 2024/03/01", 0},
        {"{not one} {UITEXT:w}", "{not one} {UITEXT:w}", 0},
        {"[TODAY-1", "[TODAY-1", 0},
    };
    for (const auto& c : cases) {
        asked = 0;
        QString text = c.in;
        EXPECT_TRUE(ExpandQueryTemplateText(text, answer, today)) << Str(c.in);
        EXPECT_EQ(text, c.out) << Str(c.in);
        EXPECT_EQ(asked, c.asked) << Str(c.in);
    }
    EXPECT_EQ(caption, "SQL Query");
    QString text = "x = '{UITEXT:cancel}'";
    EXPECT_FALSE(ExpandQueryTemplateText(text, answer, today));
    EXPECT_EQ(text, "");
    text = "x = '{UITEXT:nobody asks}'";
    EXPECT_FALSE(ExpandQueryTemplateText(text, KwdbPrompt(), today));
    text = "";
    EXPECT_FALSE(ExpandQueryTemplateText(text, answer, today));
}

TEST_F(KwdbView, PromptedSearchAsksOnceAndCancelKeepsTheDisplay) {
    int asked = 0;
    QString reply = "shoe";
    db.m_fnPrompt = [&](const QString& caption, const QString& prompt, QString& answer) {
        ++asked;
        EXPECT_EQ(caption, "SQL Query");
        EXPECT_EQ(prompt, "Type a word");
        answer = reply;
        return !reply.isEmpty();
    };
    ASSERT_TRUE(view.ApplySearch("{UITEXT:Type a word}", "", false));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Shown(), (QStringList{"men's shoes", "red shoes", "blue shoes", "Red Blue Shoes"}));
    reply.clear();
    EXPECT_TRUE(view.ApplySearch("{UITEXT:Type a word}|pie", "", false));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(db.m_nShownRows, 4); // the previous condition again
}

TEST_F(KwdbView, AvailableColumnsFollowTheTable) {
    EXPECT_EQ(view.UpdateAvailableColumns(), CKeywordDbViewCore::DefaultColumns() + ",SID:w120f");
    ASSERT_TRUE(db.SetKeywordMonthlyVolume("almond", "Novemeber 2020", 5));
    ASSERT_TRUE(db.AddColumnIfMissing("Estimated Avg CPC", "REAL"));
    // With a month column the computed seasonality columns are offered too.
    EXPECT_EQ(view.UpdateAvailableColumns(),
              CKeywordDbViewCore::DefaultColumns() +
                  ",SID:w120f,Novemeber 2020:w120f,Estimated Avg CPC:w120f,Peak Month:w140f,Peak/Average:w110f,"
                  "3-Month YoY %:w110f");
    CloseKeywordDatabase(db);
    EXPECT_EQ(view.UpdateAvailableColumns(), CKeywordDbViewCore::DefaultColumns());
}

TEST_F(KwdbView, CopySendAndDelete) {
    ASSERT_TRUE(db.SetKeywordValue("-1", "Keyword", "-1"));
    db.RecountKeywords();
    ASSERT_TRUE(view.ApplySearch("shoes|marks", "Original Order", false));
    EXPECT_EQ(Shown(),
              (QStringList{"men's shoes", "[x] marks", "red shoes", "blue shoes", "Red Blue Shoes"}));
    const QList<int> rows{1, 3};
    EXPECT_EQ(view.BuildKeywordRowsText(&rows, "Copying Data To Clipboard"), "[x] marks\r\nblue shoes\r\n");
    EXPECT_EQ(view.KeywordsToSend(nullptr).size(), 5);

    // A keyword "-1" shows as "-" but is copied and deleted as itself.
    ASSERT_TRUE(view.ApplySearch("-", "", false));
    EXPECT_EQ(view.GetCellText(0, "Keyword"), "-");
    EXPECT_EQ(view.KeywordsToSend(nullptr), QStringList{"-1"});
    EXPECT_EQ(view.DeleteSelected({0}, true), 1);

    ASSERT_TRUE(view.ApplySearch("", "", false));
    EXPECT_EQ(view.DeleteSelected({0, 1}, false), 0); // no "Keyword" column shown
    EXPECT_EQ(view.DeleteSelected({0, 2}, true), 2);
    EXPECT_EQ(view.TotalPaneText(), "Total: 6");
    EXPECT_EQ(view.DisplayPaneText(), "Display: 6");
    QList<int> all;
    for (int i = 0; i < view.GetItemCount(); ++i)
        all << i;
    EXPECT_EQ(view.DeleteSelected(all, true), 6);
    EXPECT_EQ(view.TotalPaneText(), "Total: 0");
    EXPECT_EQ(view.DisplayPaneText(), "Display: 0");
    EXPECT_EQ(view.GetItemCount(), 0);
}

TEST_F(KwdbView, DeleteAllEmptiesTheCountPanes) {
    ASSERT_TRUE(view.ApplySearch("shoes", "", false));
    EXPECT_EQ(view.DisplayPaneText(), "Display: 4");
    EXPECT_EQ(view.DeleteAll(), 8);
    EXPECT_EQ(view.TotalPaneText(), "Total: 0");
    EXPECT_EQ(view.DisplayPaneText(), "Display: 0");
    EXPECT_EQ(view.GetCellText(0, "Keyword"), "");
    EXPECT_EQ(view.DeleteAll(), 0);
    // An empty database shows no rows whatever the search.
    EXPECT_FALSE(view.ApplySearch("", "", false));
    EXPECT_EQ(view.GetItemCount(), 0);
}

TEST_F(KwdbView, ManySelectedRowsShowProgress) {
    ASSERT_EQ(db.SqliteFile()->Exec("BEGIN"), SQLITE_OK);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(db.SetKeywordValue(QString("bulk %1").arg(i), "Keyword", QString("bulk %1").arg(i)));
    ASSERT_EQ(db.SqliteFile()->Exec("COMMIT"), SQLITE_OK);
    db.RecountKeywords();
    ASSERT_TRUE(view.ApplySearch("bulk", "", false));
    QList<int> rows;
    for (int i = 0; i < 150; ++i)
        rows << i;
    CStubProgress progress(9);
    // Cancelled while collecting: the keywords collected so far are deleted.
    EXPECT_EQ(view.DeleteSelected(rows, true, &progress), 10);
    EXPECT_EQ(progress.m_Status.first(), "Getting Keywords From Selection");
    EXPECT_EQ(db.m_nShownRows, 190);
}

TEST(KwdbViewFilter, NoDatabaseNoSearch) {
    TestSupport::ScopedSettingsHome home;
    // The data folder cannot hold the default file: nothing can be opened.
    CSettingsStore::Set(SettingsKeys::DataDirectory, QDir(home.Path()).filePath("file-not-folder/"));
    ASSERT_TRUE(TestSupport::WriteAll(QDir(home.Path()).filePath("file-not-folder"), "x"));
    CKeywordDatabase db;
    CKeywordDbViewCore view(db);
    QString message;
    EXPECT_FALSE(view.ApplySearch("x", "", false, &message));
    EXPECT_EQ(message, "Error: The database is not open!");
    EXPECT_FALSE(view.SortOnHeader("#", true, &message));
    EXPECT_EQ(message, "Error: The database is not open!");
    EXPECT_EQ(view.GetCellText(0, "Keyword"), "");
}
