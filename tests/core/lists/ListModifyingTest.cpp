/*
 * Checks the list-rewriting functions (case change, match-type wrapping, search and replace, word
 * appending, sorting, misspellings and word recombination) by running each one on a small
 * QStringList and comparing the rewritten list with the expected one. Each call returns a
 * CListOutcome, whose notify, snapshot, changed, cancelled, failed, counts and message fields are
 * checked alongside the list. CStubProgress records the status texts and positions a walk reports,
 * and when given a number it cancels partway through. Sorting is compared against std::stable_sort
 * using AsciiCase::Compare, and undo is checked through CUndoStringArray snapshots.
 */
#include "ListTestUtil.h"
#include "core/lists/CUndoStringArray.h"
#include "core/lists/ListCleaning.h"
#include "core/lists/ListEditing.h"
#include "core/lists/ListModifying.h"
#include "core/util/CaseFold.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <functional>

#include <gtest/gtest.h>

namespace {

const QString kEAcute = QString::fromUtf8("\xC3\x89");
const QString kEAcuteSmall = QString::fromUtf8("\xC3\xA9");

// Each case rewrites a one-entry list. Every case, even one that leaves the text alone, must
// report notify and snapshot and show exactly one "Changing Case..." status.
TEST(ListModifying, ChangeCaseMapsEveryLetter) {
    struct Case {
        int change;
        QString in, out;
    };
    const auto u8 = [](const char* s) { return QString::fromUtf8(s); };
    // The change code 7 matches none of the named modes, so the entry must come back as it was. In
    // the 256-letter case only the first word is recased: " bC" lies past the first 256 characters
    // and keeps its case, while "hELLO  wORLD" shows that a word within the limit would be
    // recased.
    const std::vector<Case> cases = {
        {CaseLower, "ABC " + kEAcute + "x", "abc " + kEAcuteSmall + "x"},
        {CaseUpper, "abc " + kEAcuteSmall + "X", "ABC " + kEAcute + "X"},
        // Spanish.
        {CaseUpper, u8("ubicación año"), u8("UBICACIÓN AÑO")},
        {CaseLower, u8("UBICACIÓN AÑO ¿DÓNDE?"), u8("ubicación año ¿dónde?")},
        {CaseFirstLetters, u8("ñandú áLAMO"), u8("Ñandú Álamo")},
        // German: upper case ß is SS (the word grows); the capital ẞ lowers to ß.
        {CaseUpper, u8("straße größe"), u8("STRASSE GRÖSSE")},
        {CaseLower, u8("GRÖẞE ÜBER"), u8("größe über")},
        {CaseFirstLetters, u8("ÜBER ßtraße"), u8("Über ßtraße")},
        // Greek, accents kept.
        {CaseUpper, u8("αθήνα ωραία"), u8("ΑΘΉΝΑ ΩΡΑΊΑ")},
        {CaseLower, u8("ΑΘΉΝΑ"), u8("αθήνα")},
        {CaseFirstLetters, u8("αθήνα ΩΡΑΊΑ"), u8("Αθήνα Ωραία")},
        // A digraph letter starts a word in its title-case form.
        {CaseFirstLetters, u8("ǆAMIJA"), u8("ǅamija")},
        // Letters outside the basic plane.
        {CaseLower, u8("𐐀x"), u8("𐐨x")},
        {CaseFirstLetters, u8("𐐨𐐀 a"), u8("𐐀𐐨 A")},
        {CaseFirstLetters, "hELLO  wORLD", "Hello  World"},
        {CaseFirstLetters, " a-b", " A-b"},
        {CaseFirstLetters, Repeat(u'a', 256) + " bC", "A" + Repeat(u'a', 255) + " bC"},
        {7, "AbC", "AbC"},
    };
    for (const Case& c : cases) {
        QStringList l{c.in};
        CStubProgress progress;
        const CListOutcome out = ChangeCase(l, c.change, &progress);
        EXPECT_EQ(l.first(), c.out) << c.in.toStdString();
        EXPECT_TRUE(out.m_bNotify && out.m_bSnapshot);
        EXPECT_EQ(progress.m_Status, QStringList{"Changing Case..."});
    }
    // Comparing and sorting still fold A-Z only.
    EXPECT_FALSE(AsciiCase::Equal(kEAcute, kEAcuteSmall));
    QStringList sorted{kEAcuteSmall, "b", kEAcute, "A"};
    // "A" and "b" are ordered ignoring ASCII case. The two non-ASCII entries follow, kEAcute
    // before kEAcuteSmall.
    SortList(sorted, SortAlphabetical, true);
    EXPECT_EQ(sorted, (QStringList{"A", "b", kEAcute, kEAcuteSmall}));
}

TEST(ListModifying, MatchTypesWrapOrTrimTheEntries) {
    struct Case {
        int type;
        QString in, out;
    };
    // Phrase and exact strip surrounding quotes, brackets, backticks, semicolons and spaces, then
    // wrap what is left, so "\" ;\"" ends as "[]". Broad only unwraps; the last case shows its
    // trailing quote and space surviving.
    const std::vector<Case> cases = {
        {MatchPhrase, "[shoes];", "\"shoes\""},
        {MatchExact, " 'red shoes'` ", "[red shoes]"},
        {MatchExact, "\" ;\"", "[]"},
        {MatchPhrase, Repeat(u'x', 300), "\"" + Repeat(u'x', 300) + "\""}, // nothing is cut
        {MatchBroad, "[red] [shoes]", "red] [shoes"},
        {MatchBroad, "\"[a]\" ", "a]\" "},
    };
    for (const Case& c : cases) {
        QStringList l{c.in};
        const CListOutcome out = ApplyMatchType(l, c.type);
        EXPECT_EQ(l.first(), c.out) << c.in.toStdString();
        EXPECT_TRUE(out.m_bNotify && out.m_bSnapshot);
    }
}

TEST(ListModifying, MatchTypeMultiplicationAddsTheVariantsAndSorts) {
    struct Case {
        int type;
        QStringList in, out;
    };
    // Each entry gains its wrapped variant and the whole list is then sorted, so "[shoes]" sorts
    // before "shoes". In the phrase case, "b" yields "\"b\"", and the variant of "\"a\"" equals an
    // entry already there and appears once.
    const std::vector<Case> cases = {
        {MatchExact, {"shoes"}, {"[shoes]", "shoes"}},
        {MatchPhrase, {"b", "\"a\""}, {"\"a\"", "\"b\"", "b"}},
        {MatchBroad, {"[Shoes];", "shoes"}, {"[Shoes];", "shoes"}}, // the first of equal entries stays
    };
    for (const Case& c : cases) {
        QStringList l = c.in;
        const CListOutcome out = MultiplyMatchType(l, c.type);
        EXPECT_EQ(l, c.out);
        EXPECT_TRUE(out.m_bNotify && out.m_bSnapshot);
    }
}

// Replacement is case sensitive and works left to right without overlap: "aaa" holds one "aa" at
// the front, giving "ba". Only that entry counts as modified, and "Red" is untouched.
TEST(ListModifying, ReplaceInEntriesReplacesEveryOccurrenceWithoutOverlap) {
    QStringList l{"aaa", "red shoes", "Red"};
    CStubProgress progress;
    const CListOutcome out = ReplaceInEntries(l, u"aa", u"b", &progress);
    EXPECT_EQ(l, (QStringList{"ba", "red shoes", "Red"}));
    EXPECT_EQ(out.m_nModified, 1);
    EXPECT_EQ(progress.m_Status, QStringList{"Search && Replace..."});

    ReplaceInEntries(l, u"red", u"blue");
    EXPECT_EQ(l, (QStringList{"ba", "blue shoes", "Red"}));
    // An empty search text or an empty replacement is refused: no notify, and the list stays as it
    // was.
    for (auto [find, with] : {std::pair{u"", u"x"}, std::pair{u"a", u""}}) {
        const CListOutcome none = ReplaceInEntries(l, find, with);
        EXPECT_FALSE(none.m_bNotify);
        EXPECT_EQ(l, (QStringList{"ba", "blue shoes", "Red"}));
    }
}

TEST(ListModifying, MultiplyByReplaceAppendsTheReplacedEntriesInOrder) {
    QStringList l{"red shoes", "blue", "red red"};
    // Only entries containing the search text get a copy, appended in list order after all the
    // originals. "blue" has none, so m_nAdded is 2, and "red red" has both occurrences replaced.
    const CListOutcome out = MultiplyByReplace(l, u"red", u"pink");
    EXPECT_EQ(l, (QStringList{"red shoes", "blue", "red red", "pink shoes", "pink pink"}));
    EXPECT_EQ(out.m_nAdded, 2);
    EXPECT_TRUE(out.m_bNotify);
    // An empty replacement is refused here too, so the list keeps its five entries.
    EXPECT_FALSE(MultiplyByReplace(l, u"red", u"").m_bNotify);
}

TEST(ListModifying, AppendWordsAddsVariantsInReverseEntryOrder) {
    struct Case {
        QStringList in;
        QString words;
        int position;
        bool modifying;
        QStringList out;
    };
    // The word text is split on "\n" or "\r\n". Entries are walked from last to first, so "B"'s
    // variants come before "A"'s. With modifying true an entry is replaced by its variants; with
    // false the originals stay at the front. A word is joined with no separator added
    // ("buyshoes"); a trailing space in the word gives the gap. Whitespace-only words and
    // PositionMiddle change nothing.
    const std::vector<Case> cases = {
        {{"A", "B"}, "x\ny", PositionStart, true, {"xB", "yB", "xA", "yA"}},
        {{"A", "B"}, "x\ny", PositionEnd, true, {"Bx", "By", "Ax", "Ay"}},
        {{"A", "B", "C"},
         "x\r\ny",
         PositionStart,
         false,
         {"A", "B", "C", "xC", "yC", "xB", "yB", "xA", "yA"}},
        {{"shoes"}, "buy", PositionStart, true, {"buyshoes"}},
        {{"shoes"}, "buy ", PositionStart, true, {"buy shoes"}},
        {{"shoes"}, "\t\n", PositionStart, true, {"shoes"}},
        {{"shoes"}, "buy", PositionMiddle, true, {"shoes"}},
        {{"s"}, Repeat(u'w', 130), PositionEnd, true, {"s" + Repeat(u'w', 130)}}, // a long word is kept whole
    };
    for (const Case& c : cases) {
        QStringList l = c.in;
        CStubProgress progress;
        const CListOutcome out = AppendWords(l, c.words, c.position, c.modifying, &progress);
        EXPECT_EQ(l, c.out);
        // Notify is expected exactly when the list differs from its input.
        EXPECT_EQ(out.m_bNotify, l != c.in);
    }
}

TEST(ListModifying, AppendWordsCancelKeepsTheEntriesNotYetWalked) {
    QStringList l{"A", "B", "C"};
    // With a limit of 0 the stub cancels after the first walked entry. The walk runs backward, so
    // "C" is rewritten while "A" and "B" keep their text and place.
    CStubProgress progress(0); // only "C" is walked
    const CListOutcome out = AppendWords(l, u"x\ny", PositionStart, true, &progress);
    EXPECT_EQ(l, (QStringList{"A", "B", "xC", "yC"}));
    EXPECT_TRUE(out.m_bCancelled);
}

TEST(ListModifying, SortListByColumnKeepsEqualKeysInOrder) {
    const QStringList list{"big red shoes", "b", "Apple", "ab", "red shoes", "a"};
    struct Case {
        int column;
        bool ascending;
        QStringList out;
    };
    // Every order is stable, and so is descending: equal keys keep their input order rather than
    // being reversed. "b", "Apple", "ab" and "a" each have one word and stay in that order under
    // SortByWordCount either way. Column 3 is not a sort column and leaves the list alone.
    const std::vector<Case> cases = {
        {SortByWordCount, true, {"b", "Apple", "ab", "a", "red shoes", "big red shoes"}},
        {SortByWordCount, false, {"big red shoes", "red shoes", "b", "Apple", "ab", "a"}},
        {SortAlphabetical, true, {"a", "ab", "Apple", "b", "big red shoes", "red shoes"}},
        {SortAlphabetical, false, {"red shoes", "big red shoes", "b", "Apple", "ab", "a"}},
        {SortByLength, true, {"b", "a", "ab", "Apple", "red shoes", "big red shoes"}},
        {SortByLength, false, {"big red shoes", "red shoes", "Apple", "ab", "b", "a"}},
        {3, true, list},
    };
    for (const Case& c : cases) {
        QStringList l = list;
        const CListOutcome out = SortList(l, c.column, c.ascending);
        EXPECT_EQ(l, c.out) << c.column << c.ascending;
        // Only columns 0 to 2 notify. Column 3 does not.
        EXPECT_EQ(out.m_bNotify, c.column <= 2);
        EXPECT_EQ(out.m_bSnapshot, out.m_bChanged); // a new order can be undone
    }
    // lengths count at most 256 characters
    QStringList longer{Repeat(u'x', 300), Repeat(u'y', 257), "z"};
    // Lengths are capped at 256, so the 300- and 257-character entries tie at 256 and keep their
    // input order after "z".
    SortList(longer, SortByLength, true);
    EXPECT_EQ(longer, (QStringList{"z", Repeat(u'x', 300), Repeat(u'y', 257)}));
}

TEST(ListModifying, AlphabeticalSortAgreesWithAStableSortIgnoringAsciiCase) {
    // A fixed seed makes every round repeat the same lists. The parts mix case pairs, a NUL
    // character, a space, an underscore and two non-ASCII letters, so ties and near ties are
    // frequent.
    QRandomGenerator rng(5);
    const QStringList parts{"a",
                            "A",
                            "b",
                            "ab",
                            "Ab",
                            QString(QChar(0)),
                            " ",
                            "buy red shoes",
                            "BUY RED SHOES",
                            QString::fromUtf8("\xC3\xA9"),
                            QString::fromUtf8("\xC3\x89"),
                            "_"};
    for (int round = 0; round < 50; ++round) {
        QStringList list;
        // Each round builds up to 199 entries from up to 5 parts, so empty entries occur too.
        for (int i = 0, n = rng.bounded(200); i < n; ++i) {
            QString s;
            for (int k = 0, m = rng.bounded(6); k < m; ++k)
                s += parts[rng.bounded(parts.size())];
            list << s;
        }
        for (bool ascending : {true, false}) {
            QStringList expected = list;
            // The reference order is std::stable_sort on AsciiCase::Compare. Descending flips the
            // test but keeps stability, so ties stay in input order in both directions.
            std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
                const int c = AsciiCase::Compare(a, b);
                return ascending ? c < 0 : c > 0;
            });
            QStringList l = list;
            SortList(l, SortAlphabetical, ascending);
            ASSERT_EQ(l, expected);
        }
    }
}

