/*
 * Exercises the keyword database layer on SQLite files: registering and opening named data
 * sources, statements and lookups that report KwdbStatus codes, a keyword table whose keywords are
 * unique ignoring case, and the CSV import of several export formats. The KwdbTest fixture
 * provides an open database db, helpers that show cells as text (strings in single quotes, reals
 * with an r suffix, NULL as NULL) and file helpers under the test home. Imports are checked for
 * the rows stored, the columns added, the message returned and a full rollback when a file fails.
 * A closing walk replays a random file cell by cell through the single-value setters and must give
 * the same table as the file import.
 */
#include "KwdbTestUtil.h"

#include "core/app/CSettingsStore.h"
#include "core/text/TextHelpers.h"
#include "core/kwdb/CKeywordDbViewCore.h"
#include "core/kwdb/DataSource.h"
#include "core/kwdb/ImportText.h"

#include <QFile>
#include <QRandomGenerator>

#include <chrono>
#include <thread>

// ---- The data source layer ----

TEST(KwdbDataSource, CreateRegisterAndConnect) {
    // Every file this test creates lives under home.Path().
    TestSupport::ScopedSettingsHome home;
    const QString path = QDir(home.Path()).filePath("a.sqlite");
    // An empty path is refused outright; a path that already holds a file is refused with a
    // message that starts with the SQL error prefix.
    EXPECT_EQ(CreateAccessFile(QString()), KwdbStatus::MissingArgument);
    ASSERT_EQ(CreateAccessFile(path), KwdbStatus::Ok);
    QString message;
    EXPECT_EQ(CreateAccessFile(path, &message), KwdbStatus::InstallerFailed);
    EXPECT_TRUE(message.startsWith("SQL Error - Unable to create data source.\n")) << Str(message);

    // The arguments are path, source name, description, read-only and exclusive. An empty name is
    // refused, and a missing file fails with its own prefix.
    EXPECT_EQ(AddDataSource(path, QString(), "d", false, false), KwdbStatus::MissingArgument);
    EXPECT_EQ(AddDataSource(path + ".missing", "X", "d", false, false, &message),
              KwdbStatus::InstallerFailed);
    EXPECT_TRUE(message.startsWith("SQL Error - Unable to configure data source.\n"));
    ASSERT_EQ(AddDataSource(path, "Test Source", QString(), true, false), KwdbStatus::Ok);
    // The name is looked up ignoring case, and an empty description leaves the DESCRIPTION pair
    // out.
    EXPECT_EQ(DataSourceAttributes("test source"),
              "DSN=Test Source;DBQ=" + path + ";READONLY=TRUE;EXCLUSIVE=FALSE;"); // no DESCRIPTION= pair
    // Adding the same name again replaces its attributes.
    ASSERT_EQ(AddDataSource(path, "Test Source", "Mine", false, true), KwdbStatus::Ok);
    EXPECT_EQ(DataSourceAttributes("Test Source"),
              "DSN=Test Source;DBQ=" + path + ";DESCRIPTION=Mine;READONLY=FALSE;EXCLUSIVE=TRUE;");

    CSqliteDatabase conn;
    EXPECT_EQ(OpenDataSource(nullptr, "Test Source", "", "", false, false), KwdbStatus::MissingArgument);
    EXPECT_EQ(OpenDataSource(&conn, "Unknown", "", "", false, false), KwdbStatus::ConnectFailed);
    // The arguments are connection, source name, user, password and two flags. A password of ";"
    // ends up as an empty PWD in the connect string.
    ASSERT_EQ(OpenDataSource(&conn, "Test Source", "me", ";", false, false), KwdbStatus::Ok);
    EXPECT_EQ(conn.GetConnect(), "DSN=Test Source;UID=me;PWD=");
    // A connection that is already open is refused and stays open.
    EXPECT_EQ(OpenDataSource(&conn, "Test Source", "", "", false, false), KwdbStatus::AlreadyOpen);
    EXPECT_TRUE(conn.IsOpen());
    // Only the PWD value is masked; the pairs after it are kept.
    EXPECT_EQ(HideConnectPassword("DSN=x;UID=u;PWD=secret;X=1"), "DSN=x;UID=u;PWD=<hidden>;X=1");

    // A file that is no database does not connect.
    const QString text = QDir(home.Path()).filePath("notes.sqlite");
    // Registration does not look inside the file. Opening it fails, leaves the connection closed
    // and leaves the file byte for byte as it was.
    ASSERT_TRUE(TestSupport::WriteAll(text, QByteArray(4096, 'x')));
    ASSERT_EQ(AddDataSource(text, "Text", "", false, false), KwdbStatus::Ok);
    CSqliteDatabase other;
    EXPECT_EQ(OpenDataSource(&other, "Text", "", "", false, false), KwdbStatus::ConnectFailed);
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(TestSupport::ReadAll(text), QByteArray(4096, 'x'));
}

