/*
 * Runs the lexo binary and reads its generated bash and zsh completion scripts and manual page.
 * Each command listed by --generate commands, and each option that command's --help prints, must
 * appear in all three, and the version text must match the build. When LEXO_WORKBENCH_MAN is
 * defined, the workbench binary must also answer --version and --help with the display variables
 * removed, and its manual must list its switches.
 */
#include "CliRunner.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

// The completion scripts and the manual pages are made at build time from
// the command table; these tests hold them to the table the program runs.
namespace {

QString ReadDoc(const char* name) {
    QFile f(QStringLiteral(LEXO_DOCS_DIR "/") + QLatin1String(name));
    // EXPECT rather than ASSERT lets the helper return, so an unreadable file fails the test and
    // yields empty text that makes later checks fail too.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

// The line of a generated `case` that belongs to this command.
QString CaseLine(const QString& script, const QString& words, const QString& after) {
    // "region add" gives 'region add') and "list" gives 'list '*). A line matches when, trimmed,
    // it starts with that pattern, a space and after, for example "opts=". No match returns an
    // empty string.
    const QString pattern =
        words.contains(u' ') ? QStringLiteral("'%1')").arg(words) : QStringLiteral("'%1 '*)").arg(words);
    for (const QString& line : script.split(u'\n'))
        if (line.trimmed().startsWith(pattern + u' ' + after))
            return line;
    return QString();
}

// The option names a command's own --help lists ("--region", "-h", ...).
QStringList OptionsOf(const QString& help) {
    QStringList names;
    // 10 is the length of "\nOptions:\n", so mid starts at the first option line. The loop ends at
    // the first blank line, which closes the block.
    const qsizetype at = help.indexOf(QLatin1String("\nOptions:\n"));
    if (at < 0)
        return names;
    // "  -h, --help   Show help" yields -h and --help. "  --region <r>" yields only --region,
    // because the optional second name must start with --.
    static const QRegularExpression option(
        QStringLiteral("^  (-\\S+?)(?:,|\\s|$)(?:\\s*(--\\S+?)(?:\\s|$))?"));
    for (const QString& line : help.mid(at + 10).split(u'\n')) {
        if (line.isEmpty())
            break;
        const QRegularExpressionMatch m = option.match(line);
        if (!m.hasMatch())
            continue;
        names << m.captured(1);
        if (!m.captured(2).isEmpty())
            names << m.captured(2);
    }
    return names;
}

QString RoffText(QString text) {
    // Roff text writes each hyphen as \-, so "--region" becomes "\-\-region" as it appears in the
    // page.
    return text.replace(u'-', QLatin1String("\\-"));
}

} // namespace

TEST(CliDocs, VersionComesFromTheBuild) {
    TestSupport::ScopedSettingsHome home;
    const CliResult r = RunLexo(home.Path(), {"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QByteArray("lexo " LEXO_VERSION_TEXT "\n"));
    EXPECT_TRUE(ReadDoc("lexo.1").contains(QStringLiteral("\"lexo " LEXO_VERSION_TEXT "\"")));
}

TEST(CliDocs, CompletionAndManualNameEveryCommandAndItsOptions) {
    TestSupport::ScopedSettingsHome home;
    // The table prints one command per line with its words separated by spaces. More than 20
    // entries guards against an empty or cut-off table passing every loop check vacuously.
    const CliResult table = RunLexo(home.Path(), {"--generate", "commands"});
    ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
    const QStringList commands = QString::fromUtf8(table.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(commands.size(), 20);
    const QString bash = ReadDoc("lexo.bash");
    const QString zsh = ReadDoc("_lexo");
    const QString man = ReadDoc("lexo.1");
    ASSERT_TRUE(zsh.startsWith(QLatin1String("#compdef lexo\n")));
    ASSERT_TRUE(man.contains(QLatin1String("\n.TH LEXO 1 ")));
    for (const QString& words : commands) {
        SCOPED_TRACE(words.toStdString());
        const QStringList parts = words.split(u' ');
        // Reached word by word: the first word at the start, the rest after it.
        EXPECT_TRUE(bash.contains(
            QRegularExpression(QStringLiteral("if \\[\\[ \\$COMP_CWORD -eq 1 \\]\\]; "
                                              "then\\n\\s+COMPREPLY=\\(\\$\\(compgen -W '[^']*\\b%1\\b")
                                   .arg(QRegularExpression::escape(parts.first())))));
        // zsh lists each word as a quoted entry written as the word followed by a colon.
        EXPECT_TRUE(zsh.contains(QStringLiteral("'%1:").arg(parts.first())));
        if (parts.size() > 1) {
            const QString rest = parts.mid(1).join(u' ');
            // The bash case for the first word must offer the remaining words among its compgen
            // words, wherever they fall in that list.
            EXPECT_TRUE(bash.contains(QRegularExpression(
                QStringLiteral("'%1'\\)\\n\\s+COMPREPLY=\\(\\$\\(compgen -W '([^']* )?%2( [^']*)?'")
                    .arg(QRegularExpression::escape(parts.first()), QRegularExpression::escape(rest)))));
            EXPECT_TRUE(zsh.contains(QStringLiteral("'%1:").arg(rest)));
        }
        // Every option of the command's own help completes after it and is
        // in its section of the manual.
        const CliResult help = RunLexo(home.Path(), parts + QStringList{"--help"});
        ASSERT_EQ(help.exitCode, 0);
        const QStringList options = OptionsOf(QString::fromUtf8(help.out));
        EXPECT_TRUE(options.contains("--help"));
        // An empty line here makes every option check below fail and print the line it searched.
        const QString bashOpts = CaseLine(bash, words, "opts=");
        const QString zshOpts = CaseLine(zsh, words, "opts=");
        const qsizetype section = man.indexOf(QStringLiteral(".SS \"lexo %1\"\n").arg(RoffText(words)));
        ASSERT_GE(section, 0);
        const QString manSection =
            man.mid(section, man.indexOf(QLatin1String(".SS "), section + 4) - section);
        for (const QString& option : options) {
            // The option must be bounded by a space, quote or parenthesis, so -h is not found
            // inside --help.
            EXPECT_TRUE(
                QRegularExpression(QStringLiteral("[ '(]%1[ ')]").arg(QRegularExpression::escape(option)))
                    .match(bashOpts)
                    .hasMatch())
                << option.toStdString() << " in " << bashOpts.toStdString();
            EXPECT_TRUE(zshOpts.contains(option)) << option.toStdString();
            EXPECT_TRUE(manSection.contains(RoffText(option))) << option.toStdString();
        }
    }
}

#ifdef LEXO_WORKBENCH_MAN
TEST(CliDocs, WorkbenchAnswersVersionAndHelpWithoutADisplay) {
    for (const char* arg : {"--version", "--help"}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without these variables, a binary that tried to open a display would fail or hang, so
        // exit 0 within 60 seconds shows the answer needs none.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LEXO_WORKBENCH_BINARY), {QString::fromLatin1(arg)});
        ASSERT_TRUE(p.waitForFinished(60000)) << arg;
        EXPECT_EQ(p.exitCode(), 0) << arg;
        const QByteArray out = p.readAllStandardOutput();
        if (QByteArray(arg) == "--version")
            EXPECT_EQ(out, QByteArray("lexo-workbench " LEXO_VERSION_TEXT "\n"));
        else
            for (const char* sw : {"-pso", "-cbso", "-dlo", "-init", "--version"})
                EXPECT_TRUE(out.contains(QByteArray("\n  ") + sw + ' ')) << sw;
    }
}

TEST(CliDocs, WorkbenchManualNamesItsSwitches) {
    QFile f(QStringLiteral(LEXO_WORKBENCH_MAN));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString man = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(man.contains(QStringLiteral("\"lexo\\-workbench " LEXO_VERSION_TEXT "\"")));
    // The manual escapes hyphens, and each switch must start a line as a bold macro.
    for (const char* sw : {"\\-pso", "\\-cbso", "\\-dlo", "\\-init", "\\-\\-version", "\\-\\-help"})
        EXPECT_TRUE(man.contains(QStringLiteral(".B ") + QLatin1String(sw) + u'\n')) << sw;
}
#endif
