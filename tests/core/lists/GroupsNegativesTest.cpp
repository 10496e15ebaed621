/*
 * Tests three list features through their public functions. GroupKeywords puts each entry in one
 * group named by a word it shares with other entries, and GroupingCsv writes that grouping out.
 * FindBlockedEntries finds the entries that broad, phrase or exact negatives would block, and
 * RemoveBlockedEntries drops them. Each Estimate function's predicted entry and character counts
 * are checked against what its operation really adds. Describe flattens a grouping into comparable
 * strings, and FirstBlockerPlain is a slow word-by-word reference that the fast negative check
 * must agree with on random data.
 */
#include "core/lists/KeywordGroups.h"
#include "core/lists/ListModifying.h"
#include "core/lists/NegativeCheck.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

// "name: entry|entry" per group, in the grouping's order.
QStringList Describe(const CKeywordGrouping& g) {
    // Each group becomes one "name: a|b" string, so a whole grouping compares in one EXPECT_EQ and
    // a mismatch prints every group with its entries in the grouping's own order.
    QStringList out;
    for (const CKeywordGroup& group : g.m_Groups)
        out << group.m_strName + ": " + group.m_Entries.join(u'|');
    return out;
}

TEST(KeywordGroups, EntriesJoinTheirRarestSharedWord) {
    // minShare is counted over the whole list, not over the group a word ends up naming. In the
    // first case boots is in two entries and ties with blue, but blue wins by name, so blue boots
    // goes to blue and the boots group keeps only red boots. Likewise, kids qualifies with two
    // entries yet names a group of one.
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
    // In the expected lists, larger groups come first, equal sizes are ordered by name, and
    // (ungrouped) comes last.
    for (const auto& c : cases) {
        const CKeywordGrouping g = GroupKeywords(c.list, c.base, c.minShare, c.stopWords);
        EXPECT_EQ(Describe(g), c.groups) << c.what;
        // Besides the exact layout, the group sizes must add up to the list size, so no entry is
        // dropped or placed in two groups.
        qsizetype total = 0;
        for (const CKeywordGroup& group : g.m_Groups)
            total += group.m_Entries.size();
        EXPECT_EQ(total, c.list.size()) << c.what << ": every entry in exactly one group";
    }
}

TEST(KeywordGroups, CsvHasOneLinePerEntry) {
    // The comma in a,b splits words, so x is shared by the first two entries and names their
    // group, while z stays ungrouped. A cell with a comma or quote is quoted and its inner quotes
    // doubled, and GroupedCount counts only the entries in named groups, here 2.
    const CKeywordGrouping g = GroupKeywords({"a,b x", "x \"q\"", "z"}, "", 2, {});
    EXPECT_EQ(GroupingCsv(g), "group,keyword\nx,\"a,b x\"\nx,\"x \"\"q\"\"\"\n(ungrouped),z\n");
    EXPECT_EQ(g.GroupedCount(), 2);
}

TEST(KeywordGroups, CsvGuardsCellsASpreadsheetWouldRunUnlessRaw) {
    // A share of 9 is more than any word can reach in seven entries, so every entry is ungrouped
    // and only the keyword cell's guarding is under test. By default a cell starting with =, +, -
    // or @ gets a leading apostrophe unless the whole cell reads as a number, and Raw writes the
    // cells unchanged.
    const CKeywordGrouping g = GroupKeywords({"=cmd x", "+a x", "-1 x", "@sum x", "-5", "+2.5", "a=b x"}, "", 9, {});
    EXPECT_EQ(GroupingCsv(g), "group,keyword\n(ungrouped),'=cmd x\n(ungrouped),'+a x\n(ungrouped),'-1 x\n"
                              "(ungrouped),'@sum x\n(ungrouped),-5\n(ungrouped),+2.5\n(ungrouped),a=b x\n");
    EXPECT_EQ(GroupingCsv(g, CsvText::Cells::Raw),
              "group,keyword\n(ungrouped),=cmd x\n(ungrouped),+a x\n(ungrouped),-1 x\n(ungrouped),@sum x\n"
              "(ungrouped),-5\n(ungrouped),+2.5\n(ungrouped),a=b x\n");
    // Numbers as the programs write them are no formulas.
    for (const char* number : {"-5", "+2.5", "-.5", "-1.5e+20", "-Infinity", "-3E7", "-", "+"})
        EXPECT_EQ(CsvText::Field(QString::fromLatin1(number)), QString::fromLatin1(number));
    // A trailing space, a second sign, a shortened -Inf or an exponent without digits stops a cell
    // from reading as a number, so these are guarded, as are a lone = and a lone @.
    for (const char* formula : {"=", "@", "-e5", "-1+1", "-5 ", "+-1", "-Inf", "-1e"})
        EXPECT_EQ(CsvText::Field(QString::fromLatin1(formula)), u'\'' + QString::fromLatin1(formula));
    // Quoted as well when the cell needs quotes.
    EXPECT_EQ(CsvText::Field(QStringLiteral("=a,\"b\"")), "\"'=a,\"\"b\"\"\"");
}