// A null connection and empty SQL both give MissingArgument; a closed connection gives NotOpen.
// The two-statement text fails as a whole, and the table still has four columns below, so the DROP
// never ran.
TEST_F(KwdbTest, StatementsCountsAndLookups) {
    CSqliteDatabase closed;
    const struct {
        CSqliteDatabase* conn;
        QString sql;
        int status;
    } exec[] = {
        {nullptr, "SELECT 1", KwdbStatus::MissingArgument},
        {db.SqliteFile(), "", KwdbStatus::MissingArgument},
        {&closed, "SELECT 1", KwdbStatus::NotOpen},
        {db.SqliteFile(), "SELECT * FROM [Nothing]", KwdbStatus::StatementFailed},
        {db.SqliteFile(), "SELECT 1; DROP TABLE [Keywords]", KwdbStatus::StatementFailed},
        {db.SqliteFile(), "INSERT INTO [Keywords] ([Keyword]) VALUES ('men''s shoes')", KwdbStatus::Ok},
    };
    for (const auto& e : exec)
        EXPECT_EQ(ExecuteSql(e.conn, e.sql), e.status) << Str(e.sql);

    // columns starts with a stale entry to show it is replaced, not appended to. The return is the
    // column count, and the types are the declared ones.
    QStringList columns{"stale"}, types;
    EXPECT_EQ(GetTableColumns("Keywords", columns, db.SqliteFile(), &types), 4);
    EXPECT_EQ(columns, (QStringList{"SID", "Keyword", "Avg Search Volume", "Advertiser Competition"}));
    EXPECT_EQ(types, (QStringList{"INTEGER", "TEXT", "INTEGER", "REAL"}));
    // A failed read leaves the column list empty.
    EXPECT_EQ(GetTableColumns("Nothing", columns, db.SqliteFile()), KwdbStatus::QueryFailed);
    EXPECT_TRUE(columns.isEmpty());
    EXPECT_EQ(GetTableColumns("Keywords", columns, &closed), KwdbStatus::NotOpen);

    int count = -1;
    // count starts at -1 so the call must set it; the one row is the INSERT above.
    EXPECT_EQ(CountTableRows(db.SqliteFile(), "Keywords", count), KwdbStatus::Ok);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(CountTableRows(db.SqliteFile(), "Nothing", count), KwdbStatus::InstallerFailed);
    EXPECT_EQ(CountTableRows(&closed, "Keywords", count), KwdbStatus::NotOpen);

    CVariant v;
    // The arguments are table, result column, key column, key value, output, ignore-case flag and
    // connection. With the flag set, MEN'S SHOES finds men's shoes, and 0 means success.
    EXPECT_EQ(LookupValue("Keywords", "Keyword", "Keyword", "MEN'S SHOES", v, true, db.SqliteFile()), 0);
    EXPECT_EQ(v, CVariant::Text("men's shoes"));
    CVariant untouched = CVariant::Long(7);
    // Without the flag, a missing key gives NoRow and leaves the output as it was.
    EXPECT_EQ(LookupValue("Keywords", "Keyword", "Keyword", "women's", untouched, false, db.SqliteFile()),
              KwdbStatus::NoRow);
    EXPECT_EQ(untouched, CVariant::Long(7));
    EXPECT_EQ(LookupValue("Keywords", "", "Keyword", "x", v, false, db.SqliteFile()),
              KwdbStatus::MissingArgument);
    // The row exists, but its volume is NULL, which does not convert.
    EXPECT_EQ(
        LookupValue("Keywords", "Avg Search Volume", "Keyword", "men's shoes", v, false, db.SqliteFile()),
        KwdbStatus::NotConvertible); // NULL
}

// Integers that fit 32 bits come back as Long, and 5000000000 as an 8-byte integer. A real in a
// date column becomes a Date. Null and blob fields are refused and leave the output at its
// starting Long(-3).
TEST(KwdbDataSource, FieldToVariant) {
    auto field = [](CDbField::Kind kind, qint64 i, double d, bool date = false) {
        CDbField f;
        f.kind = kind;
        f.i = i;
        f.d = d;
        f.text = QStringLiteral("text");
        f.dateColumn = date;
        return f;
    };
    const double y2020 = 43831.0; // 1 January 2020
    const struct {
        CDbField f;
        int status;
        CVariant out;
    } cases[] = {
        {field(CDbField::Integer, 12100, 0), 0, CVariant::Long(12100)},
        {field(CDbField::Integer, 5000000000LL, 0), 0, CVariant::OfInteger(VT_I8, 5000000000LL)},
        {field(CDbField::Real, 0, 0.85), 0, CVariant::Double(0.85)},
        {field(CDbField::Text, 0, 0), 0, CVariant::Text("text")},
        {field(CDbField::Real, 0, y2020, true), 0, CVariant::Date(y2020)},
        {field(CDbField::Real, 0, 2.0, true), 0, CVariant::Long(-3)}, // 1900: left as it was
        {field(CDbField::Null, 0, 0), KwdbStatus::NotConvertible, CVariant::Long(-3)},
        {field(CDbField::Blob, 0, 0), KwdbStatus::NotConvertible, CVariant::Long(-3)},
    };
    for (const auto& c : cases) {
        CVariant out = CVariant::Long(-3);
        EXPECT_EQ(FieldToVariant(out, c.f), c.status);
        EXPECT_EQ(out, c.out);
    }
}

TEST_F(KwdbTest, QueryReachesAnyRowByPosition) {
    // Rows whose keyword order differs from their insertion order.
    ASSERT_EQ(db.SqliteFile()->Exec("BEGIN"), SQLITE_OK);
    // 7919 shares no factor with 3000, so (i * 7919) % 3000 visits every number below 3000 once: i
    // = 1 gives kw 01919 and i = 2 gives kw 00838. The rows are therefore stored out of keyword
    // order.
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(db.SetKeywordValue(QString("kw %1").arg((i * 7919) % 3000, 5, 10, QChar('0')), "Keyword",
                                       QString("kw %1").arg((i * 7919) % 3000, 5, 10, QChar('0'))));
    ASSERT_EQ(db.SqliteFile()->Exec("COMMIT"), SQLITE_OK);
    const QString where = "[Keyword] Like '%1%' ORDER BY [Keyword] DESC";
    CKeywordQuery q(db.SqliteFile());
    // The query's rows are compared with the same WHERE read through Query, whose cells come
    // quoted, hence the quotes added around v below.
    ASSERT_EQ(OpenQuery("SELECT * FROM [Keywords] WHERE " + where, &q), KwdbStatus::Ok);
    const QStringList expected = Query("SELECT [Keyword] FROM [Keywords] WHERE " + where);
    ASSERT_EQ(q.GetRecordCount(), expected.size());
    EXPECT_EQ(CountQueryRows(&q, "Keywords", "[Keyword] Like '%1%'"), expected.size());
    QRandomGenerator rng(7);
    // 500 reads at random rows from a fixed seed, the first at row 0, show that any position is
    // reachable in any order.
    for (int k = 0; k < 500; ++k) {
        const int row = k == 0 ? 0 : int(rng.bounded(expected.size()));
        CVariant v;
        ASSERT_EQ(GetFieldAt(1, row, &q, v), 0);
        EXPECT_EQ("'" + v.AsText() + "'", expected[row]) << row;
    }
    CVariant v;
    // A negative row is an argument error, while a row or column past the end is a read failure.
    EXPECT_EQ(GetFieldAt(1, -1, &q, v), KwdbStatus::MissingArgument);
    EXPECT_EQ(GetFieldAt(1, int(expected.size()), &q, v), KwdbStatus::ReadFailed);
    EXPECT_EQ(GetFieldAt(99, 0, &q, v), KwdbStatus::ReadFailed);
    // Changes after opening: a deleted row fails, a changed value reads as it is now.
    ASSERT_EQ(GetFieldAt(1, 0, &q, v), 0);
    const QString first = v.AsText();
    ASSERT_EQ(GetFieldAt(1, 1, &q, v), 0);
    const QString second = v.AsText();
    ASSERT_TRUE(db.SetKeywordValue(second, "Avg Search Volume", "42"));
    // Column 2 is Avg Search Volume, which was set to 42 for row 1's keyword after the query
    // opened.
    ASSERT_EQ(GetFieldAt(2, 1, &q, v), 0);
    EXPECT_EQ(v, CVariant::Long(42));
    ASSERT_EQ(db.DeleteKeywords({first}), 1);
    EXPECT_EQ(GetFieldAt(1, 0, &q, v), KwdbStatus::ReadFailed);
}

