/*
 * Tests the list cleaning functions: counting words, removing entries by word count or by a term
 * at a given position, cutting terms and characters out of entries, and collapsing repeated
 * characters. Fixed tables pin down the edge cases. Seeded random rounds compare CTermMatcher,
 * TextSearch::Find and RemoveSubstrings with simpler references: TermMatches applied term by term,
 * QStringView::indexOf, and CutLiterally. CStubProgress records the status texts shown and, when
 * built with a number, reports a cancel partway, so the tests can see which entries were changed
 * before the stop.
 */
#include "ListTestUtil.h"
#include "core/lists/CTermMatcher.h"
#include "core/lists/ListCleaning.h"
#include "core/lists/TextSearch.h"
#include "core/util/CaseFold.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

TEST(ListCleaning, CountWordsCountsSpaceSeparatedWordsInTheFirst256Characters) {
    struct Case {
        QString text;
        int words;
    };
    // Only spaces separate words, so a tab makes red and shoes one word. A lone space counts as
    // one word, while the empty text counts as none.
    const std::vector<Case> cases = {
        {"", 0},
        {"a", 1},
        {" ", 1},
        {"red shoes", 2},
        {"red    shoes", 2},
        {" red", 1},
        {"red ", 1},
        {"red\tshoes", 1},
        {"a b c d", 4},
        {Repeat(u'x', 252) + " yy zz", 2}, // "zz" starts beyond the first 256 characters
        {Repeat(u'x', 253) + " y", 2},     // "y" is the 255th character
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountWords(c.text), c.words) << c.text.toStdString();
}

TEST(ListCleaning, RemoveByWordCountComparesTheTrimmedWordCount) {
    const QStringList list{"shoes", "", "red  shoes", " red shoes ", "big red shoes", "a b c d"};
    struct Case {
        int n, comparison;
        QStringList kept;
    };
    // With n = 2, Less drops the one-word and empty entries, Equal drops the two entries that have
    // two words once trimmed, and More drops the longer ones. Comparison 7 drops nothing, yet the
    // progress status is still shown.
    const std::vector<Case> cases = {
        {2, CompareLess, {"red  shoes", " red shoes ", "big red shoes", "a b c d"}},
        {2, CompareEqual, {"shoes", "", "big red shoes", "a b c d"}},
        {2, CompareMore, {"shoes", "", "red  shoes", " red shoes "}},
        {1, CompareLess, {"shoes", "red  shoes", " red shoes ", "big red shoes", "a b c d"}},
        {10, CompareMore, list},
        {2, 7, list},
    };
    for (const Case& c : cases) {
        QStringList l = list;
        CStubProgress progress;
        const CListOutcome out = RemoveByWordCount(l, c.n, c.comparison, &progress);
        EXPECT_EQ(l, c.kept) << c.n << " " << c.comparison;
        // m_bNotify is set exactly when some entry was removed.
        EXPECT_EQ(out.m_bNotify, l.size() != list.size());
        EXPECT_EQ(out.m_nRemoved, list.size() - l.size());
        EXPECT_EQ(progress.m_Status, QStringList{"Removing Entries..."});
    }
}

TEST(ListCleaning, RemoveEntriesContainingTestsTheFirstOccurrenceAtThePosition) {
    const QStringList list{"carpet cleaner", "car wash",   "red car", "red shoes red",
                           "a banana",       "cheap scar", "Car"};
    struct Case {
        QString terms;
        int position;
        QStringList kept;
    };
    // Matching is case sensitive, and only the first occurrence of a term is tested against the
    // position: in red shoes red the first red is at the start, so End keeps the entry. Middle
    // means the occurrence touches neither end: ar ends red car, so that entry stays, while the a
    // in red car is inside and the entry goes.
    const std::vector<Case> cases = {
        {"car", PositionStart, {"red car", "red shoes red", "a banana", "cheap scar", "Car"}},
        {"Car",
         PositionStart,
         {"carpet cleaner", "car wash", "red car", "red shoes red", "a banana", "cheap scar"}},
        {"red", PositionEnd, list},
        {"red", PositionStartOrEnd, {"carpet cleaner", "car wash", "a banana", "cheap scar", "Car"}},
        {"car", PositionEnd, {"carpet cleaner", "car wash", "red shoes red", "a banana", "Car"}},
        // the first "a" of "a banana" is its first character
        {"a", PositionMiddle, {"red shoes red", "a banana"}},
        {"ar", PositionMiddle, {"red car", "red shoes red", "a banana", "cheap scar", "Car"}},
        {"shoes\r\nwash\t", PositionAnywhere, {"carpet cleaner", "red car", "a banana", "cheap scar", "Car"}},
        {"car", 5, list},
    };
    // Terms are split on CR, LF and tab, so the multi-term case removes entries holding shoes or
    // wash anywhere. Position 5 removes nothing.
    for (const Case& c : cases) {
        QStringList l = list;
        const CListOutcome out = RemoveEntriesContaining(l, c.terms, c.position);
        EXPECT_EQ(l, c.kept) << c.terms.toStdString() << " @" << c.position;
        EXPECT_EQ(out.m_bNotify, l.size() != list.size());
    }
    // A terms text made only of delimiters yields no terms, so nothing is removed and nothing
    // notifies.
    QStringList l = list;
    EXPECT_FALSE(RemoveEntriesContaining(l, u"\r\n\t", PositionAnywhere).m_bNotify);
    EXPECT_EQ(l, list);
}

