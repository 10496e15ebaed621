#include "core/kwdb/MonthlyVolumes.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MonthColumns, CalendarOrderWithTheDatabaseSpellings) {
    const struct {
        QStringList columns;
        QStringList ordered;
    } cases[] = {
        // "Novemeber" is the database's November; the English spelling is read too.
        {{"Keyword", "December 2020", "Novemeber 2020", "October 2020", "January 2021"},
         {"October 2020", "Novemeber 2020", "December 2020", "January 2021"}},
        {{"November 2019", "February 2019"}, {"February 2019", "November 2019"}},
        // Other languages of the planner's month names count as months.
        {{"enero 2021", "December 2020"}, {"December 2020", "enero 2021"}},
        // Not months: no year, a short year, an unknown word, extra words.
        {{"October", "October 20", "Octember 2020", "Avg Search Volume", "Searches: Oct 2020", "Oct 2020x"},
         {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const CMonthColumn& m : MonthColumnsInOrder(c.columns))
            got << m.m_strName;
        EXPECT_EQ(got, c.ordered) << c.columns.join(u'|').toStdString();
    }
    int year = 0, month = 0;
    ASSERT_TRUE(ParseMonthColumn("Novemeber 2020", year, month));
    EXPECT_EQ(year, 2020);
    EXPECT_EQ(month, 11);
}

TEST(Seasonality, PeakRatioAndYearOnYearChange) {
    // Sixteen months: September 2019 to December 2020.
    QStringList names;
    const char* monthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "Novemeber", "December"};
    for (int k = 0; k < 16; ++k) {
        const int m = (8 + k) % 12;
        names << QStringLiteral("%1 %2").arg(monthNames[m]).arg(2019 + (8 + k) / 12);
    }
    const QList<CMonthColumn> months = MonthColumnsInOrder(names);
    ASSERT_EQ(months.size(), 16);
    const qint64 _ = -1;
    const struct {
        const char* what;
        QList<qint64> volumes;
        QString peak;
        double ratio; // -1: none
        bool hasChange;
        double change;
    } cases[] = {
        {"flat", QList<qint64>(16, 100), "December 2020", 1.0, true, 0.0},
        {"no volumes", QList<qint64>(16, _), "", -1, false, 0},
        {"all zero", QList<qint64>(16, 0), "December 2020", -1, false, 0},
        // Oct-Dec 2019 = 100 each, Oct-Dec 2020 = 150 each: +50 %; peak ties go to the latest.
        {"grown", {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 150, 150, 150},
         "December 2020", 150.0 / (1750.0 / 16), true, 50.0},
        {"peak in the middle", {10, 10, 10, 10, 10, 400, 10, 10, 10, 10, 10, 10, 10, 5, 5, 5},
         "February 2020", 400.0 / (535.0 / 16), true, -50.0},
        // A month of the year before missing: no change.
        {"gap a year before", {100, 100, _, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 150, 150, 150},
         "December 2020", 150.0 / (1650.0 / 15), false, 0},
        // The keyword's own latest month (November 2020) is where its last three end.
        {"latest month empty", {100, 200, 300, 100, 100, 100, 100, 100, 100, 100, 100, 100, 300, 600, 900, _},
         "Novemeber 2020", 900.0 / (3300.0 / 15), true, 200.0},
        // Only twelve months known: no year before.
        {"one year", {_, _, _, _, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "December 2020", 12.0 / 6.5, false, 0},
    };
    for (const auto& c : cases) {
        const CSeasonality s = ComputeSeasonality(months, c.volumes);
        EXPECT_EQ(TrendColumns::CellText(s, months, TrendColumns::PeakMonth), c.peak) << c.what;
        EXPECT_NEAR(s.m_fPeakRatio, c.ratio, 1e-9) << c.what;
        EXPECT_EQ(s.m_bHasChange, c.hasChange) << c.what;
        if (c.hasChange) {
            EXPECT_NEAR(s.m_fChange, c.change, 1e-9) << c.what;
        }
    }
}

TEST(Seasonality, CellTextsAndSortKeys) {
    const QList<CMonthColumn> months = MonthColumnsInOrder({"January 2020", "February 2020"});
    const CSeasonality s = ComputeSeasonality(months, {10, 30});
    EXPECT_EQ(TrendColumns::CellText(s, months, TrendColumns::PeakMonth), "February 2020");
    EXPECT_EQ(TrendColumns::CellText(s, months, TrendColumns::PeakRatio), "1.50");
    EXPECT_EQ(TrendColumns::CellText(s, months, TrendColumns::Change), "");
    EXPECT_LT(TrendColumns::SortKey(ComputeSeasonality(months, {-1, -1}), months, TrendColumns::PeakRatio),
              TrendColumns::SortKey(s, months, TrendColumns::PeakRatio));
    EXPECT_LT(TrendColumns::SortKey(ComputeSeasonality(months, {30, 10}), months, TrendColumns::PeakMonth),
              TrendColumns::SortKey(s, months, TrendColumns::PeakMonth));
}

TEST(MonthlyVolumes, ChartTakesTheMonthsAndListsWithFigures) {
    const CChartMonths c = MonthsWithFigures(5, {{-1, -1, -1, -1, -1}, {-1, 3, -1, 4, -1}, {-1, -1, -1, 2, -1}, {}});
    EXPECT_EQ(c.m_Series, (QList<qsizetype>{1, 2}));
    EXPECT_EQ(c.m_Months, (QList<qsizetype>{1, 3}));
    EXPECT_TRUE(MonthsWithFigures(3, {{-1, -1, -1}}).m_Months.isEmpty());
}

TEST(MonthlyVolumes, WholeTicksAreDistinctWholeNumbers) {
    const struct {
        qint64 top;
        qint64 step, axisTop;
    } cases[] = {
        {0, 1, 1}, {1, 1, 1}, {3, 1, 3}, {6, 1, 6}, {7, 2, 8}, {11, 2, 12}, {13, 5, 15},
        {60, 10, 60}, {61, 20, 80}, {999, 200, 1000}, {1234567, 500000, 1500000},
    };
    for (const auto& c : cases) {
        const CWholeTicks t = WholeTicks(c.top);
        EXPECT_EQ(t.m_nStep, c.step) << c.top;
        EXPECT_EQ(t.m_nTop, c.axisTop) << c.top;
        EXPECT_LE(t.m_nTop / t.m_nStep, 6) << c.top;
    }
}
