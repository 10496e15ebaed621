#pragma once

#include "core/app/SettingsKeys.h"

#include <QList>
#include <QString>
#include <QStringView>

// How long a web host rests after each request it finished: a fixed part
// plus a random part drawn below a maximum. Search engines and shops keep
// the seconds of "Connection Min Wait" and "Connection Max Wait"; services
// made for a request per keystroke (search suggestions) rest about half a
// second. A host's own section in the settings always wins: the
// millisecond keys first, then the seconds keys, each key on its own.
struct HostPause {
    qint64 minMs = 0; // fixed part
    qint64 maxMs = 0; // the random part lies below this; 0 or less: none

    bool IsZero() const { return minMs <= 0 && maxMs <= 0; }
    bool operator==(const HostPause&) const = default;
};

// A service whose host has a default pause of its own.
struct HostPauseDefault {
    SettingsKeys::StringKey service; // its address in "Service Addresses"
    HostPause pause;
};

// The services with a pause of their own, in the order a settings page lists them.
const QList<HostPauseDefault>& HostPauseDefaults();
// The pause every other host rests: the seconds keys' defaults.
HostPause StandardHostPause();
// The default pause of a host ("www.google.com", "127.0.0.1:8080"), matched
// ignoring case against the hosts the services' addresses name now.
HostPause DefaultHostPause(const QString& host);
// The pause in force for a host: its own settings over its default.
HostPause HostPauseFor(const QString& host);
// The host ("name" or "name:port") of a service address.
QString HostOfAddress(const QString& address);
