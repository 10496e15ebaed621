#pragma once

#include "cli/CliSupport.h"

#include <QList>
#include <QString>
#include <QStringList>

// Shell completion and the manual page, made from the command table and the
// commands' own --help texts, so that neither can fall behind the program.
namespace CliDocs {

// What one command's --help says, split into its parts.
struct CommandHelp {
    QString words;                            // "project new"
    QString summary;                          // the table's one line
    QString usage;                            // "lexo project new [options] FILE"
    QString description;                      // the paragraph under the usage line
    QList<QPair<QString, QString>> options;   // "--region <CODE>", its text
    QList<QPair<QString, QString>> arguments; // "FILE", its text
    QStringList optionNames;                  // "--region", "--force", "-h", "--help"
};

// Runs each command with --help, its text caught instead of printed.
QList<CommandHelp> Collect(const QList<CliCommand>& commands);
// Splits a help text as Cli::Parse writes it.
CommandHelp ParseHelp(const QString& words, const QString& summary, const QString& text);

QString BashCompletion(const QList<CommandHelp>& commands);
QString ZshCompletion(const QList<CommandHelp>& commands);
// The manual page lexo(1), in roff.
QString ManPage(const QList<CommandHelp>& commands, const QString& version);

} // namespace CliDocs
