/*
 * Turns the lines and headers of keyword planner export files into values for the keyword
 * database. TakeByteOrderMark picks the encoding of the file's first bytes. ClassifyExportHeader
 * maps each header, through the alias table and the month-header grammars, to a column kind and
 * name. SplitImportLineViews cuts each data line into fields, handling both tab- and
 * comma-separated exports. CleanImportKeyword tidies keywords, and ParseNumber with
 * ConvertForColumn turns field text into integer, real or text values according to a column's
 * declared type, following SQLite's affinity rules.
 */
#include "core/kwdb/ImportText.h"

#include "core/kwdb/CGCSVColumnNames.h"
#include "core/text/TextHelpers.h"
#include "core/util/CaseFold.h"
#include "core/util/DateText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// True for C0 control characters and DEL, which are the characters NeedsKeywordCleaning looks for
// besides quotes.
bool IsControlChar(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// Strips any characters found in set from both ends. A string made only of set characters becomes
// empty.
QStringView TrimSet(QStringView s, QStringView set) {
    qsizetype b = 0, e = s.size();
    while (b < e && set.contains(s[b]))
        ++b;
    while (e > b && set.contains(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// The canonical name and its header spellings are all views on string literals, so the table needs
// no allocation and lives for the whole program.
struct AliasRow {
    QStringView canonical;
    std::initializer_list<QStringView> headers;
};

// Header names of the keyword planner's exports over the years and
// languages, and the canonical column each stands for.
const AliasRow kAliases[] = {
    {u"Keywords",
     {u"Keyword", u"Keywords", u"Mot clé", u"Parola chiave", u"Palabra clave", u"Avainsana", u"Zoekwoord",
      u"Λέξη-κλειδί", u"Sökord", u"Leitarorð", u"Søkeord"}},
    {u"Approx Avg Search Volume",
     {u"Global Monthly Searches", u"Avg Search Volume", u"Avg. Monthly Searches (exact match only)",
      u"Monatliche globale Suchanfragen", u"Recherches mensuelles globales", u"Ricerche mensili globali",
      u"Búsquedas globales mensuales", u"Maailmanlaajuiset kuukausittaiset haut",
      u"Wereldwijde maandelijkse zoekopdrachten", u"Συνολικές μηνιαίες αναζητήσεις",
      u"Sökningar per månad globalt", u"Antall globale søk per måned", u"Avg. monthly searches"}},
    {u"Advertiser Competition",
     {u"Competition", u"Wettbewerb", u"Concurrence", u"Concorrenza", u"Competencia", u"Kilpailu",
      u"Concurrentie", u"Ανταγωνισμός", u"Konkurrens", u"Konkurranse"}},
    {u"Estimated Avg. CPC",
     {u"Estimated Avg. CPC", u"Suggested bid", u"Schätzung zum durchschn. CPC", u"CPC moyen estimé",
      u"CPC medio stimato", u"CPC medio estimado", u"Arvioitu keskim. CPC", u"Geschatte gemiddelde CPC",
      u"Εκτιμώμενο μέσο CPC", u"Beräknad genomsnittlig CPC", u"Áætlaður meðalkostnaður á smell",
      u"Prisanslag:", u"Avg CPC"}},
};

// English abbreviations, with index 0 standing for January. They are compared ignoring ASCII case.
constexpr QStringView kMonthAbbreviations[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                 u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

// "October", "10", the month names of the planner's languages and, for
// today's exports, "Oct" to the database's spelling of the month
// ("Novemeber" for November); empty when none.
QString DatabaseMonthName(QString month, bool abbreviations) {
    // Only one or two digits are read as a month number. For example "10" gives MonthName(10),
    // while "010" or "13" is left as it is. The result is whatever NormalizeMonthName accepts,
    // taken as that call leaves month.
    if (IsAllDigits(month)) {
        const int n = month.size() <= 2 ? month.toInt() : 0;
        if (n >= 1 && n <= 12)
            month = MonthName(n);
    } else if (abbreviations) {
        for (int m = 0; m < 12; ++m)
            if (AsciiCase::Equal(month, kMonthAbbreviations[m]))
                month = MonthName(m + 1);
    }
    return NormalizeMonthName(month) ? month : QString();
}

} // namespace

int SplitCsvFields(QStringList& fields, const QString& line, QChar separator, QChar quote) {
    fields.clear();
    // Doubled quote characters inside a field stand for one literal quote, so `""` is turned back
    // into `"` after the outer pair is removed.
    const QString doubled = QString(quote) + quote;
    auto add = [&](QStringView raw) {
        QString f = raw.toString();
        if (f.size() >= 2 && f.front() == quote && f.back() == quote)
            f = f.mid(1, f.size() - 2);
        f.replace(doubled, QString(quote));
        fields.append(f);
    };
    // A separator splits fields only when an even number of quotes has been seen so far. For
    // example, `a,"b,c",""""` gives a, then b,c, then a single `"`.
    qsizetype quotes = 0, start = 0;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line[i];
        if (c == quote) {
            ++quotes;
        } else if (c == separator && quotes % 2 == 0) {
            add(QStringView(line).mid(start, i - start));
            start = i + 1;
        }
    }
    // A trailing separator adds no empty last field. "a,b," yields two fields, and an empty line
    // yields none, which is why EndsWithEmptyCsvField exists.
    if (start < n)
        add(QStringView(line).mid(start));
    return int(fields.size());
}

int SplitImportLineViews(QStringView line, QString& storage, QList<QStringView>& fields) {
    fields.clear();
    const QStringView s = TrimSet(line, u" \n\r");
    const qsizetype lastTab = s.lastIndexOf(u'\t');
    // The tab test starts past position 0, so a line whose only tab comes first goes through the
    // comma path.
    if (lastTab > 0) {
        // A tab-separated export. Every field but the last has its commas
        // turned into full stops and its quotes and spaces trimmed; the last
        // one stays as it is.
        storage.resize(s.size());
        QChar* out = storage.data();
        for (qsizetype i = 0; i < s.size(); ++i)
            out[i] = i < lastTab && s[i] == u',' ? QChar(u'.') : s[i];
        const QStringView text(storage);
        qsizetype pos = 0;
        for (qsizetype tab = text.indexOf(u'\t'); tab >= 0; tab = text.indexOf(u'\t', pos)) {
            fields.append(TrimSet(text.mid(pos, tab - pos), u"\" "));
            pos = tab + 1;
        }
        // After the last tab: the rest, or an empty field when nothing follows.
        fields.append(text.mid(pos));
        return int(fields.size());
    }
    // A comma-separated export.
    QStringList parts;
    SplitCsvFields(parts, s.toString(), u',', u'"');
    qsizetype total = 0;
    for (const QString& f : parts)
        total += f.size();
    storage.clear();
    storage.reserve(total);
    for (const QString& f : parts)
        storage += f;
    // Separators were already removed by the CSV split, so every comma left in a field becomes a
    // full stop, including commas that were inside quotes: "1,234" becomes 1.234. A one-for-one
    // replace keeps the field lengths, so the offsets below stay valid.
    storage.replace(u',', u'.');
    qsizetype pos = 0;
    for (const QString& f : parts) {
        fields.append(QStringView(storage).mid(pos, f.size()));
        pos += f.size();
    }
    return int(fields.size());
}

// Copies each view into its own QString, so the result does not depend on the temporary storage.
int SplitImportLine(const QString& line, QStringList& fields) {
    QString storage;
    QList<QStringView> views;
    SplitImportLineViews(line, storage, views);
    fields.clear();
    for (QStringView v : views)
        fields.append(v.toString());
    return int(fields.size());
}

bool EndsWithEmptyCsvField(QStringView line) {
    const QStringView s = TrimSet(line, u" \n\r");
    // Requires a trimmed line that ends in a comma and has no tab past position 0, which is the
    // same line shape SplitImportLineViews treats as comma-separated.
    if (s.isEmpty() || s.back() != u',' || s.indexOf(u'\t', 1) > 0)
        return false;
    // An even quote count means the last comma is a separator rather than text inside an open
    // quote, so the line has an empty last field that SplitCsvFields drops.
    return s.count(u'"') % 2 == 0;
}

QString ReplaceHeaderAlias(const QString& header) {
    // The first alias that matches, ignoring ASCII case, wins. Headers not in the table are
    // returned unchanged.
    for (const AliasRow& row : kAliases)
        for (QStringView h : row.headers)
            if (AsciiCase::Equal(header, h))
                return row.canonical.toString();
    return header;
}

int DeriveImportYear(const QDateTime& created, QDate today) {
    if (created.isValid()) {
        const QDate d = created.date();
        // A creation date from 2008 to 2019 sets the year, and January counts as the previous
        // year: a file created on 10 January 2015 gives 2014. Any other or invalid date uses
        // today's year.
        if (d.year() >= 2008 && d.year() < 2020)
            return d.month() == 1 ? d.year() - 1 : d.year();
    }
    return today.year();
}

QString MonthColumnFromHeader(const QString& header, const QString& year) {
    qsizetype colon = -1;
    // The search stops at the first ASCII or full-width colon. Without a colon, colon stays -1 and
    // the whole header is taken as the month.
    for (qsizetype i = 0; i < header.size() && colon < 0; ++i)
        if (header[i] == u':' || header[i] == u'\uFF1A')
            colon = i;
    const QString month = DatabaseMonthName(header.mid(colon + 1).trimmed(), false);
    // With year "2012", a header "Approx Search Volume: 10" gives MonthName(10) followed by "
    // 2012". An unrecognized month gives an empty column name.
    return month.isEmpty() ? QString() : month + u' ' + year;
}

namespace {

// "Searches: Oct 2020": the month as the database names it and the year's
// four digits; false for any other header.
bool ReadMonthHeader(const QString& header, QString& month, QString& year) {
    constexpr QStringView prefix = u"Searches:";
    // The prefix is matched ignoring ASCII case, and a header that is only the prefix is rejected.
    if (header.size() <= prefix.size() || !AsciiCase::Equal(QStringView(header).left(prefix.size()), prefix))
        return false;
    // Exactly two space-separated parts must follow, and the second must be four digits.
    // "Searches: Oct 2020" gives "Oct" and "2020", and "Searches: Oct 20" fails.
    const QStringList parts = header.mid(prefix.size()).split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 2 || parts[1].size() != 4 || !IsAllDigits(parts[1]))
        return false;
    month = DatabaseMonthName(parts[0], true);
    year = parts[1];
    return !month.isEmpty();
}

// Only a plausible year makes a month column: each one is a column of the
// table, and SQLite allows only so many.
bool IsMonthColumnYear(int year) {
    // The upper bound is next year, relative to the current date when the check runs.
    return year >= kFirstMonthColumnYear && year <= QDate::currentDate().year() + 1;
}

} // namespace

PlannerColumn ClassifyPlannerHeader(const QString& header, QString& monthColumn) {
    monthColumn.clear();
    // These three headers are matched whole, ignoring ASCII case, before any month grammar is
    // tried.
    if (AsciiCase::Equal(header, u"Competition (indexed value)"))
        return PlannerColumn::IndexedCompetition;
    if (AsciiCase::Equal(header, u"Top of page bid (low range)"))
        return PlannerColumn::BidLow;
    if (AsciiCase::Equal(header, u"Top of page bid (high range)"))
        return PlannerColumn::BidHigh;
    QString month, year;
    // A well-formed month header whose year is out of range gives None, the same result as an
    // unknown header. IsMonthHeaderOutOfRange tells the two apart.
    if (ReadMonthHeader(header, month, year) && IsMonthColumnYear(year.toInt())) {
        monthColumn = month + u' ' + year;
        return PlannerColumn::Month;
    }
    return PlannerColumn::None;
}

bool IsMonthHeaderOutOfRange(const QString& header) {
    QString month, year;
    // The header goes through the same alias replacement and trimming as in ClassifyExportHeader.
    // The result is true only for a valid "Searches:" header whose year fails the range.
    return ReadMonthHeader(ReplaceHeaderAlias(header).trimmed(), month, year) && !IsMonthColumnYear(year.toInt());
}

QString CleanImportKeyword(const QString& value) {
    QString k = value;
    // Quotes wrapped around brackets are removed first and doubled quotes after that, so `"[red
    // shoes]"` becomes `[red shoes]` and `""red""` becomes `red`.
    k.replace(QStringLiteral("\"["), QStringLiteral("["));
    k.replace(QStringLiteral("]\""), QStringLiteral("]"));
    k.remove(QStringLiteral("\"\""));
    SpaceOutControlChars(k);
    return k;
}

// A cheap scan that lets a caller skip CleanImportKeyword and its copy when no quote or control
// character is present.
bool NeedsKeywordCleaning(QStringView value) {
    for (QChar c : value)
        if (c == u'"' || IsControlChar(c))
            return true;
    return false;
}

// Skips leading blanks, takes an optional sign and then digits, and stops at the first non-digit:
// "  -12abc" gives -12, and text with no digits gives 0. Overflow saturates, so
// "99999999999999999999" gives INT64_MAX, or its negation with a minus sign.
qint64 LeadingInteger(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    qint64 v = 0;
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int d = text[i].unicode() - u'0';
        v = v > (kMax - d) / 10 ? kMax : v * 10 + d;
    }
    return negative ? -v : v;
}

std::optional<double> ParseNumber(QStringView text, bool* isInteger, qint64* integer) {
    QStringView s = text;
    while (!s.isEmpty() && IsBlank(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && IsBlank(s.back()))
        s.chop(1);
    if (s.isEmpty())
        return std::nullopt;
    // The grammar first, so that from_chars sees only what it should.
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto digits = [&]() {
        const qsizetype start = i;
        while (i < n && s[i] >= u'0' && s[i] <= u'9')
            ++i;
        return i - start;
    };
    if (s[i] == u'+' || s[i] == u'-')
        ++i;
    qsizetype mantissa = digits();
    bool whole = true;
    if (i < n && s[i] == u'.') {
        ++i;
        mantissa += digits();
        whole = false;
    }
    if (mantissa == 0)
        return std::nullopt;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        if (digits() == 0)
            return std::nullopt;
        whole = false;
    }
    if (i != n)
        return std::nullopt;
    // Only ASCII is left; a short number is copied to the stack.
    char small[64];
    QByteArray large;
    // A leading '+' is dropped because std::from_chars does not accept one. The grammar check has
    // already left only ASCII characters.
    const QStringView digitsOnly = s.front() == u'+' ? s.mid(1) : s;
    const char* b = small;
    if (digitsOnly.size() < qsizetype(sizeof small)) {
        for (qsizetype k = 0; k < digitsOnly.size(); ++k)
            small[k] = char(digitsOnly[k].unicode());
    } else {
        large = digitsOnly.toLatin1();
        b = large.constData();
    }
    const char* e = b + digitsOnly.size();
    // Text without a point or exponent is tried as a 64-bit integer first. When that overflows, as
    // with "99999999999999999999", it falls through and is read as the double 1e20, with isInteger
    // false.
    if (whole) {
        qint64 v = 0;
        const auto r = std::from_chars(b, e, v);
        if (r.ec == std::errc() && r.ptr == e) {
            if (isInteger)
                *isInteger = true;
            if (integer)
                *integer = v;
            return double(v);
        }
    }
    double d = 0.0;
    const auto r = std::from_chars(b, e, d);
    // Out-of-range values such as "1e999" fail the parse, and any non-finite result is also
    // rejected.
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(d))
        return std::nullopt;
    if (isInteger)
        *isInteger = false;
    return d;
}

