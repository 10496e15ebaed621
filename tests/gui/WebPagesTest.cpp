// The page views in a real browser engine: the web page view's navigation and
// body, the strategy pages, the trends page with its links and commands, and
// the tweets view's harvest of a page served on 127.0.0.1.
#include "core/app/BrowserLinks.h"
#include "core/app/CSettingsStore.h"
#include "core/app/SettingsKeys.h"
#include "core/fetch/CRequestQueue.h"
#include "core/lookup/CompetitionSources.h"
#include "core/pages/StrategyPages.h"
#include "core/pages/TrendsClient.h"
#include "core/project/COrmondDoc.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/COrmondApp.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/CModalSeam.h"
#include "gui/app/CTaskPanel.h"
#include "gui/command/CommandIds.h"
#include "gui/command/IFrameServices.h"
#include "gui/command/OpenUrl.h"
#include "gui/command/TaskItems.h"
#include "gui/dialogs/CKwEditDlg.h"
#include "gui/pages/CStrategyView.h"
#include "gui/pages/CTrendsCommands.h"
#include "gui/pages/CTrendsWebView.h"
#include "gui/pages/CTwitterView.h"
#include "gui/pages/CWebPageView.h"
#include "gui/ribbon/CRibbonBar.h"
#include "support/CFixtureWebServer.h"
#include "support/QtEventLoop.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>

#include <gtest/gtest.h>

using TestSupport::RunEventsUntil;

namespace {

std::string S(const QString& s) {
    return s.toStdString();
}

// Stands in for the main window: records the status line.
class CFakeFrame : public IFrameServices {
public:
    CFakeFrame() { SetInstance(this); }
    ~CFakeFrame() override { SetInstance(nullptr); }
    QWidget* Window() override { return nullptr; }
    void SetStatusMessage(const QString& text) override { m_strStatus = text; }
    CView* FindDocumentView(ViewKind) const override { return nullptr; }
    void ReplaceTopView(ViewKind) override {}
    void SelectTaskItem(int) override {}
    void RefreshBaseKeywordPane(int) override {}
    void UpdateAllViews() override {}
    QString CurrentTabCaption() const override { return QString(); }
    CRequestQueue* Requests() const override { return nullptr; }
    CRibbonBar* Ribbon() const override { return nullptr; }
    void SetCounts(int, int) override {}
    void AddHeartbeatHandler(std::function<void()>) override {}
    QString m_strStatus;
};

QStringList g_opened;
bool RecordOpen(const QString& url) {
    g_opened << url;
    return true;
}

// Runs a script in the view's own world and waits for its answer.
QVariant RunScript(CWebPageView& view, const QString& script) {
    // The answer is shared: a view replaced meanwhile never gives it.
    auto answer = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    const QPointer<CWebPageView> alive(&view);
    view.Page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [answer](const QVariant& v) {
        answer->first = true;
        answer->second = v;
    });
    EXPECT_TRUE(RunEventsUntil([&] { return answer->first || !alive; })) << S(script);
    return answer->second;
}

QString BodyText(CWebPageView& view) {
    return RunScript(view, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
}

::testing::AssertionResult WaitForBody(CWebPageView& view, const QString& text) {
    if (RunEventsUntil([&] { return view.IsDocumentComplete() && BodyText(view).contains(text); }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at " << S(view.LocationUrl()) << " the body reads: " << S(BodyText(view));
}

bool WaitForLoad(CWebPageView& view, int& loads, int expected) {
    return RunEventsUntil([&] { return loads >= expected && view.IsDocumentComplete(); });
}

class WebPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CWebPageView::CanRunWebEngine())
            << "run with QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox as root";
        CModalSeam::Reset();
        CModalSeam::SetTestMode(true);
        g_opened.clear();
        SetUrlOpener(RecordOpen);
        CTrendsWebView::SetResearchHandler([this](const QString& phrase) { m_researched << phrase; });
    }
    void TearDown() override {
        CTrendsWebView::SetResearchHandler({});
        SetUrlOpener(nullptr);
        CModalSeam::Reset();
    }

    TestSupport::ScopedSettingsHome home;
    CFakeFrame frame;
    COrmondDoc doc;
    CFixtureWebServer server;
    QStringList m_researched;
};

