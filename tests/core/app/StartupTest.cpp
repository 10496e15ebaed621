/*
 * Tests how the application core decides at startup whether to reopen the last project, how it
 * counts runs, and how the recent-file list orders, shortens, stores and prunes paths. Every test
 * works inside a scoped settings home, so values written to the settings store stay inside that
 * test. The auto-load cases parse their arguments before asking for the document to reopen. The
 * recent-list test writes the list to the store and reads it back through a second list.
 */
#include "core/app/CHalyardAppCore.h"
#include "core/app/CRecentFileList.h"
#include "core/app/CSettingsStore.h"
#include "core/app/SettingsKeys.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <climits>

namespace {

class StartupTest : public ::testing::Test {
protected:
    // Makes a real file and a real folder so the existence checks in auto-load and RemoveMissing
    // have something on disk to find.
    void SetUp() override {
        m_project = m_home.Path() + "/last.LXWB";
        ASSERT_TRUE(TestSupport::WriteAll(m_project, "x"));
        m_folder = m_home.Path() + "/folder";
        ASSERT_TRUE(QDir().mkpath(m_folder));
    }
    // Writes the first slot of the recent list straight into the store, the entry that auto-load
    // reopens.
    static bool SetFile1(const QString& path) {
        return CSettingsStore::WriteProfileString(u"Recent File List", u"File1", path);
    }
    TestSupport::ScopedSettingsHome m_home;
    QString m_project, m_folder;
};

TEST_F(StartupTest, AutoLoadDecision) {
    struct Case {
        const char* name;
        QStringList args;
        int enable;    // -1: not stored
        QString file1; // null: not stored
        QString expected;
        bool skip;
    };
    const QString project = m_project;
    const QString missing = m_home.Path() + "/gone.LXWB";
    const std::vector<Case> cases = {
        {"empty store", {}, -1, QString(), "", false},
        {"last project exists", {}, -1, project, project, false},
        {"a folder counts", {}, -1, m_folder, m_folder, false},
        {"missing file skipped", {}, -1, missing, "", false},
        {"-dlo keeps it closed", {"-dlo"}, 1, project, "", true},
        {"/dlo keeps it closed", {"/dlo"}, 1, project, "", true},
        {"-init keeps it closed", {"-init"}, -1, project, "", true},
        {"-DLO is not ours", {"-DLO"}, -1, project, project, false},
        {"a named file wins", {"other.LXWB"}, -1, project, "", true},
        {"auto-load off", {}, 0, project, "", false},
        {"any other value is on", {}, 2, project, project, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh home per case keeps one case's stored values out of the next, while the
        // fixture's project and folder stay on disk.
        TestSupport::ScopedSettingsHome home;
        if (c.enable >= 0) {
            ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Enable Auto DocLoad", c.enable));
        }
        if (!c.file1.isNull()) {
            ASSERT_TRUE(SetFile1(c.file1));
        }
        CHalyardAppCore app;
        app.ParseCommandLine(c.args);
        EXPECT_EQ(app.AutoLoadLastDocument(), c.expected);
        EXPECT_EQ(app.m_bSkipAutoLoad, c.skip);
        // When the flag was never stored, deciding must not write a default for it.
        if (c.enable < 0) {
            EXPECT_EQ(CSettingsStore::GetProfileValue(u"Settings", u"Enable Auto DocLoad"), std::nullopt)
                << "never written";
        }
    }
}

// First start with an empty store: no project is reopened, the count starts.
TEST_F(StartupTest, FirstStartThenSecond) {
    CHalyardAppCore first;
    first.ParseCommandLine({});
    EXPECT_EQ(first.AutoLoadLastDocument(), QString());
    // m_nRunCount holds the count read before this run, while the store gets the count plus one:
    // the first run reads 0 and stores 1, and the second reads 1 and stores 2.
    EXPECT_EQ(first.m_nRunCount, 0);
    first.CountRun();
    EXPECT_EQ(first.m_nRunCount, 0);
    EXPECT_EQ(CSettingsStore::GetProfileValue(u"Settings", u"Run Count"), CSettingsStore::Value(qint32(1)));

    CHalyardAppCore second;
    second.CountRun();
    EXPECT_EQ(second.m_nRunCount, 1);
    EXPECT_EQ(CSettingsStore::Get(SettingsKeys::RunCount), 2);
}

// The stored count is 32-bit, so INT_MAX plus one stores INT_MIN, while the member keeps the
// INT_MAX it read.
TEST_F(StartupTest, RunCountWrapsAsA32BitValue) {
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Run Count", INT_MAX));
    CHalyardAppCore app;
    app.CountRun();
    EXPECT_EQ(app.m_nRunCount, INT_MAX);
    EXPECT_EQ(CSettingsStore::Get(SettingsKeys::RunCount), INT_MIN);
}

// Leading folders give way to "/..." until the path fits: "/home/anna/projects/red/shoes.LXWB" has
// 34 characters and becomes "/.../projects/red/shoes.LXWB" with 28; a name that alone exceeds 30
// is shown bare.
TEST(RecentFileDisplay, LongPathsAreShortenedToThirtyCharacters) {
    const struct {
        QString path;
        QString shown;
    } cases[] = {
        {"/p/R&D.LXWB", "/p/R&D.LXWB"},                                       // fits whole
        {"/home/anna/projects/shoes.LXWB", "/home/anna/projects/shoes.LXWB"}, // exactly 30
        {"/home/anna/projects/red/shoes.LXWB", "/.../projects/red/shoes.LXWB"},
        {"/home/anna/projects/a-very-long-folder/shoes.LXWB", "/.../shoes.LXWB"},
        {"/home/anna/a-project-name-of-thirty-chars.LXWB", "a-project-name-of-thirty-chars.LXWB"},
        {"relative/folders/that/go/on/and/on/x.LXWB", ".../that/go/on/and/on/x.LXWB"},
    };
    for (const auto& c : cases) {
        const QString shown = CRecentFileList::DisplayName(c.path);
        EXPECT_EQ(shown, c.shown) << c.path.toStdString();
        // Never longer than the limit unless the name alone is.
        EXPECT_TRUE(shown.size() <= 30 || shown == c.path.section(u'/', -1)) << c.path.toStdString();
    }
}

TEST_F(StartupTest, RecentFileList) {
    const QString dir = m_home.Path();
    CRecentFileList list;
    for (const char* name : {"a", "b", "c", "d", "e"})
        list.Add(dir + "/" + name);
    // The list holds four entries, newest first, so "a" falls off when "e" comes in.
    EXPECT_EQ(list.Files(), QStringList({dir + "/e", dir + "/d", dir + "/c", dir + "/b"}));
    // Adding a path already listed moves it to the front instead of adding a duplicate.
    list.Add(dir + "/c");
    EXPECT_EQ(list.Files(), QStringList({dir + "/c", dir + "/e", dir + "/d", dir + "/b"}));
    list.Add(dir + "/./sub/../C"); // a different file here: case counts
    EXPECT_EQ(list.Files().first(), dir + "/C");
    EXPECT_EQ(list.Files().size(), 4);

    // Stored as File1..File4, most recent first; stale keys go.
    ASSERT_TRUE(CSettingsStore::WriteProfileString(u"Recent File List", u"File9", QStringLiteral("stale")));
    // WriteList clears keys beyond the current entries, so the stale File9 must be gone
    // afterwards.
    ASSERT_TRUE(list.WriteList());
    EXPECT_EQ(CSettingsStore::GetProfileString(u"Recent File List", u"File1"), dir + "/C");
    EXPECT_EQ(CSettingsStore::GetProfileString(u"Recent File List", u"File4"), dir + "/d");
    EXPECT_EQ(CSettingsStore::GetProfileValue(u"Recent File List", u"File9"), std::nullopt);

    CRecentFileList read;
    read.ReadList();
    EXPECT_EQ(read.Files(), list.Files());

    // Only the project and the folder exist on disk.
    read.Add(m_project);
    read.Add(m_folder);
    // The list is full, so adding the project and the folder pushes out b and d; of C, e, project
    // and folder, only C and e are missing from disk, so 2 are removed.
    EXPECT_EQ(read.RemoveMissing(), 2);
    EXPECT_EQ(read.Files(), QStringList({m_folder, m_project}));
    read.Remove(0);
    // An index past the end removes nothing.
    read.Remove(5);
    EXPECT_EQ(read.Files(), QStringList({m_project}));
}

} // namespace
