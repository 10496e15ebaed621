#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs the `lexo` program with its settings and data folders in `home`.
struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

CliResult RunLexo(const QString& home, const QStringList& args, const QByteArray& input = QByteArray());

// The same, started without waiting, so that several can run at once.
class QProcess;
QProcess* StartLexo(const QString& home, const QStringList& args);
CliResult FinishLexo(QProcess* p);
