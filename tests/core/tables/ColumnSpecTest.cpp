#include "core/tables/CColumnSpec.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Column = CColumnSpec::Column;

QString Describe(const QList<Column>& columns) {
    QStringList parts;
    for (const Column& c : columns)
        parts << QStringLiteral("%1|%2|%3").arg(c.name).arg(c.width).arg(c.frozen ? "f" : "-");
    return parts.join(QStringLiteral(" ; "));
}

} // namespace

TEST(ColumnSpec, ReadsPieces) {
    struct Case {
        const char16_t* spec;
        QList<Column> expected;
    };
    const int kMax = std::numeric_limits<int>::max();
    const QList<Case> cases = {
        {u"#:w50f,Keyword:w110,Avg Search Volume:w120f,Advertiser Competition:w120f",
         {{"#", 50, true},
          {"Keyword", 110, false},
          {"Avg Search Volume", 120, true},
          {"Advertiser Competition", 120, true}}},
        // Mixed separators, runs of them and empty pieces.
        {u"A:w50f;B:w60f\tC", {{"A", 50, true}, {"B", 60, true}, {"C", 100, false}}},
        {u",,A\r\n\r\nB;;", {{"A", 100, false}, {"B", 100, false}}},
        {u"", {}},
        {u";,\t\r\n", {}},
        // Widths are read as a leading integer; no digits give 0.
        {u"Keyword:w0", {{"Keyword", 0, false}}},
        {u"Volume:w120f", {{"Volume", 120, true}}},
        {u"Volume:wabc", {{"Volume", 0, false}}},
        {u"Volume", {{"Volume", 100, false}}},
        {u"V:w 42", {{"V", 42, false}}},
        {u"V:w12x3f", {{"V", 12, true}}},
        {u"V:wf", {{"V", 0, true}}},
        {u"V:w-5", {{"V", -5, false}}},
        {u"V:w99999999999999", {{"V", kMax, false}}},
        // The name ends at the first ":w" only; other colons stay in it.
        {u"Ratio:1:w30", {{"Ratio:1", 30, false}}},
        {u"Name:with:w30", {{"Name", 0, false}}},
        {u"A:W50", {{"A:W50", 100, false}}},
        {u":w40", {{"", 40, false}}},
    };
    for (const Case& c : cases) {
        const QString spec = QString::fromUtf16(c.spec);
        EXPECT_EQ(Describe(CColumnSpec::Parse(spec)), Describe(c.expected)) << spec.toStdString();
    }
}

TEST(ColumnSpec, WritesPieces) {
    struct Case {
        QList<Column> columns;
        const char* withWidths;
        const char* captionsOnly;
    };
    const QList<Case> cases = {
        {{{"#", 50, true}, {"Keyword", 110, false}}, "#:w50f,Keyword:w110", "#,Keyword"},
        // A width of 0 (or less) is written as the caption alone, freeze mark and all.
        {{{"Keyword", 0, true}}, "Keyword", "Keyword"},
        {{{"A", -3, false}, {"B", 7, true}}, "A,B:w7f", "A,B"},
        // Every trailing comma goes, also those of empty captions.
        {{{"A", 10, false}, {"", 0, false}, {"", 0, false}}, "A:w10", "A"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CColumnSpec::Build(c.columns, true), QString::fromUtf8(c.withWidths));
        EXPECT_EQ(CColumnSpec::Build(c.columns, false), QString::fromUtf8(c.captionsOnly));
    }
    // A written layout reads back as it was, except that a zero width comes
    // back as the default width.
    const QString spec = QStringLiteral("#:w50f,Keyword:w110,Avg Search Volume:w120f");
    EXPECT_EQ(CColumnSpec::Build(CColumnSpec::Parse(spec), true), spec);
    EXPECT_EQ(CColumnSpec::Parse(CColumnSpec::Build(CColumnSpec::Parse(u"Keyword:w0"), true)).first().width,
              CColumnSpec::kDefaultWidth);
}

TEST(ColumnSpec, FindsColumnsIgnoringAsciiCase) {
    const QList<Column> columns = CColumnSpec::Parse(u"#,Keyword,Ärger,keyword");
    EXPECT_EQ(CColumnSpec::Find(columns, u"KEYWORD"), 1);
    EXPECT_EQ(CColumnSpec::Find(columns, u"#"), 0);
    EXPECT_EQ(CColumnSpec::Find(columns, u"ärger"), -1); // only A-Z fold
    EXPECT_EQ(CColumnSpec::Find(columns, u"Ärger"), 2);
    EXPECT_EQ(CColumnSpec::Find(columns, u"Volume"), -1);
}