// A view that records the new windows its page asks for, and otherwise
// behaves as every page view does.
class CRecordingView : public CWebPageView {
public:
    using CWebPageView::CWebPageView;
    QList<QUrl> m_newWindows;

protected:
    void OnNewWindow(const QUrl& url) override {
        m_newWindows << url;
        CWebPageView::OnNewWindow(url);
    }
};

} // namespace

TEST_F(WebPagesTest, NavigationAndTheBody) {
    server.Serve(QStringLiteral("/a"), CFixtureWebServer::Page("<html><body><p>page a</p></body></html>"));
    server.Serve(QStringLiteral("/b"), CFixtureWebServer::Page("<html><body><p>page b</p></body></html>"));
    CWebPageView view(ViewKind::Tweets, &doc);
    int loads = 0;
    QObject::connect(&view, &CWebPageView::DocumentCompleted, [&] { ++loads; });

    // Nothing to work on before the first load.
    EXPECT_FALSE(view.SetBodyHtml(QStringLiteral("<p>x</p>")));
    EXPECT_FALSE(view.GetBodyOuterHtml([](bool, const QString&) {}));

    view.SetStartUrl(QString());
    EXPECT_EQ(S(view.StartUrl()), "about:blank");
    ASSERT_TRUE(WaitForLoad(view, loads, 1));
    EXPECT_EQ(S(view.LocationUrl()), "about:blank");

    view.NavigateIfChanged(server.Url(QStringLiteral("/a")));
    ASSERT_TRUE(WaitForLoad(view, loads, 2));
    ASSERT_TRUE(WaitForBody(view, QStringLiteral("page a")));
    // The same address in other letters or with a trailing "/" is not loaded again.
    view.NavigateIfChanged(QStringLiteral("HTTP://") + server.Host() + QStringLiteral("/A/"));
    view.NavigateIfChanged(server.Url(QStringLiteral("/a")) + QStringLiteral("//"));
    view.NavigateIfChanged(QString());
    view.NavigateIfChanged(server.Url(QStringLiteral("/b")));
    ASSERT_TRUE(WaitForLoad(view, loads, 3));
    ASSERT_TRUE(WaitForBody(view, QStringLiteral("page b")));
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(server.RequestCount(QStringLiteral("/a")), 1);

    // The body part of a page text, entity-decoded, with the program's name.
    view.SetPageBody(QStringLiteral("<html><head></head><body><p id=\"p\">A &amp; B at {EXENAME}</p></body>"
                                    "<p>after the body</p></html>"));
    const QString expected = QStringLiteral("A & B at ") + CWebPageView::ProgramPath();
    EXPECT_EQ(S(view.PageBody()), S(QStringLiteral("<p id=\"p\">") + expected + QStringLiteral("</p>")));
    ASSERT_TRUE(WaitForBody(view, expected));
    EXPECT_FALSE(BodyText(view).contains(QStringLiteral("after the body")));

    QString outer;
    bool read = false;
    ASSERT_TRUE(view.GetBodyOuterHtml([&](bool ok, const QString& html) {
        read = ok;
        outer = html;
    }));
    ASSERT_TRUE(RunEventsUntil([&] { return read; }));
    EXPECT_TRUE(outer.startsWith(QStringLiteral("<body>"))) << S(outer);
    EXPECT_TRUE(outer.contains(QStringLiteral("<p id=\"p\">A &amp; B at "))) << S(outer);
}

// Only http and https addresses reach the desktop; any other scheme is
// refused on the status bar.
TEST_F(WebPagesTest, OnlyWebAddressesOpenOutside) {
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "/usr/bin/xterm"}) {
        frame.m_strStatus.clear();
        EXPECT_FALSE(OpenUrl(QString::fromLatin1(url))) << url;
        EXPECT_EQ(frame.m_strStatus, QString::fromUtf16(BrowserLinks::kNotWebMessage)) << url;
    }
    EXPECT_TRUE(g_opened.isEmpty());
    EXPECT_TRUE(OpenUrl(QStringLiteral("https://a.example/x")));
    EXPECT_EQ(g_opened, QStringList{QStringLiteral("https://a.example/x")});
}

