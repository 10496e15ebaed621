// The keyword database on a server: connecting, with the password asked for
// when the server wants one.
#include "core/kwdb/CKeywordDatabase.h"
#include "core/kwdb/CPgKeywordBackend.h"
#include "core/kwdb/KeywordAddress.h"

bool CKeywordDatabase::OpenServer(const QString& address, bool create) {
    QString why;
    if (!KeywordAddress::CheckServerAddress(address, why)) {
        m_strLastError = why;
        return false;
    }
    auto backend = std::make_unique<CPgKeywordBackend>();
    backend->SetRunner(m_fnRunBlocking);
    bool ok = backend->Open(address, QString(), create);
    // Without a password from ~/.pgpass or PGPASSWORD, ask once.
    if (!ok && backend->Connection().Handle() == nullptr && m_fnPassword &&
        backend->ErrorText().contains(QLatin1String("password"), Qt::CaseInsensitive)) {
        QString password;
        if (m_fnPassword(address, password))
            ok = backend->Open(address, password, create);
        password.fill(u'\0');
    }
    if (!ok) {
        m_strLastError = backend->ErrorText();
        return false;
    }
    m_pBackend = std::move(backend);
    return Opened(address);
}
