#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// A list's column layout written as text, in display order, for example
// "#:w50f,Keyword:w110,Avg Search Volume:w120f". Columns are separated by any
// one of CR, LF, tab, ';' and ','; empty pieces are skipped. A piece is a
// caption, optionally followed by ":w" and a width in pixels, optionally
// followed by "f" when the width is frozen.
class CColumnSpec {
public:
    static constexpr int kDefaultWidth = 100;
    // The caption whose cells show the row number (row index plus 1).
    static constexpr QStringView kRowNumberCaption = u"#";

    struct Column {
        QString name;
        int width = kDefaultWidth;
        bool frozen = false;
        bool operator==(const Column&) const = default;
    };

    static bool IsSeparator(QChar c);
    // The non-empty pieces in order.
    static QList<QStringView> SplitPieces(QStringView spec);
    // The caption is the text before the first ":w" (the whole piece without
    // one, with the default width). The width is read from after ":w" as a
    // leading decimal integer: blanks and a sign are allowed, anything else
    // stops it, no digits give 0, and it saturates instead of overflowing.
    // An "f" anywhere after ":w" freezes the column.
    static Column ParsePiece(QStringView piece);
    static QList<Column> Parse(QStringView spec);
    // Each caption, with ":w<width>" and "f" when widths are wanted and the
    // width is above 0, followed by ","; trailing commas are removed.
    static QString Build(const QList<Column>& columns, bool withWidths);
    // Index of the first column named `name` ignoring case (A-Z only), or -1.
    static int Find(const QList<Column>& columns, QStringView name);
};
