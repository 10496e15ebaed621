/*
 * Starts a throwaway PostgreSQL server for the tests and runs SQL on it. Shared creates the single
 * instance on its first call, and Start runs initdb and then pg_ctl start in the temporary folder;
 * the destructor stops the server. Every program goes through RunProgram, which switches to the
 * postgres user when the process is root. Run opens one libpq connection per statement over the
 * Unix socket in that folder, and CreateDatabase uses it through the "postgres" database.
 */
#include "support/CPgTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Tries version folders newest first by comparing their names as numbers, so "16" comes before
// "15"; a name that is not a number counts as 0 and goes last. A folder needs both initdb and
// pg_ctl to count; otherwise the folder of an initdb on PATH is used, or the result is empty.
QString FindServerBin() {
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
        return a.toInt() > b.toInt();
    });
    for (const QString& v : versions) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable() &&
            QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable())
            return bin;
    }
    const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    return initdb.isEmpty() ? QString() : QFileInfo(initdb).absolutePath();
}

} // namespace

// Only the first call tries to start a server. The pointer and the failure text stay in statics,
// so every later call gets the same server or the same reason, and nothing is retried.
CPgTestServer* CPgTestServer::Shared(QString& why) {
    static std::unique_ptr<CPgTestServer> server;
    static QString failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::unique_ptr<CPgTestServer> s(new CPgTestServer);
        if (s->Start(failure))
            server = std::move(s);
    }
    why = failure;
    return server.get();
}

CPgTestServer::~CPgTestServer() {
    Stop();
}

// output gets stdout and stderr merged, or the start error; success needs a normal exit with code
// 0.
bool CPgTestServer::RunProgram(const QString& program, const QStringList& args, QString& output) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The server's own folder is where it runs from.
    p.setWorkingDirectory(m_dir.path());
    // When set, the program runs through runuser as the postgres user with the same arguments.
    if (m_bAsPostgres)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                       QStringLiteral("--"), program} + args);
    else
        p.start(program, args);
    if (!p.waitForStarted(10000)) {
        output = p.errorString();
        return false;
    }
    p.waitForFinished(120000);
    output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool CPgTestServer::Start(QString& why) {
    m_strBin = FindServerBin();
    if (m_strBin.isEmpty()) {
        why = QStringLiteral("the PostgreSQL server programs (initdb, pg_ctl) are not installed; "
                             "scripts/install-deps.sh installs them");
        return false;
    }
    if (!m_dir.isValid()) {
        why = QStringLiteral("no temporary folder");
        return false;
    }
    // The server will not run as root, so the folder is handed to the postgres user and every
    // later program runs as that user.
    if (geteuid() == 0) {
        const passwd* pw = getpwnam("postgres");
        if (!pw) {
            why = QStringLiteral("running as root and there is no \"postgres\" user to run the server");
            return false;
        }
        if (chown(QFile::encodeName(m_dir.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            why = QStringLiteral("cannot hand the temporary folder to the postgres user");
            return false;
        }
        m_bAsPostgres = true;
    }
    const QString data = m_dir.filePath(QStringLiteral("data"));
    QString out;
    // Makes the superuser postgres with trust authentication, so connections need no password; -N
    // skips syncing to disk.
    if (!RunProgram(m_strBin + QStringLiteral("/initdb"),
                    {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("postgres"),
                     QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                     QStringLiteral("--locale=C"), QStringLiteral("-N")},
                    out)) {
        why = QStringLiteral("initdb failed: ") + out;
        return false;
    }
    // Only a Unix socket in the private folder: nothing listens on the network.
    const QString options = QStringLiteral("-k %1 -c listen_addresses= -p 5432 -F -c max_connections=40")
                                .arg(m_dir.path());
    // -w waits until the server accepts connections. The socket lives in the private folder, so
    // port 5432 only names the socket file and does not clash with another server.
    if (!RunProgram(m_strBin + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
                     m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("start")},
                    out)) {
        // On failure the last 600 bytes of the server log are added to the reason.
        QFile log(m_dir.filePath(QStringLiteral("server.log")));
        why = QStringLiteral("the server did not start: ") + out +
              (log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(600)) : QString());
        return false;
    }
    m_bRunning = true;
    return true;
}

// Immediate mode does not wait for open sessions; m_bRunning is cleared whatever pg_ctl returns.
void CPgTestServer::Stop() {
    if (!m_bRunning)
        return;
    QString out;
    RunProgram(m_strBin + QStringLiteral("/pg_ctl"),
               {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
               out);
    m_bRunning = false;
}

// libpq takes a host that is a folder path as the folder of a Unix socket.
QString CPgTestServer::Address(const QString& dbname) const {
    return QStringLiteral("host=%1 port=5432 user=postgres dbname=%2").arg(m_dir.path(), dbname);
}

QString CPgTestServer::Run(const QString& dbname, const QString& sql) const {
    PGconn* conn = PQconnectdb(Address(dbname).toUtf8().constData());
    QString why;
    if (PQstatus(conn) != CONNECTION_OK) {
        why = QString::fromUtf8(PQerrorMessage(conn));
    } else {
        // Silences server notices such as the one from DROP DATABASE IF EXISTS.
        PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
        PGresult* r = PQexec(conn, sql.toUtf8().constData());
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
            why = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
    }
    PQfinish(conn);
    return why;
}

// The drop's result is ignored; when the create fails, the result is empty and its message is
// dropped.
QString CPgTestServer::CreateDatabase(const QString& name) {
    Run(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(name));
    const QString why = Run(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
    return why.isEmpty() ? Address(name) : QString();
}
