#pragma once

#include "core/app/SettingsKeys.h"

#include <QString>
#include <QStringList>

#include <span>

// The keys of "Service Addresses" as a user edits them: which form each
// address takes, whether it may stay empty, and what is wrong with a typed
// one. The settings dialog and its tests read this table.
namespace ServiceAddresses {

struct Service {
    const SettingsKeys::StringKey* key;
    // A base address is scheme, host and optional port only; a whole
    // address may go on with a path and a query begun.
    bool whole;
    // Empty turns the service off (or, for the trends service, chooses the feed).
    bool mayBeEmpty;
};

// Every key of the section, in the order the dialog lists them.
std::span<const Service> All();
const Service* Find(QStringView key);

// What is wrong with the text as an address for the service; empty when
// nothing is. "{domain}" and "{lang}" stand for a word each.
QString Problem(const Service& service, const QString& text);

// The host an address asks, lower case and with its port when it gives one
// (the name of the host's settings section), placeholders filled as a
// request fills them for the default region; empty when it names none.
QString HostOf(const QString& address);

// The hosts the services ask with the addresses in force now, and every
// host with a pause of its own in the store; each once, sorted.
QStringList PacedHosts();

} // namespace ServiceAddresses
