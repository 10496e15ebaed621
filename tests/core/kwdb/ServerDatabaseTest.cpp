#include "KwdbTestUtil.h"

#include "core/app/CSettingsStore.h"
#include "core/kwdb/CKeywordDatabase.h"
#include "core/kwdb/CKeywordDbViewCore.h"
#include "core/kwdb/KeywordAddress.h"
#include "core/kwdb/PgDialect.h"
#include "support/CPgTestServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(PgDialect, ConditionsOfTheFileReadTheSameOnTheServer) {
    const QString k = PgDialect::FoldedKeyword();
    const struct {
        QString condition;
        QString where;
        QString order;
    } cases[] = {
        {"", "", "\"SID\""},
        {"[Keyword] Like '%red%' OR [Keyword] Like '%blue%' ORDER BY [Avg Search Volume] DESC",
         k + " LIKE '%red%' ESCAPE '\\' OR " + k + " LIKE '%blue%' ESCAPE '\\'",
         "\"Avg Search Volume\" DESC NULLS LAST, \"SID\""},
        {"[Keyword] Like 'Men''s%' ORDER BY [Keyword] ASC", k + " LIKE 'men''s%' ESCAPE '\\'",
         k + " COLLATE \"C\" ASC NULLS FIRST, \"SID\""},
        {"[Keyword] Like '%[[]x[]]%' ORDER BY [SID] DESC", k + " LIKE '%[x]%' ESCAPE '\\'", "\"SID\" DESC NULLS LAST"},
        {"[Keyword] Like '%50[%]\\_%'", k + " LIKE '%50\\%\\\\_%' ESCAPE '\\'", "\"SID\""},
        {"[Keyword] NOT Like 'a[b-dX]%'", "NOT (" + k + " ~ '^a[b-dx].*$')", "\"SID\""},
        {"[Keyword] Like 'a[bc'", "(" + k + " IS NULL AND FALSE)", "\"SID\""},
        {"[Avg Search Volume] Like '5%'",
         PgDialect::Fold("(\"Avg Search Volume\")::text") + " LIKE '5%' ESCAPE '\\'", "\"SID\""},
        {"[Keyword] = 'Red Shoes' AND [Weird \"Name] > 3", k + " = 'red shoes' AND \"Weird \"\"Name\" > 3",
         "\"SID\""},
        {"lower([Keyword]) LIKE 'x'", "lower(\"Keyword\") LIKE 'x'", "\"SID\""},
    };
    for (const auto& c : cases) {
        QString where, order;
        PgDialect::TranslateCondition(c.condition, where, order);
        EXPECT_EQ(where, c.where) << c.condition.toStdString();
        EXPECT_EQ(order, c.order) << c.condition.toStdString();
    }
}

TEST(KeywordAddress, ServerAddressesAndPasswords) {
    const struct {
        QString address;
        bool server;
        bool accepted;
        QString shown;
    } cases[] = {
        {"postgresql://ann@db.example:5433/kw?sslmode=require", true, true, "ann@db.example:5433/kw"},
        {"postgres://db.example/kw", true, true, "db.example/kw"},
        {"host=/run/pg dbname=kw user=bob", true, true, "bob@/run/pg/kw"},
        {"postgresql://ann:secret@db.example/kw", true, false, "ann@db.example/kw"},
        {"dbname=kw password=secret", true, false, "localhost/kw"},
        {"/home/ann/KwDatabase.sqlite", false, false, ""},
        {"my=file.sqlite", false, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeywordAddress::IsServerAddress(c.address), c.server) << c.address.toStdString();
        if (!c.server)
            continue;
        QString why;
        EXPECT_EQ(KeywordAddress::CheckServerAddress(c.address, why), c.accepted) << c.address.toStdString();
        EXPECT_FALSE(why.contains("secret"));
        EXPECT_EQ(KeywordAddress::DisplayName(c.address), c.shown);
    }
    EXPECT_EQ(KeywordAddress::BuildServerAddress("db.example", "", "o'neil", "kw", "require"),
              "host='db.example' user='o\\'neil' dbname='kw' sslmode='require'");
}