// Each refused text must leave the query closed. Afterwards the table still holds ab, so neither
// the DELETE nor the DROP ran. DISTINCT is refused along with writes and multiple statements.
TEST_F(KwdbTest, QueryTakesOnlyOneReadingStatement) {
    CKeywordQuery q(db.SqliteFile());
    const QString refused[] = {
        "SELECT * FROM [Keywords]; DROP TABLE [Keywords]",
        "DELETE FROM [Keywords]",
        "SELECT * FROM [Keywords] WHERE 1=1; DELETE FROM [Keywords]",
        "SELECT DISTINCT [Keyword] FROM [Keywords]",
        "SELECT * FROM [Keywords] WHERE [Keyword] Like 'a[b'", // a pattern the database rejects
        "SELECT * FROM [Keywords] WHERE [No Such Column] = 1",
        "PRAGMA writable_schema = 1",
    };
    ASSERT_TRUE(db.SetKeywordValue("ab", "Keyword", "ab"));
    for (const QString& sql : refused) {
        EXPECT_EQ(OpenQuery(sql, &q), KwdbStatus::QueryFailed) << Str(sql);
        EXPECT_FALSE(q.IsOpen());
    }
    EXPECT_EQ(Column("Keyword"), QStringList{"'ab'"});
    // A query without a database gives NotOpen, and empty SQL gives MissingArgument.
    CKeywordQuery none(nullptr);
    EXPECT_EQ(OpenQuery("SELECT * FROM [Keywords]", &none), KwdbStatus::NotOpen);
    EXPECT_EQ(OpenQuery("", &q), KwdbStatus::MissingArgument);
}

// Closing a database that was never opened still clears its column list and both row counts.
TEST(KwdbDataSource, ClosingForgetsTheDataSource) {
    TestSupport::ScopedSettingsHome home;
    CKeywordDatabase never;
    never.m_Columns = QStringList{"x"};
    never.m_nTotalRows = 5;
    never.m_nShownRows = 3;
    CloseKeywordDatabase(never);
    EXPECT_TRUE(never.m_Columns.isEmpty());
    EXPECT_EQ(never.m_nTotalRows, 0);
    EXPECT_EQ(never.m_nShownRows, 0);

    CKeywordDatabase db;
    ASSERT_TRUE(db.CreateKeywordDatabase(QDir(home.Path()).filePath("x.sqlite")));
    // Creating the database registers the Kw Database source, and closing it removes that source.
    EXPECT_FALSE(DataSourceAttributes("Kw Database").isEmpty());
    CloseKeywordDatabase(db);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(DataSourceAttributes("Kw Database").isEmpty());
}

// ---- Schema, writes and deletes ----

TEST_F(KwdbTest, KeywordsAreUniqueIgnoringCaseAndNumberedInOrder) {
    // Every call returns true, but the two upper-case spellings land on the red shoes row instead
    // of adding rows.
    for (const char* k : {"red shoes", "blue shoes", "RED SHOES", "Red Shoes", "men's shoes", "zebra"})
        EXPECT_TRUE(db.SetKeywordValue(k, "Keyword", k)) << Str(k);
    EXPECT_EQ(Column("Keyword"), (QStringList{"'red shoes'", "'blue shoes'", "'men's shoes'", "'zebra'"}));
    // SIDs rise strictly in insertion order.
    const QStringList sids = Column("SID");
    for (qsizetype i = 1; i < sids.size(); ++i)
        EXPECT_LT(sids[i - 1].toLongLong(), sids[i].toLongLong());
    // The engine itself refuses a second spelling.
    EXPECT_EQ(ExecuteSql(db.SqliteFile(), "INSERT INTO [Keywords] ([Keyword]) VALUES ('Blue Shoes')"),
              KwdbStatus::StatementFailed);

    // Values: the column's type decides; a refused value keeps the old one.
    EXPECT_TRUE(db.SetKeywordValue("RED shoes", "Advertiser Competition", "0.5"));
    // RED shoes above matched its row ignoring case; High is no number for the real column, and an
    // unknown column is refused.
    EXPECT_FALSE(db.SetKeywordValue("red shoes", "Advertiser Competition", "High"));
    EXPECT_FALSE(db.SetKeywordValue("red shoes", "No Such Column", "1"));
    EXPECT_EQ(Value("red shoes", "Advertiser Competition"), "0.5r");
    EXPECT_TRUE(db.SetKeywordValue("men's shoes", "Avg Search Volume", "1200"));
    // Reading ignores case as well, and a keyword with no row reads as an empty string.
    EXPECT_EQ(db.GetKeywordValue("MEN'S SHOES", "Avg Search Volume"), "1200");
    EXPECT_EQ(db.GetKeywordValue("nobody", "Keyword"), "");
    // A new month is added as the last column and filled for that keyword.
    EXPECT_TRUE(db.SetKeywordMonthlyVolume("men's shoes", "October 2011", 480));
    EXPECT_EQ(db.m_Columns.last(), "October 2011");
    EXPECT_EQ(Value("men's shoes", "October 2011"), "480");

    // The recount reads 4 rows. The delete then drops only the keyword it finds, ignoring nobody,
    // and keeps m_nTotalRows in step.
    db.RecountKeywords();
    EXPECT_EQ(db.m_nTotalRows, 4);
    EXPECT_EQ(db.DeleteKeywords({"MEN'S SHOES", "nobody"}), 1);
    EXPECT_EQ(db.m_nTotalRows, 3);
    // Deleting all returns how many rows went, and 0 on an empty table.
    EXPECT_EQ(db.DeleteAllKeywords(), 3);
    EXPECT_EQ(db.m_nTotalRows, 0);
    EXPECT_EQ(db.DeleteAllKeywords(), 0);
}