// A text of minLen to maxLen code units drawn from the alphabet.
QString RandomText(QRandomGenerator& rng, const QString& alphabet, int minLen, int maxLen) {
    QString s;
    // The length is drawn uniformly from minLen to maxLen inclusive, and each code unit uniformly
    // from the alphabet.
    for (int i = 0, n = minLen + rng.bounded(maxLen - minLen + 1); i < n; ++i)
        s += alphabet[rng.bounded(alphabet.size())];
    return s;
}

TEST(ListCleaning, TermMatcherAgreesWithTheTermByTermTest) {
    QRandomGenerator rng(99);
    const QString alphabet = "abAB" + QString::fromUtf8("\xC3\xA9");
    auto randomText = [&](int minLen, int maxLen) { return RandomText(rng, alphabet, minLen, maxLen); };
    // Each round draws 1 to 4 terms of up to 3 units, a position from 0 to 5 and a case mode, then
    // checks ten entries of up to 10 units. The expected value lowers entry and terms with
    // AsciiCase::Lower first, so the matcher's folding must agree with ASCII-only lowering.
    for (int round = 0; round < 3000; ++round) {
        const int position = rng.bounded(6);
        const bool ignoreCase = rng.bounded(2) == 1;
        QStringList terms;
        for (int k = 0, n = 1 + rng.bounded(4); k < n; ++k)
            terms << randomText(1, 3);
        CTermMatcher matcher(terms, position, ignoreCase);
        for (int e = 0; e < 10; ++e) {
            const QString entry = randomText(0, 10);
            const QString seen = ignoreCase ? AsciiCase::Lower(entry) : entry;
            const bool expected = std::any_of(terms.begin(), terms.end(), [&](const QString& t) {
                return CTermMatcher::TermMatches(seen, ignoreCase ? AsciiCase::Lower(t) : t, position);
            });
            ASSERT_EQ(matcher.Matches(entry), expected)
                << entry.toStdString() << " " << terms.join(',').toStdString() << " @" << position
                << ignoreCase;
        }
    }
}

// The search that replace and the term tests use finds what QString's own
// search finds, from every place, with texts around and past the eight code
// units it compares at once.
TEST(ListCleaning, TextSearchFindsWhatIndexOfFinds) {
    QRandomGenerator rng(7);
    const QString alphabet = QStringLiteral("aab ") + QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80");
    auto randomText = [&](int minLen, int maxLen) { return RandomText(rng, alphabet, minLen, maxLen); };
    for (int round = 0; round < 4000; ++round) {
        const QString text = randomText(0, 40);
        // Every fourth round takes the search text from inside the text so that hits are common.
        // Such a slice is empty when it starts at the end and is then skipped.
        const QString find = round % 4 == 0 ? text.mid(rng.bounded(text.size() + 1), 1 + rng.bounded(12)) : randomText(1, 12);
        if (find.isEmpty())
            continue;
        // from runs one past the end of the text, so both searches must also agree on starts at
        // and beyond the end.
        for (qsizetype from = 0; from <= text.size() + 1; ++from)
            ASSERT_EQ(TextSearch::Find(text, find, from), QStringView(text).indexOf(find, from))
                << text.toStdString() << " / " << find.toStdString() << " from " << from;
    }
}