class ServerDatabase : public PgServerTest {
protected:
    void SetUpWithServer() override {
        const QString name = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()).toLower();
        address = server->CreateDatabase(name);
        ASSERT_FALSE(address.isEmpty());
        ASSERT_TRUE(db.CreateKeywordDatabase(address)) << db.m_strLastError.toStdString();
        dbname = name;
    }
    QString WriteFile(const QString& name, const QByteArray& text) {
        const QString p = QDir(home.Path()).filePath(name);
        EXPECT_TRUE(TestSupport::WriteAll(p, text));
        return p;
    }
    QStringList Keywords() {
        QStringList out;
        for (int r = 0; r < db.m_nShownRows; ++r)
            out << db.GetKeywordCellText(r, "Keyword");
        return out;
    }

    TestSupport::ScopedSettingsHome home;
    QString address, dbname;
    CKeywordDatabase db;
};

} // namespace

// PostgreSQL's limit of 1,600 columns fails the file like any refused
// table change: nothing of it stays, and the message says why.
TEST_F(ServerDatabase, ColumnLimitFailsTheWholeFile) {
    ASSERT_EQ(server->Run(dbname, "DO $$ BEGIN FOR i IN 1..1594 LOOP EXECUTE format('ALTER TABLE \"Keywords\" "
                                  "ADD COLUMN c%s int', i); END LOOP; END $$"),
              "");
    db.ReloadColumns();
    ASSERT_EQ(db.m_Columns.size(), 1598);
    const QString file = WriteFile("three-months.csv",
                                   "Keyword,Approx Search Volume: March,Approx Search Volume: April,"
                                   "Approx Search Volume: May,Approx Avg Search Volume\n"
                                   "red,1,2,3,10\nblue,4,5,6,20\n");
    QString message;
    EXPECT_EQ(db.ImportCsvFile(file, message, "2020"), 0);
    EXPECT_TRUE(message.startsWith("three-months.csv: Unable To Import File (")) << message.toStdString();
    EXPECT_TRUE(message.contains("1600")) << message.toStdString();
    EXPECT_EQ(db.m_nTotalRows, 0);
    EXPECT_EQ(db.m_Columns.size(), 1598);
    // A file that fits still imports.
    const QString fits = WriteFile("one-month.csv", "Keyword,Approx Search Volume: March\nred,7\n");
    EXPECT_EQ(db.ImportCsvFile(fits, message, "2020"), 1);
    EXPECT_EQ(message, "");
    EXPECT_EQ(db.GetKeywordValue("RED", "March 2020"), "7");
}

// Rows and month columns the file loses are counted in its message.
TEST_F(ServerDatabase, LostRowsAndMonthColumnsAreSaid) {
    QString message;
    EXPECT_EQ(db.ImportCsvFile(WriteFile("lossy.csv", LossyPlannerFile::Text()), message, "2020"),
              LossyPlannerFile::kStored);
    EXPECT_EQ(message, LossyPlannerFile::Message("lossy.csv"));
    EXPECT_EQ(Keywords(), QStringList({"red shoes", "green shoes"}));
}

