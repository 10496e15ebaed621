#include "core/app/ServiceAddresses.h"
#include "core/app/CSettingsStore.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Every key the key table puts in "Service Addresses" can be edited: a new
// service gets its row in the settings dialog.
TEST(ServiceAddresses, TheTableHoldsEveryKeyOfTheSection) {
    const QString keys = QString::fromUtf8(
        TestSupport::ReadAll(TestSupport::Fixture(QStringLiteral("../../src/core/app/SettingsKeys.h"))));
    ASSERT_FALSE(keys.isEmpty());
    static const QRegularExpression declared(
        QStringLiteral("StringKey\\s+\\w+\\s*\\{\\s*kServiceAddresses\\s*,\\s*u\"([^\"]+)\""));
    int found = 0;
    for (auto it = declared.globalMatch(keys); it.hasNext(); ++found) {
        const QString key = it.next().captured(1);
        EXPECT_NE(ServiceAddresses::Find(key), nullptr) << key.toStdString();
    }
    EXPECT_EQ(found, qsizetype(ServiceAddresses::All().size()));
}

TEST(ServiceAddresses, HostsAreNamedAsTheRequestQueueNamesThem) {
    const struct {
        const char* address;
        const char* host;
    } cases[] = {
        {"https://www.google.{domain}", "www.google.com"},
        {"http://127.0.0.1:8080", "127.0.0.1:8080"},
        {"HTTPS://Search.Yahoo.com", "search.yahoo.com"},
        {"https://suggestqueries.google.com/complete/search?client=firefox&hl={lang}&q=",
         "suggestqueries.google.com"},
        {"", ""},
        {"no address", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServiceAddresses::HostOf(QString::fromLatin1(c.address)), QString::fromLatin1(c.host))
            << c.address;
}

TEST(ServiceAddresses, PacedHostsAreTheServicesAndTheHostsWithPausesOfTheirOwn) {
    TestSupport::ScopedSettingsHome home;
    CSettingsStore::Set(SettingsKeys::ServiceBing, QStringLiteral("http://127.0.0.1:8080"));
    CSettingsStore::WriteProfileInt(u"old.example", SettingsKeys::ConnectionMinWait.key, 1);
    const QStringList hosts = ServiceAddresses::PacedHosts();
    for (const char* host : {"127.0.0.1:8080", "old.example", "www.google.com", "search.yahoo.com"})
        EXPECT_TRUE(hosts.contains(QString::fromLatin1(host))) << host;
    EXPECT_FALSE(hosts.contains(QStringLiteral("www.bing.com")));
    EXPECT_EQ(hosts.size(), QSet<QString>(hosts.begin(), hosts.end()).size());
}

} // namespace