// With 150 keywords and a stub progress built with 40, the delete stops after 41, leaving 109 in
// both counts, and shows a single status text.
TEST_F(KwdbTest, DeletingManyShowsProgressAndStopsOnCancel) {
    QStringList keywords;
    ASSERT_EQ(db.SqliteFile()->Exec("BEGIN"), SQLITE_OK);
    for (int i = 0; i < 150; ++i) {
        keywords << QString("k%1").arg(i);
        ASSERT_TRUE(db.SetKeywordValue(keywords.last(), "Keyword", keywords.last()));
    }
    ASSERT_EQ(db.SqliteFile()->Exec("COMMIT"), SQLITE_OK);
    db.RecountKeywords();
    CStubProgress progress(40);
    EXPECT_EQ(db.DeleteKeywords(keywords, &progress), 41);
    EXPECT_EQ(progress.m_Status, QStringList{"Deleting Keywords"});
    EXPECT_EQ(db.m_nTotalRows, 109);
    EXPECT_EQ(db.m_nShownRows, 109);
}

TEST_F(KwdbTest, OpeningChecksTheFileAndRemembersIt) {
    const QString kw = Path("kw.sqlite");
    // The fixture's own kw.sqlite is already remembered as the last database, by its absolute
    // path.
    EXPECT_EQ(CSettingsStore::Get(SettingsKeys::LastKeywordDatabase), QFileInfo(kw).absoluteFilePath());

    // A database without the table is refused and left closed.
    const QString other = Path("other.sqlite");
    ASSERT_EQ(CreateAccessFile(other), 0);
    // A database without the Keywords table, a missing file and a directory are all refused, and
    // the remembered path stays as it was.
    EXPECT_FALSE(db.OpenKeywordDatabase(other));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.m_nTotalRows, 0);
    EXPECT_FALSE(db.OpenKeywordDatabase(Path("missing.sqlite")));
    EXPECT_FALSE(db.OpenKeywordDatabase(home.Path()));
    EXPECT_EQ(CSettingsStore::Get(SettingsKeys::LastKeywordDatabase), QFileInfo(kw).absoluteFilePath());

    // The remembered file opens again; a stale one gives way to the default file.
    EXPECT_TRUE(db.EnsureKeywordDatabase());
    // db was closed by the failed opens, so Ensure opened the remembered kw.sqlite.
    EXPECT_EQ(db.GetPath(), QFileInfo(kw).absoluteFilePath());
    CloseKeywordDatabase(db);
    // With the remembered file gone, Ensure creates KwDatabase.sqlite in the data directory, opens
    // it and remembers it instead.
    CSettingsStore::Set(SettingsKeys::LastKeywordDatabase, Path("gone.sqlite"));
    EXPECT_TRUE(db.EnsureKeywordDatabase());
    const QString def = CSettingsStore::GetDataDirectory() + "KwDatabase.sqlite";
    EXPECT_TRUE(QFileInfo(def).isFile());
    EXPECT_EQ(db.GetPath(), QFileInfo(def).absoluteFilePath());
    EXPECT_EQ(CSettingsStore::Get(SettingsKeys::LastKeywordDatabase), QFileInfo(def).absoluteFilePath());

    // Creating over a file replaces it.
    ASSERT_TRUE(db.SetKeywordValue("x", "Keyword", "x"));
    // Creating at the path of the open file starts an empty table, so the x row is gone.
    ASSERT_TRUE(db.CreateKeywordDatabase(def));
    EXPECT_EQ(db.m_nTotalRows, 0);
    EXPECT_TRUE(Column("Keyword").isEmpty());
}

// ---- Import ----

TEST_F(KwdbTest, ImportsTodaysExportWithItsPreamble) {
    // The return counts 5 imported rows while the table has 4, since one line updated an existing
    // keyword. The month columns carry 2020 from the file's own headers, though 1999 is passed as
    // the year.
    QString message;
    EXPECT_EQ(
        db.ImportCsvFile(TestSupport::Fixture("kwdb-keyword-stats-utf16-preamble.csv"), message, "1999"), 5);
    EXPECT_EQ(message, "");
    EXPECT_EQ(db.m_nTotalRows, 4);
    EXPECT_EQ(db.m_nShownRows, 4);
    EXPECT_EQ(db.m_Columns, (QStringList{"SID", "Keyword", "Avg Search Volume", "Advertiser Competition",
                                         "Top Of Page Bid Low", "Top Of Page Bid High", "October 2020",
                                         "Novemeber 2020", "December 2020"}));
    const QString all = "[Keyword], [Avg Search Volume], [Advertiser Competition], [Top Of Page Bid Low], "
                        "[Top Of Page Bid High], [October 2020], [Novemeber 2020], [December 2020]";
    EXPECT_EQ(Query("SELECT " + all + " FROM [Keywords] ORDER BY SID"),
              (QStringList{
                  // "Red Shoes" later in the file updated the row of "red shoes".
                  "'red shoes'|5400|0.86r|0.55r|1.9r|4400|5400|6600",
                  "'men's shoes'|500|0.4r|0.31r|1.02r|390|480|590",
                  "'[x] shoes'|50|0.04r|NULL|NULL|40|NULL|70",
                  // "Unknown" competition is no number: nothing stored but the keyword.
                  "'blue suede shoes'|NULL|NULL|NULL|NULL|NULL|NULL|NULL",
              }));
}

