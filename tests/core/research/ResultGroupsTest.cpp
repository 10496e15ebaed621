// The result addresses a research keeps, and the groups they make.
#include "core/research/ResultGroups.h"
#include "core/lookup/CompetitionSources.h"
#include "core/project/COrmondDoc.h"
#include "core/research/ResultAddresses.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// "engine<TAB>rank<TAB>address" lines of one engine, ranked from 1.
QString Lines(const QString& engine, const QStringList& addresses) {
    // Starting from an empty cell, ReplaceEngineAddresses writes one line per non-empty address,
    // using the address's list position as its rank. So Lines("Bing", {"x", "", "y"}) gives ranks
    // 1 and 3: a blank entry leaves a gap and does not move later addresses up.
    return ReplaceEngineAddresses(QString(), engine, addresses);
}

// Addresses "https://site.example/N" for each N.
QStringList Pages(std::initializer_list<int> numbers) {
    // Keywords given overlapping numbers share those pages. For example, Pages({1, 2, 3}) and
    // Pages({2, 3, 4}) share site.example/2 and /3, which is how the cases below set how many
    // addresses two keywords share.
    QStringList out;
    for (int n : numbers)
        out << QStringLiteral("https://site.example/%1").arg(n);
    return out;
}

// "name: a, b | name: c" in the grouping's order.
std::string Describe(const CKeywordGrouping& g) {
    // The special groups "(ungrouped)" and "(not researched)" come out of m_Groups just like named
    // groups. One string therefore shows the whole grouping, and any change in group or entry
    // order fails the comparison.
    QStringList parts;
    for (const CKeywordGroup& group : g.m_Groups)
        parts << group.m_strName + ": " + group.m_Entries.join(", ");
    return parts.join(" | ").toStdString();
}

} // namespace