// A condition a user writes may only read, and only for so long.
TEST_F(ServerDatabase, UserConditionsOnlyReadWithinTheTimeOut) {
    QString message;
    ASSERT_EQ(db.ImportCsvFile(WriteFile("two.csv", "Keyword,Approx Avg Search Volume\nred,1\nblue,2\n"), message,
                               "2020"),
              2);
    CSettingsStore::Set(SettingsKeys::KwdbQueryTimeout, 1);
    ASSERT_EQ(server->Run(dbname, "CREATE SEQUENCE s"), "");
    const struct {
        QString filter;
        const char* why;
    } refused[] = {
        {"SQL:[SID] IN (SELECT nextval('s'))", "read-only"},
        {"SQL:1=1; DELETE FROM \"Keywords\"", "syntax"},
        {"SQL:[SID] IN (SELECT \"SID\" FROM \"Keywords\" FOR UPDATE)", "read-only"},
        {"SQL:(SELECT count(*) FROM pg_sleep(5)) > 0", "statement timeout"},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(db.SetFilter(r.filter)) << r.filter.toStdString();
        EXPECT_TRUE(db.m_strLastError.contains(r.why)) << r.filter.toStdString() << ": "
                                                         << db.m_strLastError.toStdString();
    }
    EXPECT_TRUE(db.SetFilter("SQL:[Avg Search Volume] > 1"));
    EXPECT_EQ(Keywords(), QStringList{"blue"});
    db.RecountKeywords();
    EXPECT_EQ(db.m_nTotalRows, 2);
}

// Rows are read a page at a time by their SID; a row deleted by someone
// else after the query opened reads as empty; a lost connection is a
// failed command and the next one connects again.
TEST_F(ServerDatabase, RowsReadInPagesAndConnectionComesBack) {
    QByteArray text = "Keyword,Approx Avg Search Volume\n";
    for (int i = 0; i < 450; ++i)
        text += "kw " + QByteArray::number(1000 + i) + "," + QByteArray::number(i) + "\n";
    QString message;
    ASSERT_EQ(db.ImportCsvFile(WriteFile("many.csv", text), message, "2020"), 450);
    CKeywordDbViewCore view(db);
    ASSERT_TRUE(view.ApplySearch("", "Avg Search Volume", true));
    ASSERT_EQ(db.m_nShownRows, 450);
    EXPECT_EQ(db.GetKeywordCellText(0, "Keyword"), "kw 1449");
    EXPECT_EQ(db.GetKeywordCellText(449, "Keyword"), "kw 1000");

    CKeywordDatabase other;
    other.m_bRememberPath = false;
    ASSERT_TRUE(other.OpenKeywordDatabase(address)) << other.m_strLastError.toStdString();
    EXPECT_EQ(other.DeleteKeywords({"KW 1149"}), 1);
    EXPECT_EQ(db.GetKeywordCellText(300, "Keyword"), "");
    EXPECT_EQ(db.GetKeywordCellText(301, "Keyword"), "kw 1148");
    EXPECT_EQ(db.GetKeywordCellText(199, "Keyword"), "kw 1250");

    ASSERT_EQ(server->Run("postgres", "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                                      "application_name = 'lexo' AND datname = '" + dbname + "'"),
              "");
    bool ok = db.SetFilter("All Keywords");
    if (!ok)
        ok = db.SetFilter("All Keywords");
    EXPECT_TRUE(ok) << db.m_strLastError.toStdString();
    EXPECT_EQ(db.m_nShownRows, 449);
    EXPECT_EQ(db.GetKeywordCellText(0, "Keyword"), "kw 1000");
}

// An export of every row gives the view back its rows in the order a header
// click chose, as on a file.
TEST_F(ServerDatabase, EveryRowWorkKeepsTheHeaderOrder) {
    for (const char* k : {"b shoes", "a shoes", "c hats"})
        ASSERT_TRUE(db.SetKeywordValue(k, "Keyword", k)) << db.m_strLastError.toStdString();
    db.RecountKeywords();
    ASSERT_TRUE(db.SetFilter("SQL:[Keyword] Like '%shoes%'")) << db.m_strLastError.toStdString();
    db.SortQuery("Keyword", true);
    const QStringList sorted{"a shoes", "b shoes"};
    ASSERT_EQ(Keywords(), sorted);
    int everyRow = 0;
    db.WithEveryRow([&] { everyRow = db.m_nShownRows; });
    EXPECT_EQ(everyRow, 3);
    EXPECT_EQ(Keywords(), sorted);
}