// The English file stores 4 rows and the German one 3, yet the table ends with 6 because Garden
// Hose matches garden hose. Each file's month column takes the year passed with it.
TEST_F(KwdbTest, ImportsOldExportsInTwoLanguages) {
    QString message;
    EXPECT_EQ(db.ImportCsvFile(TestSupport::Fixture("kwdb-old-format-english-comma.csv"), message, "2011"),
              4);
    EXPECT_EQ(message, "");
    EXPECT_EQ(db.ImportCsvFile(TestSupport::Fixture("kwdb-old-format-german-tabs.csv"), message, "2012"), 3);
    EXPECT_EQ(message, "");
    EXPECT_EQ(db.m_Columns, (QStringList{"SID", "Keyword", "Avg Search Volume", "Advertiser Competition",
                                         "October 2011", "Estimated Avg CPC", "October 2012"}));
    EXPECT_EQ(Query("SELECT [Keyword], [Advertiser Competition], [October 2011], [Avg Search Volume], "
                    "[Estimated Avg CPC], [October 2012] FROM [Keywords] ORDER BY SID"),
              (QStringList{
                  // Updated by the German file's "Garden Hose": one row per keyword.
                  "'garden hose'|0.9r|12100|10000|1.3r|13000",
                  // The comma of a keyword becomes a full stop, as in every field.
                  "'hose reel. wall mounted'|1r|880|720|2.1r|NULL",
                  // A cost with "&#" stores nothing, the rest of the row does.
                  "'soaker hose'|0.04r|590|480|NULL|NULL",
                  "'\"quoted\" hose'|-1r|NULL|-1|NULL|NULL",
                  "'gartenschlauch'|0.85r|NULL|9900|1.23r|12100",
                  "'schlauchwagen'|0.5r|NULL|720|0.95r|880",
              }));
}

TEST_F(KwdbTest, ReimportUpdatesValuesAndKeepsOneRowPerKeyword) {
    const QString header =
        "Keyword\tAvg. monthly searches\tCompetition (indexed value)\tSearches: Jan 2024\n";
    // Searches: Jan 2024 becomes the January 2024 column.
    const QString first =
        WriteFile("a.csv", header + "red shoes\t100\t50\t90\nblue shoes\t200\t20\t180\n", true);
    const QString second = WriteFile("b.csv", header + "Blue Shoes\t250\t\t\nred shoes\tHigh\t60\t95\n");
    QString message;
    EXPECT_EQ(db.ImportCsvFile(first, message, ""), 2);
    EXPECT_EQ(db.ImportCsvFile(second, message, ""), 2);
    EXPECT_EQ(Query("SELECT [Keyword], [Avg Search Volume], [Advertiser Competition], [January 2024] "
                    "FROM [Keywords] ORDER BY SID"),
              (QStringList{"'red shoes'|100|0.6r|95", "'blue shoes'|250|0.2r|180"}));
}

// The headers name the month by word, by number or in Chinese, and each takes the passed year; a
// name that is no month makes no column. The value "11 (est)" is stored as its leading integer 11.
TEST_F(KwdbTest, MonthColumnsTakeTheYearRule) {
    const QStringList headers{"Keyword", "Approx Search Volume: October", "Local Search Volume: 11",
                              "本地搜索量：3月", "Approx Search Volume: Brumaire"};
    EXPECT_TRUE(db.ImportKeywordRow(headers, {"tea", "10", "11 (est)", "3", "99"}, "2011"));
    // The same keyword with year 2012 adds October 2012 and leaves the 2011 cells alone, since
    // empty values write nothing.
    EXPECT_TRUE(db.ImportKeywordRow(headers, {"tea", "12", "", "", ""}, "2012"));
    EXPECT_EQ(db.m_Columns.mid(4),
              (QStringList{"October 2011", "Novemeber 2011", "March 2011", "October 2012"}));
    EXPECT_EQ(Query("SELECT [October 2011], [Novemeber 2011], [March 2011], [October 2012] FROM [Keywords]"),
              QStringList{"10|11|3|12"});
    // A row with fewer values than headers is refused.
    EXPECT_FALSE(db.ImportKeywordRow(headers, {"too", "few"}, "2011"));
    // The year of a file without one comes from its creation date.
    QString message;
    const QString file = WriteFile("m.csv", "Keyword,Approx Search Volume: May\ncoffee,5\n");
    EXPECT_EQ(db.ImportCsvFile(file, message, QString()), 1);
    // DeriveImportYear gives the expected year from the file's creation time and today's date.
    const int year = DeriveImportYear(QFileInfo(file).birthTime(), QDate::currentDate());
    EXPECT_EQ(Value("coffee", QString("May %1").arg(year)), "5");
}

TEST_F(KwdbTest, ImportMessages) {
    QString message;
    // A file that cannot be opened stores nothing, and the message names it by its file name only.
    EXPECT_EQ(db.ImportCsvFile(Path("missing.csv"), message, ""), 0);
    EXPECT_EQ(message, "missing.csv: Unable To Open File.");
    // A directory cannot be opened as a file either.
    EXPECT_EQ(db.ImportCsvFile(home.Path(), message, ""), 0);
    EXPECT_TRUE(message.endsWith(": Unable To Open File."));
    // One column: said, and still read.
    EXPECT_EQ(db.ImportCsvFile(WriteFile("one.csv", "Keyword\nalpha\nbeta\n"), message, ""), 2);
    EXPECT_EQ(message, "one.csv: Contains only one column.");
    // A header line with no separator gives the same message and stores nothing.
    EXPECT_EQ(db.ImportCsvFile(WriteFile("none.csv", "just one line\nand another\n"), message, ""), 0);
    EXPECT_EQ(message, "none.csv: Contains only one column.");
    // Bytes that are no text never stop the reader.
    QByteArray junk(5000, '\0');
    // The junk bytes come from (i * 131) & 0xFF; only that the call returns is checked.
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 131) & 0xFF);
    ASSERT_TRUE(TestSupport::WriteAll(Path("junk.csv"), junk));
    db.ImportCsvFile(Path("junk.csv"), message, "");
    // An empty file stores nothing and gives no message.
    EXPECT_EQ(db.ImportCsvFile(WriteFile("empty.csv", ""), message, ""), 0);
    EXPECT_EQ(message, "");
}

