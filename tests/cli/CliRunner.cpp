/*
 * Runs lexo commands for the tests and gathers the exit code, standard output and standard error
 * into a CliResult. RunLexo calls Cli::Run in this process when it can: it swaps the standard
 * streams for temporary files and points XDG_CONFIG_HOME and XDG_DATA_HOME below the given home
 * for the length of the call. Otherwise it starts LEXO_BINARY through QProcess with the same
 * environment, plus an optional standard output file and file size limit. StartLexo and FinishLexo
 * split the process path so several programs can run at once, and FinishLexo deletes the QProcess
 * that StartLexo created. The in-process path changes descriptors 0 to 2 and the environment of
 * the whole process, so such calls must not overlap.
 */
#include "CliRunner.h"

#include "cli/CliSupport.h"
#include "support/QtEventLoop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Generous: a loaded two-core machine runs several of these at once.
constexpr int kFinishMs = 180000;

// One of the standard streams pointed at a file for the life of this object.
class CSwappedStream {
public:
    // dup keeps a copy of the original descriptor in m_saved, then dup2 makes fd refer to fileFd's
    // open file, so reads and writes on fd go to that file.
    CSwappedStream(int fd, int fileFd) : m_fd(fd), m_saved(dup(fd)) { dup2(fileFd, fd); }
    ~CSwappedStream() {
        // Points fd back at the saved copy and closes the copy. Objects are destroyed in reverse
        // order of declaration, so a later swap is undone first.
        dup2(m_saved, m_fd);
        close(m_saved);
    }

private:
    int m_fd;
    int m_saved;
};

// Sets an environment variable for the life of this object.
class CScopedEnv {
public:
    // Records whether the variable existed and its old value before overwriting it, so the
    // destructor can tell "unset" from "set to empty".
    CScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~CScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

QByteArray ReadBack(QTemporaryFile& f) {
    // Reads from the start, because the command's writes left the position past the data.
    f.seek(0);
    return f.readAll();
}

CliResult RunInProcess(const QString& home, const QStringList& args, const QByteArray& input) {
    TestSupport::CoreApplication();
    CliResult r;
    QTemporaryFile in, out, err;
    if (!in.open() || !out.open() || !err.open()) {
        ADD_FAILURE() << "no temporary files for the standard streams";
        return r;
    }
    // Written and flushed to the file, then rewound, so the command reads the whole input from the
    // start through the swapped stdin.
    in.write(input);
    in.flush();
    in.seek(0);
    const CScopedEnv config("XDG_CONFIG_HOME", QDir(home).filePath(QStringLiteral("config")).toLocal8Bit());
    const CScopedEnv data("XDG_DATA_HOME", QDir(home).filePath(QStringLiteral("data")).toLocal8Bit());
    // Flushes what the test itself buffered, so it does not end up in the command's files.
    std::fflush(stdout);
    std::fflush(stderr);
    {
        const CSwappedStream swapIn(STDIN_FILENO, int(in.handle()));
        const CSwappedStream swapOut(STDOUT_FILENO, int(out.handle()));
        const CSwappedStream swapErr(STDERR_FILENO, int(err.handle()));
        // stdin's buffer and end-of-file mark belong to the last run.
        lseek(STDIN_FILENO, 0, SEEK_SET);
        // rewind drops stdio's buffered data and end-of-file flag from an earlier run, after lseek
        // has put the descriptor back at offset 0.
        std::rewind(stdin);
        r.exitCode = Cli::Run(args);
        // Flushed while the swaps are still in place, so buffered output reaches the temporary
        // files and not the test's own streams.
        std::fflush(stdout);
        std::fflush(stderr);
        std::clearerr(stdin);
    }
    r.out = ReadBack(out);
    r.err = ReadBack(err);
    return r;
}

} // namespace

CliResult RunLexo(const QString& home, const QStringList& args, const QByteArray& input,
                  const CliRunOptions& options) {
    // Drawing a chart needs the widget application that only the program makes.
    const bool drawsChart = args.size() >= 2 && args[0] == QLatin1String("kwdb") && args[1] == QLatin1String("chart");
    // This process is used only when none of the following asks for a separate program: the
    // process option, a chart command, a standard output file or a file size limit.
    if (!options.process && !drawsChart && options.stdoutFile.isEmpty() && options.fileSizeLimit < 0)
        return RunInProcess(home, args, input);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
    p.setProcessEnvironment(env);
    if (!options.stdoutFile.isEmpty())
        p.setStandardOutputFile(options.stdoutFile);
    if (options.fileSizeLimit >= 0) {
        const rlim_t limit = rlim_t(options.fileSizeLimit);
        // Runs in the child before the program starts, so the limit applies only to the program.
        p.setChildProcessModifier([limit] {
            // A write past the limit then fails with EFBIG instead of a signal.
            std::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limit are both set to the byte count.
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
    // Closing the channel gives the program end-of-file on standard input, even when there is no
    // input.
    p.closeWriteChannel();
    if (!p.waitForFinished(kFinishMs)) {
        // Killed and waited for, so no process outlives the test; r keeps exitCode -1.
        p.kill();
        p.waitForFinished(5000);
        ADD_FAILURE() << command.toStdString() << ": did not finish within " << kFinishMs / 1000
                      << " s; standard error so far:\n"
                      << p.readAllStandardError().toStdString();
        return r;
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    // A program ended by a signal returns r with exitCode still -1.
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
    // Waits with QProcess's default timeout and reports no failure to start.
    p->waitForStarted();
    p->closeWriteChannel();
    return p;
}

CliResult FinishLexo(QProcess* p) {
    p->waitForFinished(120000);
    CliResult r;
    // -1 when the program was ended by a signal, else its exit code. The output is read and the
    // process deleted whether or not it finished within 120 s, so p must not be used afterwards.
    r.exitCode = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    r.out = p->readAllStandardOutput();
    r.err = p->readAllStandardError();
    delete p;
    return r;
}
