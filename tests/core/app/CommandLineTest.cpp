#include "core/app/CHYCommandLineInfo.h"

#include <gtest/gtest.h>

namespace {

struct Expected {
    bool noCommandBars = false, noPane = false, noDocLoad = false;
    bool pm = true, fpm = false, pmIni = true;
    QString file; // empty: a new project
};

struct Case {
    const char* name;
    QStringList args;
    Expected expected;
};

Expected Flags(bool cb, bool pane, bool doc) {
    Expected e;
    e.noCommandBars = cb;
    e.noPane = pane;
    e.noDocLoad = doc;
    return e;
}
Expected File(const QString& file, Expected e = {}) {
    e.file = file;
    return e;
}

TEST(CommandLineTest, SwitchesAndFileNames) {
    Expected noPm, fpm, noPmIni;
    noPm.pm = false;
    fpm.fpm = true;
    noPmIni.pmIni = false;
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"-pso", {"-pso"}, Flags(false, true, false)},
        {"/pso", {"/pso"}, Flags(false, true, false)},
        {"-cbso", {"-cbso"}, Flags(true, false, false)},
        {"/cbso", {"/cbso"}, Flags(true, false, false)},
        {"-dlo", {"-dlo"}, Flags(false, false, true)},
        {"/dlo", {"/dlo"}, Flags(false, false, true)},
        {"-init is the three", {"-init"}, Flags(true, true, true)},
        {"/init is the three", {"/init"}, Flags(true, true, true)},
        {"three given apart", {"-pso", "/cbso", "-dlo"}, Flags(true, true, true)},
        {"-nopm", {"-nopm"}, noPm},
        {"/nopm", {"/nopm"}, noPm},
        {"-fpm opens nothing", {"-fpm"}, fpm},
        {"/fpm opens nothing", {"/fpm"}, fpm},
        {"-pmini", {"-pmini"}, noPmIni},
        {"/pmini", {"/pmini"}, noPmIni},
        {"capitals are not ours", {"-DLO", "/Init", "-PSO"}, {}},
        {"names compare whole", {"-dl", "-dlox", "/initx", "-pso="}, {}},
        {"lead alone", {"-", "/"}, {}},
        {"unknown switch ignored", {"-p", "/pt", "-Automation"}, {}},
        {"a file", {"project.LXWB"}, File("project.LXWB")},
        {"without lead fpm is a file", {"fpm"}, File("fpm")},
        {"first file counts", {"a.LXWB", "b.LXWB"}, File("a.LXWB")},
        {"switch and file in any order", {"x.LXWB", "-dlo"}, File("x.LXWB", Flags(false, false, true))},
        {"absolute path", {"/home/user/My Project.LXWB"}, File("/home/user/My Project.LXWB")},
        {"absolute path after switch",
         {"/dlo", "/tmp/p.LXWB"},
         File("/tmp/p.LXWB", Flags(false, false, true))},
        {"switch-like path", {"/init/x.LXWB"}, File("/init/x.LXWB")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CHYCommandLineInfo info = CHYCommandLineInfo::Parse(c.args);
        const Expected& e = c.expected;
        EXPECT_EQ(info.m_bNoCommandBarsState, e.noCommandBars);
        EXPECT_EQ(info.m_bNoPaneState, e.noPane);
        EXPECT_EQ(info.m_bNoDocLoad, e.noDocLoad);
        EXPECT_EQ(info.m_bPm, e.pm);
        EXPECT_EQ(info.m_bFpm, e.fpm);
        EXPECT_EQ(info.m_bPmIni, e.pmIni);
        EXPECT_EQ(info.m_strFileName, e.file);
        EXPECT_EQ(info.m_nShellCommand,
                  e.file.isEmpty() ? CHYCommandLineInfo::FileNew : CHYCommandLineInfo::FileOpen);
    }
}

} // namespace
