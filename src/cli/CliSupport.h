#pragma once

#include "core/util/IProgressSink.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CKeywordDatabase;
class COrmondDoc;
class CUndoStringArray;

// Exit statuses of every command.
enum ExitCode { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

// One command of `lexo`: its words ("project new"), a one-line summary, and
// the function that runs it with the arguments after those words.
struct CliCommand {
    QString words;
    QString summary;
    std::function<int(const QStringList& args)> run;
};

namespace Cli {

// Runs one command line (the arguments after the program name) and returns
// its exit status. Every command works on the process's standard streams.
int Run(const QStringList& args);
// Every command, in the order of the overview.
QList<CliCommand> AllCommands();

// Standard output, written as UTF-8 in large blocks.
void Out(const QString& text);
void OutLine(const QString& text);
void OutBytes(const QByteArray& bytes);
void FlushOut();
// Forgets buffered output and any earlier write failure: a new run starts.
void ResetOut();
// Flushes standard output; false when any write to it failed, with the
// system's reason printed when `report` is set.
bool FinishOut(bool report);

// One line on standard error, prefixed with the program name; returns the
// given exit code so callers can `return Cli::Fail(...)`.
int Fail(const QString& message, int code = ExitFailed);
int Usage(const QString& message);

// Sets up a parser for one command with --help, parses `args` and handles
// --help and usage errors. Returns -1 to go on, otherwise the exit code to
// return. `positional` names the positional arguments for the help text.
int Parse(QCommandLineParser& parser, const QString& command, const QString& description,
          const QStringList& args, const QList<QPair<QString, QString>>& positional, int minPositional,
          int maxPositional);

// While set, --help puts the command's help text here instead of printing
// it (the completion and manual generators read the texts this way).
void SetHelpSink(QString* sink);

// Opens a project file into `doc`; on failure prints the reason.
bool OpenProject(COrmondDoc& doc, const QString& path);
bool SaveProject(COrmondDoc& doc);
// A command's project document, left alive to the end of the process when
// the command returns instead of freed: the strings of a large project then
// cost nothing to free one by one. Nothing is written from it by then (a
// save is on disk once SaveProject returns). The document left by the
// command before is freed (tests run many commands in one process).
class CCommandDoc {
public:
    CCommandDoc();
    ~CCommandDoc();
    CCommandDoc(const CCommandDoc&) = delete;
    CCommandDoc& operator=(const CCommandDoc&) = delete;
    COrmondDoc& operator*() const { return *m_pDoc; }

private:
    std::unique_ptr<COrmondDoc> m_pDoc;
};
// Resolves LIST as an index 0-4 or a list name; prints the error on failure.
CUndoStringArray* ResolveList(COrmondDoc& doc, const QString& which);

// Opens an existing keyword database (a file or a server address) without
// making it the workbench's remembered one; prints the reason on failure.
bool OpenKeywordDatabase(CKeywordDatabase& db, const QString& path);

// The help of --raw on the commands that print CSV.
inline const QString kRawCsvHelp =
    QStringLiteral("Write cells beginning with =, +, - or @ as they are (by default they get a leading "
                   "apostrophe, so a spreadsheet does not run them as formulas).");

// A TSV field: tabs and line breaks become spaces.
QString TsvField(const QString& text);

// Reads a whole file, or standard input for "-", as a text file is read:
// UTF-16 with a byte-order mark, otherwise UTF-8.
bool ReadTextInput(const QString& path, QString& text);

} // namespace Cli

// A progress bar on standard error, shown only when it is a terminal.
class CTerminalProgress : public IProgressSink {
public:
    explicit CTerminalProgress(bool quiet);
    ~CTerminalProgress() override;
    void SetStatusText(const QString& text) override;
    void SetPosition(int percent) override;
    bool IsCancelled() override { return false; }

private:
    void Draw();
    bool m_bShow;
    bool m_bDrawn = false;
    QString m_strStatus;
    int m_nPercent = 0;
};

// Command tables of each file, gathered by main.
QList<CliCommand> ProjectCommands();
QList<CliCommand> SettingsCommands();
QList<CliCommand> ListOpCommands();   // lexo list OP, lexo text OP
QList<CliCommand> FetchCommands();    // lexo fetch
QList<CliCommand> KwdbCommands();     // lexo kwdb ...
QList<CliCommand> TrendsCommands();   // lexo trends
QList<CliCommand> ResearchCommands(); // lexo research, lexo ideas
QList<CliCommand> GroupCommands();    // lexo list group, text group, list negatives
