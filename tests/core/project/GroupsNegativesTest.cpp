/*
 * Table-driven tests for three list tools that work on keyword strings. GroupKeywords puts each
 * entry into one group named after a word it shares with other entries, and GroupingCsv writes the
 * result out. FindBlockedEntries finds the entries a list of negative keywords would block, and
 * RemoveBlockedEntries deletes them. The estimate functions predict how many entries and
 * characters an operation will add, and the last test checks those predictions against the
 * operation's real output.
 */
#include "core/lists/KeywordGroups.h"
#include "core/lists/ListModifying.h"
#include "core/lists/NegativeCheck.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// "name: entry|entry" per group, in the grouping's order.
QStringList Describe(const CKeywordGrouping& g) {
    QStringList out;
    for (const CKeywordGroup& group : g.m_Groups)
        out << group.m_strName + ": " + group.m_Entries.join(u'|');
    return out;
}

// An entry joins the group of its rarest word that at least minShare entries share. In the first
// case, "red boots" has red 3 and boots 2 and goes to boots; "blue boots" has a tie of blue 2 and
// boots 2, and blue comes first in folded order; "green shoes" has green below the share and falls
// back to shoes.
TEST(KeywordGroups, EntriesJoinTheirRarestSharedWord) {
    const struct {
        const char* what;
        QStringList list;
        QString base;
        int minShare;
        QStringList stopWords;
        QStringList groups;
    } cases[] = {
        {"rarest word wins; the common one keeps the rest",
         {"red shoes", "red boots", "blue shoes", "red shoes sale", "blue boots", "green shoes"},
         "", 2, {},
         // shoes 4, red 3, boots 2, blue 2, sale 1, green 1
         {"blue: blue shoes|blue boots", "red: red shoes|red shoes sale", "boots: red boots", "shoes: green shoes"}},
        {"equal counts: the word first in folded order; case folded",
         {"Alpha beta", "alpha BETA", "gamma"}, "", 2, {},
         {"alpha: Alpha beta|alpha BETA", "(ungrouped): gamma"}},
        {"stop words and the base keyword's words never form groups",
         {"shoes for men", "boots for men", "shoes for kids", "boots for kids"}, "Shoes", 2, {"for"},
         {"boots: boots for men|boots for kids", "kids: shoes for kids", "men: shoes for men"}},
        {"no qualifying word: all ungrouped", {"a b", "c d", "e f"}, "", 2, {}, {"(ungrouped): a b|c d|e f"}},
        {"the default share of three", {"x one", "x two", "x three", "y four", "y five"}, "", 3, {},
         {"x: x one|x two|x three", "(ungrouped): y four|y five"}},
        {"a word counts once per entry; marks and punctuation split",
         {"[tea tea]", "\"tea, green\"", "coffee"}, "", 2, {}, {"tea: [tea tea]|\"tea, green\"", "(ungrouped): coffee"}},
        {"empty list", {}, "", 3, {}, {}},
    };
    // Each case also checks that the group sizes add up to the input's size, which means no entry
    // is dropped or counted twice.
    for (const auto& c : cases) {
        const CKeywordGrouping g = GroupKeywords(c.list, c.base, c.minShare, c.stopWords);
        EXPECT_EQ(Describe(g), c.groups) << c.what;
        qsizetype total = 0;
        for (const CKeywordGroup& group : g.m_Groups)
            total += group.m_Entries.size();
        EXPECT_EQ(total, c.list.size()) << c.what << ": every entry in exactly one group";
    }
}

// "a,b x" and "x \"q\"" share the word x, so both join group x and z stays ungrouped. Fields that
// contain a comma or a quote are put in quotes, with inner quotes doubled.
TEST(KeywordGroups, CsvHasOneLinePerEntry) {
    const CKeywordGrouping g = GroupKeywords({"a,b x", "x \"q\"", "z"}, "", 2, {});
    EXPECT_EQ(GroupingCsv(g), "group,keyword\nx,\"a,b x\"\nx,\"x \"\"q\"\"\"\n(ungrouped),z\n");
    // The ungrouped entry does not count as grouped.
    EXPECT_EQ(g.GroupedCount(), 2);
}

// Each case checks one negative against one entry; the entry is blocked exactly when m_Blocked is
// non-empty.
TEST(NegativeCheck, EachMatchTypeBlocksWhatItWouldInAnAd) {
    const struct {
        QString negative;
        QString entry;
        bool blocked;
    } cases[] = {
        // broad: all words, any order, any other words around
        {"free shoes", "shoes free delivery", true},
        {"free shoes", "free boots", false},
        {"FREE", "Free Shoes", true},
        {"free", "freedom shoes", false},
        // phrase: the words together, in order
        {"\"free shoes\"", "get free shoes now", true},
        {"\"free shoes\"", "shoes free", false},
        {"\"free shoes\"", "free red shoes", false},
        // exact: nothing more, nothing less
        {"[free shoes]", "free shoes", true},
        {"[free shoes]", "Free  Shoes", true},
        {"[free shoes]", "free shoes now", false},
        {"[free shoes]", "shoes free", false},
        // the entry's own marks are not words
        {"[free shoes]", "\"free shoes\"", true},
        {"\"free shoes\"", "[free shoes]", true},
        // empty negatives block nothing
        {"", "anything", false},
        {"\"\"", "anything", false},
    };
    for (const auto& c : cases) {
        const CNegativeCheck check = FindBlockedEntries({c.entry}, {c.negative});
        EXPECT_EQ(!check.m_Blocked.isEmpty(), c.blocked) << c.negative.toStdString() << " / " << c.entry.toStdString();
    }
}

