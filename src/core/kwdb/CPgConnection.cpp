/*
 * Wraps libpq. CPgResult owns one PGresult and reads values and error text from it, answering a
 * missing result with empty values. CPgConnection connects by keyword parameters, runs
 * parameterised statements and streams COPY data in the order CopyBegin, CopyPut repeated,
 * CopyEnd. It can also cancel a running statement from another thread. Address and password are
 * kept after Connect so that EnsureConnected can reconnect once the link is lost. The cancel
 * handle is shared with Cancel under m_CancelMutex, and the last failure's text is kept in
 * m_strError.
 */
#include "core/kwdb/CPgConnection.h"

#include <libpq-fe.h>

#include <vector>

bool CPgResult::Ok() const {
    if (!m_p)
        return false;
    const ExecStatusType s = PQresultStatus(m_p.get());
    // Only command and tuple results count as OK; a null result or a COPY_IN state does not.
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

int CPgResult::Rows() const {
    return m_p ? PQntuples(m_p.get()) : 0;
}

int CPgResult::Columns() const {
    return m_p ? PQnfields(m_p.get()) : 0;
}

bool CPgResult::IsNull(int row, int column) const {
    return !m_p || PQgetisnull(m_p.get(), row, column);
}

QByteArray CPgResult::Bytes(int row, int column) const {
    if (!m_p)
        return QByteArray();
    return QByteArray(PQgetvalue(m_p.get(), row, column), PQgetlength(m_p.get(), row, column));
}

QString CPgResult::Text(int row, int column) const {
    if (!m_p)
        return QString();
    return QString::fromUtf8(PQgetvalue(m_p.get(), row, column), PQgetlength(m_p.get(), row, column));
}

qint64 CPgResult::Int64(int row, int column) const {
    // The value's text is parsed, so this fits only text-format results. An SQL NULL reads as an
    // empty text and gives 0.
    return m_p ? QByteArray(PQgetvalue(m_p.get(), row, column)).toLongLong() : 0;
}

QString CPgResult::Error() const {
    if (!m_p)
        return QStringLiteral("no result");
    // The primary message is preferred, without the severity prefix and detail lines of the full
    // message.
    const char* primary = PQresultErrorField(m_p.get(), PG_DIAG_MESSAGE_PRIMARY);
    if (primary)
        return QString::fromUtf8(primary);
    return QString::fromUtf8(PQresultErrorMessage(m_p.get())).trimmed();
}

void CPgResult::Clear(pg_result* r) {
    if (r)
        PQclear(r);
}

CPgConnection::~CPgConnection() {
    Close();
}

bool CPgConnection::Connect(const QString& address, const QString& password) {
    Close();
    m_strAddress = address;
    m_strPassword = password;
    const QByteArray a = address.toUtf8();
    const QByteArray p = password.toUtf8();
    // Both arrays end with a null pair. expand_dbname is 1, so the address may also be a full
    // connection string or URI.
    std::vector<const char*> keys{"dbname", "client_encoding", "application_name"};
    std::vector<const char*> values{a.constData(), "UTF8", "lexo"};
    // An empty password is not passed, so libpq may use its other password sources.
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(p.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    m_pConn = PQconnectdbParams(keys.data(), values.data(), 1);
    // A null connection means allocation failed. Close frees a failed connection but wipes the
    // password, so address and password are set again for EnsureConnected to retry.
    if (!m_pConn || PQstatus(m_pConn) != CONNECTION_OK) {
        m_strError = m_pConn ? QString::fromUtf8(PQerrorMessage(m_pConn)).trimmed()
                             : QStringLiteral("out of memory");
        Close();
        m_strAddress = address;
        m_strPassword = password;
        return false;
    }
    // Notices (such as "relation already exists, skipping") are not for the user.
    PQsetNoticeProcessor(m_pConn, [](void*, const char*) {}, nullptr);
    std::lock_guard<std::mutex> lock(m_CancelMutex);
    // Created under the mutex because Cancel may run on another thread at the same time.
    m_pCancel = PQgetCancel(m_pConn);
    return true;
}

void CPgConnection::Close() {
    {
        std::lock_guard<std::mutex> lock(m_CancelMutex);
        if (m_pCancel)
            PQfreeCancel(static_cast<PGcancel*>(m_pCancel));
        m_pCancel = nullptr;
    }
    if (m_pConn)
        PQfinish(m_pConn);
    m_pConn = nullptr;
    // The password's characters are overwritten before the string is emptied.
    m_strPassword.fill(u'\0');
    m_strPassword.clear();
}

bool CPgConnection::IsOpen() const {
    return m_pConn && PQstatus(m_pConn) == CONNECTION_OK;
}

bool CPgConnection::EnsureConnected() {
    if (IsOpen())
        return true;
    if (m_strAddress.isEmpty())
        return false;
    // Copies are needed because Connect calls Close, which would wipe m_strPassword while it is
    // still being passed by reference.
    const QString address = m_strAddress;
    const QString password = m_strPassword;
    return Connect(address, password);
}

CPgResult CPgConnection::Exec(const QString& sql, const QList<QByteArray>& params, bool binary) {
    if (!m_pConn) {
        m_strError = QStringLiteral("not connected");
        return CPgResult();
    }
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const QByteArray& v : params) {
        // A null QByteArray is sent as SQL NULL. Parameters go as text, so libpq ignores the
        // lengths, while binary chooses only the result format.
        values.push_back(v.isNull() ? nullptr : v.constData());
        lengths.push_back(int(v.size()));
    }
    CPgResult r(PQexecParams(m_pConn, sql.toUtf8().constData(), int(values.size()), nullptr,
                             values.empty() ? nullptr : values.data(),
                             lengths.empty() ? nullptr : lengths.data(), nullptr, binary ? 1 : 0));
    if (!r.Ok())
        m_strError = r.Get() ? r.Error() : QString::fromUtf8(PQerrorMessage(m_pConn)).trimmed();
    return r;
}

bool CPgConnection::Run(const QString& sql, const QList<QByteArray>& params) {
    return Exec(sql, params).Ok();
}

bool CPgConnection::CopyBegin(const QString& sql) {
    CPgResult r(PQexec(m_pConn, sql.toUtf8().constData()));
    // Only a COPY_IN answer lets CopyPut follow. Any other answer is a failure, and its text is
    // kept.
    if (PQresultStatus(r.Get()) != PGRES_COPY_IN) {
        m_strError = r.Error();
        return false;
    }
    return true;
}

bool CPgConnection::CopyPut(const QByteArray& data) {
    if (PQputCopyData(m_pConn, data.constData(), int(data.size())) != 1) {
        m_strError = QString::fromUtf8(PQerrorMessage(m_pConn)).trimmed();
        return false;
    }
    return true;
}

bool CPgConnection::CopyEnd(const QString& failure) {
    const QByteArray why = failure.toUtf8();
    // A non-empty failure text makes the server abort the COPY with that message.
    if (PQputCopyEnd(m_pConn, failure.isEmpty() ? nullptr : why.constData()) != 1) {
        m_strError = QString::fromUtf8(PQerrorMessage(m_pConn)).trimmed();
        return false;
    }
    bool ok = true;
    // Every pending result is drained so that the connection can take its next command. Any failed
    // result makes the call return false.
    while (PGresult* raw = PQgetResult(m_pConn)) {
        CPgResult r(raw);
        if (!r.Ok()) {
            ok = false;
            m_strError = r.Error();
        }
    }
    // A deliberate abort returns false even when the server reported no error.
    return ok && failure.isEmpty();
}

void CPgConnection::Cancel() {
    std::lock_guard<std::mutex> lock(m_CancelMutex);
    if (!m_pCancel)
        return;
    char buffer[256];
    // The lock keeps Close from freeing the cancel object mid-call. The error text PQcancel writes
    // into the buffer is discarded.
    PQcancel(static_cast<PGcancel*>(m_pCancel), buffer, sizeof buffer);
}

bool CPgConnection::InTransaction() const {
    if (!m_pConn)
        return false;
    const PGTransactionStatusType s = PQtransactionStatus(m_pConn);
    // A failed transaction still counts, since it must be rolled back, and so does a command in
    // progress.
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

QString PgIdentifier(const QString& name) {
    // Example: my"t becomes "my""t".
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}
