/*
 * Parses and builds the column-layout text. Parse splits the text with SplitPieces and turns each
 * piece into a Column with ParsePiece, which uses LeadingInt for the width; Build writes a layout
 * back, and Find looks up a caption.
 */
#include "core/tables/CColumnSpec.h"

#include "core/util/CaseFold.h"

#include <limits>

namespace {

// Like the C library's atoi, without its undefined overflow.
int LeadingInt(QStringView s) {
    qsizetype i = 0;
    auto isBlank = [](QChar c) {
        const char16_t u = c.unicode();
        return u == u' ' || (u >= u'\t' && u <= u'\r');
    };
    while (i < s.size() && isBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    // Clamping at INT_MAX + 1 lets "-2147483648" give INT_MIN, while the positive side is cut to
    // INT_MAX: "99999999999" gives 2147483647.
    constexpr qint64 kLimit = qint64(std::numeric_limits<int>::max()) + 1;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        value = value * 10 + (s[i].unicode() - u'0');
        if (value > kLimit)
            value = kLimit;
    }
    if (negative)
        return int(-value);
    return int(qMin<qint64>(value, std::numeric_limits<int>::max()));
}

} // namespace

bool CColumnSpec::IsSeparator(QChar c) {
    switch (c.unicode()) {
    case u'\r':
    case u'\n':
    case u'\t':
    case u';':
    case u',':
        return true;
    default:
        return false;
    }
}

QList<QStringView> CColumnSpec::SplitPieces(QStringView spec) {
    QList<QStringView> pieces;
    qsizetype start = 0;
    // i runs one past the end so that the last piece is emitted. The views point into spec, which
    // must outlive them; "a,,b;" gives "a" and "b".
    for (qsizetype i = 0; i <= spec.size(); ++i) {
        if (i == spec.size() || IsSeparator(spec[i])) {
            if (i > start)
                pieces.append(spec.sliced(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

CColumnSpec::Column CColumnSpec::ParsePiece(QStringView piece) {
    Column col;
    const qsizetype mark = piece.indexOf(u":w");
    if (mark < 0) {
        col.name = piece.toString();
        return col;
    }
    col.name = piece.first(mark).toString();
    const QStringView rest = piece.sliced(mark + 2);
    const qsizetype f = rest.indexOf(u'f');
    // Only the text before the first 'f' is read as the width: "#:w50f" gives 50 and frozen, while
    // "X:wf" gives 0 and frozen.
    col.width = LeadingInt(f < 0 ? rest : rest.first(f));
    col.frozen = f >= 0;
    return col;
}

QList<CColumnSpec::Column> CColumnSpec::Parse(QStringView spec) {
    const QList<QStringView> pieces = SplitPieces(spec);
    QList<Column> columns;
    columns.reserve(pieces.size());
    for (QStringView piece : pieces)
        columns.append(ParsePiece(piece));
    return columns;
}

QString CColumnSpec::Build(const QList<Column>& columns, bool withWidths) {
    QString spec;
    for (const Column& col : columns) {
        spec += col.name;
        // A width of 0 or less is not written, so it reads back as kDefaultWidth.
        if (withWidths && col.width > 0) {
            spec += u":w";
            spec += QString::number(col.width);
            if (col.frozen)
                spec += u'f';
        }
        spec += u',';
    }
    // Each column adds a trailing comma, so ["a","b"] first gives "a,b," and then "a,b".
    qsizetype end = spec.size();
    while (end > 0 && spec[end - 1] == u',')
        --end;
    spec.truncate(end);
    return spec;
}

int CColumnSpec::Find(const QList<Column>& columns, QStringView name) {
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (AsciiCase::Equal(columns[i].name, name))
            return int(i);
    return -1;
}
