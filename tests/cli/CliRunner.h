#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs `lexo` with its settings and data folders in `home`: in this process
// with its standard streams swapped for files, or as a program of its own.
struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

struct CliRunOptions {
    // Run the program itself rather than its commands in this process (the
    // two options below always do).
    bool process = false;
    // Not empty: standard output goes to this file (e.g. /dev/full) instead.
    QString stdoutFile = {};
    // >= 0: the largest file the program may write, in bytes (a full disk).
    qint64 fileSizeLimit = -1;
};

// In this process unless the options ask for the program. A program that
// does not start, does not finish in time or dies from a signal fails the
// calling test with its standard error and elapsed time.
CliResult RunLexo(const QString& home, const QStringList& args, const QByteArray& input = QByteArray(),
                  const CliRunOptions& options = CliRunOptions());

// The same, started without waiting, so that several can run at once.
class QProcess;
QProcess* StartLexo(const QString& home, const QStringList& args);
CliResult FinishLexo(QProcess* p);
