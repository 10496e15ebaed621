/*
 * Drives the lexo command line through RunLexo and checks exit codes, standard output and standard
 * error for project files, keyword lists, settings and help. Each test gets a fresh temporary
 * folder from the CliProject fixture, which serves as the settings and data home and holds the
 * files made with File. Most cases run the commands in this process, while RunProgram and an
 * explicit standard output file start the program itself. Within a test the commands build on each
 * other: "project new" makes the project before lists are added, shown or described.
 */
#include "CliRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CliProject : public ::testing::Test {
protected:
    // Removed with the fixture at the end of each test, so settings and projects written by one
    // test are not seen by the next.
    QTemporaryDir home;
    QString File(const QString& name) const { return QDir(home.path()).filePath(name); }
    CliResult Run(const QStringList& args, const QByteArray& input = QByteArray()) {
        return RunLexo(home.path(), args, input);
    }
    // The program itself, end to end.
    CliResult RunProgram(const QStringList& args, const QByteArray& input = QByteArray()) {
        // Setting process makes RunLexo start the built program, so the run covers its own startup
        // and stream handling as well as the commands.
        return RunLexo(home.path(), args, input, {.process = true});
    }
};

} // namespace

TEST_F(CliProject, NewInfoAddShow) {
    const QString f = File("p.LXWB");
    ASSERT_EQ(RunProgram({"project", "new", f, "--region", "de"}).exitCode, 0);
    // The list comes on standard input ("-") with a CRLF ending, an empty line and a word given as
    // escaped bytes. The show below expects CRLF as LF, the empty line dropped and the bytes
    // unchanged, which is why info counts 3 keywords.
    CliResult r = RunProgram({"list", "add", f, "My Secondary Keywords", "-"},
                             "red shoes\r\nblue shoes\n\ngr\xc3\xb6\xc3\x9f"
                             "e\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // The list was filled by its name and is read back by number: "My Secondary Keywords" is list
    // 1.
    r = RunProgram({"list", "show", f, "1"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "red shoes\nblue shoes\ngr\xc3\xb6\xc3\x9f"
                     "e\n");
    r = RunProgram({"project", "info", f});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("Region: de\n")) << r.out.constData();
    EXPECT_TRUE(r.out.contains("List 1: My Secondary Keywords: 3\n")) << r.out.constData();
    // A new project has an empty research table.
    EXPECT_TRUE(r.out.contains("Research table: 0 rows, 0 columns\n"));
}

TEST_F(CliProject, AddReadsUtf16FilesWithByteOrderMark) {
    const QString f = File("p.LXWB");
    ASSERT_EQ(Run({"project", "new", f}).exitCode, 0);
    QFile t(File("words.txt"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // The byte order mark, then the 8 UTF-16 code units of "one\r\ntwo" at 2 bytes each, give 16
    // bytes; the terminating null is left out. The file is given by path, so the program must
    // recognise the encoding from the mark.
    t.write(QByteArray("\xff\xfe") +
            QByteArray::fromRawData(reinterpret_cast<const char*>(u"one\r\ntwo"), 16));
    t.close();
    ASSERT_EQ(Run({"list", "add", f, "0", t.fileName()}).exitCode, 0);
    // Added to list 0 and shown by the name "My Primary Keywords", so number and name pick the
    // same list; the output is UTF-8 with LF endings.
    EXPECT_EQ(Run({"list", "show", f, "My Primary Keywords"}).out, "one\ntwo\n");
}

TEST_F(CliProject, ExitCodesAndMessages) {
    const QString f = File("p.LXWB");
    ASSERT_EQ(Run({"project", "new", f}).exitCode, 0);
    QFile bad(File("bad.LXWB"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a project");
    bad.close();
    // In this table, file and content failures (an existing file, a missing file, a wrong format)
    // exit 1, and usage errors (region, list number, argument count, option, command) exit 2.
    const struct {
        QStringList args;
        int code;
        const char* err;
    } cases[] = {
        {{"project", "new", f}, 1, "file exists"},
        {{"project", "new", File("q.LXWB"), "--region", "uk"}, 2, "unknown region"},
        {{"project", "info", bad.fileName()}, 1, "Unexpected file format."},
        {{"project", "info", File("missing.LXWB")}, 1, "was not found."},
        {{"list", "show", f, "7"}, 2, "no list"},
        {{"list", "show", f}, 2, "missing arguments"},
        {{"project", "info", f, "extra"}, 2, "too many arguments"},
        {{"project", "info", "--bogus", f}, 2, "Unknown option"},
        {{"frobnicate"}, 2, "unknown command"},
        {{"project"}, 2, "subcommand"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << c.args.join(' ').toStdString() << ": " << r.err.constData();
        // Every message is a single line ending in a newline, so the count of '\n' is exactly 1
        // for each case.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData(); // one line
    }
    // A failed open leaves the file as it was.
    QFile check(bad.fileName());
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "not a project");
}

TEST_F(CliProject, HelpOnEveryCommand) {
    // Each subcommand's --help exits 0 and starts with its own usage line, for example "Usage:
    // lexo settings get".
    for (const QStringList& words :
         {QStringList{"project", "new"}, QStringList{"project", "info"}, QStringList{"list", "show"},
          QStringList{"list", "add"}, QStringList{"settings", "show"}, QStringList{"settings", "get"},
          QStringList{"settings", "set"}, QStringList{"settings", "unset"}}) {
        const CliResult r = Run(words + QStringList{"--help"});
        EXPECT_EQ(r.exitCode, 0) << words.join(' ').toStdString();
        EXPECT_TRUE(r.out.startsWith("Usage: lexo " + words.join(' ').toUtf8())) << r.out.constData();
    }
    // The top-level help too, though only its exit code is checked.
    EXPECT_EQ(Run({"--help"}).exitCode, 0);
}

TEST_F(CliProject, SettingsRoundTrip) {
    // Section and key names match without regard to case: set as "settings"/"run count", read back
    // as "Settings"/"Run Count", and shown in lower case.
    EXPECT_EQ(Run({"settings", "set", "Service Addresses", "Bing", "http://127.0.0.1:9"}).exitCode, 0);
    EXPECT_EQ(Run({"settings", "set", "settings", "run count", "41", "--int"}).exitCode, 0);
    // --int accepts the hexadecimal 0x2A, which overwrites 41 with 42; get prints it in decimal.
    EXPECT_EQ(Run({"settings", "set", "Settings", "Run Count", "0x2A", "--int"}).exitCode, 0);
    EXPECT_EQ(Run({"settings", "get", "service addresses", "BING"}).out, "http://127.0.0.1:9\n");
    EXPECT_EQ(Run({"settings", "get", "Settings", "Run Count"}).out, "42\n");
    const CliResult show = Run({"settings", "show", "Settings"});
    // show prints only the named section, in INI form with the lower-case names.
    EXPECT_EQ(show.out, "[settings]\nrun count=42\n");
    // A value --int cannot parse is a usage error, exit 2.
    EXPECT_EQ(Run({"settings", "set", "Settings", "Run Count", "many", "--int"}).exitCode, 2);
    EXPECT_EQ(Run({"settings", "unset", "Service Addresses", "Bing"}).exitCode, 0);
    // Once unset the key is gone: get fails with 1, and a second unset also fails with 1 instead
    // of succeeding silently.
    EXPECT_EQ(Run({"settings", "get", "Service Addresses", "Bing"}).exitCode, 1);
    EXPECT_EQ(Run({"settings", "unset", "Service Addresses", "Bing"}).exitCode, 1);
}

// Output that cannot be written (a full device) is a failure with the
// system's reason, never exit 0.
TEST_F(CliProject, FailedWritesToStandardOutputExitWithTheReason) {
    const QString f = File("p.LXWB");
    ASSERT_EQ(Run({"project", "new", f}).exitCode, 0);
    ASSERT_EQ(Run({"list", "add", f, "0", "-"}, "red shoes\nblue shoes\n").exitCode, 0);
    // Each command in the list below needs its own input: a project with a list, a keyword
    // database, a stored setting and a words file with a duplicate.
    ASSERT_EQ(Run({"kwdb", "create", File("kw.sqlite")}).exitCode, 0);
    ASSERT_EQ(Run({"settings", "set", "Settings", "Run Count", "3", "--int"}).exitCode, 0);
    QFile words(File("words.txt"));
    ASSERT_TRUE(words.open(QIODevice::WriteOnly));
    words.write("b\na\nb\n");
    words.close();
    const QList<QStringList> commands = {
        {"list", "show", f, "0"},
        {"settings", "show"},
        {"kwdb", "query", File("kw.sqlite")},
        {"text", "dedupe", File("words.txt")},
        {"project", "info", f},
        {"--help"},
    };
    // A standard output file makes RunLexo start the program, since only a separate process can
    // have its output pointed at /dev/full, where every write fails with ENOSPC.
    CliRunOptions full;
    full.stdoutFile = "/dev/full";
    for (const QStringList& args : commands) {
        const CliResult r = RunLexo(home.path(), args, QByteArray(), full);
        // Exit 1 and the system's own message for each command, --help included.
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("No space left on device"))
            << args.join(' ').toStdString() << ": " << r.err.constData();
    }
}
