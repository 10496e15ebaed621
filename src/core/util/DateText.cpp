#include "core/util/DateText.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <QVarLengthArray>

#include <string_view>

#include "core/util/CaseFold.h"

namespace {

// The month names of the keyword planner's languages, month 1 to 12 per row,
// searched row by row; row 0 holds the names that replace a match. The
// "Novemeber" entries are deliberate: the keyword database's November
// column carries that name and databases already written rely on it.
constexpr const char16_t* kMonthTable[12][12] = {
    {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September",
     u"October", u"Novemeber", u"December"}, // 0
    {u"Jan", u"Februari", u"Maart", u"April", u"Mei", u"Juni", u"Juli", u"Augustus", u"September", u"Oktober",
     u"Novemeber", u"December"}, // 1
    {u"Tammikuu", u"Helmikuu", u"Maaliskuu", u"Huhtikuu", u"Toukokuu", u"Kesäkuu", u"Heinäkuu", u"Elokuu",
     u"Syyskuu", u"Lokakuu", u"Marraskuu", u"Joulukuu"}, // 2
    {u"Janvier", u"Février", u"Mars", u"Avril", u"Mai", u"Juin", u"Juillet", u"Août", u"Septembre",
     u"Octobre", u"Novemeber", u"Décembre"}, // 3
    {u"Januar", u"Februar", u"März", u"April", u"Mai", u"Juni", u"Juli", u"August", u"September", u"Oktober",
     u"Novemeber", u"Dezember"}, // 4
    {u"Gennaio", u"Febbraio", u"Mar", u"Aprile", u"Maggio", u"Giugno", u"Luglio", u"Agosto", u"Settembre",
     u"Ottobre", u"Novemeber", u"Dicembre"}, // 5
    {u"Januar", u"Februar", u"Mars", u"April", u"Mai", u"Juni", u"Juli", u"August", u"September", u"Oktober",
     u"November", u"Desember"}, // 6
    {u"Enero", u"Febrero", u"Marzo", u"Abril", u"Mayo", u"Junio", u"Julio", u"Agosto", u"Septiembre",
     u"Octubre", u"Novemeber", u"Diciembre"}, // 7
    {u"Januari", u"Februari", u"Mars", u"April", u"Maj", u"Juni", u"Juli", u"Aug", u"September", u"Oktober",
     u"November", u"December"}, // 8
    {u"जनवरी", u"फ़रवरी", u"मार्च", u"अप्रैल", u"मई", u"जून", u"जुलाई", u"अगस्त", u"सितम्बर", u"अक्टूबर", u"Novemeber",
     u"दिसम्बर"}, // 9
    {u"1月", u"2月", u"3月", u"4月", u"可能", u"顺日本料理", u"7月", u"8月", u"9月", u"10月", u"11月",
     u"12月"}, // 10
    {u"Ιανουάριος", u"Φεβρουάριος", u"Μάρτιος", u"Απρίλιος", u"Μπορώ", u"Ιούνιος", u"Ιούλιος", u"Αύγουστος",
     u"Σεπτέμβριος", u"Οκτώβριος", u"Novemeber", u"Δεκέμβριος"}, // 11
};

constexpr const char16_t* kEnglishMonths[12] = {u"January",   u"February", u"March",    u"April",
                                                u"May",       u"June",     u"July",     u"August",
                                                u"September", u"October",  u"November", u"December"};

constexpr const char16_t* kMonthAbbrev[12] = {u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                              u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};

constexpr unsigned int kMinutesPerDay = 1440;

// The C library's decimal digit test: ASCII 0-9 only.
bool IsDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool IsOneOf(QChar c, std::u16string_view set) {
    return set.find(c.unicode()) != std::u16string_view::npos;
}

QStringView Trim(QStringView s, std::u16string_view set) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && IsOneOf(s[b], set))
        ++b;
    while (e > b && IsOneOf(s[e - 1], set))
        --e;
    return s.mid(b, e - b);
}

