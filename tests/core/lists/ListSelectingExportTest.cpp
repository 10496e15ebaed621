/*
 * Tests for list selection and export. Selection picks rows by word count or by terms found at a
 * given position. Export builds text in six forms, joins with a progress report that can be
 * cancelled, writes UTF-16 files and appends entries to another list. Most tests run a table of
 * cases through one function and compare the returned rows or text, with the case's comparison,
 * position or form streamed into the failure message.
 */
#include "ListTestUtil.h"
#include "core/lists/CTermMatcher.h"
#include "core/lists/CUndoStringArray.h"
#include "core/lists/ListExport.h"
#include "core/lists/ListSelecting.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Entries are trimmed before their words are counted. "  red shoes  " and "red  shoes" have two
// words, and the empty entry has none, so it falls under CompareLess.
TEST(ListSelecting, SelectByWordCountTrimsFirst) {
    const QStringList list{"  red shoes  ", "shoes", "big red shoes", "", "red  shoes"};
    struct Case {
        int n, comparison;
        RowList rows;
    };
    // A comparison code of 3 is none of the named ones and selects no row.
    const std::vector<Case> cases = {
        {2, CompareEqual, {0, 4}},
        {2, CompareLess, {1, 3}},
        {2, CompareMore, {2}},
        {2, 3, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectByWordCount(list, c.n, c.comparison), c.rows) << c.comparison;
}

// Only A-Z letters fold, so "É" never matches "é". Terms are split on newlines, so a lone "\n"
// gives no term and selects nothing.
TEST(ListSelecting, SelectContainingIgnoresAsciiCase) {
    const QString eAcute = QString::fromUtf8("\xC3\x89t\xC3\xA9");
    const QStringList list{"car wash", "Carpet", "red car", "red CAR seat", eAcute, "cheap SCAR"};
    struct Case {
        QString terms;
        int position;
        RowList rows;
    };
    const std::vector<Case> cases = {
        {"CAR", PositionStart, {0, 1}},
        {"car", PositionEnd, {2, 5}},
        {"car", PositionMiddle, {3}},
        {"car", PositionAnywhere, {0, 1, 2, 3, 5}},
        {"car", PositionStartOrEnd, {0, 1, 2, 5}},
        {"wash\nseat", PositionAnywhere, {0, 3}},
        {QString::fromUtf8("\xC3\xA9t\xC3\xA9"), PositionAnywhere, {}}, // É is no A-Z letter
        {"\n", PositionAnywhere, {}},
        {"car", 6, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectContaining(list, c.terms, c.position), c.rows) << c.terms.toStdString() << c.position;
}

// A list long enough to be read in two halves at once gives, for every
// position, the rows a test of each entry against each term gives, in order.
TEST(ListSelecting, SelectContainingOnALargeListAgreesWithATestPerEntry) {
    // The fixed seed makes the 100000 entries the same on every run, so a failure can be repeated.
    QRandomGenerator rng(1216);
    const QStringList parts{"red", "RED", "shoes", "ab", "b", " ", "x"};
    QStringList list;
    for (int i = 0; i < 100000; ++i) {
        QString s;
        // Each entry has 0 to 4 parts, so empty entries and entries of spaces alone are covered.
        for (int k = 0, m = rng.bounded(5); k < m; ++k)
            s += parts[rng.bounded(parts.size())];
        list << s;
    }
    const QStringList terms{"red", "b ", "shoesx"};
    for (int position : {PositionStart, PositionEnd, PositionMiddle, PositionAnywhere, PositionStartOrEnd}) {
        RowList expected;
        for (qsizetype i = 0; i < list.size(); ++i) {
            // toLower also folds non-ASCII letters, but every part is ASCII, so this agrees with
            // the ASCII-only folding.
            const QString folded = list[i].toLower();
            for (const QString& t : terms)
                if (CTermMatcher::TermMatches(folded, t, position)) {
                    expected.append(i);
                    break;
                }
        }
        ASSERT_EQ(SelectContaining(list, terms.join(u'\n'), position), expected) << "position " << position;
    }
}

TEST(ListExport, TheSixFormsSeparateEveryEntry) {
    const QStringList list{"a", "b", "c"};
    // Rows are out of order, repeated and out of range. The selected forms still give "a" then
    // "c", once each, and row 9 is skipped.
    const RowList rows{2, 0, 0, 9};
    struct Case {
        int form;
        QString text;
    };
    // Every entry, the last included, is followed by its separator. The comma form has ", " for
    // all entries but "," for selected ones. Form 17 gives empty text.
    const std::vector<Case> cases = {
        {ExportLinesAll, "a\r\nb\r\nc\r\n"},
        {ExportLinesSelected, "a\r\nc\r\n"},
        {ExportCommaAll, "a, b, c, "},
        {ExportCommaSelected, "a,c,"},
        {ExportTabAll, "a\tb\tc\t"},
        {ExportTabSelected, "a\tc\t"},
        {17, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildExportText(list, c.form, rows), c.text) << c.form;
    EXPECT_EQ(BuildExportText({}, ExportLinesAll), "");
    EXPECT_EQ(BuildExportText(list, ExportLinesSelected, {}), "");
}

// The stub progress ends the join after two entries. Their text with separators, "a, b, " (6
// characters), is kept, the count returned is that length, and the status is reported once.
TEST(ListExport, JoinWithProgressKeepsTheTextBuiltBeforeACancel) {
    QString text;
    CStubProgress progress(1);
    bool cancelled = false;
    EXPECT_EQ(JoinWithProgress({"a", "b", "c"}, u", ", text, &progress, &cancelled), 6);
    EXPECT_EQ(text, "a, b, ");
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(progress.m_Status, QStringList{"Converting List..."});
}

TEST(ListExport, FilesAreUtf16WithAByteOrderMarkAndNothingElse) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    // The old contents are longer than the new output, so the later size checks also show that the
    // file is truncated.
    ASSERT_TRUE(TestSupport::WriteAll(path, "old contents that are longer"));
    EXPECT_EQ(ExportToFile({"a", QString::fromUtf8("\xC3\xA9")}, ExportLinesAll, {}, path), ExportWritten);
    // 14 bytes: the two-byte FF FE mark, then six UTF-16LE code units: a, CR, LF, é, CR, LF.
    EXPECT_EQ(TestSupport::ReadAll(path), QByteArray("\xFF\xFE"
                                                     "a\0\r\0\n\0\xE9\0\r\0\n\0",
                                                     14));

    EXPECT_EQ(ExportToFile({"a", "b"}, ExportCommaAll, {}, path), ExportWritten);
    EXPECT_EQ(TestSupport::ReadAll(path), QByteArray("\xFF\xFE"
                                                     "a\0,\0 \0b\0,\0 \0",
                                                     14));

    // nothing to write: no file is made, the old one stays
    EXPECT_EQ(ExportToFile({"a"}, ExportTabSelected, {}, path), ExportEmpty);
    // Still the 14 bytes from the comma export above.
    EXPECT_EQ(TestSupport::ReadAll(path).size(), 14);
    EXPECT_EQ(ExportToFile({}, ExportLinesAll, {}, dir.filePath("none.txt")), ExportEmpty);
    EXPECT_FALSE(QFile::exists(dir.filePath("none.txt")));

    // The parent directory does not exist, so the file cannot be opened.
    EXPECT_EQ(ExportToFile({"a"}, ExportLinesAll, {}, dir.filePath("missing/dir/out.txt")), ExportFailed);
}

TEST(ListExport, ExportToListAppendsToAnotherListOnly) {
    CUndoStringArray source, target;
    source.Strings() = {"a", "b", "c"};
    target.Strings() = {"x"};

    // Exporting a list into itself, or into no list, reports nothing and leaves the source at
    // three entries.
    EXPECT_FALSE(ExportToList(source, &source).m_bNotify);
    EXPECT_EQ(source.size(), 3);
    EXPECT_FALSE(ExportToList(source, nullptr).m_bNotify);

    const CListOutcome all = ExportToList(source, &target);
    EXPECT_TRUE(all.m_bNotify && all.m_bSnapshot);
    ExportToList(source, &target); // no duplicate check
    EXPECT_EQ(target.Strings(), (QStringList{"x", "a", "b", "c", "a", "b", "c"}));

    QStringList picked;
    // The plain string-list target takes the selected rows in list order, whatever order they are
    // given in.
    const CListOutcome selected = ExportToList(source, &picked, true, {2, 0});
    EXPECT_EQ(picked, (QStringList{"a", "c"}));
    EXPECT_EQ(selected.m_nAdded, 2);
    EXPECT_EQ(source.Strings(), (QStringList{"a", "b", "c"}));

    QStringList list{"x"};
    // Appending no entries reports no change.
    EXPECT_FALSE(AppendEntries(list, {}).m_bNotify);
    EXPECT_TRUE(AppendEntries(list, {"y"}).m_bNotify);
    EXPECT_EQ(list, (QStringList{"x", "y"}));
}

} // namespace
