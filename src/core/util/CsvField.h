#pragma once

#include <QString>
#include <QStringView>

// One field of a CSV line as every export writes it: a field holding CR, LF,
// ',' or '"', or an empty one, gets each '"' doubled and is put between '"';
// any other field stays as it is. A field a spreadsheet would run as a
// formula (one beginning with '=', '+', '-' or '@' that is not a plain
// number) gets an apostrophe in front first, which spreadsheet programs read
// as "this is text"; Cells::Raw leaves it as it is.
namespace CsvText {

enum class Cells { Guarded, Raw };

// A number as the programs write one: a sign, digits with a fraction and an
// exponent, or "Infinity".
inline bool IsPlainNumber(QStringView field) {
    qsizetype i = 0;
    if (i < field.size() && (field[i] == u'+' || field[i] == u'-'))
        ++i;
    if (field.sliced(i) == u"Infinity")
        return true;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < field.size() && field[i] >= u'0' && field[i] <= u'9')
            ++i;
        return i > from;
    };
    bool any = digits();
    if (i < field.size() && field[i] == u'.') {
        ++i;
        any = digits() || any;
    }
    if (!any)
        return false;
    if (i < field.size() && (field[i] == u'e' || field[i] == u'E')) {
        ++i;
        if (i < field.size() && (field[i] == u'+' || field[i] == u'-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == field.size();
}

inline bool StartsLikeFormula(QStringView field) {
    if (field.isEmpty())
        return false;
    const QChar c = field.front();
    // A sign alone (the views' "no value") is text to a spreadsheet too.
    if (field.size() == 1 && (c == u'+' || c == u'-'))
        return false;
    return (c == u'=' || c == u'+' || c == u'-' || c == u'@') && !IsPlainNumber(field);
}

inline bool NeedsQuotes(QStringView field) {
    if (field.isEmpty())
        return true;
    for (QChar c : field)
        if (c == u'\r' || c == u'\n' || c == u',' || c == u'"')
            return true;
    return false;
}

inline QString Field(const QString& text, Cells cells = Cells::Guarded) {
    const QString field = cells == Cells::Guarded && StartsLikeFormula(text) ? u'\'' + text : text;
    if (!NeedsQuotes(field))
        return field;
    QString quoted;
    quoted.reserve(field.size() + 2);
    quoted += u'"';
    for (QChar c : field) {
        if (c == u'"')
            quoted += u'"';
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

} // namespace CsvText
