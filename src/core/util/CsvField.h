#pragma once

#include <QString>
#include <QStringView>

// One field of a CSV line as every export writes it: a field holding CR, LF,
// ',' or '"', or an empty one, gets each '"' doubled and is put between '"';
// any other field stays as it is.
namespace CsvText {

inline bool NeedsQuotes(QStringView field) {
    if (field.isEmpty())
        return true;
    for (QChar c : field)
        if (c == u'\r' || c == u'\n' || c == u',' || c == u'"')
            return true;
    return false;
}

inline QString Field(const QString& field) {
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
