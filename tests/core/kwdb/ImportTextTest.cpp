/*
 * Checks the keyword import text helpers with table-driven gtest cases. The cases cover LIKE
 * pattern matching on QString and on UTF-8 bytes, splitting of tab- or comma-separated lines, and
 * mapping of export headers (aliases, month columns, planner columns) to column names. They also
 * cover deriving the import year, converting values to a column type, and loading the column-name
 * table. Each case row goes to the function under test and is compared with its expected value,
 * and the input is streamed into the failure message. Output arguments are filled with "stale"
 * first, so each test also shows that the function replaces them rather than appending.
 */
#include "core/kwdb/CGCSVColumnNames.h"
#include "core/kwdb/CLikePattern.h"
#include "core/kwdb/ImportText.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Turns a QString into std::string so gtest failure messages can print Qt strings through
// std::ostream.
std::string S(const QString& s) {
    return s.toStdString();
}

} // namespace

// The cases show that "%" matches any run, including an empty one, and "_" matches exactly one
// character. "[...]" is a class, "[!...]" a negated class, and "[[]" and "[]]" match literal
// brackets. Only the letters A-Z fold case.
TEST(KwdbLike, AccessPatternsIgnoringAsciiCase) {
    const struct {
        const char16_t* pattern;
        const char16_t* text;
        bool match;
    } cases[] = {
        {u"%", u"", true},
        {u"%", u"anything", true},
        {u"a%", u"apple", true},
        {u"a%", u"banana", false},
        {u"%an%", u"banana", true},
        {u"%AN%", u"banana", true}, // A-Z fold
        {u"%É%", u"é", false},      // nothing beyond A-Z folds
        {u"_pple", u"apple", true},
        {u"_pple", u"pple", false},
        {u"_", u"ü", true}, // one character, not one byte
        {u"%men's%", u"Men's Shoes", true},
        {u"%[[]x[]]%", u"a [x] b", true},
        {u"%[[]x[]]%", u"a x b", false},
        {u"[a-c]at", u"Bat", true},
        {u"[!a-c]at", u"bat", false},
        {u"[!a-c]at", u"rat", true},
        {u"*", u"x", false}, // "*" and "?" are plain characters
        {u"a*", u"a*", true},
        {u"%a%b%c%", u"xaxxbxxcx", true},
        {u"%a%b%c", u"xaxxbxxcx", false},
        {u"%%%x", u"abcx", true},
    };
    // Every pattern is matched twice, on the QString and on its UTF-8 bytes with an explicit
    // length, and both results must agree. "ü" is two UTF-8 bytes but must still match a single
    // "_".
    for (const auto& c : cases) {
        CLikePattern p;
        ASSERT_TRUE(p.Compile(QString::fromUtf16(c.pattern))) << S(QString::fromUtf16(c.pattern));
        EXPECT_EQ(p.Match(QString::fromUtf16(c.text)), c.match)
            << S(QString::fromUtf16(c.pattern)) << " ~ " << S(QString::fromUtf16(c.text));
        const QByteArray t = QString::fromUtf16(c.text).toUtf8();
        EXPECT_EQ(p.MatchUtf8(t.constData(), int(t.size())), c.match);
    }
    // An unclosed bracket fails to compile. Match on the failed pattern then returns false even
    // when the text equals the pattern source.
    CLikePattern bad;
    EXPECT_FALSE(bad.Compile(u"ab[cd"));
    EXPECT_FALSE(bad.Match(u"ab[cd"));
}

TEST(KwdbLike, LongTextsStayPolynomial) {
    // Backtracking over many "%" must not explode.
    CLikePattern p;
    // The text holds 200 copies of "a" and no "b", so the result is false. A matcher that retried
    // every split among the nine "%" would face an enormous number of combinations before reaching
    // that answer.
    ASSERT_TRUE(p.Compile(u"%a%a%a%a%a%a%a%a%a%b"));
    EXPECT_FALSE(p.Match(QString(200, u'a')));
}