// The first import must store one row, so there is a state to compare the failed import against.
TEST_F(KwdbTest, AFailingFileIsRolledBack) {
    QString message;
    ASSERT_EQ(
        db.ImportCsvFile(WriteFile("a.csv", "Keyword\tAvg. monthly searches\nkeep me\t5\n"), message, ""), 1);
    const QStringList before = Query("SELECT * FROM [Keywords]");
    const QStringList columns = db.m_Columns;
    // A file bigger than the database may grow: the engine runs out of room part-way.
    QString big = "Keyword\tAvg. monthly searches\tSearches: Jan 2024\n";
    for (int i = 0; i < 20000; ++i)
        big += QString("keyword number %1 with some length\t%1\t%1\n").arg(i);
    const QString file = WriteFile("big.csv", big);
    // max_page_count caps the file at 60 pages, so the 20000-row import runs out of room part-way;
    // the rows, the column list and both counts must then equal those from before.
    ASSERT_EQ(db.SqliteFile()->Exec("PRAGMA max_page_count = 60"), SQLITE_OK);
    EXPECT_EQ(db.ImportCsvFile(file, message, ""), 0);
    EXPECT_TRUE(message.startsWith("big.csv: Unable To Import File (")) << Str(message);
    EXPECT_EQ(Query("SELECT * FROM [Keywords]"), before);
    EXPECT_EQ(db.m_Columns, columns);
    EXPECT_EQ(db.m_nTotalRows, 1);
    EXPECT_EQ(db.m_nShownRows, 1);
}

// A month column that cannot be added (the table is at the engine's column
// limit) fails the whole file instead of losing that column's values.
TEST_F(KwdbTest, AColumnThatCannotBeAddedFailsTheFile) {
    QString message;
    const QString header = "Keyword\tAvg. monthly searches\tSearches: Jan 2024\n";
    ASSERT_EQ(db.ImportCsvFile(WriteFile("a.csv", header + "keep me\t5\t4\n"), message, ""), 1);
    const QStringList before = Query("SELECT * FROM [Keywords]");
    const QStringList columns = db.m_Columns;
    // The table is at the limit: not one more column fits.
    sqlite3_limit(db.SqliteFile()->Handle(), SQLITE_LIMIT_COLUMN, int(columns.size()));
    // January 2024 already exists, so February 2024 is the column that cannot be added, and the
    // update of keep me is rolled back with it.
    const QString file = WriteFile(
        "b.csv", "Keyword\tSearches: Jan 2024\tSearches: Feb 2024\nkeep me\t9\t8\nnew one\t1\t2\n");
    EXPECT_EQ(db.ImportCsvFile(file, message, ""), 0);
    EXPECT_TRUE(message.startsWith("b.csv: Unable To Import File (column \"February 2024\" could not be added"))
        << Str(message);
    EXPECT_EQ(Query("SELECT * FROM [Keywords]"), before);
    EXPECT_EQ(db.m_Columns, columns);
    EXPECT_EQ(db.m_nTotalRows, 1);
    // Headers with years no export has make no columns at all.
    QString wild = "Keyword";
    // Years 2100 to 4599 give 2500 headers, all past next year. The row still updates keep me, the
    // message counts the headers and names the first, and no column is added.
    for (int year = 2100; year < 4600; ++year)
        wild += QString("\tSearches: Mar %1").arg(year);
    EXPECT_EQ(db.ImportCsvFile(WriteFile("c.csv", wild + "\nkeep me" + QString("\t1").repeated(2500) + "\n"),
                               message, ""),
              1);
    EXPECT_EQ(message, QString("c.csv: 2500 month columns left out: a year outside 1990 to %1 (Searches: Mar 2100, "
                               "...).")
                           .arg(QDate::currentDate().year() + 1));
    EXPECT_EQ(db.m_Columns, columns);
}

// A new column's type is one the table takes, never text for the statement
// (a copied database brings its own type names).
TEST_F(KwdbTest, ColumnTypesAreTheTableTypesOnly) {
    const QStringList columns = db.m_Columns;
    // A type with anything after the bare name, an unknown name and an empty one are all refused,
    // and no column is added.
    for (const char* type : {"INTEGER DEFAULT (1)", "TEXT CHECK (0)", "VARCHAR", ""})
        EXPECT_FALSE(db.AddColumnIfMissing("Odd", type)) << type;
    EXPECT_EQ(db.m_Columns, columns);
    // A known name written in lower case is accepted.
    EXPECT_TRUE(db.AddColumnIfMissing("Odd", "integer"));
    EXPECT_EQ(db.m_Columns.last(), "Odd");
    // As the table says it, as a reopened file would read it.
    EXPECT_EQ(db.m_ColumnTypes.last(), "INTEGER");
}

// Rows and month columns the file loses are counted in its message.
TEST_F(KwdbTest, LostRowsAndMonthColumnsAreSaid) {
    QString message;
    const QString file = Path("lossy.csv");
    // LossyPlannerFile supplies the text, the stored count and the expected message together.
    ASSERT_TRUE(TestSupport::WriteAll(file, LossyPlannerFile::Text()));
    EXPECT_EQ(db.ImportCsvFile(file, message, ""), LossyPlannerFile::kStored);
    EXPECT_EQ(message, LossyPlannerFile::Message("lossy.csv"));
    EXPECT_EQ(Column("Keyword"), QStringList({"'red shoes'", "'green shoes'"}));
}

// A second import into the same file waits for the one that holds it, and
// then finds the column that one added instead of adding it again.
TEST_F(KwdbTest, ASecondImportWaitsForTheFirst) {
    // A second connection takes the write lock with BEGIN IMMEDIATE and adds January 2024 without
    // committing. The thread commits after 300 ms, so the import must wait and then find the
    // column.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(Path("kw.sqlite")).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; ALTER TABLE [Keywords] ADD [January 2024] INTEGER", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    std::thread first([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    QString message;
    // One row stored and no message means the import failed neither on the lock nor on adding a
    // column that already exists.
    EXPECT_EQ(db.ImportCsvFile(WriteFile("b.csv", "Keyword\tSearches: Jan 2024\nred\t5\n"), message, ""), 1);
    first.join();
    sqlite3_close(other);
    EXPECT_EQ(message, "") << Str(message);
    EXPECT_EQ(Value("red", "January 2024"), "5");
}