// The same on a list long enough to be sorted on two threads, with long
// shared beginnings so that ties go many characters deep.
TEST(ListModifying, AlphabeticalSortOfALargeListAgreesWithAStableSort) {
    QRandomGenerator rng(1215);
    const QStringList parts{"buy red shoes ", "BUY RED SHOES ", "a", "B", QString::fromUtf8("\xC3\xA9")};
    QStringList list;
    // 120000 entries, each made of up to 5 long shared parts, so equal beginnings run many
    // characters deep.
    for (int i = 0; i < 120000; ++i) {
        QString s;
        for (int k = 0, m = rng.bounded(6); k < m; ++k)
            s += parts[rng.bounded(parts.size())];
        list << s;
    }
    for (bool ascending : {true, false}) {
        QStringList expected = list;
        std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
            const int c = AsciiCase::Compare(a, b);
            return ascending ? c < 0 : c > 0;
        });
        QStringList l = list;
        SortList(l, SortAlphabetical, ascending);
        ASSERT_EQ(l, expected);
    }
}

// Two snapshots are saved before the sort: {"b","a"} and {"b","a","c"}. The caller saves a third
// only when the outcome asks for one.
TEST(ListModifying, UndoAfterASortBringsTheOldOrderBack) {
    CUndoStringArray l;
    l.Strings() = {"b", "a"};
    l.SaveUndoState();
    l.Strings().append("c");
    l.SaveUndoState();
    // SortList also accepts a CUndoStringArray directly. Descending gives "c", "b", "a", and the
    // two Undo calls then walk back through the earlier snapshots in turn.
    const CListOutcome out = SortList(l, SortAlphabetical, false);
    if (out.m_bSnapshot)
        l.SaveUndoState();
    EXPECT_EQ(l.Strings(), (QStringList{"c", "b", "a"}));
    ASSERT_TRUE(l.Undo());
    EXPECT_EQ(l.Strings(), (QStringList{"b", "a", "c"}));
    ASSERT_TRUE(l.Undo());
    EXPECT_EQ(l.Strings(), (QStringList{"b", "a"}));
}

