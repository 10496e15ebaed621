/*
 * Tests the list editing functions: splitting and joining text, adding keywords from text or a
 * file, decoding file bytes, trimming and space collapsing, removing duplicates, deleting rows,
 * and undo and redo on a CUndoStringArray. Most tests run a function on a small QStringList and
 * compare the list and the returned CListOutcome fields. The duplicate tests also check seeded
 * random lists against a first-occurrence filter followed by a stable sort with
 * AsciiCase::Compare. The undo tests call SaveUndoState after every change, because UndoList and
 * RedoList step between those saved states.
 */
#include "ListTestUtil.h"
#include "core/lists/CUndoStringArray.h"
#include "core/lists/ListEditing.h"
#include "core/util/CaseFold.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ListEditing, SplitTextSkipsRunsOfDelimitersAndKeepsPiecesAsTheyAre) {
    struct Case {
        QString text, delims;
        QStringList pieces;
    };
    // Pieces are appended after what the array already holds, and the new size is returned. Empty
    // pieces between adjacent delimiters are dropped, but pieces made of spaces are kept
    // untrimmed. An empty delimiter set leaves the text as one piece.
    const std::vector<Case> cases = {
        {"red shoes\r\n\r\nblue car", "\r\n", {"red shoes", "blue car"}},
        {"\r\n   \r\n", "\r\n", {"   "}},
        {" a ,, b;c;", ",;", {" a ", " b", "c"}},
        {"", "\r\n", {}},
        {"\n\r\n", "\r\n", {}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases) {
        QStringList array{"kept"};
        const qsizetype size = SplitText(c.text, array, c.delims);
        EXPECT_EQ(array, QStringList{"kept"} + c.pieces) << c.text.toStdString();
        EXPECT_EQ(size, array.size());
    }
    // SplitTerms splits on tabs and line breaks only, so b c stays one term.
    EXPECT_EQ(SplitTerms(u"a\tb c\r\n\nd"), (QStringList{"a", "b c", "d"}));
}

TEST(ListEditing, JoinTextEndsWithTheSeparator) {
    // The separator follows every entry, the last included, and an empty list gives an empty text.
    EXPECT_EQ(JoinText({"a", "b"}, u"\r\n"), "a\r\nb\r\n");
    EXPECT_EQ(JoinText({}, u", "), "");
}

TEST(ListEditing, AddKeywordsFromTextAppendsLinesAndNotifiesWhenTheListHoldsAny) {
    struct Case {
        QStringList before;
        QString text;
        QStringList after;
        bool notify;
    };
    // m_bNotify and m_bSnapshot both follow whether the list holds any entry afterwards, not
    // whether a line was added. Blank lines are skipped, but a line of spaces is added as is.
    const std::vector<Case> cases = {
        {{}, "first\r\n\r\nthird", {"first", "third"}, true},
        {{"x"}, "   \nb\n", {"x", "   ", "b"}, true},
        {{}, "\r\n\r\n", {}, false},
        // nothing added, yet the list is not empty: the command still notifies
        {{"x"}, "", {"x"}, true},
    };
    for (const Case& c : cases) {
        QStringList list = c.before;
        CStubProgress progress;
        const CListOutcome out = AddKeywordsFromText(c.text, list, ListTexts::kKeywordDelimiters, &progress);
        EXPECT_EQ(list, c.after);
        EXPECT_EQ(out.m_nSize, c.after.size());
        EXPECT_EQ(out.m_nAdded, c.after.size() - c.before.size());
        EXPECT_EQ(out.m_bNotify, c.notify);
        EXPECT_TRUE(out.m_bSnapshot == c.notify);
        // The status is shown once per call, whatever the number of pieces.
        EXPECT_EQ(progress.m_Status, QStringList{"Extracting Data..."});
    }
}

TEST(ListEditing, AddKeywordsFromTextStopsOnCancelKeepingWhatWasAdded) {
    QStringList list;
    CStubProgress progress(1); // two pieces, then stop
    const CListOutcome out =
        AddKeywordsFromText(u"a\nb\nc\nd", list, ListTexts::kKeywordDelimiters, &progress);
    EXPECT_EQ(list, (QStringList{"a", "b"}));
    EXPECT_TRUE(out.m_bCancelled);
    EXPECT_TRUE(out.m_bNotify);
}

