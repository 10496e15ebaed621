// The settings dialog: what it shows of the store, what it writes back and
// what it refuses while typed.
#include "core/app/CSettingsStore.h"
#include "core/app/ServiceAddresses.h"
#include "core/app/SettingsKeys.h"
#include "core/fetch/HostPacing.h"
#include "gui/app/COrmondApp.h"
#include "gui/app/CSettingsDlg.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/CommandIds.h"
#include "support/QtEventLoop.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace SettingsKeys;

class SettingsDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        CModalSeam::Reset();
        CModalSeam::SetTestMode(true);
    }
    void TearDown() override { CModalSeam::Reset(); }
    // Clears the edit, then sends the text one key at a time, so the dialog sees real key events
    // and runs its as-typed checks on each character rather than once as setText would. An empty
    // text only clears.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // A fixture member, so it is built before and destroyed after each test's body.
    TestSupport::ScopedSettingsHome home;
};

// Trace of the host's pause: the seconds keys give 1 and 9, but the millisecond key of 250 takes
// the maximum's place, so the max box shows 0.25 while the min box keeps 1.
TEST_F(SettingsDlgTest, PagesShowWhatIsSetAndWhatIsDefault) {
    CSettingsStore::Set(ServiceBing, QStringLiteral("http://127.0.0.1:8080"));
    CSettingsStore::WriteProfileInt(u"127.0.0.1:8080", ConnectionMinWait.key, 1);
    CSettingsStore::WriteProfileInt(u"127.0.0.1:8080", ConnectionMaxWait.key, 9);
    CSettingsStore::WriteProfileInt(u"127.0.0.1:8080", ConnectionMaxWaitMs.key, 250);
    CSettingsStore::Set(HttpTimeout, 60);
    CSettingsDlg dlg;
    // The tabs and their order are fixed: exactly these four, left to right.
    const QStringList pages{"Services", "Pacing", "Network", "Trends"};
    ASSERT_EQ(dlg.Pages()->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(dlg.Pages()->tabText(i), pages[i]);
    // Every service address has its editor, its default and a Reset.
    for (const ServiceAddresses::Service& s : ServiceAddresses::All()) {
        // Streams the key into the failure message, so a missing editor names its service.
        ASSERT_NE(dlg.AddressEdit(s.key->key), nullptr) << s.key->key.toString().toStdString();
        EXPECT_NE(dlg.ResetButton(kServiceAddresses, s.key->key), nullptr);
    }
    EXPECT_EQ(dlg.AddressEdit(u"Bing")->text(), "http://127.0.0.1:8080");
    // A stored value reads "set · default: …" and enables Reset; an unstored one reads "default:
    // …" with Reset disabled, and its editor already holds the default.
    EXPECT_EQ(dlg.StateLabel(kServiceAddresses, u"Bing")->text(), "set · default: https://www.bing.com");
    EXPECT_TRUE(dlg.ResetButton(kServiceAddresses, u"Bing")->isEnabled());
    EXPECT_EQ(dlg.AddressEdit(u"Yahoo")->text(), "https://search.yahoo.com");
    EXPECT_EQ(dlg.StateLabel(kServiceAddresses, u"Yahoo")->text(), "default: https://search.yahoo.com");
    EXPECT_FALSE(dlg.ResetButton(kServiceAddresses, u"Yahoo")->isEnabled());
    // The hosts of the addresses have their pauses with their defaults, a
    // host's own setting shown (the seconds key, and the millisecond one
    // over it).
    QDoubleSpinBox* min = dlg.PauseBox(u"127.0.0.1:8080", false);
    ASSERT_NE(min, nullptr);
    EXPECT_EQ(min->value(), 1);
    EXPECT_EQ(dlg.PauseBox(u"127.0.0.1:8080", true)->value(), 0.25);
    // The label shows the host's default pair as min / max seconds, here 5 / 20, and "set" because
    // the host has its own keys.
    EXPECT_EQ(dlg.StateLabel(u"127.0.0.1:8080", ConnectionMinWait.key)->text(), "set · default: 5 / 20 s");
    ASSERT_NE(dlg.PauseBox(u"search.yahoo.com", false), nullptr);
    // With no host keys, the max box falls back to the default of 20 seconds.
    EXPECT_EQ(dlg.PauseBox(u"search.yahoo.com", true)->value(), 20);
    EXPECT_EQ(dlg.StateLabel(u"search.yahoo.com", ConnectionMinWait.key)->text(), "default: 5 / 20 s");
    EXPECT_NE(dlg.PauseBox(u"www.google.com", false), nullptr); // "{domain}" filled
    // A suggestion service rests about half a second.
    EXPECT_EQ(dlg.StateLabel(u"suggestqueries.google.com", ConnectionMinWait.key)->text(),
              "default: 0.3 / 0.4 s");
    EXPECT_EQ(dlg.PauseBox(u"suggestqueries.google.com", false)->value(), 0.3);
    // Unset numbers show their key's def; the timeout shows the stored 60.
    EXPECT_EQ(dlg.NumberBox(kSettings, MaxSimulHttpConnections.key)->value(), MaxSimulHttpConnections.def);
    EXPECT_EQ(dlg.NumberBox(kSettings, HttpTimeout.key)->value(), 60);
    EXPECT_EQ(dlg.NumberBox(kSettings, MaxPageSize.key)->value(), MaxPageSize.def);
    // No trends service set: the feed is the choice.
    EXPECT_TRUE(dlg.TrendsFeedChoice()->isChecked());
}

// The same edits are made twice: first dismissed with reject, then confirmed with OK, so the store
// is compared before and after each.
TEST_F(SettingsDlgTest, OkWritesChangesAndResetsThroughTheStore) {
    CSettingsStore::Set(ServiceBing, QStringLiteral("http://127.0.0.1:8080"));
    CSettingsStore::Set(HttpTimeout, 60);
    {
        CSettingsDlg dlg;
        Type(dlg.AddressEdit(u"Google News"), QStringLiteral("http://127.0.0.1:9000"));
        EXPECT_EQ(dlg.StateLabel(kServiceAddresses, u"Google News")->text(),
                  "set · default: https://news.google.com");
        // Reset puts the default into the editor and the label at once, before anything is
        // written.
        dlg.ResetButton(kServiceAddresses, u"Bing")->click();
        EXPECT_EQ(dlg.AddressEdit(u"Bing")->text(), "https://www.bing.com");
        EXPECT_EQ(dlg.StateLabel(kServiceAddresses, u"Bing")->text(), "default: https://www.bing.com");
        // Zero is a real value here: it is stored as qint32 0 and shown as "no cap" when the
        // dialog is opened again.
        dlg.NumberBox(kSettings, MaxPageSize.key)->setValue(0);
        dlg.ResetButton(kSettings, HttpTimeout.key)->click();
        EXPECT_EQ(dlg.NumberBox(kSettings, HttpTimeout.key)->value(), HttpTimeout.def);
        dlg.PauseBox(u"search.yahoo.com", true)->setValue(3);
        // Cancel writes nothing.
        dlg.reject();
    }
    // After reject, the earlier Bing value survives and Google News was never written.
    EXPECT_EQ(CSettingsStore::Get(ServiceBing), "http://127.0.0.1:8080");
    EXPECT_FALSE(CSettingsStore::GetProfileValue(kServiceAddresses, u"Google News"));

    CSettingsDlg dlg;
    Type(dlg.AddressEdit(u"Google News"), QStringLiteral("http://127.0.0.1:9000"));
    dlg.ResetButton(kServiceAddresses, u"Bing")->click();
    dlg.NumberBox(kSettings, MaxPageSize.key)->setValue(0);
    dlg.ResetButton(kSettings, HttpTimeout.key)->click();
    dlg.PauseBox(u"search.yahoo.com", true)->setValue(3);
    // Trace: 0.05 s becomes 50 ms as the minimum; the maximum keeps its 0.4 s default, giving
    // HostPause{50, 400}.
    dlg.PauseBox(u"suggestqueries.google.com", false)->setValue(0.05);
    // OK closes with Accepted, and only then is the store written.
    dlg.OkButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(CSettingsStore::Get(ServiceGoogleNews), "http://127.0.0.1:9000");
    // Reset takes the key out of the store: the default is in force again.
    EXPECT_FALSE(CSettingsStore::GetProfileValue(kServiceAddresses, u"Bing"));
    EXPECT_FALSE(CSettingsStore::GetProfileValue(kSettings, HttpTimeout.key));
    // Unlike a Reset, an edit that lands on a value is written, even zero.
    EXPECT_EQ(CSettingsStore::GetProfileValue(kSettings, MaxPageSize.key), CSettingsStore::Value(qint32(0)));
    // A pause is written in milliseconds, which the request queue reads first.
    EXPECT_EQ(CSettingsStore::Get(ConnectionMaxWaitMs.In(u"search.yahoo.com")), 3000);
    // Yahoo's minimum stays at its 5 s default (5000) while its new maximum is 3 s (3000); the
    // pair is read back as stored, with no reordering.
    EXPECT_EQ(HostPauseFor(QStringLiteral("search.yahoo.com")), (HostPause{5000, 3000}));
    EXPECT_EQ(HostPauseFor(QStringLiteral("suggestqueries.google.com")), (HostPause{50, 400}));
    // Only what changed is written: an untouched default stays out of the store.
    EXPECT_FALSE(CSettingsStore::GetProfileValue(kServiceAddresses, u"Yahoo"));
    // Neither the seconds key nor the millisecond key of the untouched minimum is written.
    EXPECT_FALSE(CSettingsStore::GetProfileValue(u"search.yahoo.com", ConnectionMinWait.key));
    EXPECT_FALSE(CSettingsStore::GetProfileValue(u"search.yahoo.com", ConnectionMinWaitMs.key));
    EXPECT_FALSE(CSettingsStore::GetProfileValue(kSettings, MaxSimulHttpConnections.key));

    // The next dialog shows what the store now holds.
    CSettingsDlg again;
    EXPECT_EQ(again.AddressEdit(u"Google News")->text(), "http://127.0.0.1:9000");
    EXPECT_EQ(again.NumberBox(kSettings, MaxPageSize.key)->text(), "no cap");
    // After the Reset the timeout is back to its default, shown as 180 s.
    EXPECT_EQ(again.StateLabel(kSettings, HttpTimeout.key)->text(), "default: 180 s");
}

// Each case types one address, checks the problem text, its visibility and the OK button, then
// resets so the next case starts from a valid dialog.
TEST_F(SettingsDlgTest, AddressesAreCheckedAsTyped) {
    CSettingsDlg dlg;
    const struct {
        const char* key;
        const char* text;
        const char* problem; // empty: accepted
    } cases[] = {
        {"Bing", "http://127.0.0.1:8080", ""},
        {"Bing", "https://www.bing.com/", "Only scheme, host and port: no path, no trailing slash."},
        {"Bing", "www.bing.com", "The address must begin with http:// or https://."},
        {"Bing", "ftp://www.bing.com", "The address must begin with http:// or https://."},
        {"Bing", "http://bing .com", "No spaces in an address."},
        {"Bing", "http://user:pw@www.bing.com", "No user name or password in the address."},
        {"Bing", "", "This service needs an address."},
        {"Bing", "http://", "The address must name a host."},
        {"Google", "https://www.google.{domain}", ""},
        {"Suggest Google", "", ""}, // empty turns it off
        {"Suggest Google", "http://127.0.0.1:8080/complete?hl={lang}&q=", ""},
        {"Trends Service", "http://127.0.0.1:8080/trends?q=", ""},
        {"Keyword Planner", "", "This service needs an address."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        QLineEdit* edit = dlg.AddressEdit(QString::fromLatin1(c.key));
        ASSERT_NE(edit, nullptr);
        Type(edit, QString::fromLatin1(c.text));
        // One flag drives both the label's visibility and whether OK is enabled: any shown problem
        // disables OK.
        const bool bad = *c.problem != 0;
        EXPECT_EQ(dlg.ProblemLabel(QString::fromLatin1(c.key))->text(), QString::fromLatin1(c.problem));
        // isVisibleTo asks about visibility within the dialog, which itself is never shown, so
        // plain isVisible would be false for every case.
        EXPECT_EQ(dlg.ProblemLabel(QString::fromLatin1(c.key))->isVisibleTo(&dlg), bad);
        EXPECT_EQ(dlg.OkButton()->isEnabled(), !bad);
        // Back to the default before the next case.
        dlg.ResetButton(kServiceAddresses, QString::fromLatin1(c.key))->click();
        EXPECT_TRUE(dlg.OkButton()->isEnabled());
    }
}

// The Trends page's own service edit is found by object name; it mirrors the Services page's
// "Trends Service" address.
TEST_F(SettingsDlgTest, TrendsPageChoosesBetweenFeedAndService) {
    CSettingsDlg dlg;
    QLineEdit* service = dlg.findChild<QLineEdit*>(QStringLiteral("trendsServiceAddress"));
    ASSERT_NE(service, nullptr);
    // While the feed is chosen, the service edit is disabled.
    EXPECT_FALSE(service->isEnabled());
    dlg.TrendsServiceChoice()->click();
    EXPECT_TRUE(service->isEnabled());
    // Chosen but empty: the service needs its address.
    EXPECT_FALSE(dlg.OkButton()->isEnabled());
    Type(service, QStringLiteral("http://127.0.0.1:8080/trends?q="));
    EXPECT_EQ(service->text(), "http://127.0.0.1:8080/trends?q=");
    EXPECT_TRUE(service->isEnabled());
    EXPECT_TRUE(dlg.OkButton()->isEnabled());
    // The Services page shows the same address.
    EXPECT_EQ(dlg.AddressEdit(u"Trends Service")->text(), "http://127.0.0.1:8080/trends?q=");
    dlg.OkButton()->click();
    // On failure, prints the messages the seam collected, which is where a refusal from the dialog
    // would show up.
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << CModalSeam::Messages().join("|").toStdString();
    EXPECT_EQ(CSettingsStore::Get(ServiceTrends), "http://127.0.0.1:8080/trends?q=");

    CSettingsDlg again;
    EXPECT_TRUE(again.TrendsServiceChoice()->isChecked());
    // Going back to the feed empties the service address, so OK removes the stored key rather than
    // keeping a service that is no longer chosen.
    again.TrendsFeedChoice()->click();
    EXPECT_EQ(again.AddressEdit(u"Trends Service")->text(), "");
    again.OkButton()->click();
    EXPECT_FALSE(CSettingsStore::GetProfileValue(kServiceAddresses, u"Trends Service"));
}

// Runs the menu command through the router with a real app, showing that the command opens this
// dialog and that its result reaches the store.
TEST_F(SettingsDlgTest, TheCommandOpensTheDialog) {
    COrmondApp app;
    ASSERT_TRUE(app.InitInstance({}));
    // Lets work posted during start-up run before the command is executed.
    TestSupport::ProcessPostedEvents();
    bool shown = false;
    // The pushed handler stands in for the user: it receives the dialog, changes one number and
    // returns true only if the dialog really is a CSettingsDlg.
    CModalSeam::PushDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<CSettingsDlg*>(d);
        shown = dlg != nullptr;
        if (dlg)
            dlg->NumberBox(kSettings, MaxSimulHttpConnections.key)->setValue(2);
        return shown;
    });
    EXPECT_TRUE(CCommandRouter::Instance().Execute(CommandIds::AppSettings));
    EXPECT_TRUE(shown);
    // The stored 2 shows that the handler's true return counted as OK, so the dialog wrote its
    // change.
    EXPECT_EQ(CSettingsStore::Get(MaxSimulHttpConnections), 2);
}

} // namespace
