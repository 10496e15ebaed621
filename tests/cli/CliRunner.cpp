#include "CliRunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Generous: a loaded two-core machine runs several of these at once.
constexpr int kFinishMs = 180000;

} // namespace

CliResult RunLexo(const QString& home, const QStringList& args, const QByteArray& input,
                  const CliRunOptions& options) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
    p.setProcessEnvironment(env);
    if (!options.stdoutFile.isEmpty())
        p.setStandardOutputFile(options.stdoutFile);
    if (options.fileSizeLimit >= 0) {
        const rlim_t limit = rlim_t(options.fileSizeLimit);
        p.setChildProcessModifier([limit] {
            // A write past the limit then fails with EFBIG instead of a signal.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{limit, limit};
            setrlimit(RLIMIT_FSIZE, &r);
        });
    }
    const QString command = QStringLiteral("lexo ") + args.join(u' ');
    CliResult r;
    QElapsedTimer timer;
    timer.start();
    p.start(QStringLiteral(LEXO_BINARY), args);
    if (!p.waitForStarted(kFinishMs)) {
        ADD_FAILURE() << command.toStdString() << ": did not start: " << p.errorString().toStdString();
        return r;
    }
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(kFinishMs)) {
        p.kill();
        p.waitForFinished(5000);
        ADD_FAILURE() << command.toStdString() << ": did not finish within " << kFinishMs / 1000
                      << " s; standard error so far:\n"
                      << p.readAllStandardError().toStdString();
        return r;
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    if (p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << command.toStdString() << ": ended by a signal after " << timer.elapsed()
                      << " ms; standard error:\n"
                      << r.err.toStdString();
        return r;
    }
    r.exitCode = p.exitCode();
    return r;
}

QProcess* StartLexo(const QString& home, const QStringList& args) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(LEXO_BINARY), args);
    p->waitForStarted();
    p->closeWriteChannel();
    return p;
}

CliResult FinishLexo(QProcess* p) {
    p->waitForFinished(120000);
    CliResult r;
    r.exitCode = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    r.out = p->readAllStandardOutput();
    r.err = p->readAllStandardError();
    delete p;
    return r;
}