TEST(ListEditing, DecodeTextBytesReadsUtf16AfterTheMarkAndEightBitOtherwise) {
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // An FF FE mark selects little-endian UTF-16 and FE FF big-endian, with the mark removed and a
    // final odd byte dropped. Otherwise valid UTF-8 is decoded with its EF BB BF mark removed, and
    // other bytes fall back to an eight-bit reading.
    const std::vector<Case> cases = {
        {QByteArray("\xFF\xFE"
                    "a\0\r\0\n\0\xE9\0",
                    10),
         QString::fromUtf8("a\r\n\xC3\xA9")},
        {QByteArray("\xFF\xFE"
                    "a\0b",
                    5),
         "a"}, // odd last byte dropped
        {QByteArray("\xFF\xFE"), ""},
        {"caf\xC3\xA9 price", QString::fromUtf8("caf\xC3\xA9 price")},
        {"\xEF\xBB\xBFred shoes", "red shoes"},
        // not UTF-8: Windows-1252
        {"caf\xE9 \x80 \x81", QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC \xC2\x81")},
        // Big-endian UTF-16 after its mark.
        {QByteArray("\xFE\xFF\x00\x61\x00\xE9\x00\n\x03\xB1\x00", 11), QString::fromUtf8("a\xC3\xA9\n\xCE\xB1")},
        {QByteArray("\xFE\xFF", 2), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeTextBytes(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

TEST(ListEditing, ImportAddsTheLinesOfAUtf16FileWithoutItsMark) {
    QTemporaryDir dir;
    const QString path = dir.filePath("utf16.txt");
    // The 18 bytes are the mark plus 8 UTF-16 units, a, space, b, CR, LF, c, CR, LF. So
    // ReadTextFile reports 8, and the import yields two lines with no mark.
    ASSERT_TRUE(TestSupport::WriteAll(path, QByteArray("\xFF\xFE"
                                                       "a\0 \0b\0\r\0\n\0c\0\r\0\n\0",
                                                       18)));
    QString text;
    EXPECT_EQ(ReadTextFile(path, text), 8);
    QStringList list;
    const CListOutcome out = ImportKeywords(path, list);
    EXPECT_EQ(list, (QStringList{"a b", "c"}));
    EXPECT_FALSE(out.m_bFailed);
    EXPECT_TRUE(out.m_bNotify);

    QStringList none;
    // A missing file sets m_bFailed, leaves the list alone and does not notify, and ReadTextFile
    // reports 0 for it.
    const CListOutcome missing = ImportKeywords(dir.filePath("missing.txt"), none);
    EXPECT_TRUE(missing.m_bFailed);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(missing.m_bNotify);
    EXPECT_EQ(ReadTextFile(dir.filePath("missing.txt"), text), 0);
}

TEST(ListEditing, TrimEntriesTrimsBothEndsOnly) {
    QStringList list{"\t a b \r\n", "ab", "  ", ""};
    CStubProgress progress;
    // Only the first entry and the all-space entry change, so m_nModified is 2. Inner spaces are
    // kept, and the empty entry stays as it is.
    const CListOutcome out = TrimEntries(list, ListTexts::kDuplicateTrimChars, &progress);
    EXPECT_EQ(list, (QStringList{"a b", "ab", "", ""}));
    EXPECT_EQ(out.m_nModified, 2);
    EXPECT_EQ(progress.m_Status, QStringList{"Trimming Entries..."});

    CStubProgress quiet;
    QStringList same{" a "};
    TrimEntries(same, u"", &quiet);
    EXPECT_EQ(same, QStringList{" a "});
    EXPECT_TRUE(quiet.m_Status.isEmpty()); // an empty set shows no progress
}

TEST(ListEditing, CollapseRepeatedSpacesWorksOnTheFirst256Characters) {
    const QString pad = Repeat(u'x', 250);
    struct Case {
        QString in, out;
    };
    // Only spaces collapse, so doubled tabs stay, and only runs within the first 256 characters
    // change. In the last case the spaces fill 250 to 259: the six inside the limit become one and
    // the four past it stay, five in all.
    const std::vector<Case> cases = {
        {"a  b   c", "a b c"},
        {"   ", " "},
        {"a\t\tb", "a\t\tb"},
        // a double space at 280 of 300 characters stays; nothing is cut
        {Repeat(u'x', 280) + "  " + Repeat(u'y', 18), Repeat(u'x', 280) + "  " + Repeat(u'y', 18)},
        {"a  b" + Repeat(u'x', 296) + "  c", "a b" + Repeat(u'x', 296) + "  c"},
        // a run across the limit: the part inside collapses, the rest stays
        {pad + Repeat(u' ', 10) + "z", pad + Repeat(u' ', 5) + "z"},
    };
    for (const Case& c : cases) {
        QStringList list{c.in};
        CollapseRepeatedSpaces(list);
        EXPECT_EQ(list.first(), c.out);
    }
}

TEST(ListEditing, RemoveDuplicatesSortsIgnoringAsciiCaseAndKeepsTheFirst) {
    QStringList list{"b",
                     "Apple",
                     "apple",
                     QString::fromUtf8("\xC3\x89t\xC3\xA9"),
                     QString::fromUtf8("\xC3\xA9t\xC3\xA9"),
                     "APPLE",
                     "B",
                     "a"};
    // The return value is the number of entries left. The eight entries hold five distinct ones
    // under ASCII case folding, and the first spelling of each survives, in sorted order.
    EXPECT_EQ(RemoveDuplicates(list), 5);
    // only A-Z fold: the accented capital stays apart from its small letter
    EXPECT_EQ(list, (QStringList{"a", "Apple", "b", QString::fromUtf8("\xC3\x89t\xC3\xA9"),
                                 QString::fromUtf8("\xC3\xA9t\xC3\xA9")}));
    QStringList empty;
    EXPECT_EQ(RemoveDuplicates(empty), 0);
}

TEST(ListEditing, RemoveDuplicatesAgreesWithASortOfTheFirstOccurrences) {
    // Long shared beginnings, case variants, embedded NULs and prefixes of
    // each other: the ties a sort on leading characters has to settle.
    QRandomGenerator rng(77);
    const QStringList parts{"a",
                            "A",
                            "b",
                            "ab",
                            "AB",
                            QString(QChar(0)),
                            " ",
                            "red shoes ",
                            "RED SHOES ",
                            QString::fromUtf8("\xC3\xA9"),
                            QString::fromUtf8("\xC3\x89"),
                            "[",
                            "z"};
    for (int round = 0; round < 50; ++round) {
        QStringList list;
        for (int i = 0, n = rng.bounded(200); i < n; ++i) {
            QString s;
            for (int k = 0, m = rng.bounded(8); k < m; ++k)
                s += parts[rng.bounded(parts.size())];
            list << s;
        }
        // The reference keeps the first of each case-folded equal group in list order, then sorts
        // stably, so equal-comparing entries keep that order.
        QStringList expected;
        for (const QString& s : list)
            if (std::none_of(expected.begin(), expected.end(),
                             [&](const QString& e) { return AsciiCase::Equal(e, s); }))
                expected << s;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const QString& a, const QString& b) { return AsciiCase::Compare(a, b) < 0; });
        QStringList l = list;
        RemoveDuplicates(l);
        ASSERT_EQ(l, expected);
    }
}

// A list long enough to be sorted on two threads gives what a stable sort
// of the first occurrences gives, ties across both halves included.
TEST(ListEditing, RemoveDuplicatesOfALargeListAgreesWithAStableSort) {
    QRandomGenerator rng(1214);
    const QStringList parts{"a", "A", "b", "red shoes ", "RED SHOES ", QString(QChar(0)), "z", "Z"};
    QStringList list;
    for (int i = 0; i < 150000; ++i) {
        QString s;
        for (int k = 0, m = 1 + rng.bounded(5); k < m; ++k)
            s += parts[rng.bounded(parts.size())];
        list << s;
    }
    const auto less = [](const QString& a, const QString& b) { return AsciiCase::Compare(a, b) < 0; };
    QStringList expected = list;
    std::stable_sort(expected.begin(), expected.end(), less);
    // After a stable sort, equal entries stay in list order, so std::unique keeps each group's
    // first occurrence, the same result as the first-occurrence filter.
    expected.erase(std::unique(expected.begin(), expected.end(),
                               [](const QString& a, const QString& b) { return AsciiCase::Equal(a, b); }),
                   expected.end());
    QStringList l = list;
    RemoveDuplicates(l);
    ASSERT_EQ(l, expected);
}

TEST(ListEditing, RemoveDuplicateKeywordsReportsWhatItRemoved) {
    struct Case {
        QStringList in, out;
        QString message;
        bool notify;
    };
    // Entries are trimmed and their inner spaces collapsed before they are compared; the first
    // spelling is kept and the result sorted. Trimming alone counts as a change for m_bNotify,
    // while the message reports only duplicates.
    const std::vector<Case> cases = {
        {{"Shoes", "shoes ", "boots"}, {"boots", "Shoes"}, "1 duplicate entries removed.", true},
        // trimmed and collapsed although nothing was a duplicate: still a change
        {{" red  shoes", "blue"}, {"blue", "red shoes"}, "No duplicates found", true},
        {{"a", "b"}, {"a", "b"}, "No duplicates found", false},
        {{"a", "A", "a ", " A"}, {"a"}, "3 duplicate entries removed.", true},
    };
    for (const Case& c : cases) {
        QStringList list = c.in;
        const CListOutcome out = RemoveDuplicateKeywords(list);
        EXPECT_EQ(list, c.out);
        EXPECT_EQ(out.m_strMessage, c.message);
        EXPECT_EQ(out.m_bNotify, c.notify);
        EXPECT_EQ(out.m_nRemoved, c.in.size() - c.out.size());
    }
}

TEST(ListEditing, DeleteSelectedRemovesExactlyTheGivenRows) {
    QStringList list{"0", "1", "2", "3", "4", "5", "6", "7", "8"};
    // The indices come unordered, with one repeat and two out of range. Only the three distinct
    // valid rows go, and the rest keep their order.
    const CListOutcome out = DeleteSelected(list, {7, 2, 5, 5, -1, 99});
    EXPECT_EQ(list, (QStringList{"0", "1", "3", "4", "6", "8"}));
    EXPECT_EQ(out.m_nRemoved, 3);
    EXPECT_TRUE(out.m_bNotify && out.m_bSnapshot);

    const CListOutcome none = DeleteSelected(list, {});
    EXPECT_FALSE(none.m_bNotify);
}

TEST(ListEditing, DeleteAllNeedsTheAnswerYes) {
    QStringList list{"a", "b"};
    EXPECT_FALSE(DeleteAll(list, false).m_bNotify);
    EXPECT_EQ(list.size(), 2);
    // Only a yes answer on a non-empty list clears it, notifies and asks for a snapshot.
    const CListOutcome out = DeleteAll(list, true);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(out.m_bNotify && out.m_bSnapshot);
    EXPECT_FALSE(DeleteAll(list, true).m_bNotify); // an empty list: nothing
    EXPECT_EQ(ListTexts::kDeleteAllQuestion, u"Delete all entries?");
}

TEST(ListEditing, UndoListGoesBackOneChangeWithoutASnapshot) {
    // SaveUndoState records the list after each change, and UndoList steps back one recorded
    // state. Its outcome asks for no snapshot.
    CUndoStringArray list;
    AddKeywordsFromText(u"a", list);
    list.SaveUndoState();
    EXPECT_FALSE(UndoList(list).m_bNotify); // the first change cannot be undone
    AddKeywordsFromText(u"b", list);
    list.SaveUndoState();
    const CListOutcome out = UndoList(list);
    EXPECT_TRUE(out.m_bNotify);
    EXPECT_FALSE(out.m_bSnapshot);
    EXPECT_EQ(list.Strings(), QStringList{"a"});
}

TEST(ListEditing, RedoWalksForwardOverTheUndoneStepsUntilANewChange) {
    CUndoStringArray list;
    // After ResetUndo, saving a, then a b, then a b c gives three states to step between.
    list.ResetUndo();
    for (const char* word : {"a", "b", "c"}) {
        AddKeywordsFromText(QString::fromLatin1(word), list);
        list.SaveUndoState();
    }
    EXPECT_FALSE(RedoList(list).m_bNotify); // nothing undone yet
    ASSERT_TRUE(UndoList(list).m_bNotify);
    ASSERT_TRUE(UndoList(list).m_bNotify);
    EXPECT_EQ(list.Strings(), QStringList{"a"});
    const CListOutcome out = RedoList(list);
    EXPECT_TRUE(out.m_bNotify);
    EXPECT_FALSE(out.m_bSnapshot);
    EXPECT_EQ(list.Strings(), (QStringList{"a", "b"}));
    // Undo after redo goes back to the same step.
    ASSERT_TRUE(UndoList(list).m_bNotify);
    EXPECT_EQ(list.Strings(), QStringList{"a"});
    ASSERT_TRUE(RedoList(list).m_bNotify);
    ASSERT_TRUE(RedoList(list).m_bNotify);
    EXPECT_EQ(list.Strings(), (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(list.CanRedo());

    // A new change after an undo ends the redo steps.
    ASSERT_TRUE(UndoList(list).m_bNotify);
    // Adding d after undoing back to a b, then saving, drops the undone c state, so there is
    // nothing left to redo.
    AddKeywordsFromText(u"d", list);
    list.SaveUndoState();
    EXPECT_FALSE(list.CanRedo());
    EXPECT_FALSE(RedoList(list).m_bNotify);
    EXPECT_EQ(list.Strings(), (QStringList{"a", "b", "d"}));
    // A new history has nothing to redo either.
    ASSERT_TRUE(UndoList(list).m_bNotify);
    list.ResetUndo();
    EXPECT_FALSE(list.CanRedo());
}

} // namespace
