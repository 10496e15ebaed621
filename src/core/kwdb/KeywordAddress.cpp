/*
 * Recognises, checks, names and builds keyword-database server addresses through libpq's
 * connection-string parser, and keeps the list of recent servers in the settings. Parse turns a
 * text into an owned option array that Value searches by keyword, and CheckServerAddress and
 * DisplayName both start from it. RememberServer reads the list through RecentServers, which drops
 * unreadable entries, entries with a password and repeats. It then puts the address first and
 * stores at most eight, one per line.
 */
#include "core/kwdb/KeywordAddress.h"

#include "core/app/CSettingsStore.h"

#include <QStringList>

#include <libpq-fe.h>

#include <memory>

namespace {

using Options = std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)>;

// PQconninfoFree releases the option array when the returned pointer goes. The error text libpq
// allocates is copied into `why` and then freed on every path. A null result means the address
// could not be parsed.
Options Parse(const QString& address, QString* why) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(address.toUtf8().constData(), &error);
    if (!options && why)
        *why = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("cannot read the address");
    if (error)
        PQfreemem(error);
    return Options(options, &PQconninfoFree);
}

// The array ends at an entry with a null keyword. An option that was not set has a null value, so
// it reads as empty, the same as an unknown keyword.
QString Value(const PQconninfoOption* options, const char* keyword) {
    for (const PQconninfoOption* o = options; o && o->keyword; ++o)
        if (qstrcmp(o->keyword, keyword) == 0 && o->val)
            return QString::fromUtf8(o->val);
    return QString();
}

// Single quotes with backslash escapes, as keyword texts take them: it's becomes 'it\'s', and a
// value holding spaces stays one value.
QString Quote(const QString& value) {
    QString v = value;
    v.replace(u'\\', QStringLiteral("\\\\"));
    v.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + v + u'\'';
}

} // namespace

namespace KeywordAddress {

bool IsServerAddress(const QString& address) {
    const QString a = address.trimmed();
    if (a.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
        a.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive))
        return true;
    // A keyword text starts with a keyword libpq knows, then "=".
    const qsizetype eq = a.indexOf(u'=');
    // No '=' at all, or nothing before it, cannot be a keyword text.
    if (eq <= 0)
        return false;
    // Only a name of letters, digits and underscores is compared with the keywords PQconndefaults
    // lists. So "dbname=keywords" counts as a server address, while a path like "C:/a=b" fails at
    // the ':'.
    const QString first = a.left(eq).trimmed();
    for (QChar c : first)
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    Options defaults(PQconndefaults(), &PQconninfoFree);
    for (const PQconninfoOption* o = defaults.get(); o && o->keyword; ++o)
        if (first == QLatin1String(o->keyword))
            return true;
    return false;
}

bool CheckServerAddress(const QString& address, QString& why) {
    Options options = Parse(address, &why);
    if (!options)
        return false;
    // A password in either form, keyword or URI, lands in the parsed "password" option, so this
    // one check covers both.
    if (!Value(options.get(), "password").isEmpty()) {
        why = QStringLiteral("the address holds a password; give it through ~/.pgpass or PGPASSWORD "
                             "instead");
        return false;
    }
    return true;
}

// An unreadable address shows as "server", and no host or hostaddr shows as localhost. For
// example, user=kw host=db port=5433 dbname=k gives "kw@db:5433/k".
QString DisplayName(const QString& address) {
    Options options = Parse(address, nullptr);
    if (!options)
        return QStringLiteral("server");
    const QString user = Value(options.get(), "user");
    QString host = Value(options.get(), "host");
    if (host.isEmpty())
        host = Value(options.get(), "hostaddr");
    const QString port = Value(options.get(), "port");
    const QString dbname = Value(options.get(), "dbname");
    QString text = user.isEmpty() ? QString() : user + u'@';
    text += host.isEmpty() ? QStringLiteral("localhost") : host;
    if (!port.isEmpty())
        text += u':' + port;
    if (!dbname.isEmpty())
        text += u'/' + dbname;
    return text;
}

QString BuildServerAddress(const QString& host, const QString& port, const QString& user,
                           const QString& dbname, const QString& sslmode) {
    QStringList parts;
    // Each value is trimmed before both the emptiness test and the quoting, so a value of only
    // spaces is left out.
    auto add = [&parts](const char* key, const QString& value) {
        if (!value.trimmed().isEmpty())
            parts << QLatin1String(key) + u'=' + Quote(value.trimmed());
    };
    add("host", host);
    add("port", port);
    add("user", user);
    add("dbname", dbname);
    add("sslmode", sslmode);
    return parts.join(u' ');
}

QStringList RecentServers() {
    QStringList out;
    // Entries that fail the check or repeat are dropped on every read, so a hand-edited setting
    // cannot bring them back into the list.
    for (const QString& a : CSettingsStore::Get(SettingsKeys::KwdbRecentServers).split(u'\n', Qt::SkipEmptyParts)) {
        QString why;
        if (CheckServerAddress(a, why) && !out.contains(a))
            out << a;
    }
    return out;
}

void RememberServer(const QString& address) {
    QString why;
    if (!CheckServerAddress(address, why))
        return;
    QStringList list = RecentServers();
    list.removeAll(address);
    list.prepend(address);
    // The address now first, followed by at most seven older ones.
    CSettingsStore::Set(SettingsKeys::KwdbRecentServers, list.mid(0, 8).join(u'\n'));
}

} // namespace KeywordAddress