TEST(ListCleaning, RemovalWalksFromTheBackAndACancelKeepsTheFront) {
    QStringList list{"a", "b", "c", "d", "e"};
    CStubProgress progress(1); // two entries walked: "e" and "d"
    // CompareLess 5 matches every entry. Walking from the back, e and d go before the cancel, and
    // a, b and c are never reached.
    const CListOutcome out = RemoveByWordCount(list, 5, CompareLess, &progress);
    EXPECT_EQ(list, (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(out.m_bCancelled);
    EXPECT_TRUE(out.m_bNotify);

    QStringList terms{"x1", "x2", "x3", "x4"};
    // With a limit of 0 only the last entry is walked before the cancel, so only x4 goes.
    CStubProgress once(0);
    RemoveEntriesContaining(terms, u"x", PositionStart, &once);
    EXPECT_EQ(terms, (QStringList{"x1", "x2", "x3"}));
}

TEST(ListCleaning, RemoveSubstringsCutsTermsInOrder) {
    struct Case {
        QString entry, terms;
        int position;
        QString result;
    };
    // Start and End cut again and again while the term's first occurrence sits at that end, so
    // cabab keeps both ab because its first ab is not at the end. Middle cuts the first occurrence
    // while it touches neither end. Anywhere removes every non-overlapping occurrence, case
    // sensitively.
    const std::vector<Case> cases = {
        {"ababc", "ab", PositionStart, "c"},
        {"abab", "ab", PositionStart, ""},
        {"cab", "ab", PositionStart, "cab"},
        {"abcab", "ab", PositionEnd, "abcab"}, // its first occurrence is at the start
        {"cabab", "ab", PositionEnd, "cabab"},
        {"xab", "ab", PositionEnd, "x"},
        {"ab", "ab", PositionEnd, ""},
        {"abxab", "ab", PositionStartOrEnd, "x"},
        {"xaby", "ab", PositionMiddle, "xy"},
        {"xababy", "ab", PositionMiddle, "xy"},
        {"xaabb", "ab", PositionMiddle, "xab"}, // a cut joins a new occurrence that ends the text
        {"abxaby", "ab", PositionMiddle, "abxaby"},
        {"xab", "ab", PositionMiddle, "xab"},
        {"aaaa", "aa", PositionAnywhere, ""},
        {"aaa", "aa", PositionAnywhere, "a"},
        {"a-b-c", "-", PositionAnywhere, "abc"},
        {"abb", "ab\nb", PositionAnywhere, ""}, // terms apply one after the other
        {"Red red", "red", PositionAnywhere, "Red "},
        {"abc", "ab", 9, "abc"},
    };
    for (const Case& c : cases) {
        QStringList l{c.entry};
        const CListOutcome out = RemoveSubstrings(l, c.terms, c.position);
        EXPECT_EQ(l.first(), c.result) << c.entry.toStdString() << " @" << c.position;
        // Every one-entry case notifies, even when nothing was cut; only the empty list below does
        // not.
        EXPECT_TRUE(out.m_bNotify);
    }
    QStringList empty;
    EXPECT_FALSE(RemoveSubstrings(empty, u"a", PositionAnywhere).m_bNotify);
}

// The cutting rules written out literally, one occurrence at a time.
QString CutLiterally(QString e, const QStringList& terms, int position) {
    // Terms apply in the order given, each to what the previous term left.
    for (const QString& t : terms) {
        const qsizetype lt = t.size();
        // The isEmpty check ends the loop once the cuts have used up the whole entry.
        if (position == PositionStart || position == PositionStartOrEnd)
            while (e.indexOf(t) == 0 && !e.isEmpty())
                e.remove(0, lt);
        // After each cut the first occurrence is found again, and cutting goes on only while that
        // occurrence ends the text: xab becomes x, while xabab stays as is because its first ab is
        // not at the end.
        if (position == PositionEnd || position == PositionStartOrEnd)
            for (qsizetype p = e.indexOf(t); p >= 0 && p == e.size() - lt; p = e.indexOf(t))
                e = e.left(p);
        if (position == PositionMiddle) {
            // p >= 1 keeps an occurrence at the start, and p < e.size() - lt keeps one that ends
            // the text.
            qsizetype p = e.indexOf(t);
            if (p >= 1)
                while (p < e.size() - lt) {
                    e.remove(p, lt);
                    p = e.indexOf(t);
                    if (p < 1)
                        break;
                }
        }
        // QString::replace removes every non-overlapping occurrence from left to right, so aaa
        // with aa leaves a.
        if (position == PositionAnywhere && e.indexOf(t) >= 0)
            e.replace(t, QString());
    }
    return e;
}

TEST(ListCleaning, RemoveSubstringsAgreesWithTheRulesOnRandomTexts) {
    // Only a and b are used, and terms are at most 3 long, so overlaps and repeated occurrences
    // are common. An empty term becomes a, so every term has text.
    QRandomGenerator rng(20240611);
    auto randomText = [&](int maxLen) {
        QString s;
        const int len = rng.bounded(maxLen + 1);
        for (int i = 0; i < len; ++i)
            s += QChar(u'a' + rng.bounded(2));
        return s;
    };
    for (int round = 0; round < 4000; ++round) {
        // The position is drawn from 0 to 4.
        const int position = rng.bounded(5);
        QString typed;
        QStringList terms;
        for (int k = 0, n = 1 + rng.bounded(2); k < n; ++k) {
            QString t = randomText(3);
            if (t.isEmpty())
                t = "a";
            terms << t;
            // The terms are typed one per line, the form RemoveSubstrings parses them from.
            typed += t + "\n";
        }
        const QString entry = randomText(12);
        QStringList l{entry};
        RemoveSubstrings(l, typed, position);
        ASSERT_EQ(l.first(), CutLiterally(entry, terms, position))
            << entry.toStdString() << " " << typed.toStdString() << " @" << position;
    }
}

TEST(ListCleaning, RemoveCharactersByPosition) {
    struct Case {
        QString entry, chars;
        int position;
        QString result;
    };
    // Middle removes set characters only between the outer runs, so leading and trailing runs
    // stay, and a text made only of set characters stays whole. Start, End and StartOrEnd strip
    // the runs at their ends. Every case notifies and snapshots, even an empty set or position 8
    // that changes nothing.
    const std::vector<Case> cases = {
        {"-a-b-", "-", PositionMiddle, "-ab-"},
        {"--a-b--", "-", PositionMiddle, "--ab--"},
        {"---", "-", PositionMiddle, "---"},
        {"123", "0123456789", PositionAnywhere, ""},
        {"a1b2", "0123456789", PositionAnywhere, "ab"},
        {"--a-b--", "-", PositionStart, "a-b--"},
        {"--a-b--", "-", PositionEnd, "--a-b"},
        {"--a-b--", "-", PositionStartOrEnd, "a-b"},
        {"\t\"x\"\t", "\"\t", PositionStartOrEnd, "x"},
        {"abc", "", PositionAnywhere, "abc"},
        {"-a-", "-", 8, "-a-"},
    };
    for (const Case& c : cases) {
        QStringList l{c.entry};
        CStubProgress progress;
        const CListOutcome out = RemoveCharacters(l, c.chars, c.position, &progress);
        EXPECT_EQ(l.first(), c.result) << c.entry.toStdString() << " @" << c.position;
        EXPECT_TRUE(out.m_bNotify && out.m_bSnapshot);
        EXPECT_EQ(progress.m_Status, QStringList{"Removing Characters..."});
    }
    // an empty entry stays in the list
    QStringList digits{"123", "a"};
    RemoveCharacters(digits, u"0123456789", PositionAnywhere);
    EXPECT_EQ(digits, (QStringList{"", "a"}));
    // a set of 1000 characters or more is refused
    QStringList l{"aaa"};
    // 1000 characters is the first refused size, and 999 is still applied.
    EXPECT_FALSE(RemoveCharacters(l, Repeat(u'a', 1000), PositionAnywhere).m_bNotify);
    EXPECT_EQ(l.first(), "aaa");
    EXPECT_TRUE(RemoveCharacters(l, Repeat(u'a', 999), PositionAnywhere).m_bNotify);
    EXPECT_EQ(l.first(), "");
}

TEST(ListCleaning, RemoveRepeatedCharactersCollapsesRunsInTheFirst256Characters) {
    struct Case {
        QString in, out;
    };
    // Each run of one character, compared case sensitively, shrinks to a single character:
    // accommodate loses one c and one m, and the two spaces in aaa  bbb become one.
    const std::vector<Case> cases = {
        {"accommodate", "acomodate"},
        {"Aa", "Aa"},
        {"aaa  bbb", "a b"},
        {Repeat(u'x', 300), Repeat(u'x', 1) + Repeat(u'x', 44)}, // 256 collapse to 1, 44 stay
        {"", ""},
    };
    for (const Case& c : cases) {
        QStringList l{c.in};
        RemoveRepeatedCharacters(l);
        EXPECT_EQ(l.first(), c.out);
    }
}

TEST(ListCleaning, ForwardWalkCancelLeavesTheRestAsItWas) {
    QStringList l{"aa", "bb", "cc"};
    // With a limit of 0 only the first entry is changed before the cancel. The walk goes forward,
    // so the later entries keep their doubled letters, and the partial change still notifies.
    CStubProgress progress(0);
    const CListOutcome out = RemoveRepeatedCharacters(l, &progress);
    EXPECT_EQ(l, (QStringList{"a", "bb", "cc"}));
    EXPECT_TRUE(out.m_bCancelled);
    EXPECT_TRUE(out.m_bNotify);
}

} // namespace