// SplitImportLine returns the number of fields it stored. Per the cases, it trims each field and
// drops a trailing CR/LF. Inside a field that is not the last one, a comma turns into a dot. A
// trailing empty field after a tab is kept, but one after a comma is dropped. A blank line gives
// zero fields.
TEST(KwdbImportText, SplitImportLine) {
    const struct {
        QString line;
        QStringList fields;
    } cases[] = {
        {"red\tblue\tgreen", {"red", "blue", "green"}},
        {"  red shoes\t0,85\t1,5 \r\n", {"red shoes", "0.85", "1,5"}}, // the last field stays as it is
        {"a\tb\t", {"a", "b", ""}},
        {"a\t\t", {"a", "", ""}},
        {"\" quoted \"\t\"x\"", {"quoted", "\"x\""}},
        {"red shoes,0.85,\"1,000\"", {"red shoes", "0.85", "1.000"}},
        {"\"hose reel, wall mounted\",1", {"hose reel. wall mounted", "1"}},
        {"\"\"\"quoted\"\" hose\",-1", {"\"quoted\" hose", "-1"}},
        {"a,,b,", {"a", "", "b"}},
        {"\tonly leading tab,x", {"\tonly leading tab", "x"}}, // a first-character tab is no separator
        {"   \r\n", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        QStringList fields{"stale"};
        EXPECT_EQ(SplitImportLine(c.line, fields), c.fields.size()) << S(c.line);
        EXPECT_EQ(fields, c.fields) << S(c.line) << " -> " << S(fields.join('|'));
    }
}

// ReplaceHeaderAlias matches case-insensitively but does not trim, as the " Keyword" case shows.
// MonthColumnFromHeader reads a month name or number after an ASCII or fullwidth colon, in several
// languages, and appends the given year. An unknown name or a number like 13 yields an empty
// string.
TEST(KwdbImportText, HeaderAliasesAndMonths) {
    EXPECT_EQ(ReplaceHeaderAlias("KEYWORD"), "Keywords");
    EXPECT_EQ(ReplaceHeaderAlias("Avg. monthly searches"), "Approx Avg Search Volume");
    EXPECT_EQ(ReplaceHeaderAlias("Konkurrens"), "Advertiser Competition");
    EXPECT_EQ(ReplaceHeaderAlias("Prisanslag:"), "Estimated Avg. CPC");
    EXPECT_EQ(ReplaceHeaderAlias(" Keyword"), " Keyword"); // trimmed only afterwards

    const struct {
        QString header;
        QString column;
    } months[] = {
        {"Approx Search Volume: October", "October 2011"},
        {"Local Search Volume: 11", "Novemeber 2011"},
        {"Durchschn. Suchvolumen: Oktober", "October 2011"},
        {"大致搜索量：10月", "October 2011"},
        {"本地搜索量：3月", "March 2011"},
        {"Approx Search Volume: Brumaire", ""},
        {"Approx Search Volume: 13", ""},
    };
    for (const auto& m : months)
        EXPECT_EQ(MonthColumnFromHeader(m.header, "2011"), m.column) << S(m.header);

    // Planner headers need "Searches:" with a short or full month name in any case and a
    // four-digit year from 1990 through next year. Anything else gives None. For kinds other than
    // Month, the month argument is left empty.
    const struct {
        QString header;
        PlannerColumn kind;
        QString month;
    } planner[] = {
        {"Searches: Oct 2020", PlannerColumn::Month, "October 2020"},
        {"searches: nov 2020", PlannerColumn::Month, "Novemeber 2020"},
        {"Searches: September 2021", PlannerColumn::Month, "September 2021"},
        {"Searches: Foo 2020", PlannerColumn::None, ""},
        {"Searches: Oct 20", PlannerColumn::None, ""},
        // Only plausible years make a column.
        {"Searches: Oct 1990", PlannerColumn::Month, "October 1990"},
        {"Searches: Oct 1989", PlannerColumn::None, ""},
        {"Searches: Oct 0000", PlannerColumn::None, ""},
        {"Searches: Oct 9999", PlannerColumn::None, ""},
        {QString("Searches: Jan %1").arg(QDate::currentDate().year() + 1), PlannerColumn::Month,
         QString("January %1").arg(QDate::currentDate().year() + 1)},
        {QString("Searches: Jan %1").arg(QDate::currentDate().year() + 2), PlannerColumn::None, ""},
        {"Competition (indexed value)", PlannerColumn::IndexedCompetition, ""},
        {"Top of page bid (low range)", PlannerColumn::BidLow, ""},
        {"TOP OF PAGE BID (HIGH RANGE)", PlannerColumn::BidHigh, ""},
        {"Currency", PlannerColumn::None, ""},
    };
    for (const auto& p : planner) {
        QString month = "stale";
        EXPECT_EQ(ClassifyPlannerHeader(p.header, month), p.kind) << S(p.header);
        EXPECT_EQ(month, p.month) << S(p.header);
    }
}

// With today fixed at 2024-06-15, creation dates from 2008 through 2019 are used. A January date
// steps back one year, so 2012-01-20 gives 2011, while 2012-03-02 keeps 2012. Dates outside that
// span, and an invalid QDateTime, fall back to today's year.
TEST(KwdbImportText, YearOfMonthColumns) {
    const QDate today(2024, 6, 15);
    const struct {
        QDateTime created;
        int year;
    } cases[] = {
        {QDateTime(QDate(2012, 1, 20), QTime(10, 0)), 2011}, // a January file lists last year's October
        {QDateTime(QDate(2012, 3, 2), QTime(10, 0)), 2012},
        {QDateTime(QDate(2008, 1, 1), QTime(0, 0)), 2007},
        {QDateTime(QDate(2019, 12, 31), QTime(0, 0)), 2019},
        {QDateTime(QDate(2020, 1, 5), QTime(0, 0)), 2024},
        {QDateTime(QDate(2007, 5, 5), QTime(0, 0)), 2024},
        {QDateTime(), 2024},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeriveImportYear(c.created, today), c.year) << S(c.created.toString(Qt::ISODate));
}

// Per the cases, INTEGER accepts surrounding spaces and a zero fraction, so "12.0" gives 12, but
// "12.5" gives nullopt. REAL and NUMBER accept a leading dot and exponents, but reject empty
// input, words, "inf" and a comma decimal. TEXT keeps the string as it is.
TEST(KwdbImportText, ValuesConvertToTheColumnType) {
    const struct {
        QString value;
        QString type;
        std::optional<CDbValue> expected;
    } cases[] = {
        {"12100", "INTEGER", CDbValue::OfInteger(12100)},
        {" 12 ", "INTEGER", CDbValue::OfInteger(12)},
        {"12.0", "INTEGER", CDbValue::OfInteger(12)},
        {"12.5", "INTEGER", std::nullopt},
        {"-1", "INTEGER", CDbValue::OfInteger(-1)},
        {"0.85", "REAL", CDbValue::OfReal(0.85)},
        {"1", "REAL", CDbValue::OfReal(1.0)},
        {".5", "REAL", CDbValue::OfReal(0.5)},
        {"1e3", "REAL", CDbValue::OfReal(1000.0)},
        {"High", "REAL", std::nullopt},
        {"", "REAL", std::nullopt},
        {"1.2.3", "REAL", std::nullopt},
        {"inf", "REAL", std::nullopt},
        {"1,5", "REAL", std::nullopt},
        {"2.5", "NUMBER", CDbValue::OfReal(2.5)},
        {"High", "TEXT", CDbValue::OfText("High")},
    };
    for (const auto& c : cases) {
        const auto got = ConvertForColumn(c.value, c.type);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << S(c.value) << " as " << S(c.type);
        // All four members are compared, so the members that a factory leaves unset must also
        // equal their defaults.
        if (got) {
            EXPECT_EQ(got->kind, c.expected->kind) << S(c.value);
            EXPECT_EQ(got->i, c.expected->i) << S(c.value);
            EXPECT_DOUBLE_EQ(got->d, c.expected->d) << S(c.value);
            EXPECT_EQ(got->text, c.expected->text) << S(c.value);
        }
    }
    // LeadingInteger skips spaces, reads an optional sign and digits, and stops at the first
    // non-digit. "  12.100" therefore gives 12, and text that starts with a letter gives 0.
    // CleanImportKeyword removes every double quote.
    EXPECT_EQ(LeadingInteger(u"  12.100"), 12);
    EXPECT_EQ(LeadingInteger(u"-7x"), -7);
    EXPECT_EQ(LeadingInteger(u"x7"), 0);
    EXPECT_EQ(CleanImportKeyword("\"[red shoes]\" and \"\"x\"\""), "[red shoes] and x");
}

// One reading of export headers for the file and the server import.
TEST(KwdbImportText, ExportHeadersNameTheirColumns) {
    // ClassifyExportHeader ties the header rules to the loaded name table. A keyword header
    // matches case-insensitively after trimming. A month header keeps the Month kind even when its
    // month name is unknown, but then its column name is empty.
    CGCSVColumnNames names;
    LoadColumnNames(names);
    using K = ExportColumnKind;
    const struct {
        const char* header;
        K kind;
        const char* column;
    } cases[] = {
        {"Keyword", K::Keyword, ""},
        {" keywords ", K::Keyword, ""},
        {"Approx Avg Search Volume", K::Number, "Avg Search Volume"},
        {"Avg. monthly searches", K::Number, "Avg Search Volume"},
        {"Approx Search Volume: October", K::Month, "October 2011"},
        {"Approx Search Volume: Smarch", K::Month, ""},
        {"Searches: Oct 2020", K::Month, "October 2020"},
        {"Competition (indexed value)", K::IndexedCompetition, "Advertiser Competition"},
        {"Top of page bid (low range)", K::Cpc, "Top Of Page Bid Low"},
        {"Top of page bid (high range)", K::Cpc, "Top Of Page Bid High"},
        {"Currency", K::Skip, ""},
    };
    for (const auto& c : cases) {
        const ExportColumn e = ClassifyExportHeader(names, QString::fromUtf8(c.header), QStringLiteral("2011"));
        EXPECT_EQ(e.kind, c.kind) << c.header;
        EXPECT_EQ(S(e.column), c.column) << c.header;
    }
}

// The first Positions check reads the size as 19, so the built-in table has 19 columns. Per the
// cases, IsColumnAlias cuts a header at an ASCII colon, a fullwidth colon or "&nbsp;:" before
// comparing it.
TEST(KwdbColumnNames, BuiltInTableAnswersTheFiveColumns) {
    CGCSVColumnNames names;
    LoadColumnNames(names);
    ASSERT_EQ(names.Positions().size(), 19);
    EXPECT_EQ(names.Positions()[0].first(), "Keyword");
    EXPECT_EQ(names.Positions()[3].first(), "Approx Search Volume:");
    const struct {
        QString header;
        QString canonical;
        bool alias;
    } cases[] = {
        {"Keywords", "Keywords", true},
        {"Søkeord", "Keywords", true},
        {"KEYWORD", "Keywords", true},
        {"Approx Search Volume: March", "Approx Search Volume:", true},
        {"Volumen der lokalen Suche: März", "Approx Search Volume:", true},
        {"大致搜索量：5月", "Approx Search Volume:", true}, // the fullwidth colon cuts as well
        {"Volume de recherche approximatif&nbsp;: mai", "Approx Search Volume:", true},
        {"Mitbewerberdichte", "Advertiser Competition", true},
        {"Prisanslag: NOK", "Estimated Avg. CPC", true},
        {"Global Monthly Search Volume", "Approx Avg Search Volume", true},
        {"Competition", "Advertiser Competition", false}, // only through the alias table
        {"Searches: Oct 2020", "Approx Search Volume:", false},
        {"Keyword", "No Such Column", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names.IsColumnAlias(c.header, c.canonical), c.alias)
            << S(c.header) << " / " << S(c.canonical);

    // Language lines and lines of another length are not used.
    CGCSVColumnNames small;
    // The first line fixes the width at three columns. The ";French" line is skipped, and so is
    // the two-field line. Positions holds one list per column, collected across the kept rows, so
    // column 1 is {"B:", "B2"}, with "B: x" cut after its colon.
    small.Load(QStringLiteral("A,B: x,C\r\n;French\r\nA2,B2,C2\r\nshort,line\r\n"));
    ASSERT_EQ(small.Positions().size(), 3);
    EXPECT_EQ(small.Positions()[1], (QStringList{"B:", "B2"}));
}