TEST(ListModifying, GenerateMisspellingsAddsTheChosenKindsInOrder) {
    struct Case {
        QString entry;
        int kinds;
        QStringList added;
    };
    // Variants are made position by position, in the order missing, swapped, duplicate,
    // neighbouring key, and a variant already made is skipped. For "noon": position 0 gives "oon",
    // "onon", "nnoon"; position 1 gives "non", no swap (equal letters) and "nooon"; position 2
    // gives "nono" (its missing and duplicate variants repeat earlier ones); position 3 gives
    // "noo" and "noonn". For "a-b" the hyphen is never dropped. For "P1" the neighbours keep the
    // upper case and '1' only gets its duplicate.
    const std::vector<Case> cases = {
        {"x", MisspellAll, {"xx", "z", "c", "s", "d"}},
        {"ab", MisspellMissing, {"b", "a"}},
        {"ab", MisspellSwapped, {"ba"}},
        // Swapping equal letters gives the entry itself: never added.
        {"aa", MisspellSwapped, {}},
        {"volkswagen taller", MisspellSwapped,
         {"ovlkswagen taller", "vlokswagen taller", "voklswagen taller", "volskwagen taller",
          "volkwsagen taller", "volksawgen taller", "volkswgaen taller", "volkswaegn taller",
          "volkswagne taller", "volkswage ntaller", "volkswagen atller", "volkswagen tlaler",
          "volkswagen talelr", "volkswagen tallre"}},
        // The same misspelling comes once, where it first arose.
        {"aab", MisspellMissing | MisspellDuplicate, {"ab", "aaab", "aa", "aabb"}},
        {"noon", MisspellAll & ~MisspellQwerty, {"oon", "onon", "nnoon", "non", "nooon", "nono", "noo", "noonn"}},
        {"P1", MisspellQwerty | MisspellDuplicate, {"PP1", "O1", "01", "L1", "P11"}},
        {"a-b", MisspellMissing, {"-b", "a-"}},
        {"ab", 0, {}},
    };
    for (const Case& c : cases) {
        QStringList l{c.entry};
        CStubProgress progress;
        const CListOutcome out = GenerateMisspellings(l, c.kinds, &progress);
        // The original entry stays first and the variants follow it. Notify is expected even when
        // nothing is added, as with kinds 0.
        EXPECT_EQ(l, QStringList{c.entry} + c.added) << c.entry.toStdString();
        EXPECT_EQ(out.m_nAdded, c.added.size());
        EXPECT_TRUE(out.m_bNotify);
        EXPECT_EQ(progress.m_Status, QStringList{"Creating Misspelled Words..."});
    }
    // The neighbour table has one row per letter, and row i starts with the letter 'a' + i.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(QwertyNeighbours[i][0], QChar(u'a' + i));
}

