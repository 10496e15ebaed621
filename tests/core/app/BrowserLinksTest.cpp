#include "core/app/BrowserLinks.h"
#include "core/app/CSettingsStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace BrowserLinks;

TEST(BrowserLinks, PrepareUrl) {
    const struct {
        QString in;
        UrlCheck check;
        QString out;
    } cases[] = {
        {"   ", UrlCheck::Empty, ""},
        {"  http://a.example/x y z  ", UrlCheck::Open, "http://a.example/x%20y%20z"},
        {"http://www.GOOGLE.com/PAGEAD/x", UrlCheck::Advertisement, ""},
        {"http://other.example/pagead/x", UrlCheck::Open, "http://other.example/pagead/x"},
        // A plain substring test: the domain inside a query value counts.
        {"http://x.example/url?sa=1&q=google.com", UrlCheck::Advertisement, ""},
        {"http://search.msn.com/act2.aspx?a", UrlCheck::Advertisement, ""},
        {"http://yahoo.com/r/overture.com/a", UrlCheck::Advertisement, ""},
        {"http://yahoo.com/overture.com", UrlCheck::Open, "http://yahoo.com/overture.com"},
        {"HTTPS://a.example/", UrlCheck::Open, "HTTPS://a.example/"},
        {"www.example.com/x", UrlCheck::Open, "www.example.com/x"},
        // Only web addresses go to the desktop.
        {"file:///etc/passwd", UrlCheck::NotWeb, ""},
        {"/etc/passwd", UrlCheck::NotWeb, ""},
        {"javascript:alert(1)", UrlCheck::NotWeb, ""},
        {"ftp://a.example/f", UrlCheck::NotWeb, ""},
        {"mailto:a@example.com", UrlCheck::NotWeb, ""},
        {"smb://host/share", UrlCheck::NotWeb, ""},
        {"x-scheme-handler://run", UrlCheck::NotWeb, ""},
    };
    for (const auto& c : cases) {
        QString url = c.in;
        EXPECT_EQ(PrepareUrl(url), c.check) << c.in.toStdString();
        if (c.check == UrlCheck::Open) {
            EXPECT_EQ(url, c.out);
        }
    }
}

TEST(BrowserLinks, PageAddresses) {
    TestSupport::ScopedSettingsHome home;
    EXPECT_EQ(BuildPageUrl("home"), QString()); // no page service configured
    CSettingsStore::WriteProfileString(u"Service Addresses", u"Page Service", "http://127.0.0.1/p?x=1");
    const QString url = BuildPageUrl("home");
    EXPECT_TRUE(url.startsWith("http://127.0.0.1/p?x=1&page=home&source=")) << url.toStdString();
    EXPECT_TRUE(url.endsWith("03292016")) << url.toStdString();
}

TEST(BrowserLinks, OnlyTheViewsOwnPagesLoadInside) {
    const struct {
        const char* url;
        bool own;
    } cases[] = {
        {"qrc:/pages/trends.htm", true},
        {"QRC:/pages/trends.htm", true},
        {"about:blank", true},
        {"https://host/x?about:blank", false},
        {"https://host/res://x", false},
        {"http://about:blank@host/", false},
        {"res://x.dll/page.htm", false},
        {"about:config", false},
        {"https://www.google.com/search?q=x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPageOwnAddress(QUrl(QString::fromLatin1(c.url))), c.own) << c.url;
}