// A lone surrogate of a UTF-16 export stays one (replacement) character; it
// never takes the character after it along.
TEST_F(KwdbTest, ALoneSurrogateInAUtf16ExportStaysOneCharacter) {
    // 0xD800 followed by a is a high surrogate without its low half, and 0xDC00 after end is a low
    // half alone. Each becomes U+FFFD, and the a after the first one stays.
    const QString lone = QStringLiteral("x") + QChar(0xD800) + QStringLiteral("ab");
    const QString file = WriteFile("s.csv", "Keyword\tAvg. monthly searches\n" + lone + "\t5\nend" + QChar(0xDC00) + "\t6\n", true);
    QString message;
    EXPECT_EQ(db.ImportCsvFile(file, message, ""), 2);
    EXPECT_EQ(Query("SELECT [Keyword], [Avg Search Volume] FROM [Keywords] ORDER BY SID"),
              (QStringList{QStringLiteral(u"'x\uFFFDab'|5"), QStringLiteral(u"'end\uFFFD'|6")}));
}

TEST_F(KwdbTest, AKeywordWithControlCharactersIsStoredAsTheSearchBoxReadsIt) {
    // A quoted keyword may hold a carriage return; the search box (one line)
    // reads it as a space, and so does the store: the keyword is found.
    QString message;
    EXPECT_EQ(db.ImportCsvFile(TestSupport::Fixture("kwdb-keyword-with-line-breaks.csv"), message, ""), 3);
    EXPECT_EQ(Query("SELECT [Keyword], [Avg Search Volume] FROM [Keywords] ORDER BY SID"),
              (QStringList{"'red shoes'|100", "'blue shoes'|50", "'green hat'|70"}));
    CKeywordDbViewCore view(db);
    // The search text holds a carriage return and still finds the one red shoes row.
    ASSERT_TRUE(view.ApplySearch(QStringLiteral("red\rshoes"), "None", false, &message));
    ASSERT_EQ(view.GetItemCount(), 1);
    EXPECT_EQ(db.GetKeywordCellText(0, KwdbColumns::Keyword), "red shoes");

    // A file read in the wrong encoding holds NULs and other control
    // characters: they are spaces too, so no second "red shoes" appears that
    // looks the same and is never found.
    const QString misread = QStringLiteral("Keyword,Avg. monthly searches\nred") + QChar(0) +
                            QStringLiteral("shoes,120\nblue") + QChar(0x1B) + QStringLiteral("shoes,60\n");
    // The two lines update red shoes to 120 and blue shoes to 60, and green hat keeps 70.
    EXPECT_EQ(db.ImportCsvFile(WriteFile("misread.csv", misread), message, ""), 2);
    EXPECT_EQ(Query("SELECT [Keyword], [Avg Search Volume] FROM [Keywords] ORDER BY SID"),
              (QStringList{"'red shoes'|120", "'blue shoes'|60", "'green hat'|70"}));

    // CR LF together becomes one space; a lone CR, LF, tab, NUL and DEL each become one space.
    QString cleaned = QStringLiteral("a\r\nb\rc\nd\te") + QChar(0) + QStringLiteral("f") + QChar(0x7F) + u'g';
    SpaceOutControlChars(cleaned);
    EXPECT_EQ(cleaned, "a b c d e f g");
    // CleanImportKeyword also drops the doubled quotes around x.
    EXPECT_EQ(CleanImportKeyword(QStringLiteral("\"\"x\"\"\ry")), "x y");
    EXPECT_TRUE(NeedsKeywordCleaning(u"a\tb"));
    EXPECT_FALSE(NeedsKeywordCleaning(u"a b"));
}

// Only files directly in the folder whose suffix is csv in any case are read, in name order; the
// .txt file and the subfolder are skipped. The return adds up the stored rows, one from a and one
// from b.
TEST_F(KwdbTest, ImportFolderReadsItsCsvFilesInNameOrder) {
    QDir(home.Path()).mkpath("exports/sub");
    WriteFile("exports/b.CSV", "Keyword,Avg Search Volume\nbeta,2\n");
    WriteFile("exports/a.csv", "Keyword,Avg Search Volume\nalpha,1\n");
    WriteFile("exports/c.txt", "Keyword,Avg Search Volume\ngamma,3\n");
    WriteFile("exports/sub/d.csv", "Keyword,Avg Search Volume\ndelta,4\n");
    WriteFile("exports/e.csv", "Keyword\n");
    QString report;
    CStubProgress progress;
    EXPECT_EQ(db.ImportCsvFolder(Path("exports"), report, &progress), 2);
    EXPECT_EQ(report, "e.csv: Contains only one column.\n");
    // Each file read shows its name as the progress status, e.csv included, though it stores
    // nothing.
    EXPECT_EQ(progress.m_Status, (QStringList{"a.csv", "b.CSV", "e.csv"}));
    EXPECT_EQ(Column("Keyword"), (QStringList{"'alpha'", "'beta'"}));
}

