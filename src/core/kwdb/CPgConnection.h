#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>

struct pg_conn;
struct pg_result;

// One PostgreSQL result; cleared when it goes.
class CPgResult {
public:
    CPgResult() = default;
    explicit CPgResult(pg_result* r) : m_p(r, &Clear) {}
    pg_result* Get() const { return m_p.get(); }
    // True for a command or a query that succeeded.
    bool Ok() const;
    int Rows() const;
    int Columns() const;
    bool IsNull(int row, int column) const;
    QByteArray Bytes(int row, int column) const;
    QString Text(int row, int column) const;
    qint64 Int64(int row, int column) const;
    QString Error() const;

private:
    static void Clear(pg_result* r);
    std::shared_ptr<pg_result> m_p;
};

// One connection to a PostgreSQL server through libpq. Statements go
// through the extended protocol one at a time, so a text can never carry a
// second statement; values are parameters, never part of the text.
class CPgConnection {
public:
    CPgConnection() = default;
    ~CPgConnection();
    CPgConnection(const CPgConnection&) = delete;
    CPgConnection& operator=(const CPgConnection&) = delete;

    // The address is a URI or a keyword text; `password` (may be empty) is
    // used for this connection only, in memory, and never logged.
    bool Connect(const QString& address, const QString& password);
    void Close();
    bool IsOpen() const;
    // A broken connection is opened again once; false when that fails.
    bool EnsureConnected();

    CPgResult Exec(const QString& sql, const QList<QByteArray>& params = {}, bool binary = false);
    // Runs a statement that must succeed; false with ErrorText set otherwise.
    bool Run(const QString& sql, const QList<QByteArray>& params = {});

    // COPY ... FROM STDIN: Begin, any number of Put, End.
    bool CopyBegin(const QString& sql);
    bool CopyPut(const QByteArray& data);
    bool CopyEnd(const QString& failure = QString());

    // Asks the server to stop the statement in progress; from any thread.
    void Cancel();

    const QString& ErrorText() const { return m_strError; }
    void SetError(const QString& text) { m_strError = text; }
    pg_conn* Handle() const { return m_pConn; }
    // True while a transaction is open.
    bool InTransaction() const;

private:
    pg_conn* m_pConn = nullptr;
    QString m_strAddress;
    QString m_strPassword;
    QString m_strError;
    std::mutex m_CancelMutex;
    void* m_pCancel = nullptr; // PGcancel*
};

// A name quoted as a PostgreSQL identifier.
QString PgIdentifier(const QString& name);
