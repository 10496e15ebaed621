/*
 * Dispatches one `lexo` command line. The command tables of every area are joined into one list.
 * The first argument is then checked for the version, hidden generation and help switches.
 * Otherwise the longest run of leading words that equals a command's words picks that command,
 * which gets the remaining arguments. Output goes through the buffered standard-output helpers:
 * ResetOut opens each run, and the version, generation, help and command paths end in FinishOut,
 * so a failed write turns into a failure status.
 */
#include "LexoVersion.h"
#include "cli/CliDocs.h"
#include "cli/CliSupport.h"

#include <QCoreApplication>

namespace Cli {

// Joins the tables in a fixed order, which is both the order the overview lists and the order Run
// scans. When two matching commands have the same number of words, the earlier one wins, because a
// later match must be strictly longer.
QList<CliCommand> AllCommands() {
    QList<CliCommand> all;
    all += ProjectCommands();
    all += SettingsCommands();
    all += ListOpCommands();
    all += GroupCommands();
    all += FetchCommands();
    all += KwdbCommands();
    all += TrendsCommands();
    all += ResearchCommands();
    return all;
}

} // namespace Cli

namespace {

// Pads each command's words to 30 columns before its summary. leftJustified pads without cutting,
// so words of 30 characters or more run straight into the summary. It only flushes; the caller
// decides the status.
void PrintOverview(const QList<CliCommand>& commands) {
    Cli::OutLine(
        QStringLiteral("Usage: lexo COMMAND [ARGUMENTS] [--help]\n"
                       "       lexo --version\n\n"
                       "Lexo Workbench on the command line: projects, keyword lists and settings.\n\n"
                       "Commands:"));
    for (const CliCommand& c : commands)
        Cli::OutLine(QStringLiteral("  %1%2").arg(c.words.leftJustified(30), c.summary));
    Cli::FlushOut();
}

} // namespace

namespace Cli {

int Run(const QStringList& args) {
    ResetOut();
    const QList<CliCommand> commands = AllCommands();

    // No arguments prints the overview but exits with ExitUsage, unlike an explicit --help, which
    // exits with ExitOk.
    if (args.isEmpty()) {
        PrintOverview(commands);
        return ExitUsage;
    }
    if (args.first() == QLatin1String("--version") || args.first() == QLatin1String("-V")) {
        Cli::OutLine(QStringLiteral("lexo ") + QLatin1String(LEXO_VERSION));
        return Cli::FinishOut(true) ? ExitOk : ExitFailed;
    }
    // Hidden, for the build: the completion scripts, the manual page and the
    // command list, all from the table above.
    if (args.first() == QLatin1String("--generate") && args.size() == 2) {
        // Reached only with exactly two arguments; --generate with any other count falls through
        // to the command search below.
        const QString what = args.at(1);
        if (what == QLatin1String("commands")) {
            for (const CliCommand& c : commands)
                Cli::OutLine(c.words);
        } else {
            // The help texts are collected only for the three document generators, not for the
            // plain command list.
            const QList<CliDocs::CommandHelp> help = CliDocs::Collect(commands);
            if (what == QLatin1String("bash-completion"))
                Cli::Out(CliDocs::BashCompletion(help));
            else if (what == QLatin1String("zsh-completion"))
                Cli::Out(CliDocs::ZshCompletion(help));
            else if (what == QLatin1String("man"))
                Cli::Out(CliDocs::ManPage(help, QStringLiteral(LEXO_VERSION)));
            else
                return Cli::Usage(
                    QStringLiteral("--generate: one of commands, bash-completion, zsh-completion, man"));
        }
        return Cli::FinishOut(true) ? ExitOk : ExitFailed;
    }
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h") ||
        args.first() == QLatin1String("help")) {
        PrintOverview(commands);
        return Cli::FinishOut(true) ? ExitOk : ExitFailed;
    }
    // The longest run of leading words that names a command wins.
    const CliCommand* best = nullptr;
    int bestWords = 0;
    for (const CliCommand& c : commands) {
        const QStringList words = c.words.split(QLatin1Char(' '));
        // For the arguments "list group f.lxwb 0", "list group" splits into two words that equal
        // the first two arguments, so it beats any one-word match. A command with more words than
        // there are arguments is skipped.
        if (words.size() <= args.size() && args.mid(0, words.size()) == words && words.size() > bestWords) {
            best = &c;
            bestWords = int(words.size());
        }
    }
    if (!best) {
        // Used only to word the error: if some command's words begin with the first argument and a
        // space, the first word is known and only the subcommand is wrong. For example, "lexo
        // list" names no command by itself but begins "list group".
        bool known = false;
        for (const CliCommand& c : commands)
            known = known || c.words.startsWith(args.first() + QLatin1Char(' '));
        return Cli::Usage(known ? QStringLiteral("%1: missing or unknown subcommand").arg(args.first())
                                : QStringLiteral("unknown command \"%1\"").arg(args.first()));
    }
    // The command receives only what follows its words, e.g. ["f.lxwb", "0"] for the line above.
    const int rc = best->run(args.mid(bestWords));
    // Output that did not arrive is a failure, whatever the command did.
    return Cli::FinishOut(rc == ExitOk) ? rc : (rc == ExitOk ? ExitFailed : rc);
}

} // namespace Cli