// The compared form drops the scheme, user, a leading www, a trailing host dot and default ports,
// and lowers the host. It removes fragments, a trailing slash and tracking parameters whatever
// their case, but keeps paths as written and keeps other parameters, empty ones included. An
// address with no host compares as empty.
TEST(ResultAddresses, ComparedFormDropsWhatDoesNotChangeThePage) {
    const struct {
        const char* address;
        const char* compared;
    } cases[] = {
        {"https://www.Example.COM/Shoes/", "example.com/Shoes"},
        {"http://example.com/Shoes#reviews", "example.com/Shoes"},
        {"example.com:443/Shoes?utm_source=x&UTM_Medium=y", "example.com/Shoes"},
        {"https://example.com/a/?id=3&gclid=abc&b=&fbclid=1", "example.com/a?id=3&b="},
        {"  https://user@www.example.com.:80  ", "example.com"},
        {"https://example.com/?srsltid=xyz", "example.com"},
        {"//cdn.example/x", "cdn.example/x"},
        {"go.to/?u=x://y/", "go.to?u=x://y/"}, // no scheme but at the start
        {"https://example.com/Path", "example.com/Path"}, // paths keep their case
        {"https:///nohost", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeResultAddress(QString::fromUtf8(c.address)), c.compared) << c.address;
}

TEST(ResultAddresses, AnEngineAnswerReplacesOnlyItsOwnLines) {
    // The blank second address is dropped while the third keeps rank 3, and the tab and newline
    // after it are trimmed.
    QString cell = Lines("Bing", {"http://b.example/1", "", "http://b.example/3\t\n"});
    EXPECT_EQ(cell, "Bing\t1\thttp://b.example/1\nBing\t3\thttp://b.example/3\n");
    // A newly answering engine's lines go in front of the lines already in the cell.
    cell = ReplaceEngineAddresses(cell, "Google", {"http://g.example/1"});
    EXPECT_EQ(cell,
              "Google\t1\thttp://g.example/1\nBing\t1\thttp://b.example/1\nBing\t3\thttp://b.example/3\n");
    // Engine names match regardless of case: "bing" removes both Bing lines, and its new line is
    // written with the spelling given.
    cell = ReplaceEngineAddresses(cell, "bing", {"http://b.example/new"});
    EXPECT_EQ(cell, "Google\t1\thttp://g.example/1\nbing\t1\thttp://b.example/new\n");

    // Only the top of a long page is kept.
    QStringList many;
    for (int i = 0; i < 100; ++i)
        many << QStringLiteral("http://m.example/%1").arg(i);
    // Of the 100 addresses, only kKeptResultAddresses lines are written, each ending in one
    // newline.
    EXPECT_EQ(Lines("Google", many).count(u'\n'), kKeptResultAddresses);

    // Lines a reader cannot use are skipped, the rest read.
    int read = 0;
    // Only "Google 1 a" and "Yahoo 3 e" reach the callback. A line without tabs, a rank that is
    // not a number, rank 0, a blank address and a line that starts with a tab are all passed over,
    // and the last line needs no newline.
    ForEachResultAddress(
        u"Google\t1\ta\nbroken line\nGoogle\tx\tb\nGoogle\t0\tc\nGoogle\t2\t \n\tYahoo\t2\td\r\nYahoo\t3\te",
        [&](const CResultAddress& a) {
            ++read;
            EXPECT_TRUE(a.m_strAddress == u"a" || a.m_strAddress == u"e")
                << a.m_strAddress.toString().toStdString();
        });
    EXPECT_EQ(read, 2);
}

// Every case runs in both modes. In soft mode, a keyword joins a leader it shares at least
// m_nMinShared addresses with; in hard mode, it must also share that many with every member
// already in the group. The leader is the keyword with the highest volume, or the first in the
// list when volumes are absent or tied, and a lone keyword ends up in "(ungrouped)".
TEST(ResultGroups, SoftAndHardGroups) {
    struct Case {
        const char* name;
        QStringList list;
        QStringList cells;
        QList<qint64> volumes;
        CResultGroupOptions options;
        const char* soft;
        const char* hard;
    };
    // two asks for two shared addresses. The other options are copies of it, so each differs from
    // two by only one setting.
    CResultGroupOptions two;
    two.m_nMinShared = 2;
    CResultGroupOptions googleOnly = two;
    // The lower-case name still matches lines written as "Google", as the one-engine case shows.
    googleOnly.m_Engines = {"google"};
    CResultGroupOptions shallow = two;
    // With depth 2, x {1,2,3} and y {9,2,3} share only /2 within ranks 1 and 2. That is one
    // address short of the minimum, so both stay ungrouped.
    shallow.m_nDepth = 2;
    const QString g = "Google", b = "Bing";
    // a and b share /2 and /3, and b and c share /3 and /4, but a and c share only /3, which is
    // below the minimum of two.
    const QStringList chain = {Lines(g, Pages({1, 2, 3})), Lines(g, Pages({2, 3, 4})),
                               Lines(g, Pages({3, 4, 5}))};
    // k shares /1 and /2 with p and /4 and /5 with q, while p and q share nothing, so k could go
    // with either leader.
    const QStringList twoGroups = {Lines(g, Pages({1, 2, 3})), Lines(g, Pages({4, 5, 6})),
                                   Lines(g, Pages({1, 2, 4, 5}))};
    // In the star, left and right each share two pages with head but none with each other, so hard
    // mode keeps only left. In the hard case, k shares /1 and /3 with p but only /1 with p2, so
    // hard mode puts it with q instead. In the cross-engine case, w's Google /5 and Bing /6
    // together match z's Bing pages, and an empty cell counts as not researched.
    const Case cases[] = {
        {"a star: the leader shares with both, they not with each other",
         {"head", "left", "right"},
         {Lines(g, Pages({1, 2, 3, 4})), Lines(g, Pages({1, 2, 8, 9})), Lines(g, Pages({3, 4, 10, 11}))},
         {},
         two,
         "head: head, left, right",
         "head: head, left | (ungrouped): right"},
        {"a chain: the last link shares only with the middle one",
         {"a", "b", "c"},
         chain,
         {},
         two,
         "a: a, b | (ungrouped): c",
         "a: a, b | (ungrouped): c"},
        {"the same chain led from its middle by volume",
         {"a", "b", "c"},
         chain,
         {50, 100, 10},
         two,
         "b: b, a, c",
         "b: b, a | (ungrouped): c"},
        {"sharing with two groups: the stronger leader wins",
         {"p", "q", "k"},
         twoGroups,
         {5, 20, 1},
         two,
         "q: q, k | (ungrouped): p",
         "q: q, k | (ungrouped): p"},
        {"a tie in volume goes by the list",
         {"p", "q", "k"},
         twoGroups,
         {10, 10, 1},
         two,
         "p: p, k | (ungrouped): q",
         "p: p, k | (ungrouped): q"},
        {"hard: the first group whose every member shares",
         {"p", "p2", "q", "k"},
         {Lines(g, Pages({1, 2, 3})), Lines(g, Pages({1, 2, 7})), Lines(g, Pages({4, 5, 6})),
          Lines(g, Pages({1, 3, 4, 5}))},
         {},
         two,
         "p: p, p2, k | (ungrouped): q",
         "p: p, p2 | q: q, k"},
        {"equal sizes: the stronger group first; engines missing for some keywords",
         {"x", "y", "z", "w", "none"},
         {Lines(g, Pages({1, 2})), Lines(b, Pages({1, 2})), Lines(b, Pages({5, 6})),
          Lines(g, Pages({5})) + Lines(b, Pages({6})), QString()},
         {},
         two,
         "x: x, y | z: z, w | (not researched): none",
         "x: x, y | z: z, w | (not researched): none"},
        {"one engine asked: the others' addresses are not research",
         {"x", "y", "z", "w"},
         {Lines(g, Pages({1, 2})), Lines(b, Pages({1, 2})), Lines(g, Pages({1, 2, 3})) + Lines(b, Pages({9})),
          Lines(g, Pages({1, 2}))},
         {},
         googleOnly,
         "x: x, z, w | (not researched): y",
         "x: x, z, w | (not researched): y"},
        {"depth: results below it do not count",
         {"x", "y"},
         {Lines(g, Pages({1, 2, 3})), Lines(g, Pages({9, 2, 3}))},
         {},
         shallow,
         "(ungrouped): x, y",
         "(ungrouped): x, y"},
        {"one page from two engines is one shared address; compared forms match",
         {"x", "y"},
         {Lines(g, {"https://www.a.example/", "https://b.example/p?utm_source=x"}) +
              Lines(b, {"http://a.example", "https://b.example/p#top"}),
          Lines(g, {"a.example", "b.example/p"})},
         {},
         two,
         "x: x, y",
         "x: x, y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (ResultGroupMode mode : {ResultGroupMode::Soft, ResultGroupMode::Hard}) {
            // Each mode runs on a copy of the case's options, so the mode is the only difference
            // between the soft and hard expectations.
            CResultGroupOptions options = c.options;
            options.m_Mode = mode;
            const CResultGrouping r = GroupByResults(c.list, c.cells, c.volumes, options);
            EXPECT_EQ(Describe(r.m_Grouping), mode == ResultGroupMode::Soft ? c.soft : c.hard)
                << (mode == ResultGroupMode::Soft ? "soft" : "hard");
            // m_Shared holds one list per group, special groups included, so its size follows the
            // number of groups.
            EXPECT_EQ(r.m_Shared.size(), r.m_Grouping.m_Groups.size());
        }
    }
}

TEST(ResultGroups, SharedAddressesAndMissingKeywords) {
    CResultGroupOptions options;
    options.m_nMinShared = 2;
    // Repeated keywords appear in the grouping every time they occur, yet m_NotResearched names
    // "new" only once.
    const QStringList list = {"head", "left", "right", "new", "new", "left"};
    // The second "left" cell repeats the first, and a.example is spelled three ways. The counts
    // below show that each list entry counts as its own keyword, so a.example is in four and
    // b.example in three.
    const QStringList cells = {
        Lines("Google",
              {"https://www.a.example/", "https://b.example/", "https://c.example/", "https://d.example/"}),
        Lines("Google", {"https://x.example/", "https://b.example/", "https://a.example/"}),
        Lines("Google", {"https://c.example/", "https://d.example/", "http://a.example"}),
        QString(),
        QString(),
        Lines("Google", {"https://x.example/", "https://b.example/", "https://a.example/"})};
    const CResultGrouping r = GroupByResults(list, cells, {}, options);
    EXPECT_EQ(Describe(r.m_Grouping), "head: head, left, right, left | (not researched): new, new");
    ASSERT_EQ(r.m_Shared.size(), 2);
    QStringList shared;
    // Each shared address keeps the spelling the leader read, with the number of keywords that
    // hold it and the best rank any of them gave it. For example, b.example is rank 2 everywhere,
    // so it shows #2.
    for (const CSharedAddress& a : r.m_Shared[0])
        shared << QStringLiteral("%1 %2 #%3").arg(a.m_strAddress).arg(a.m_nKeywords).arg(a.m_nBestRank);
    // a.example in all four, then b.example in three, then those in two by
    // their best rank, equal ranks in the order the strongest read them.
    EXPECT_EQ(shared,
              QStringList({"https://www.a.example/ 4 #1", "https://b.example/ 3 #2",
                           "https://c.example/ 2 #1", "https://x.example/ 2 #1", "https://d.example/ 2 #2"}));
    // The not-researched group has no shared addresses.
    EXPECT_TRUE(r.m_Shared[1].isEmpty());
    EXPECT_EQ(r.m_NotResearched, QStringList{"new"});
}

namespace {

// Each test gets its own settings home, and PathOf puts saved projects inside it.
class ResultUrlsInTheProject : public ::testing::Test {
protected:
    TestSupport::ScopedSettingsHome home;
    QString PathOf(const QString& name) const { return QDir(home.Path()).filePath(name); }
    static QString Page(const char* fixture) {
        return QString::fromUtf8(TestSupport::ReadAll(TestSupport::Fixture(fixture)));
    }
};

} // namespace

TEST_F(ResultUrlsInTheProject, EngineAnswersKeepTheirAddressesThroughSaveAndReopen) {
    COrmondDoc doc;
    int row = -1;
    doc.FindOrAddKeywordRow("hello", row);
    // Clearing the flag here makes the next check show that AddSearchResult itself marks the
    // document modified.
    doc.SetModifiedFlag(false);
    AddSearchResult(doc, "hello", "Bing", Page("bing-rss-five-items.xml"));
    EXPECT_TRUE(doc.IsModified());
    // The RSS fixture's third item has no link, so rank 3 is missing while the fourth and fifth
    // items keep ranks 4 and 5.
    const QString bing = "Bing\t1\thttp://en.example.org/wiki/Hello\n"
                         "Bing\t2\thttp://toons.example/hello\n"
                         "Bing\t4\thttp://kitty.example/\n"
                         "Bing\t5\thttp://code.example/hello\n";
    const QString column = kResultUrlsColumn.toString();
    EXPECT_EQ(doc.m_ResearchTable.GetCellText(row, column), bing);
    // Another engine joins; a page that reads as nothing keeps the
    // engine's last addresses; a keyword without a research row gets none.
    AddSearchResult(doc, "hello", "Google", Page("google-h3r-st-snippet.html"));
    // This page reads as no results, and the test expects the earlier Bing lines to remain
    // unchanged at the end of the cell.
    AddSearchResult(doc, "hello", "Bing", "<html>changed layout</html>");
    // "other" has no research row, and the check below shows that none is created for it.
    AddSearchResult(doc, "other", "Bing", Page("bing-rss-five-items.xml"));
    const QString kept = doc.m_ResearchTable.GetCellText(row, column);
    EXPECT_TRUE(kept.startsWith("Google\t1\thttp")) << kept.toStdString();
    EXPECT_TRUE(kept.endsWith(bing)) << kept.toStdString();
    EXPECT_EQ(doc.m_ResearchTable.FindRowByText("Keyword", "other"), -1);

    const QString path = PathOf("kept.LXWB");
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    COrmondDoc back;
    ASSERT_TRUE(back.OpenDocument(path).ok);
    // In the reopened project, ResultCellsOf finds "HELLO" despite the different case and gives an
    // empty string for a keyword with no row.
    EXPECT_EQ(ResultCellsOf({"HELLO", "unknown"}, back.m_ResearchTable), QStringList({kept, QString()}));
}

// Opening a project saved without the result-address column, grouping its keywords and saving
// again must not mark it modified or add the column, so the two files compare equal byte for byte.
TEST_F(ResultUrlsInTheProject, AnOlderProjectOpensGroupsAndSavesByteIdentical) {
    // A research row as projects held it before the addresses were kept.
    COrmondDoc old;
    int row = -1;
    old.m_KeywordLists[0] << "red shoes"
                          << "blue shoes";
    old.FindOrAddKeywordRow("red shoes", row);
    old.m_ResearchTable.SetCellText(row, "Title", "Red Shoes\n");
    old.m_ResearchTable.SetCellDate(row, "Competition-Last Check At", 46000.5);
    const QString a = PathOf("old.LXWB"), b = PathOf("again.LXWB");
    ASSERT_TRUE(old.SaveDocument(a).ok);

    COrmondDoc doc;
    ASSERT_TRUE(doc.OpenDocument(a).ok);
    const QStringList list = doc.m_KeywordLists[0];
    // This uses default options and no volumes. With no address cells, every keyword counts as not
    // researched, even the one that has a research row.
    const CResultGrouping r = GroupByResults(list, ResultCellsOf(list, doc.m_ResearchTable), {}, {});
    EXPECT_EQ(Describe(r.m_Grouping), "(not researched): red shoes, blue shoes");
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.SaveDocument(b).ok);
    EXPECT_EQ(TestSupport::ReadAll(a), TestSupport::ReadAll(b));
    // FindHeading returns -1, so neither grouping nor saving added the column.
    EXPECT_EQ(doc.m_ResearchTable.FindHeading(kResultUrlsColumn.toString()), -1);
}