ColumnAffinity AffinityOf(const QString& declType) {
    // The substring tests run in SQLite's affinity order, so the first match wins. For example
    // "VARCHAR(10)" gives Text, "FLOATING POINT" gives Integer because it contains "int", "" gives
    // Blob, and "DECIMAL" gives Numeric.
    const QString t = AsciiCase::Lower(declType);
    if (t.contains(u"int"))
        return ColumnAffinity::Integer;
    if (t.contains(u"char") || t.contains(u"clob") || t.contains(u"text"))
        return ColumnAffinity::Text;
    if (t.contains(u"blob") || t.isEmpty())
        return ColumnAffinity::Blob;
    if (t.contains(u"real") || t.contains(u"floa") || t.contains(u"doub"))
        return ColumnAffinity::Real;
    return ColumnAffinity::Numeric;
}

std::optional<CDbValue> ConvertForColumn(QStringView value, const QString& declType) {
    return ConvertForAffinity(value, AffinityOf(declType));
}

std::optional<CDbValue> ConvertForAffinity(QStringView value, ColumnAffinity affinity) {
    // Text and blob columns take the value as it is, with no parsing and no trimming.
    if (affinity == ColumnAffinity::Text || affinity == ColumnAffinity::Blob)
        return CDbValue::OfText(value.toString());
    bool isInteger = false;
    qint64 integer = 0;
    const std::optional<double> number = ParseNumber(value, &isInteger, &integer);
    if (!number)
        return std::nullopt;
    if (affinity == ColumnAffinity::Real)
        return CDbValue::OfReal(*number);
    if (isInteger)
        return CDbValue::OfInteger(integer);
    // A real with a whole value fits an integer column; any other does not.
    const double d = *number;
    // The ±9.2e18 bound keeps the cast within qint64. For example "3.0" and "1e3" become 3 and
    // 1000 in an integer or numeric column, while "2.5" is refused for an integer column and stays
    // 2.5 for a numeric one.
    if (d == std::trunc(d) && d >= -9.2e18 && d <= 9.2e18)
        return CDbValue::OfInteger(qint64(d));
    if (affinity == ColumnAffinity::Numeric)
        return CDbValue::OfReal(d);
    return std::nullopt;
}