TEST_F(WebPagesTest, NewWindowsAreRefused) {
    server.Serve(QStringLiteral("/opener"),
                 CFixtureWebServer::Page("<html><body><p>opener</p></body></html>"));
    server.Serve(QStringLiteral("/popup"), CFixtureWebServer::Page("<html><body><p>popup</p></body></html>"));
    server.Serve(QStringLiteral("/next"), CFixtureWebServer::Page("<html><body><p>next</p></body></html>"));
    CRecordingView view(ViewKind::Tweets, &doc);
    int loads = 0;
    QObject::connect(&view, &CWebPageView::DocumentCompleted, [&] { ++loads; });
    view.resize(400, 300);
    view.show();
    view.Navigate(server.Url(QStringLiteral("/opener")));
    ASSERT_TRUE(WaitForLoad(view, loads, 1));
    const qsizetype windows = QApplication::topLevelWidgets().size();

    view.Page()->runJavaScript(QStringLiteral("window.open('/popup', '_blank');"));
    ASSERT_TRUE(RunEventsUntil([&] { return !view.m_newWindows.isEmpty(); }));
    EXPECT_EQ(S(view.m_newWindows.first().toString()), S(server.Url(QStringLiteral("/popup"))));

    // A later load in the view completes with the popup never fetched, no
    // window added and the view where it was sent.
    view.Navigate(server.Url(QStringLiteral("/next")));
    ASSERT_TRUE(WaitForLoad(view, loads, 2));
    ASSERT_TRUE(WaitForBody(view, QStringLiteral("next")));
    EXPECT_EQ(server.RequestCount(QStringLiteral("/popup")), 0);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

TEST_F(WebPagesTest, StrategyPagesShowTheirHeadingsAndPictures) {
    CStrategyView view(&doc);
    view.resize(900, 700);
    view.show();
    EXPECT_EQ(view.PageResource(), 139);
    view.OnInitialUpdate();
    ASSERT_TRUE(
        WaitForBody(view, QStringLiteral("Strategic Keyword Brainstorming and Idea Generation Software!")));
    EXPECT_TRUE(view.LocationUrl().startsWith(QStringLiteral("qrc:"))) << S(view.LocationUrl());

    // Each page in turn, and the first again.
    std::vector<const StrategyPages::StrategyPageRow*> rows;
    for (const auto& row : StrategyPages::StrategyPageTable)
        rows.push_back(&row);
    rows.push_back(&StrategyPages::StrategyPageTable.front());
    for (const StrategyPages::StrategyPageRow* row : rows) {
        SCOPED_TRACE(row->resource);
        view.SelectContent(TaskItems::ItemOfStrategyPage(row->resource));
        EXPECT_EQ(view.PageResource(), row->resource);
        const QString heading =
            RunScript(view, QStringLiteral("document.querySelector('h1') ? "
                                           "document.querySelector('h1').textContent : ''"))
                .toString();
        ASSERT_TRUE(RunEventsUntil([&] {
            return RunScript(view, QStringLiteral("document.querySelector('h1') ? "
                                                  "document.querySelector('h1').textContent : ''"))
                       .toString() == row->heading.toString();
        })) << S(heading);
        // The picture comes from the program's resources, drawn at its size.
        const QString picture = QStringLiteral("qrc:/IMAGE/%1.svg").arg(row->picture);
        ASSERT_TRUE(RunEventsUntil([&] {
            return RunScript(view,
                             QStringLiteral("(function(){ var i = document.images[0]; return i && i.complete "
                                            "&& i.naturalWidth > 0 ? i.src + ' ' + i.width : ''; })()"))
                       .toString() == picture + QStringLiteral(" 180");
        }));
    }
    // Another task item keeps the page.
    view.SelectContent(CommandIds::TaskNewsIdeas);
    EXPECT_EQ(view.PageResource(), 139);
}

namespace {

const CDateValue kMay1 = CDateValue::FromYmd(2014, 5, 1);

class TrendsViewTest : public WebPagesTest {
protected:
    void SetUp() override {
        WebPagesTest::SetUp();
        int row = -1;
        doc.FindOrAddTrendsRow(doc.m_GhsTrendsCache, QStringLiteral("USA;2014-05-01"), row);
        doc.m_GhsTrendsCache.SetCellText(row, QStringLiteral("RawData"),
                                         QStringLiteral("red shoes\t2014-05-01 10:20:30\tx\ty\n"
                                                        "blue shoes\t2014-05-01 11:00:00\tx\ty\n"));
        view = std::make_unique<CTrendsWebView>(&doc);
        view->SetSelectionSource([this] { return selection; });
        QObject::connect(view.get(), &CWebPageView::DocumentCompleted, [this] { ++loads; });
        view->resize(1000, 600);
        view->show();
        view->OnInitialUpdate();
    }
    void TearDown() override {
        view.reset();
        WebPagesTest::TearDown();
    }
    bool Enabled(int id) {
        CCmdUI ui(id);
        return view->OnUpdateCmdUI(ui) && ui.m_bEnabled;
    }
    // Clicks an element of the page (a script expression) the way a user's
    // click reaches the engine.
    void Click(const QString& element) { RunScript(*view, element + QStringLiteral(".click()")); }

    std::optional<TrendsSelection> selection =
        TrendsSelection{kTopSearchesSource, QStringLiteral("USA"), kMay1};
    std::unique_ptr<CTrendsWebView> view;
    int loads = 0;
};

} // namespace

TEST_F(TrendsViewTest, ShowsTheCachedAnswerAndFollowsTheChoice) {
    ASSERT_TRUE(WaitForBody(*view, QStringLiteral("red shoes")));
    EXPECT_TRUE(view->LocationUrl().startsWith(QStringLiteral("qrc:"))) << S(view->LocationUrl());
    const QString text = BodyText(*view);
    EXPECT_TRUE(text.contains(QStringLiteral("Find the top search phrases"))) << S(text);
    EXPECT_TRUE(text.contains(QStringLiteral("blue shoes")));
    EXPECT_TRUE(text.contains(QStringLiteral("2014-05-01 10:20"))) << S(text);
    EXPECT_EQ(RunScript(*view, QStringLiteral("document.querySelectorAll('.row').length")).toInt(), 2);
    // The template's style sheet is applied: the phrase column is laid out.
    EXPECT_EQ(RunScript(*view, QStringLiteral("document.querySelector('.phrasebox').offsetWidth")).toInt(),
              202);
    EXPECT_TRUE(Enabled(CTrendsWebView::kCopy));
    EXPECT_TRUE(Enabled(CTrendsWebView::kEditAndExport));

    ASSERT_TRUE(view->OnCmdMsg(CTrendsWebView::kCopy));
    EXPECT_EQ(S(QApplication::clipboard()->text()), "red shoes\nblue shoes\n");

    // Another day has no answer: the body says what to do instead and the
    // commands go grey.
    selection->date = kMay1.AddDays(1);
    view->OnUpdate();
    ASSERT_TRUE(RunEventsUntil([&] { return BodyText(*view).contains(QStringLiteral("No trends stored")); }))
        << S(BodyText(*view));
    EXPECT_FALSE(BodyText(*view).contains(QStringLiteral("blue shoes")));
    EXPECT_FALSE(Enabled(CTrendsWebView::kCopy));
    EXPECT_FALSE(Enabled(CTrendsWebView::kEditAndExport));
    // No choice at all: the same.
    selection.reset();
    view->OnUpdate();
    EXPECT_TRUE(view->GetCurrentTrendsData().isEmpty());
    EXPECT_EQ(loads, 1); // the template was loaded once
}

TEST_F(TrendsViewTest, AnalyzeLinksResearchAndOtherLinksOpenOutside) {
    ASSERT_TRUE(WaitForBody(*view, QStringLiteral("red shoes")));
    const QString location = view->LocationUrl();

    // Pointing at it says what it does.
    const QString analyze = QStringLiteral("document.querySelector('a[href^=\"{{lu:\"]')");
    const QVariantList box =
        RunScript(*view, QStringLiteral("(function(){ var r = %1.getBoundingClientRect(); "
                                        "return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                             .arg(analyze))
            .toList();
    ASSERT_EQ(box.size(), 2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QWidget* surface = view->Browser()->focusProxy();
    ASSERT_NE(surface, nullptr);
    const QPoint at(box[0].toInt(), box[1].toInt());
    ASSERT_TRUE(RunEventsUntil([&] {
        QTest::mouseMove(surface, at + QPoint(frame.m_strStatus.isEmpty() ? 0 : 1, 0));
        return !frame.m_strStatus.isEmpty();
    })) << at.x()
        << "," << at.y();
    EXPECT_EQ(S(frame.m_strStatus), "Analyze: red shoes");

    Click(analyze);
    ASSERT_TRUE(RunEventsUntil([&] { return !m_researched.isEmpty(); }));
    EXPECT_EQ(m_researched, QStringList{QStringLiteral("red shoes")});

    // The Google link of the second row goes to the user's browser.
    Click(QStringLiteral("document.querySelectorAll('.row')[1].querySelectorAll('a')[1]"));
    ASSERT_TRUE(RunEventsUntil([&] { return !g_opened.isEmpty(); }));
    EXPECT_EQ(S(g_opened.first()), "https://www.google.com/search?num=100&q=blue+shoes");

    // Neither navigated: the page is the same document with its rows.
    EXPECT_EQ(S(view->LocationUrl()), S(location));
    EXPECT_TRUE(BodyText(*view).contains(QStringLiteral("blue shoes")));
    EXPECT_EQ(loads, 1);

    // A page asking for a new window gets the same treatment: no window.
    RunScript(*view, QStringLiteral("var a = document.createElement('a'); a.href = '{{lu:#green shoes}}'; "
                                    "a.target = '_blank'; a.id = 'nw'; document.body.appendChild(a); 1"));
    Click(QStringLiteral("document.getElementById('nw')"));
    ASSERT_TRUE(RunEventsUntil([&] { return m_researched.size() == 2; }));
    EXPECT_EQ(S(m_researched.last()), "green shoes");
    EXPECT_EQ(loads, 1);
}

TEST_F(WebPagesTest, TweetsAreHarvestedFromTheLoadedPage) {
    server.Serve(QStringLiteral("/search"), CFixtureWebServer::Page(TestSupport::ReadAll(
                                                TestSupport::Fixture("twitter-search-body-tweets.html"))));
    server.Serve(QStringLiteral("/empty"),
                 CFixtureWebServer::Page("<html><body><p>no tweets</p></body></html>"));
    int row = -1;
    doc.FindOrAddKeywordRow(QStringLiteral("red shoes"), row);
    ASSERT_GE(row, 0);
    QStringList updates;
    QObject::connect(&doc, &COrmondDoc::ResearchRowChanged,
                     [&](const QString& keyword, const QString& source) { updates << keyword + u'/' + source; });

    // Out of sight, as in the frame's second row.
    CTwitterView view(&doc);
    QList<bool> harvests;
    QObject::connect(&view, &CTwitterView::Harvested, [&](bool stored) { harvests << stored; });

    // A page without tweets keeps the keyword awaited.
    view.AwaitTweets(QStringLiteral("red shoes"), server.Url(QStringLiteral("/empty")));
    EXPECT_TRUE(view.IsSilent());
    ASSERT_TRUE(RunEventsUntil([&] { return harvests.size() == 1; }));
    EXPECT_FALSE(harvests.last());
    EXPECT_EQ(S(view.AwaitedKeyword()), "red shoes");

    view.AwaitTweets(QStringLiteral("red shoes"), server.Url(QStringLiteral("/search?q=red%20shoes")));
    ASSERT_TRUE(RunEventsUntil([&] { return harvests.size() == 2; }));
    EXPECT_TRUE(harvests.last());
    EXPECT_TRUE(view.AwaitedKeyword().isEmpty());
    const QString tweets = doc.m_ResearchTable.GetCellText(row, ResearchColumns::kTweets.toString());
    EXPECT_EQ(tweets, QString::fromUtf16(u"Great sale \u2013 now\nNew  #shoes  in store\n")) << S(tweets);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(updates, QStringList{"red shoes/Tweets"});

    // The same address again is not loaded again.
    view.AwaitTweets(QStringLiteral("red shoes"), server.Url(QStringLiteral("/search?q=red%20shoes")));
    EXPECT_EQ(S(view.AwaitedKeyword()), "red shoes");
    view.NavigateIfChanged(server.Url(QStringLiteral("/empty")));
    ASSERT_TRUE(RunEventsUntil([&] { return harvests.size() == 3; }));
    EXPECT_EQ(server.RequestCount(QStringLiteral("/search?q=red%20shoes")), 1);
    // The status bar hears nothing from this view.
    EXPECT_TRUE(frame.m_strStatus.isEmpty());
}

namespace {

// The whole workbench: the trends controls of the ribbon drive the trends view.
class TrendsControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CWebPageView::CanRunWebEngine());
        CModalSeam::Reset();
        CModalSeam::SetTestMode(true);
    }
    void TearDown() override {
        app.reset();
        CModalSeam::Reset();
    }
    void Start() {
        app = std::make_unique<COrmondApp>();
        ASSERT_TRUE(app->InitInstance({}));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    CMainFrame* Frame() const { return app->Frame(); }
    QComboBox* Sources() const { return Frame()->Ribbon()->ComboBox(CommandIds::TrendsSourceBox); }
    QComboBox* Regions() const { return Frame()->Ribbon()->ComboBox(CommandIds::TrendsRegionBox); }
    QDateEdit* Picker() const { return Frame()->Ribbon()->DatePicker(CommandIds::TrendsDatePicker); }
    CTrendsWebView* TrendsView() const {
        return dynamic_cast<CTrendsWebView*>(Frame()->FindDocumentView(ViewKind::Trends));
    }
    void ChooseSource(int index) {
        Sources()->setCurrentIndex(index);
        ASSERT_TRUE(CCommandRouter::Instance().Execute(CommandIds::TrendsSourceBox));
    }
    void CacheAnswer(CPivotedTableData& cache, const QString& key, const QString& raw) {
        int row = -1;
        app->Document()->FindOrAddTrendsRow(cache, key, row);
        cache.SetCellText(row, QStringLiteral("RawData"), raw);
    }

    TestSupport::ScopedSettingsHome home;
    CFixtureWebServer server;
    std::unique_ptr<COrmondApp> app;
};

} // namespace

TEST_F(TrendsControlsTest, TheStartShowsTheIntroductionOnceTheBrowserComes) {
    // As the program starts: the window is built and painted before the
    // browser engine is loaded.
    CWebPageView::HoldBrowsers();
    Start();
    Frame()->show();
    auto* view = dynamic_cast<CStrategyView*>(Frame()->TopView());
    ASSERT_TRUE(view);
    QApplication::processEvents();
    EXPECT_EQ(Frame()->TopView(), view) << "the start's view is made once";
    CWebPageView::ReleaseBrowsers();
    ASSERT_TRUE(WaitForBody(*view, QStringLiteral("Strategic Keyword Brainstorming and Idea Generation Software!")));
    EXPECT_EQ(Frame()->TaskPanel()->HighlightedItem(), CommandIds::TaskStrategyIntroduction);
}

TEST_F(TrendsControlsTest, ChoicesRetrievalAndTheDate) {
    // Every outside service is this server: the research an Analyze link
    // starts stays on 127.0.0.1.
    ASSERT_TRUE(server.IsListening());
    for (const char* key : {"Google", "Yahoo", "Bing", "Amazon US", "Amazon UK", "Amazon DE", "eBay US",
                            "eBay UK", "eBay DE", "eBay IT", "eBay Items", "Twitter", "Google News",
                            "Google Trends", "Keyword Planner", "Page Service", "DuckDuckGo", "Trends Feed",
                            "Social Reddit", "Social Mastodon"})
        CSettingsStore::WriteProfileString(u"Service Addresses", QString::fromLatin1(key),
                                           server.Url(QString()));
    for (const char* key : {"Suggest Google", "Suggest YouTube", "Suggest Bing", "Suggest DuckDuckGo"})
        CSettingsStore::WriteProfileString(u"Service Addresses", QString::fromLatin1(key),
                                           QStringLiteral(""));
    CSettingsStore::WriteProfileInt(u"GHS Trends", u"Region", 9);
    CSettingsStore::WriteProfileString(u"GHS Trends", u"Date", QStringLiteral("2014-05-01 10:20"));
    Start();
    Frame()->Ribbon()->SetCurrentTab(QStringLiteral("Trends"));
    ASSERT_NE(TrendsView(), nullptr);
    // The first source without a trends service: every country of the
    // trending-searches feed.
    EXPECT_EQ(Sources()->currentIndex(), 0);
    ASSERT_EQ(Regions()->count(), TrendsFeedCountries().size());
    EXPECT_EQ(S(Regions()->currentText()), "United States");
    // The box widens to the longest country ("Bosnia and Herzegovina").
    for (int i = 0; i < Regions()->count(); ++i)
        EXPECT_GT(Regions()->width(), Regions()->fontMetrics().horizontalAdvance(Regions()->itemText(i)) + 16)
            << S(Regions()->itemText(i));
    Regions()->setCurrentIndex(Regions()->findText(QStringLiteral("United Kingdom")));
    ASSERT_TRUE(CCommandRouter::Instance().Execute(CommandIds::TrendsRegionBox));
    EXPECT_EQ(S(CSettingsStore::GetProfileString(u"Twitter Trends", u"Region Name")), "United Kingdom");

    // The other source brings back its regions, region and day.
    CacheAnswer(app->Document()->m_GhsTrendsCache, QStringLiteral("Hong Kong;2014-05-01"),
                QStringLiteral("cached phrase\t2014-05-01 10:20:30\tx\ty\n"));
    ChooseSource(1);
    ASSERT_EQ(Regions()->count(), 12);
    EXPECT_EQ(S(Regions()->currentText()), "Hong Kong");
    EXPECT_EQ(Picker()->date(), QDate(2014, 5, 1));
    EXPECT_EQ(CSettingsStore::GetProfileInt(u"Settings", u"Trend Source", -1), 1);
    const auto selection = CTrendsCommands::GetTrendsSelection();
    ASSERT_TRUE(selection);
    EXPECT_EQ(S(TrendsKey(selection->strRegion, selection->date)), "Hong Kong;2014-05-01");
    ASSERT_TRUE(WaitForBody(*TrendsView(), QStringLiteral("cached phrase")));
    EXPECT_TRUE(CCommandRouter::Instance().Update(CommandIds::EditCopy).m_bEnabled);

    // Edit && Export offers the phrases in the keyword edit dialog.
    QString edited;
    CModalSeam::PushDialog([&](QDialog* dlg) {
        if (auto* edit = qobject_cast<CKwEditDlg*>(dlg))
            edited = edit->GetText();
        return false;
    });
    ASSERT_TRUE(CCommandRouter::Instance().Execute(CommandIds::EditAndExport));
    EXPECT_EQ(S(edited.trimmed()), "cached phrase");

    // Without a service address "Retrieve Data" for Top Searches says that it
    // needs one and queues nothing.
    ASSERT_TRUE(CCommandRouter::Instance().Execute(CommandIds::TrendsRetrieve));
    EXPECT_EQ(Frame()->StatusMessage(), TrendsRequestMessage(TrendsRequestResult::SearchesNeedService));
    EXPECT_TRUE(Frame()->Requests()->PendingRequests().isEmpty());

    // With one, the answer (through the lookups' routing of finished
    // requests) replaces the cached one and the page follows.
    server.Serve(QStringLiteral("/svc"),
                 CFixtureWebServer::Page("<pre>\nfresh phrase\t2014-05-01 12:00:00\tx\ty\n"));
    CSettingsStore::Set(SettingsKeys::ServiceTrends, server.Url(QStringLiteral("/svc?")));
    ASSERT_TRUE(CCommandRouter::Instance().Execute(CommandIds::TrendsRetrieve));
    ASSERT_EQ(Frame()->Requests()->PendingRequests().size(), 1);
    EXPECT_TRUE(Frame()->Requests()->PendingRequests().first().endsWith(
        QStringLiteral("::Hong Kong;2014-05-01;100::ghs")));
    Frame()->OnHeartbeat();
    ASSERT_TRUE(WaitForBody(*TrendsView(), QStringLiteral("fresh phrase")));
    EXPECT_FALSE(BodyText(*TrendsView()).contains(QStringLiteral("cached phrase")));

    // An Analyze link researches its phrase on the "Research" tab.
    RunScript(*TrendsView(), QStringLiteral("document.querySelector('a[href^=\"{{lu:\"]').click()"));
    ASSERT_TRUE(RunEventsUntil([&] { return Frame()->CurrentTabCaption() == QStringLiteral("Research"); }));
    EXPECT_GE(app->Document()->m_ResearchTable.FindRowByText(ResearchColumns::kKeyword.toString(),
                                                             QStringLiteral("fresh phrase")),
              0);
    // Its lookups start at once; they are stopped before the page is looked at again.
    Frame()->Requests()->StopAll();
    ASSERT_TRUE(RunEventsUntil([&] { return !Frame()->Requests()->IsLookupActive(); }));
    Frame()->Ribbon()->SetCurrentTab(QStringLiteral("Trends"));
    ASSERT_NE(TrendsView(), nullptr);
    // The view in front at each look: the tab's view may be made anew meanwhile.
    // A page made anew loads slowly on a busy machine: more time than one wait.
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            CWebPageView* view = TrendsView();
            return view && view->IsDocumentComplete() && BodyText(*view).contains(QStringLiteral("fresh phrase"));
        },
        90000)) << [&] {
            CWebPageView* view = TrendsView();
            if (!view)
                return std::string("no view");
            return "complete " + std::to_string(view->IsDocumentComplete()) + " at " + S(view->LocationUrl()) +
                   " reads: " + S(BodyText(*view));
        }();

    // A date changed in the picker is shown and remembered at the next beat.
    Picker()->setDate(QDate(2014, 5, 2));
    Frame()->OnHeartbeat();
    EXPECT_TRUE(
        CSettingsStore::GetProfileString(u"GHS Trends", u"Date").startsWith(QStringLiteral("2014-05-02")));
    ASSERT_TRUE(
        RunEventsUntil([&] { return !BodyText(*TrendsView()).contains(QStringLiteral("fresh phrase")); }));
    EXPECT_FALSE(CCommandRouter::Instance().Update(CommandIds::EditCopy).m_bEnabled);

    // "Set Today's Date" until the picker shows today.
    EXPECT_TRUE(CCommandRouter::Instance().Update(CommandIds::TrendsSetToday).m_bEnabled);
    ASSERT_TRUE(CCommandRouter::Instance().Execute(CommandIds::TrendsSetToday));
    EXPECT_EQ(Picker()->date(), QDate::currentDate());
    EXPECT_FALSE(CCommandRouter::Instance().Update(CommandIds::TrendsSetToday).m_bEnabled);
    EXPECT_TRUE(CSettingsStore::GetProfileString(u"GHS Trends", u"Date")
                    .startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    // No day after today can be picked, and the limit follows the calendar.
    Picker()->setDate(QDate::currentDate().addDays(1));
    EXPECT_EQ(Picker()->date(), QDate::currentDate());
    Picker()->setMaximumDate(QDate::currentDate().addDays(-1)); // as if started yesterday
    Frame()->OnHeartbeat();
    EXPECT_EQ(Picker()->maximumDate(), QDate::currentDate());

    // The next start restores the remembered day of the remembered source.
    CSettingsStore::WriteProfileString(u"GHS Trends", u"Date", QStringLiteral("2013-08-15 09:00"));
    app.reset();
    Start();
    EXPECT_EQ(Sources()->currentIndex(), 1);
    EXPECT_EQ(Picker()->date(), QDate(2013, 8, 15));
}