// The long entry holds each of w0 to w4999 four times. Counted per occurrence, every one of them
// would reach the share of 3. Counted per entry, only w7 reaches it (the long entry plus two short
// ones), so all three entries join one group.
TEST(KeywordGroups, OneLongEntryOfManyWordsCountsEachWordOnce) {
    QStringList words;
    for (int i = 0; i < 20000; ++i)
        words << QStringLiteral("w%1").arg(i % 5000);
    const CKeywordGrouping g = GroupKeywords({words.join(u' '), "w7 other", "w7 more"}, "", 3, {});
    // w7 is in three entries; every other word in one only, however often
    // the long entry repeats it.
    EXPECT_EQ(Describe(g), (QStringList{"w7: " + words.join(u' ') + "|w7 other|w7 more"}));
}

// Each case runs one entry against one negative, and a non-empty m_Blocked means the entry is
// blocked. Words are compared without case and as whole words.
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

// The first blocking negative of every entry, read the plain way: each
// negative in turn against each entry.
qsizetype FirstBlockerPlain(const QString& entry, const QStringList& negatives) {
    // Trims, strips one pair of surrounding quotes or brackets, lowercases and splits on spaces,
    // so the marks on either side never count as words.
    const auto wordsOf = [](QString t) {
        t = t.trimmed();
        if (t.size() >= 2 && ((t.front() == u'"' && t.back() == u'"') || (t.front() == u'[' && t.back() == u']')))
            t = t.mid(1, t.size() - 2);
        return t.toLower().split(u' ', Qt::SkipEmptyParts);
    };
    const QStringList words = wordsOf(entry);
    for (qsizetype i = 0; i < negatives.size(); ++i) {
        const QString& neg = negatives[i];
        const QStringList nw = wordsOf(neg);
        if (nw.isEmpty())
            continue;
        bool blocks;
        // Exact needs the same word list. Phrase pads both texts with spaces so that only whole
        // words in a row match, e.g. free never matches inside freedom. Broad needs every word of
        // the negative somewhere in the entry.
        if (neg.startsWith(u'[')) {
            blocks = nw == words;
        } else if (neg.startsWith(u'"')) {
            blocks = (u' ' + words.join(u' ') + u' ').contains(u' ' + nw.join(u' ') + u' ');
        } else {
            blocks = std::all_of(nw.begin(), nw.end(), [&](const QString& w) { return words.contains(w); });
        }
        if (blocks)
            return i;
    }
    // -1 means no negative blocks this entry.
    return -1;
}