// For each blocked entry, m_nEntry is its index in the list and m_nNegative is the index of the
// first negative in the list that blocks it. "blue boots" is not blocked by the exact negative
// "[blue]".
TEST(NegativeCheck, FirstBlockingNegativeIsNamedAndRemovalKeepsTheRest) {
    QStringList list{"cheap red shoes", "red shoes", "blue boots", "free red shoes"};
    const QStringList negatives{"[blue]", "\"red shoes\"", "free", "cheap"};
    const CNegativeCheck check = FindBlockedEntries(list, negatives);
    ASSERT_EQ(check.m_Blocked.size(), 3);
    EXPECT_EQ(check.m_Blocked[0].m_nEntry, 0);
    // Entry 0 is also blocked by "cheap" at index 3; the first blocking negative in list order is
    // the one recorded.
    EXPECT_EQ(check.m_Blocked[0].m_nNegative, 1); // "red shoes" before cheap
    EXPECT_EQ(check.m_Blocked[1].m_nEntry, 1);
    // Entry 3 is also blocked by "free" at index 2, and index 1 is still the one recorded.
    EXPECT_EQ(check.m_Blocked[2].m_nEntry, 3);
    EXPECT_EQ(check.m_Blocked[2].m_nNegative, 1);
    // Returns the number of entries removed and keeps the order of the entries that remain.
    EXPECT_EQ(RemoveBlockedEntries(list, check), 3);
    EXPECT_EQ(list, QStringList{"blue boots"});
}

// The estimate shown before a multiplication is the real number of added
// entries when nothing repeats, and never below it.
TEST(ListEstimates, MatchTheRealOutputSize) {
    using Op = std::function<CListOutcome(QStringList&)>;
    using Est = std::function<CListEstimate(const QStringList&)>;
    // exact marks cases in which the estimate must equal the real number of added entries and
    // characters; in the other cases the estimate must only be at least as large.
    const struct {
        const char* what;
        QStringList list;
        Op op;
        Est estimate;
        bool exact;
        bool replacesEntries = false; // the originals give way to the new entries
    } cases[] = {
        {"append words", {"red", "blue"}, [](QStringList& l) { return AppendWords(l, u"x y z", 1, false); },
         [](const QStringList& l) { return EstimateAppendWords(l, u"x y z"); }, true},
        {"replace", {"red shoes", "blue shoes", "boots"},
         [](QStringList& l) { return MultiplyByReplace(l, u"shoes", u"sneakers"); },
         [](const QStringList& l) { return EstimateMultiplyByReplace(l, u"shoes", u"sneakers"); }, true},
        {"misspell", {"cat", "dog"}, [](QStringList& l) { return GenerateMisspellings(l, MisspellAll); },
         [](const QStringList& l) { return EstimateMisspellings(l, MisspellAll); }, true},
        {"misspell with a run of letters", {"book"},
         [](QStringList& l) { return GenerateMisspellings(l, MisspellAll); },
         [](const QStringList& l) { return EstimateMisspellings(l, MisspellAll); }, false},
        {"recombine", {"a b c", "d e"}, [](QStringList& l) { return RecombineWords(l); },
         [](const QStringList& l) { return EstimateRecombine(l); }, true, true},
        {"phrase match", {"red", "blue"}, [](QStringList& l) { return MultiplyMatchType(l, MatchPhrase); },
         [](const QStringList& l) { return EstimateMatchType(l, MatchPhrase); }, true},
        {"broad match of entries already broad", {"red", "blue"},
         [](QStringList& l) { return MultiplyMatchType(l, MatchBroad); },
         [](const QStringList& l) { return EstimateMatchType(l, MatchBroad); }, false},
    };
    for (const auto& c : cases) {
        QStringList l = c.list;
        // The estimate is taken from the untouched input, before op changes the copy l.
        const CListEstimate e = c.estimate(c.list);
        const CListOutcome out = c.op(l);
        qsizetype chars = 0;
        // Entries new to the list, by count and by length.
        QStringList added = l;
        // Removes one copy of each original entry, so only the entries that are new remain. When
        // the operation replaces its input, all of its output counts as added.
        if (!c.replacesEntries)
            for (const QString& s : c.list)
                added.removeOne(s);
        for (const QString& s : added)
            chars += s.size();
        if (c.exact) {
            // m_fEntries and m_fChars are floating values, and casting them to qsizetype truncates
            // any fractional part before the comparison.
            EXPECT_EQ(qsizetype(e.m_fEntries), added.size()) << c.what;
            EXPECT_EQ(qsizetype(e.m_fChars), chars) << c.what;
        } else {
            EXPECT_GE(qsizetype(e.m_fEntries), added.size()) << c.what;
            EXPECT_GE(qsizetype(e.m_fChars), chars) << c.what;
        }
        (void)out;
    }
}

} // namespace