// Only called on short runs of ASCII digits (at most 8), so no overflow.
int DigitValue(QStringView s) {
    int v = 0;
    for (QChar c : s)
        v = v * 10 + (c.unicode() - u'0');
    return v;
}

// A year written with two to four digits; 0 when it names none.
int YearFromNumber(int v) {
    if (v >= 70 && v <= 1899)
        return v + 1900;
    if (v >= 1 && v <= 25)
        return v + 2000;
    if (v >= 1900 && v <= 2999)
        return v;
    return 0;
}

// Day and month from two numbers: a number above 12 can only be the day and
// then shows the order; otherwise the caller's order hint decides.
void ResolveDayMonth(int a, int b, int& month, int& day, QString& orderHint) {
    if (a > 12 && b >= 1 && b <= 12) {
        day = a;
        month = b;
        orderHint = QStringLiteral("ddmm");
    } else if (a >= 1 && a <= 12 && b > 12) {
        month = a;
        day = b;
        orderHint = QStringLiteral("mmdd");
    } else if (a >= 1 && b >= 1 && orderHint.size() == 4) {
        if (AsciiCase::Equal(orderHint, u"ddmm")) {
            day = a;
            month = b;
        } else if (AsciiCase::Equal(orderHint, u"mmdd")) {
            month = a;
            day = b;
        }
    }
}

bool ToFields(const CDateValue& value, QDate& date, QTime& time) {
    return value.IsValid() && OleDate::ToDateAndTime(value.GetOleDate(), date, time);
}

CDateValue NowShifted(unsigned int minutes, int sign) {
    // Whole days and the rest apart, so the day part stays exact.
    const double days =
        double(minutes / kMinutesPerDay) + double(minutes % kMinutesPerDay) / double(kMinutesPerDay);
    return CDateValue::Now().AddDays(sign * days);
}

} // namespace

CDateValue NowMinusMinutes(unsigned int minutes) {
    return NowShifted(minutes, -1);
}

CDateValue NowPlusMinutes(unsigned int minutes) {
    return NowShifted(minutes, 1);
}

bool IsUsableDate(const CDateValue& date) {
    QDate d;
    QTime t;
    return ToFields(date, d, t) && d.year() >= 1971 && d.year() <= 2299;
}

QString FormatLocalDateTime(const CDateValue& date) {
    QDate d;
    QTime t;
    if (!ToFields(date, d, t) || d.year() <= 1970)
        return QStringLiteral("-");
    const QLocale locale = QLocale::system();
    return locale.toString(d, QLocale::ShortFormat) + u' ' + locale.toString(t, QLocale::ShortFormat);
}

QString FormatIsoDateTime(const CDateValue& date) {
    QDate d;
    QTime t;
    if (!ToFields(date, d, t) || d.year() <= 1970)
        return QStringLiteral("-");
    return d.toString(u"yyyy-MM-dd") + u' ' + QLocale::system().toString(t, QLocale::ShortFormat);
}

QString MonthName(int month) {
    if (month < 1 || month > 12)
        return QString();
    return QString::fromUtf16(kEnglishMonths[month - 1]);
}