TEST(NegativeCheck, AgreesWithTryingEveryNegativeOnEveryEntry) {
    // Few words, so that many negatives share words with many entries, in
    // every type, some written twice, some holding a word no entry holds.
    const QStringList pool{"red", "shoes", "free", "cheap", "boots", "sale", "red", "x"};
    // A fixed-seed linear congruential generator gives the same data on every run, and taking the
    // bits above 16 avoids its poorly mixed low bits.
    quint32 seed = 7;
    const auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const auto phrase = [&](int maxWords) {
        QStringList w;
        for (quint32 k = 0, n = 1 + next(quint32(maxWords)); k < n; ++k)
            w << pool[qsizetype(next(quint32(pool.size())))];
        return w.join(u' ');
    };
    QStringList list, negatives;
    for (int i = 0; i < 400; ++i)
        list << phrase(4);
    for (int i = 0; i < 120; ++i) {
        // About one negative in five carries nowhere, a word no entry holds, so it can never
        // block. The rest are made broad, phrase or exact in roughly equal shares.
        const QString p = next(5) == 0 ? phrase(2) + QStringLiteral(" nowhere") : phrase(3);
        switch (next(3)) {
        case 0: negatives << p; break;
        case 1: negatives << u'"' + p + u'"'; break;
        default: negatives << u'[' + p + u']'; break;
        }
    }
    const CNegativeCheck check = FindBlockedEntries(list, negatives);
    // m_Blocked must list the blocked entries in ascending entry order, one item each, each naming
    // the first blocking negative. at walks that list in step with the entries, and the check
    // after the loop shows nothing is left over.
    qsizetype at = 0;
    for (qsizetype e = 0; e < list.size(); ++e) {
        const qsizetype expected = FirstBlockerPlain(list[e], negatives);
        const bool listed = at < check.m_Blocked.size() && check.m_Blocked[at].m_nEntry == e;
        EXPECT_EQ(listed ? check.m_Blocked[at].m_nNegative : -1, expected) << list[e].toStdString() << " / " << (listed ? negatives[check.m_Blocked[at].m_nNegative].toStdString() : "");
        if (listed)
            ++at;
    }
    EXPECT_EQ(at, check.m_Blocked.size());
    EXPECT_GT(check.m_Blocked.size(), 20); // the data does block
}

TEST(NegativeCheck, FirstBlockingNegativeIsNamedAndRemovalKeepsTheRest) {
    QStringList list{"cheap red shoes", "red shoes", "blue boots", "free red shoes"};
    const QStringList negatives{"[blue]", "\"red shoes\"", "free", "cheap"};
    // cheap red shoes is blocked by both "red shoes" and cheap. The result names index 1 because
    // it comes first among the negatives. [blue] is exact, so blue boots is not blocked.
    const CNegativeCheck check = FindBlockedEntries(list, negatives);
    ASSERT_EQ(check.m_Blocked.size(), 3);
    EXPECT_EQ(check.m_Blocked[0].m_nEntry, 0);
    EXPECT_EQ(check.m_Blocked[0].m_nNegative, 1); // "red shoes" before cheap
    EXPECT_EQ(check.m_Blocked[1].m_nEntry, 1);
    EXPECT_EQ(check.m_Blocked[2].m_nEntry, 3);
    EXPECT_EQ(check.m_Blocked[2].m_nNegative, 1);
    // Removal drops the three blocked entries and keeps blue boots.
    EXPECT_EQ(RemoveBlockedEntries(list, check).m_nRemoved, 3);
    EXPECT_EQ(list, QStringList{"blue boots"});
}

// The estimate shown before a multiplication is the real number of added
// entries when nothing repeats, and never below it.
TEST(ListEstimates, MatchTheRealOutputSize) {
    using Op = std::function<CListOutcome(QStringList&)>;
    using Est = std::function<CListEstimate(const QStringList&)>;
    // Each case pairs an operation with its estimate. The estimate is taken from the unchanged
    // list before the operation runs on a copy.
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
        const CListEstimate e = c.estimate(c.list);
        const CListOutcome out = c.op(l);
        qsizetype chars = 0;
        // Entries new to the list, by count and by length.
        QStringList added = l;
        // added starts as the whole list after the operation. Unless the operation replaces the
        // originals, one copy of each original is then removed, leaving only what the operation
        // added.
        if (!c.replacesEntries)
            for (const QString& s : c.list)
                added.removeOne(s);
        for (const QString& s : added)
            chars += s.size();
        // Exact cases must match both the entry count and the character total. The two inexact
        // cases produce repeated entries, so their estimates may only be higher.
        if (c.exact) {
            // m_fEntries and m_fChars are floating point, and these casts truncate them before
            // comparing.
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
