/*
 * Checks date text parsing and formatting around CDateValue, which holds a day count together with
 * a Valid, Invalid or Null status. Helpers turn a value into QDate and QTime fields through
 * OleDate::ToDateAndTime, so checks compare calendar fields instead of raw doubles. ParseDateText
 * is driven by a table that also follows an in-out hint for month and day order. Other tests cover
 * the usable range, formatting, shifting the current time by minutes, day-count behaviour around
 * day 0 and at the calendar's ends, and daylight-saving changes. The LocalZone fixture sets TZ for
 * one test and restores it in TearDown, and it skips the test when the zone data file is absent.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTime>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "core/util/CDateValue.h"
#include "core/util/DateText.h"

// Readable failure output for the Qt values compared below.
void PrintTo(const QDate& d, std::ostream* os) {
    *os << d.toString(Qt::ISODate).toStdString();
}
// Prints QDate, QTime and QString readably when a comparison fails. Times show milliseconds, so
// differences below one second are visible.
void PrintTo(const QTime& t, std::ostream* os) {
    *os << t.toString(u"HH:mm:ss.zzz").toStdString();
}
// Quotes make leading and trailing spaces visible in failure messages.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

struct Fields {
    QDate date;
    QTime time;
};

// Returns nullopt for a value whose status is not Valid, or whose day count ToDateAndTime rejects.
// This lets callers ASSERT that a value has fields before reading them.
std::optional<Fields> FieldsOf(const CDateValue& v) {
    Fields f;
    if (!v.IsValid() || !OleDate::ToDateAndTime(v.GetOleDate(), f.date, f.time))
        return std::nullopt;
    return f;
}

// Zone-free instant for ordering: a QDateTime in UTC built from the wall-clock fields.
QDateTime Wall(const Fields& f) {
    // UTC has no daylight-saving gaps, so adding a shift in seconds to this value moves it by
    // exactly that many wall-clock minutes.
    return QDateTime(f.date, f.time, Qt::UTC);
}

// Turns a status into its name, so EXPECT_STREQ prints names rather than numbers. Values outside
// the enum give "?".
const char* StatusName(CDateValue::Status s) {
    switch (s) {
    case CDateValue::Valid:
        return "Valid";
    case CDateValue::Invalid:
        return "Invalid";
    case CDateValue::Null:
        return "Null";
    }
    return "?";
}

// Switches the process's local time zone for one test, when the system has it.
class LocalZone : public ::testing::Test {
protected:
    // Changes nothing and returns false when /usr/share/zoneinfo has no file for the zone.
    // Otherwise it records the previous TZ, or its absence, before overwriting it, and calls tzset
    // so the C library rereads the zone. Call it once per test: a second call would record the
    // first call's zone as the one to restore.
    bool Use(const char* zone) {
        if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QString::fromLatin1(zone)))
            return false;
        const char* old = std::getenv("TZ");
        m_old = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("TZ", zone, 1);
        tzset();
        m_changed = true;
        return true;
    }
    // Restores the recorded TZ, or removes the variable if none was set, and calls tzset again so
    // later tests see the original zone.
    void TearDown() override {
        if (!m_changed)
            return;
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
    bool m_changed = false;
};

} // namespace

// ---------------------------------------------------------------- ParseDateText

TEST(ParseDateText, Table) {
    struct Case {
        const char16_t* text;
        const char16_t* hintIn;
        bool ok;
        CDateValue::Status status;
        QDate date; // when valid
        const char16_t* hintOut;
    };
    const auto V = CDateValue::Valid;
    const auto I = CDateValue::Invalid;
    const auto N = CDateValue::Null;
    const Case cases[] = {
        // Year first: the hint orders month and day; the time is ignored.
        {u"2010-05-06 10:23:45", u"mmdd", true, V, QDate(2010, 5, 6), u"mmdd"},
        {u"2010-05-06 10:23:45", u"ddmm", true, V, QDate(2010, 6, 5), u"ddmm"},
        {u"2010-05-06T10:23:45", u"", true, V, QDate(2010, 5, 6), u""},
        {u"2007/05/06", u"", true, V, QDate(2007, 5, 6), u""},
        {u"\t 2010-05-06 :", u"mmdd", true, V, QDate(2010, 5, 6), u"mmdd"},
        // A number above 12 shows the order and updates the hint.
        {u"13/05/2007", u"mmdd", true, V, QDate(2007, 5, 13), u"ddmm"},
        {u"05/13/2007", u"ddmm", true, V, QDate(2007, 5, 13), u"mmdd"},
        {u"2010/13/05", u"", true, V, QDate(2010, 5, 13), u"ddmm"},
        // Two-digit year from the third number; the hint decides, month first without one.
        {u"05/06/07", u"mmdd", true, V, QDate(2007, 5, 6), u"mmdd"},
        {u"05/06/07", u"ddmm", true, V, QDate(2007, 6, 5), u"ddmm"},
        {u"05/06/07", u"DDMM", true, V, QDate(2007, 6, 5), u"DDMM"},
        {u"05/06/07", u"", true, V, QDate(2007, 5, 6), u""},
        {u"05/06/07", u"xxxx", true, V, QDate(2007, 5, 6), u"xxxx"},
        {u"5.6.99", u"ddmm", true, V, QDate(1999, 6, 5), u"ddmm"},
        {u"5/6/2500", u"mmdd", true, V, QDate(2500, 5, 6), u"mmdd"},
        // "00" is the year 2000, even after another year.
        {u"05/06/2010 00", u"mmdd", true, V, QDate(2000, 5, 6), u"mmdd"},
        {u"00", u"", false, N, QDate(), u""},
        // Month names, ordinals, a capital T splitting OCT.
        {u"March 21st, 2010", u"", true, V, QDate(2010, 3, 21), u""},
        {u"21 March 2010", u"", true, V, QDate(2010, 3, 21), u""},
        {u"21 OCT 2010", u"", true, V, QDate(2010, 10, 21), u""},
        {u"21 oct 2010", u"", true, V, QDate(2010, 10, 21), u""},
        {u"OCTOBER 5, 2010", u"", true, V, QDate(2010, 10, 5), u""},
        {u"3rd SEPTEMBER 2010", u"", true, V, QDate(2010, 9, 3), u""},
        {u"21ST March 2010", u"", false, N, QDate(), u""}, // ordinal letters are lower case only
        {u"Oct 5, 99", u"", true, V, QDate(1999, 10, 5), u""},
        {u"Oct 5, 10", u"", true, V, QDate(2010, 10, 5), u""},
        {u"Oct 5, 50", u"", false, N, QDate(), u""},  // 26 to 69 is no short year
        {u"Mar 5 3000", u"", false, I, QDate(), u""}, // the second number names no year
        {u"March 2010", u"", false, N, QDate(), u""},
        {u"March 5", u"", false, N, QDate(), u""},
        // Eight digits together: year, month, day.
        {u"20100506", u"", true, V, QDate(2010, 5, 6), u""},
        {u"20101305", u"mmdd", true, V, QDate(2010, 5, 13), u"ddmm"},
        {u"20250506", u"", true, V, QDate(2025, 5, 6), u""},
        {u"22990101", u"", true, V, QDate(2299, 1, 1), u""},
        {u"123456", u"", false, N, QDate(), u""},
        // Fields that make no calendar date.
        {u"31/04/2010", u"", false, I, QDate(), u"ddmm"},
        {u"29/02/2011", u"", false, I, QDate(), u"ddmm"},
        {u"29/02/2012", u"", true, V, QDate(2012, 2, 29), u"ddmm"},
        // Only ASCII digits count as digits.
        {u"\u0662\u0660\u0661\u0660-\u0660\u0665-\u0660\u0666", u"", false, N, QDate(), u""},
        {u"no date here", u"mmdd", false, N, QDate(), u"mmdd"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString() + " / hint " + QString::fromUtf16(c.hintIn).toStdString());
        QString hint = QString::fromUtf16(c.hintIn);
        // The output starts as a valid date, so every row shows what the parse writes to it.
        // Failing rows still set the status to Null or Invalid.
        CDateValue out = CDateValue::FromYmd(1999, 1, 1);
        EXPECT_EQ(ParseDateText(text, out, hint), c.ok);
        EXPECT_STREQ(StatusName(out.GetStatus()), StatusName(c.status));
        // Checked on every row because a number above 12 makes the parse rewrite the hint, while
        // other rows must leave it exactly as given.
        EXPECT_EQ(hint, QString::fromUtf16(c.hintOut));
        if (c.status == CDateValue::Valid) {
            const auto f = FieldsOf(out);
            ASSERT_TRUE(f.has_value());
            EXPECT_EQ(f->date, c.date);
            // Parsed values always land at midnight, even when the text carries a time.
            EXPECT_EQ(f->time, QTime(0, 0));
        }
    }
}

TEST(ParseDateText, TextOfSeparatorsLeavesOutputAlone) {
    // Noon on 2011-07-08. Any write by the parse would change this value, so the equality below
    // shows that text made only of separators touches neither the output nor the hint.
    const CDateValue before = CDateValue::FromYmd(2011, 7, 8).AddDays(0.5);
    for (const char16_t* text : {u"", u"   ", u" :\t/-.,T:", u"T", u"--//..,,"}) {
        CDateValue out = before;
        QString hint = QStringLiteral("mmdd");
        EXPECT_FALSE(ParseDateText(QString::fromUtf16(text), out, hint));
        EXPECT_EQ(out, before);
        EXPECT_EQ(hint, QStringLiteral("mmdd"));
    }
}

// ------------------------------------------------------------ month names, digits

TEST(NormalizeMonthName, Table) {
    // A recognised name is replaced with the spelling shown in the out column, and the call
    // returns true. Anything else returns false and leaves the text as it was. There is no
    // trimming, so " March" fails, and only A-Z and a-z are folded.
    struct Case {
        const char16_t* in;
        bool ok;
        const char16_t* out;
    };
    const Case cases[] = {
        {u"mars", true, u"March"},
        {u"MAJ", true, u"May"},
        {u"November", true, u"Novemeber"},
        {u"Novemeber", true, u"Novemeber"},
        {u"Marz", false, u"Marz"},
        {u"", false, u""},
        {u" March", false, u" March"},
        {u"jan", true, u"January"},
        {u"Mar", true, u"March"},
        {u"Maart", true, u"March"},
        {u"Desember", true, u"December"},
        {u"Marraskuu", true, u"Novemeber"},
        {u"Kes\u00e4kuu", true, u"June"},
        {u"KES\u00e4KUU", true, u"June"},
        {u"KES\u00c4KUU", false, u"KES\u00c4KUU"}, // only A-Z/a-z are folded
        {u"M\u00e4rz", true, u"March"},
        {u"\u53ef\u80fd", true, u"May"},
        {u"\u987a\u65e5\u672c\u6599\u7406", true, u"June"},
        {u"11\u6708", true, u"Novemeber"},
        {u"\u039c\u03c0\u03bf\u03c1\u03ce", true, u"May"},
        {u"\u092b\u093c\u0930\u0935\u0930\u0940", true, u"February"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf16(c.in);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(NormalizeMonthName(text), c.ok);
        EXPECT_EQ(text, QString::fromUtf16(c.out));
    }
}

// Months 1 to 12 give names, and every other value gives an empty string, including INT_MIN and
// INT_MAX.
TEST(MonthName, Table) {
    const std::pair<int, const char16_t*> cases[] = {
        {1, u"January"}, {2, u"February"}, {5, u"May"}, {11, u"November"}, {12, u"December"},
        {0, u""},        {13, u""},        {-1, u""},   {INT_MIN, u""},    {INT_MAX, u""},
    };
    for (const auto& [month, name] : cases) {
        SCOPED_TRACE(month);
        EXPECT_EQ(MonthName(month), QString::fromUtf16(name));
    }
}

// True only for nonempty text made entirely of ASCII 0-9. There is no length limit, so 20 digits,
// beyond any int, still pass.
TEST(IsAllDigits, Table) {
    const std::pair<const char16_t*, bool> cases[] = {
        {u"", false},
        {u"0042", true},
        {u"7", true},
        {u"4.2", false},
        {u"12a", false},
        {u" 12", false},
        {u"-1", false},
        {u"\u0664\u0662", false}, // Arabic-Indic digits
        {u"\uff11\uff12", false}, // full-width digits
        {u"12345678901234567890", true},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(IsAllDigits(QString::fromUtf16(text)), expected);
    }
}

// ------------------------------------------------------------ usable and formatted

TEST(IsUsableDate, Table) {
    CDateValue invalid;
    invalid.SetStatus(CDateValue::Invalid);
    // The rows bracket the usable range. The last moment of 1970-12-31 is rejected and 1971-01-01
    // is accepted. Noon on 2299-12-31 is accepted and 2300-01-01 is rejected. A default value, an
    // Invalid value, 1e12 and NaN are all rejected.
    const std::pair<CDateValue, bool> cases[] = {
        {CDateValue(), false},
        {invalid, false},
        {CDateValue::FromYmd(1970, 12, 31).AddDays(0.99), false},
        {CDateValue::FromYmd(1971, 1, 1), true},
        {CDateValue::FromYmd(2299, 12, 31).AddDays(0.5), true},
        {CDateValue::FromYmd(2300, 1, 1), false},
        {CDateValue(1e12), false},
        {CDateValue(std::numeric_limits<double>::quiet_NaN()), false},
    };
    for (const auto& [value, usable] : cases) {
        SCOPED_TRACE(value.GetOleDate());
        EXPECT_EQ(IsUsableDate(value), usable);
    }
}

TEST(FormatDateTime, NotShownGivesDash) {
    CDateValue invalid = CDateValue::FromYmd(2010, 5, 6);
    invalid.SetStatus(CDateValue::Invalid);
    for (const CDateValue& v : {CDateValue(), invalid, CDateValue::FromYmd(1970, 12, 31).AddDays(0.75),
                                CDateValue::FromYmd(1899, 12, 30), CDateValue(1e12)}) {
        SCOPED_TRACE(v.GetOleDate());
        // Both formatters give "-" for every value in this list. That list includes day 0, which
        // is 1899-12-30, and the last moment of 1970.
        EXPECT_EQ(FormatIsoDateTime(v), QStringLiteral("-"));
        EXPECT_EQ(FormatLocalDateTime(v), QStringLiteral("-"));
    }
}

TEST(FormatDateTime, DateThenTime) {
    // Adds 13:45 as a fraction of the 1440 minutes in a day.
    const CDateValue v = CDateValue::FromYmd(1971, 1, 2).AddDays((13 * 60 + 45) / 1440.0);
    const QString iso = FormatIsoDateTime(v);
    EXPECT_TRUE(iso.startsWith(QStringLiteral("1971-01-02 "))) << iso.toStdString();
    // Checks only that "45" appears after the date, leaving the exact time layout of the ISO form
    // open.
    EXPECT_TRUE(iso.mid(11).contains(QStringLiteral("45"))) << iso.toStdString();

    const QLocale sys = QLocale::system();
    // The local form is the system locale's short date, one space, then the short time.
    EXPECT_EQ(FormatLocalDateTime(v), sys.toString(QDate(1971, 1, 2), QLocale::ShortFormat) + u' ' +
                                          sys.toString(QTime(13, 45), QLocale::ShortFormat));
    // What FormatIsoDateTime writes, ParseDateText reads back.
    QString hint = QStringLiteral("mmdd");
    CDateValue back;
    const CDateValue later = CDateValue::FromYmd(2012, 11, 9).AddDays(0.6);
    ASSERT_TRUE(ParseDateText(FormatIsoDateTime(later), back, hint));
    // The parse drops the time of day, so the value read back is midnight on 2012-11-09 rather
    // than the original.
    EXPECT_EQ(back, CDateValue::FromYmd(2012, 11, 9));
}

// ------------------------------------------------------------ now and minutes

TEST(NowShifted, SpansOfMinutes) {
    // The spans cover none, one minute, 90 minutes, a day, a day plus a minute and 525600 minutes
    // (365 days), each both back and ahead.
    for (unsigned minutes : {0u, 1u, 90u, 1440u, 1441u, 525600u}) {
        for (int sign : {-1, 1}) {
            SCOPED_TRACE(std::to_string(minutes) + (sign < 0 ? " back" : " ahead"));
            // The clock moves during the call, so the result is bracketed between the times read
            // just before and just after it, each shifted by the same amount.
            const auto before = FieldsOf(CDateValue::Now());
            const CDateValue r = sign < 0 ? NowMinusMinutes(minutes) : NowPlusMinutes(minutes);
            const auto after = FieldsOf(CDateValue::Now());
            ASSERT_TRUE(before && after);
            const auto got = FieldsOf(r);
            ASSERT_TRUE(got.has_value());
            // Each factor is widened to qint64 before multiplying. Multiplying int by unsigned
            // would convert the sign to unsigned, and -1 would become a huge positive shift.
            const qint64 shift = qint64(sign) * qint64(minutes) * 60;
            EXPECT_GE(Wall(*got), Wall(*before).addSecs(shift));
            EXPECT_LE(Wall(*got), Wall(*after).addSecs(shift));
        }
    }
}

TEST(NowShifted, DayAgoIsSameTimeYesterday) {
    const auto before = FieldsOf(CDateValue::Now());
    const auto got = FieldsOf(NowMinusMinutes(1440));
    const auto after = FieldsOf(CDateValue::Now());
    ASSERT_TRUE(before && got && after);
    // Unless the clock passed a second meanwhile, the fields match exactly.
    if (before->date == after->date && before->time == after->time) {
        EXPECT_EQ(got->date, before->date.addDays(-1));
        EXPECT_EQ(got->time, before->time);
    }
}

TEST(NowShifted, BeyondTheCalendarIsInvalid) {
    // UINT_MAX minutes is about 2,982,616 days, which from today passes the last valid day count
    // of 2958465 (9999-12-31) ahead and that of 100-01-01 behind.
    EXPECT_EQ(NowPlusMinutes(UINT_MAX).GetStatus(), CDateValue::Invalid);
    EXPECT_EQ(NowMinusMinutes(UINT_MAX).GetStatus(), CDateValue::Invalid);
}

// ------------------------------------------------------------ the day count

TEST(OleDate, AroundTheEpoch) {
    struct Case {
        double ole;
        bool ok;
        QDate date;
        QTime time;
    };
    // Day 0 is 1899-12-30 at midnight. For negative counts, the whole part counts days back and
    // the fraction still runs forward: -1.25 is 1899-12-29 at 06:00, not 18:00.
    const Case cases[] = {
        {0.0, true, QDate(1899, 12, 30), QTime(0, 0)},
        {1.5, true, QDate(1899, 12, 31), QTime(12, 0)},
        {-0.5, true, QDate(1899, 12, 30), QTime(12, 0)},
        {-1.0, true, QDate(1899, 12, 29), QTime(0, 0)},
        {-1.25, true, QDate(1899, 12, 29), QTime(6, 0)},
        {-2.75, true, QDate(1899, 12, 28), QTime(18, 0)},
        // A fraction that rounds up to midnight moves to the next day, before the epoch too.
        {-1.9999999999, true, QDate(1899, 12, 30), QTime(0, 0)},
        {-0.9999999999, true, QDate(1899, 12, 31), QTime(0, 0)},
        {2.9999999999, true, QDate(1900, 1, 2), QTime(0, 0)},
        {36526.0, true, QDate(2000, 1, 1), QTime(0, 0)},
        {-657434.0, true, QDate(100, 1, 1), QTime(0, 0)},
        {2958465.5, true, QDate(9999, 12, 31), QTime(12, 0)},
        {2958465.9999999999, false, QDate(), QTime()},
        {-657434.5, false, QDate(), QTime()},
        {std::numeric_limits<double>::infinity(), false, QDate(), QTime()},
        {std::numeric_limits<double>::quiet_NaN(), false, QDate(), QTime()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ole);
        QDate d;
        QTime t;
        ASSERT_EQ(OleDate::ToDateAndTime(c.ole, d, t), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(d, c.date);
        EXPECT_EQ(t, c.time);
        // Fields back to the day count and out again give the same fields.
        QDate d2;
        QTime t2;
        ASSERT_TRUE(OleDate::ToDateAndTime(OleDate::FromDateAndTime(d, t), d2, t2));
        EXPECT_EQ(d2, d);
        EXPECT_EQ(t2, t);
    }
    // The reverse conversion uses the same sign convention: day -1 with a time of 0.25 gives
    // -1.25.
    EXPECT_EQ(OleDate::FromDateAndTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25);
    EXPECT_EQ(OleDate::FromDateAndTime(QDate(1899, 12, 30), QTime(12, 0)), 0.5);
}

// AddDays moves along the real timeline rather than adding raw doubles. 1899-12-31 (1.0) minus
// 1.75 days is 1899-12-29 at 06:00, which is stored as -1.25, not -0.75. Likewise, 0.25 minus half
// a day is 1899-12-29 at 18:00, which is stored as -1.75.
TEST(CDateValue, AddDaysAcrossTheEpoch) {
    struct Case {
        CDateValue from;
        double days;
        double expected;
    };
    const Case cases[] = {
        {CDateValue::FromYmd(1899, 12, 31), -1.75, -1.25},
        {CDateValue(-1.25), 1.75, 1.0},
        {CDateValue(-2.75), 0.5, -1.25},
        {CDateValue(0.25), -0.5, -1.75},
        {CDateValue::FromYmd(2000, 1, 1), 0.5, 36526.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.GetOleDate());
        const CDateValue r = c.from.AddDays(c.days);
        ASSERT_TRUE(r.IsValid());
        EXPECT_DOUBLE_EQ(r.GetOleDate(), c.expected);
    }
    // Moving past either end of the calendar gives an Invalid value rather than a wrapped date.
    EXPECT_EQ(CDateValue::FromYmd(9999, 12, 31).AddDays(1).GetStatus(), CDateValue::Invalid);
    EXPECT_EQ(CDateValue::FromYmd(100, 1, 1).AddDays(-0.5).GetStatus(), CDateValue::Invalid);
}

// The day count is wall-clock time: daylight-saving changes of the local zone
// neither shift it nor make its hours disappear.
TEST_F(LocalZone, DaylightSavingChangeInBerlin) {
    if (!Use("Europe/Berlin"))
        GTEST_SKIP() << "no Europe/Berlin zone data";
    // 26 March 2023: 02:00 to 03:00 does not exist locally.
    const auto noonNextDay = FieldsOf(CDateValue::FromYmd(2023, 3, 25).AddDays(1.5));
    ASSERT_TRUE(noonNextDay.has_value());
    EXPECT_EQ(noonNextDay->date, QDate(2023, 3, 26));
    EXPECT_EQ(noonNextDay->time, QTime(12, 0));

    // 02:30 on 2023-03-26 is a time that does not exist locally, yet the value stays valid and
    // usable and formats under its own date.
    const CDateValue inGap = CDateValue::FromYmd(2023, 3, 26).AddDays(2.5 / 24);
    ASSERT_TRUE(inGap.IsValid());
    EXPECT_TRUE(IsUsableDate(inGap));
    EXPECT_TRUE(FormatIsoDateTime(inGap).startsWith(QStringLiteral("2023-03-26 ")));
}

TEST_F(LocalZone, MidnightSkippedInSaoPaulo) {
    if (!Use("America/Sao_Paulo"))
        GTEST_SKIP() << "no America/Sao_Paulo zone data";
    // 4 November 2018 began at 01:00 there.
    QString hint;
    CDateValue out;
    // The parse must produce the same midnight value as FromYmd even though local midnight did not
    // exist that day.
    EXPECT_TRUE(ParseDateText(QStringLiteral("2018-11-04"), out, hint));
    EXPECT_EQ(out, CDateValue::FromYmd(2018, 11, 4));
    EXPECT_TRUE(CDateValue::FromYmd(2018, 11, 4).IsValid());
}