QStringConverter::Encoding TakeByteOrderMark(QByteArray& head) {
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    qsizetype skip = 0;
    // A UTF-8 mark is removed and keeps UTF-8. Without any mark, nothing is removed and UTF-8 is
    // assumed.
    if (head.startsWith("\xEF\xBB\xBF")) {
        skip = 3;
    } else if (head.startsWith("\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
        skip = 2;
    } else if (head.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        skip = 2;
    }
    head.remove(0, skip);
    return encoding;
}

ExportColumn ClassifyExportHeader(const CGCSVColumnNames& names, const QString& rawHeader, const QString& year) {
    const QString header = ReplaceHeaderAlias(rawHeader).trimmed();
    using K = ExportColumnKind;
    // The names object's aliases are tried first, so they take precedence over the planner header
    // grammars below.
    if (names.IsColumnAlias(header, QStringLiteral("Keywords")))
        return {K::Keyword, QString()};
    if (names.IsColumnAlias(header, QStringLiteral("Approx Avg Search Volume")))
        return {K::Number, KwdbColumns::AvgSearchVolume};
    // The column name can be empty when the month part is not recognized, while the kind is still
    // Month.
    if (names.IsColumnAlias(header, QStringLiteral("Approx Search Volume:")))
        return {K::Month, MonthColumnFromHeader(header, year)};
    if (names.IsColumnAlias(header, QStringLiteral("Advertiser Competition")))
        return {K::Number, KwdbColumns::AdvertiserCompetition};
    if (names.IsColumnAlias(header, QStringLiteral("Estimated Avg. CPC")))
        return {K::Cpc, KwdbColumns::EstimatedAvgCpc};
    // Today's "Keyword Stats" exports.
    QString month;
    switch (ClassifyPlannerHeader(header, month)) {
    case PlannerColumn::Month:
        return {K::Month, month};
    case PlannerColumn::IndexedCompetition:
        // Indexed competition is stored in the same column as advertiser competition, but its own
        // kind lets a caller treat its values differently.
        return {K::IndexedCompetition, KwdbColumns::AdvertiserCompetition};
    case PlannerColumn::BidLow:
        return {K::Cpc, KwdbColumns::TopOfPageBidLow};
    case PlannerColumn::BidHigh:
        return {K::Cpc, KwdbColumns::TopOfPageBidHigh};
    case PlannerColumn::None:
        break;
    }
    // An unrecognized header gives a default-constructed ExportColumn.
    return {};
}
