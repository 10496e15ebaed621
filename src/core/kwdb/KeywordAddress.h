#pragma once

#include <QString>
#include <QStringList>

// Where a keyword database lives: a file path, or a server connection
// address ("postgresql://user@host:port/dbname?sslmode=require", or a libpq
// keyword text such as "host=db.example dbname=keywords").
namespace KeywordAddress {

// True for a connection address rather than a file path.
bool IsServerAddress(const QString& address);

// False with `why` set when the address cannot be read, or when it carries
// a password: passwords come from ~/.pgpass, PGPASSWORD or a prompt, never
// from a text that is shown, stored in the settings or seen in a process list.
bool CheckServerAddress(const QString& address, QString& why);

// A short name for messages and recent lists: "user@host:port/dbname".
QString DisplayName(const QString& address);

// A keyword text built from the parts a connection dialog collects; empty
// parts are left out. The values are quoted as libpq reads them.
QString BuildServerAddress(const QString& host, const QString& port, const QString& user,
                           const QString& dbname, const QString& sslmode);

// Recent server addresses, most recent first ("Kw Database Recent
// Servers"); at most eight, never one with a password.
QStringList RecentServers();
void RememberServer(const QString& address);

} // namespace KeywordAddress