TEST(ListModifying, RecombineWordsAppendsEveryOrdering) {
    struct Case {
        QStringList in, out;
    };
    const QString eight = "a b c d e f g h";
    // Entries are split into words at spaces and punctuation and rewritten as their words joined
    // by single spaces. Each ordering is appended in lexicographic permutation order, with the
    // original ordering first. An eight-word entry is left untouched, a blank entry disappears,
    // and "a a" keeps both of its identical orderings.
    const std::vector<Case> cases = {
        {{"red shoes"}, {"red shoes", "shoes red"}},
        {{"a.b"}, {"a b", "b a"}},
        {{eight, "x"}, {eight, "x"}},
        {{"  ", "a b c"}, {"a b c", "a c b", "b a c", "b c a", "c a b", "c b a"}},
        {{"a a"}, {"a a", "a a"}},
        {{"p q", " r ;"}, {"r", "p q", "q p"}},
    };
    for (const Case& c : cases) {
        QStringList l = c.in;
        const CListOutcome out = RecombineWords(l);
        EXPECT_EQ(l, c.out);
        EXPECT_TRUE(out.m_bNotify);
    }
    QStringList seven{"a b c d e f g"};
    // 7 words give 7! = 5040 orderings, and the last is the full reverse.
    RecombineWords(seven);
    EXPECT_EQ(seven.size(), 5040);
    EXPECT_EQ(seven.last(), "g f e d c b a");
}