namespace {

// The import walked cell by cell through the single-value operations: the
// result a file import must give.
bool ReferenceRow(CKeywordDatabase& db, const QStringList& headers, const QStringList& values,
                  const QString& year) {
    // A row of the wrong length stores nothing, as ImportKeywordRow refuses it too.
    if (headers.size() != values.size())
        return false;
    bool any = false;
    // keyword starts empty, so cells before the keyword cell are written against an empty keyword.
    QString keyword;
    for (qsizetype i = 0; i < headers.size(); ++i) {
        // Headers are mapped by ReplaceHeaderAlias and trimmed before they are matched.
        const QString h = ReplaceHeaderAlias(headers[i]).trimmed();
        const QString v = values[i].trimmed();
        QString month;
        bool ok = false;
        if (db.IsColumnAlias(h, "Keywords")) {
            // Stored cut to 255 characters, and its values with it.
            keyword = CleanImportKeyword(v).left(255);
            ok = db.SetKeywordValue(keyword, "Keyword", keyword);
        } else if (db.IsColumnAlias(h, "Approx Avg Search Volume")) {
            ok = !v.isEmpty() && db.SetKeywordValue(keyword, "Avg Search Volume", v);
        } else if (db.IsColumnAlias(h, "Approx Search Volume:")) {
            // An empty month name, as from a header that names no month, skips the cell.
            month = MonthColumnFromHeader(h, year);
            ok = !v.isEmpty() && !month.isEmpty() &&
                 db.SetKeywordMonthlyVolume(keyword, month, LeadingInteger(v));
        } else if (db.IsColumnAlias(h, "Advertiser Competition")) {
            ok = !v.isEmpty() && db.SetKeywordValue(keyword, "Advertiser Competition", v);
        } else {
            QString column;
            const bool cpc = db.IsColumnAlias(h, "Estimated Avg. CPC");
            // A CPC header is never classified further; other headers go through
            // ClassifyPlannerHeader, which also fills month.
            const PlannerColumn p = cpc ? PlannerColumn::None : ClassifyPlannerHeader(h, month);
            if (cpc || p == PlannerColumn::BidLow || p == PlannerColumn::BidHigh) {
                column = cpc                          ? "Estimated Avg CPC"
                         : p == PlannerColumn::BidLow ? "Top Of Page Bid Low"
                                                      : "Top Of Page Bid High";
                // An empty cost cell skips the column entirely, so the column appears only once a
                // non-empty value arrives.
                if (v.isEmpty())
                    continue;
                // A column that cannot be added fails the whole row.
                if (!db.AddColumnIfMissing(column, "REAL"))
                    return false;
                // A value with &#, such as &#163;4, is skipped only after its column exists, so
                // the column is still added.
                if (v.contains("&#"))
                    continue;
                QString n = v;
                // A decimal comma becomes a point, turning 1,5 into 1.5, before
                // KeepNumberCharacters.
                n.replace(',', '.');
                KeepNumberCharacters(n);
                ok = db.SetKeywordValue(keyword, column, n);
            } else if (p == PlannerColumn::Month) {
                ok = !v.isEmpty() && db.SetKeywordMonthlyVolume(keyword, month, LeadingInteger(v));
            } else if (p == PlannerColumn::IndexedCompetition && !v.isEmpty()) {
                const auto n = ParseNumber(v);
                // The indexed value is divided by 100 and written with 17 significant digits: 12
                // gives 0.12.
                ok = n && db.SetKeywordValue(keyword, "Advertiser Competition",
                                             QString::number(*n / 100, 'g', 17));
            }
        }
        // The row counts as stored when any one cell write succeeded.
        any = any || ok;
    }
    return any;
}

} // namespace

TEST(KwdbImport, FileImportGivesTheRowsOfTheCellByCellWalk) {
    TestSupport::ScopedSettingsHome home;
    const QDir dir(home.Path());
    // Awkward cases on purpose: a column before the keyword, the same column
    // twice, case variants of one keyword, refused values, long and empty
    // keywords, decimal commas, costs with "&#".
    const QStringList headers{"Competition",
                              "Keyword",
                              "Avg. monthly searches",
                              "Competition",
                              "Competition (indexed value)",
                              "Top of page bid (low range)",
                              "Searches: Oct 2020",
                              "Approx Search Volume: Nov",
                              "Avg CPC",
                              "Currency",
                              "Searches: Oct 2020"};
    // Case variants such as red, Red and RED must fold onto one keyword in both databases.
    const QStringList words{"red", "Red", "RED", "blue", "men's", "[x]", "shoes", "Shoes"};
    const QStringList numbers{"",   "",    "12",      "0.5",   "1,5", "High",
                              "-1", "3e2", "&#163;4", "$2.10", "007", "12.0"};
    QRandomGenerator rng(11);
    QString text = headers.join('\t') + "\n";
    QList<QStringList> rows;
    // 400 rows come from seed 11. In the keyword column, one in 20 is empty, one in 20 is 300
    // characters, and the rest pair two words.
    for (int r = 0; r < 400; ++r) {
        QStringList row;
        for (qsizetype c = 0; c < headers.size(); ++c) {
            if (c == 1) {
                const int kind = int(rng.bounded(20));
                row << (kind == 0 ? QString()
                        : kind == 1
                            ? QString(300, 'k')
                            : words[rng.bounded(words.size())] + " " + words[rng.bounded(words.size())]);
            } else {
                row << numbers[rng.bounded(numbers.size())];
            }
        }
        rows << row;
        text += row.join('\t') + "\n";
    }
    const QString file = dir.filePath("walk.csv");
    ASSERT_TRUE(TestSupport::WriteAll(file, text.toUtf8()));

    CKeywordDatabase fast, walk;
    ASSERT_TRUE(fast.CreateKeywordDatabase(dir.filePath("fast.sqlite")));
    QString message;
    const int stored = fast.ImportCsvFile(file, message, "2020");
    // Each database is closed before the next step, so the dump later opens each file afresh.
    CloseKeywordDatabase(fast);

    ASSERT_TRUE(walk.CreateKeywordDatabase(dir.filePath("walk.sqlite")));
    int expected = 0;
    ASSERT_EQ(walk.SqliteFile()->Exec("BEGIN"), SQLITE_OK); // only to spare the disk
    for (const QStringList& row : rows) {
        QStringList fields;
        // The walk splits each line with SplitImportLine, so it works on the fields the file text
        // carries.
        SplitImportLine(row.join('\t'), fields);
        expected += ReferenceRow(walk, headers, fields, "2020") ? 1 : 0;
    }
    ASSERT_EQ(walk.SqliteFile()->Exec("COMMIT"), SQLITE_OK);
    CloseKeywordDatabase(walk);
    // Both must count the same number of rows as stored.
    EXPECT_EQ(stored, expected);

    // Each dump lists the column names and then every row in SID order, so column order and
    // contents must both match.
    auto dump = [&](const QString& name) {
        CKeywordDatabase db;
        EXPECT_TRUE(db.OpenKeywordDatabase(dir.filePath(name)));
        QStringList out{db.m_Columns.join('|')};
        CSqliteStatement stmt;
        EXPECT_EQ(db.SqliteFile()->Prepare("SELECT * FROM [Keywords] ORDER BY SID", stmt), SQLITE_OK);
        while (stmt.Step() == SQLITE_ROW) {
            QStringList fields;
            for (int c = 1; c < stmt.ColumnCount(); ++c) // SID numbers may have gaps
                fields << KwdbTest::Show(stmt.ReadField(c));
            out << fields.join('|');
        }
        return out;
    };
    const QStringList a = dump("fast.sqlite"), b = dump("walk.sqlite");
    // More than ten lines rules out both sides being empty or nearly so.
    EXPECT_GT(a.size(), 10);
    EXPECT_EQ(a, b);
}
