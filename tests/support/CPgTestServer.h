#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A PostgreSQL server of the Debian packages for the tests: initdb into a
// temporary folder (as the "postgres" system user when the tests run as
// root, since the server refuses root), listening only on a Unix socket in
// that folder, stopped when the test program ends.
class CPgTestServer {
public:
    // The server of this test program, started on first use; null with
    // `why` set when the server programs are not installed or do not start.
    static CPgTestServer* Shared(QString& why);

    ~CPgTestServer();

    // A fresh empty database; its address (a libpq keyword text).
    QString CreateDatabase(const QString& name);
    QString Address(const QString& dbname) const;
    // Runs one statement as the server's superuser; empty on success,
    // otherwise the server's message.
    QString Run(const QString& dbname, const QString& sql) const;
    QString SocketDir() const { return m_dir.path(); }

private:
    CPgTestServer() = default;
    bool Start(QString& why);
    void Stop();
    bool RunProgram(const QString& program, const QStringList& args, QString& output) const;

    // A name without spaces: the folder goes into the server's options and addresses.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/lexo-pg-XXXXXX")};
    QString m_strBin;
    bool m_bAsPostgres = false;
    bool m_bRunning = false;
};

// The fixture of every test that talks to the server: skipped, with the
// reason, when there is none; SetUpWithServer runs only when there is one.
class PgServerTest : public ::testing::Test {
protected:
    void SetUp() final {
        QString why;
        server = CPgTestServer::Shared(why);
        if (!server)
            GTEST_SKIP() << "no PostgreSQL server for this test: " << why.toStdString();
        SetUpWithServer();
    }
    virtual void SetUpWithServer() {}

    CPgTestServer* server = nullptr;
};