// A multiplication whose output would not fit in memory is refused before it
// starts, with a message that says how much it would make; the list stays.
TEST(ListModifying, MultiplicationsTooLargeForMemoryAreRefused) {
    using Op = std::function<CListOutcome(QStringList&)>;
    // Each case must fail before writing anything, and its message must quote the expected number
    // of added entries. The misspelling count is 5 + 2 + 20000 * 4 = 80007, seven words give 5040
    // orderings, 2000 entries times 100 words make 200000, and one replaced entry uses the
    // singular "entry".
    const QString longEntry = Repeat(u'a', 20000);
    const QString sevenLong = QStringList(7, Repeat(u'w', 100000)).join(u' ');
    struct Case {
        const char* what;
        QStringList list;
        Op op;
        double entries;
    };
    const std::vector<Case> cases = {
        {"misspell one long entry", {"x", longEntry},
         [](QStringList& l) { return GenerateMisspellings(l, MisspellAll, nullptr); }, 5 + 2 + 20000 * 4},
        {"recombine seven long words", {sevenLong},
         [](QStringList& l) { return RecombineWords(l, nullptr); }, 5040},
        {"append many words", QStringList(2000, longEntry),
         [](QStringList& l) { return AppendWords(l, QStringList(100, "w").join(u'\n'), 0, false, nullptr); },
         200000},
        {"replace a letter by a long text", {longEntry},
         [](QStringList& l) { return MultiplyByReplace(l, u"a", QString(40000, u'b'), nullptr); }, 1},
    };
    for (const Case& c : cases) {
        QStringList l = c.list;
        const CListOutcome out = c.op(l);
        EXPECT_EQ(l, c.list) << c.what;
        EXPECT_TRUE(out.m_bFailed) << c.what;
        EXPECT_FALSE(out.m_bChanged) << c.what;
        EXPECT_FALSE(out.m_bNotify) << c.what;
        // The count is formatted with 'f' and 0 decimals, so 80007 appears as "80007" with no
        // fraction.
        EXPECT_TRUE(out.m_strMessage.startsWith(QStringLiteral("This would add %1 %2")
                                                    .arg(c.entries, 0, 'f', 0)
                                                    .arg(c.entries == 1 ? "entry" : "entries")))
            << c.what << " " << out.m_strMessage.toStdString();
        EXPECT_TRUE(out.m_strMessage.contains("nothing was changed")) << c.what;
    }
    // Within the limit the same operations run.
    QStringList small{Repeat(u'a', 300)};
    // A 300-letter entry stays within the limit: the walk runs, and the estimate reports that it
    // fits.
    EXPECT_FALSE(GenerateMisspellings(small, MisspellAll).m_bFailed);
    EXPECT_TRUE(EstimateMisspellings({Repeat(u'a', 300)}, MisspellAll).Fits());
}