bool IsAllDigits(QStringView text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

bool NormalizeMonthName(QString& text) {
    if (text.isEmpty())
        return false;
    for (const auto& group : kMonthTable) {
        for (int m = 0; m < 12; ++m) {
            if (AsciiCase::Equal(text, QStringView(group[m]))) {
                text = QString::fromUtf16(kMonthTable[0][m]);
                return true;
            }
        }
    }
    return false;
}

bool ParseDateText(const QString& text, CDateValue& out, QString& orderHint) {
    const QStringView s = Trim(Trim(text, u" :\t"), u"/- T,.");
    if (s.isEmpty())
        return false;
    out.SetStatus(CDateValue::Null);

    // Year, month, day, the first and second small number, and a year
    // candidate: a number seen after both small numbers were taken.
    int y = 0, m = 0, d = 0, a = 0, b = 0, c = 0;
    QVarLengthArray<QStringView, 4> compact; // tokens of eight digits

    constexpr std::u16string_view separators = u"/- T,.";
    const qsizetype len = s.size();
    qsizetype i = 0;
    for (int pos = 0;; ++pos) {
        while (i < len && IsOneOf(s[i], separators))
            ++i;
        if (i >= len)
            break;
        const qsizetype start = i;
        while (i < len && !IsOneOf(s[i], separators))
            ++i;
        QStringView tok = s.mid(start, i - start);

        // "21st", "3rd": drop the ordinal letters.
        if ((tok.size() == 3 || tok.size() == 4) && IsDigit(tok[tok.size() - 3])) {
            const QStringView tail = tok.right(2);
            if (tail == u"th" || tail == u"rd" || tail == u"st" || tail == u"nd")
                tok.chop(2);
        }

        if (tok.size() <= 4 && IsAllDigits(tok)) {
            const int n = DigitValue(tok);
            if (n >= 1970 && n <= 2299 && y == 0) {
                y = n;
            } else if (n >= 1 && n <= 31) {
                if (a == 0)
                    a = n;
                else if (b == 0)
                    b = n;
            } else if (tok == u"00") {
                y = 2000;
            } else if (b == 0 && a != 0 && m != 0 && n >= 1 && !(n >= 26 && n <= 69) && y == 0) {
                b = n; // a short year after a month name and a day
            }
            if (c == 0 && a != 0 && b != 0 && pos >= 2)
                c = n;
            continue;
        }

        if (tok.size() == 8 && IsAllDigits(tok))
            compact.append(tok);

        if (m == 0) {
            const QStringView head = tok.left(3);
            for (int k = 0; k < 12 && m == 0; ++k)
                if (AsciiCase::Equal(head, QStringView(kMonthAbbrev[k])))
                    m = k + 1;
            // A capital T splits "OCT" into "OC".
            if (m == 0 && AsciiCase::Equal(head, u"oc"))
                m = 10;
        }
    }

    if (m != 0) {
        if (a >= 1 && a <= 31)
            d = a;
    } else if (y != 0 || a != 0 || b != 0) {
        ResolveDayMonth(a, b, m, d, orderHint);
    } else {
        // Nothing else found: year, month and day written together.
        for (QStringView tok : compact) {
            const int cy = DigitValue(tok.left(4));
            const int cm = DigitValue(tok.mid(4, 2));
            const int cd = DigitValue(tok.mid(6, 2));
            // The same year range as a year token: a fixed end year would
            // misread every later date written this way.
            if (cy >= 1970 && cy <= 2299 && y == 0)
                y = cy;
            a = cm;
            b = cd;
            if (cm >= 1 && cm <= 12 && cd >= 1 && cd <= 31) {
                m = cm;
                d = cd;
            }
        }
        if (m == 0 && d == 0)
            ResolveDayMonth(a, b, m, d, orderHint);
    }

    if (y == 0)
        y = YearFromNumber(c);

    if (m >= 1 && m <= 12 && d >= 1 && d <= 31 && y >= 1970) {
        out = CDateValue::FromYmd(y, m, d);
    } else if (m >= 1 && m <= 12) {
        // A month name, a day and a short year: "Oct 5, 99". A second
        // number that names no year makes the date invalid.
        if (a >= 1 && a <= 31 && b >= 1 && !(b >= 26 && b <= 69) && y == 0)
            out = CDateValue::FromYmd(YearFromNumber(b), m, a);
    } else if (m == 0 && d == 0 && y != 0 && a >= 1 && a <= 12 && b >= 1 && b <= 31) {
        out = CDateValue::FromYmd(y, a, b); // year first, then month and day
    }
    return out.IsValid();
}