TEST(ListModifying, RecombineCancelKeepsTheFrontAsItWas) {
    QStringList l{"a b", "c d", "e f"};
    CStubProgress progress(0);
    // With a limit of 0 only the last entry "e f" is walked. Its new ordering "f e" is appended,
    // and the earlier entries stay exactly as they were.
    RecombineWords(l, &progress);
    EXPECT_EQ(l, (QStringList{"a b", "c d", "e f", "f e"}));
}

} // namespace

namespace {

// Every walk shows its own status text, and none of them minds an empty list.
TEST(ListOperations, WalksReportTheirStatusAndTakeEmptyLists) {
    using Op = std::function<CListOutcome(QStringList&, IProgressSink*)>;
    struct Case {
        const char* name;
        Op op;
        QStringList status;
    };
    // Each operation runs on {"a b"} and must report exactly these statuses in order. Dedupe shows
    // two because it trims first and then collapses spaces.
    const std::vector<Case> cases = {
        {"trim",
         [](QStringList& l, IProgressSink* s) { return TrimEntries(l, u" ", s); },
         {"Trimming Entries..."}},
        {"spaces",
         [](QStringList& l, IProgressSink* s) { return CollapseRepeatedSpaces(l, s); },
         {"Removing Duplicate Spaces..."}},
        {"dedupe",
         [](QStringList& l, IProgressSink* s) { return RemoveDuplicateKeywords(l, s); },
         {"Trimming Entries...", "Removing Duplicate Spaces..."}},
        {"words",
         [](QStringList& l, IProgressSink* s) { return RemoveByWordCount(l, 2, CompareLess, s); },
         {"Removing Entries..."}},
        {"containing",
         [](QStringList& l, IProgressSink* s) {
             return RemoveEntriesContaining(l, u"zz", PositionAnywhere, s);
         },
         {"Removing Entries..."}},
        {"substrings",
         [](QStringList& l, IProgressSink* s) { return RemoveSubstrings(l, u"zz", PositionAnywhere, s); },
         {"Cleaning Entries..."}},
        {"chars",
         [](QStringList& l, IProgressSink* s) { return RemoveCharacters(l, u"z", PositionAnywhere, s); },
         {"Removing Characters..."}},
        {"repeated",
         [](QStringList& l, IProgressSink* s) { return RemoveRepeatedCharacters(l, s); },
         {"Removing Duplicate Characters..."}},
        {"case",
         [](QStringList& l, IProgressSink* s) { return ChangeCase(l, CaseUpper, s); },
         {"Changing Case..."}},
        {"wrap",
         [](QStringList& l, IProgressSink* s) { return ApplyMatchType(l, MatchExact, s); },
         {"Wrapping Data..."}},
        {"multiply broad",
         [](QStringList& l, IProgressSink* s) { return MultiplyMatchType(l, MatchBroad, s); },
         {"Trimming Entries..."}},
        {"replace",
         [](QStringList& l, IProgressSink* s) { return ReplaceInEntries(l, u"a", u"b", s); },
         {"Search && Replace..."}},
        {"multiply replace",
         [](QStringList& l, IProgressSink* s) { return MultiplyByReplace(l, u"a", u"b", s); },
         {"Search && Replace..."}},
        {"append",
         [](QStringList& l, IProgressSink* s) { return AppendWords(l, u"x", PositionEnd, false, s); },
         {"Appending Words..."}},
        {"misspell",
         [](QStringList& l, IProgressSink* s) { return GenerateMisspellings(l, MisspellAll, s); },
         {"Creating Misspelled Words..."}},
        {"recombine",
         [](QStringList& l, IProgressSink* s) { return RecombineWords(l, s); },
         {"Combining Words..."}},
    };
    for (const Case& c : cases) {
        QStringList list{"a b"};
        CStubProgress progress;
        c.op(list, &progress);
        EXPECT_EQ(progress.m_Status, c.status) << c.name;
        // The last reported position must be 100. If no position was reported, QList::value
        // returns 0 for index -1 and the check fails.
        EXPECT_EQ(progress.m_Positions.value(progress.m_Positions.size() - 1), 100) << c.name;

        QStringList empty;
        // The empty run passes no sink at all. It must leave the list empty, report size 0 and not
        // count as a change.
        const CListOutcome out = c.op(empty, nullptr);
        EXPECT_TRUE(empty.isEmpty()) << c.name;
        EXPECT_EQ(out.m_nSize, 0) << c.name;
        EXPECT_FALSE(out.m_bChanged) << c.name;
    }
}

} // namespace
