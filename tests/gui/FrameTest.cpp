/*
 * Runs the whole workbench in-process through COrmondApp, with every prompt and dialog recorded
 * and answered by CModalSeam in test mode. It checks the view first shown, what each ribbon tab or
 * task item puts in place, refusing to close, save prompts, the help and tray commands, and
 * settings carried over to the next run. Each test has its own settings home; Start builds a fresh
 * app and then drains posted events, because the frame posts part of its own work instead of doing
 * it at once. A last test paints the task panel on its own to check its highlight.
 */
#include "core/app/CSettingsStore.h"
#include "core/app/SettingsKeys.h"
#include "core/project/COrmondDoc.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/COrmondApp.h"
#include "gui/app/CSettingsDlg.h"
#include "gui/app/CTaskPanel.h"
#include "gui/app/Manual.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/CommandIds.h"
#include "gui/command/OpenUrl.h"
#include "gui/listui/CXTListCtrlEx.h"
#include "gui/ribbon/CRibbonBar.h"
#include "gui/ribbon/CCustomizeDialog.h"
#include "support/QtEventLoop.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class FrameTest : public ::testing::Test {
protected:
    // The seam is cleared and put in test mode before any app exists, so answers queued by a test
    // are the only ones used and messages from earlier tests are gone.
    void SetUp() override {
        CModalSeam::Reset();
        CModalSeam::SetTestMode(true);
    }
    void TearDown() override {
        // The app goes first, while the test's settings home still exists, so whatever it writes
        // on destruction lands there; TaskPanelWidthComesBackInTheNextRun depends on this.
        app.reset();
        CModalSeam::Reset();
    }
    // Lets posted commands run, and the commands they post in turn.
    static void Settle() { TestSupport::ProcessPostedEvents(); }
    // Every file a test makes lives inside the temporary settings home.
    QString PathOf(const QString& name) const { return QDir(home.Path()).filePath(name); }
    // Starts the workbench with these arguments and lets posted commands run.
    bool Start(const QStringList& args = {}) {
        // The new app is built before an earlier one is released by the assignment, so tests that
        // start twice reset the old one themselves first.
        app = std::make_unique<COrmondApp>();
        const bool ok = app->InitInstance(args);
        // Posted start-up commands run before the result is returned, so callers see the frame
        // after they ran, even when InitInstance failed.
        Settle();
        return ok;
    }
    // Saves a project with "alpha" in keyword list 0 and, when keyword is given, one base keyword
    // row; a failed save is recorded as a test failure but the path is still returned.
    QString SavedProject(const QString& name, const QString& keyword = QString()) {
        COrmondDoc doc;
        // row is only an out-parameter of FindOrAddKeywordRow and is not read.
        int row;
        if (!keyword.isEmpty())
            doc.FindOrAddKeywordRow(keyword, row);
        doc.m_KeywordLists[0] << "alpha";
        const QString path = PathOf(name);
        EXPECT_TRUE(doc.SaveDocument(path).ok);
        return path;
    }

    TestSupport::ScopedSettingsHome home;
    std::unique_ptr<COrmondApp> app;
};

} // namespace

TEST_F(FrameTest, FirstStartShowsNewProject) {
    ASSERT_TRUE(Start());
    // The core reports the count from before this run (0), while the stored count is already 1.
    EXPECT_EQ(app->Core().m_nRunCount, 0);
    EXPECT_EQ(CSettingsStore::GetProfileInt(u"Settings", u"Run Count", -1), 1);
    EXPECT_EQ(app->Document()->GetTitle(), "Untitled");
    // No base keywords: the start view is the introduction page.
    EXPECT_EQ(app->Frame()->SelectedTaskItem(), CommandIds::TaskStrategyIntroduction);
    EXPECT_EQ(app->Frame()->TopView()->Kind(), ViewKind::Strategy);
    EXPECT_TRUE(app->Frame()->TweetsView()->isHidden());
    EXPECT_TRUE(app->Frame()->windowTitle().startsWith("Untitled"));
}

TEST_F(FrameTest, NamedFileOpensAndSkipsAutoLoad) {
    const QString named = SavedProject("named.LXWB", "red shoes");
    const QString last = SavedProject("last.LXWB");
    // A recent file is set so that the named file is seen to win over auto-loading it.
    CSettingsStore::WriteProfileString(u"Recent File List", u"File1", last);
    ASSERT_TRUE(Start({named}));
    EXPECT_EQ(app->Document()->GetTitle(), "named.LXWB");
    // With base keywords the start view is the news ideas.
    EXPECT_EQ(app->Frame()->SelectedTaskItem(), CommandIds::TaskNewsIdeas);
    EXPECT_EQ(app->Frame()->TopView()->Kind(), ViewKind::Results);
    EXPECT_FALSE(app->Frame()->TweetsView()->isVisible());
}

TEST_F(FrameTest, AutoLoadFollowsTheSwitchesAndTheSetting) {
    const QString last = SavedProject("last.LXWB");
    const struct {
        QStringList args;
        int enable;
        bool loads;
    } cases[] = {
        {{}, 1, true}, {{"/dlo"}, 1, false}, {{"-init"}, 1, false}, {{"-DLO"}, 1, true}, {{}, 0, false},
    };
    for (const auto& c : cases) {
        CSettingsStore::WriteProfileString(u"Recent File List", u"File1", last);
        CSettingsStore::WriteProfileInt(u"Settings", u"Enable Auto DocLoad", c.enable);
        ASSERT_TRUE(Start(c.args));
        EXPECT_EQ(app->Document()->GetTitle() == "last.LXWB", c.loads) << c.args.join(' ').toStdString();
        // Each case starts a fresh app.
        app.reset();
    }
}

TEST_F(FrameTest, BadNamedFileEndsStartUp) {
    // Four bytes of text are not a project, so Start returns false after showing the format
    // message.
    QFile f(PathOf("bad.LXWB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("junk");
    f.close();
    EXPECT_FALSE(Start({f.fileName()}));
    ASSERT_FALSE(CModalSeam::Messages().isEmpty());
    EXPECT_EQ(CModalSeam::Messages().last(), "Unexpected file format.");
}

TEST_F(FrameTest, TabsPutTheirViewsInPlace) {
    ASSERT_TRUE(Start());
    CMainFrame* f = app->Frame();
    const struct {
        QString tab;
        ViewKind view;
        bool taskPanel, basePane, countPanes, busyPane;
    } cases[] = {
        {"Trends", ViewKind::Trends, false, false, false, false},
        {"Workshop", ViewKind::KwListTab, false, false, false, false},
        {"Kw Database", ViewKind::KwDatabase, false, false, true, false},
        {"Research", ViewKind::Strategy, true, false, false, true},
    };
    // Settle follows each tab change because the views and panes change through posted commands;
    // the tweets view stays hidden in every case.
    for (const auto& c : cases) {
        f->OnRibbonTabChanged(c.tab);
        Settle();
        EXPECT_EQ(f->TopView()->Kind(), c.view) << c.tab.toStdString();
        EXPECT_EQ(f->IsTaskPanelShown(), c.taskPanel) << c.tab.toStdString();
        EXPECT_EQ(f->IsBasePaneOpen(), c.basePane) << c.tab.toStdString();
        EXPECT_EQ(f->AreCountPanesShown(), c.countPanes) << c.tab.toStdString();
        EXPECT_EQ(f->IsBusyPaneShown(), c.busyPane) << c.tab.toStdString();
        EXPECT_TRUE(f->TweetsView()->isHidden());
    }
}

TEST_F(FrameTest, TaskItemsChooseViewsAndPane) {
    ASSERT_TRUE(Start());
    CMainFrame* f = app->Frame();
    f->SelectTaskItem(CommandIds::TaskNewsIdeas);
    Settle();
    CView* results = f->TopView();
    EXPECT_EQ(results->Kind(), ViewKind::Results);
    EXPECT_TRUE(f->IsBasePaneOpen());
    EXPECT_EQ(app->Document()->CurrentView(), ResearchView::NewsIdeas);
    // NewsIdeas again: the frame must keep the existing Results view object, which is checked by
    // pointer.
    f->SelectTaskItem(CommandIds::TaskNewsIdeas); // the same kind: the view stays
    Settle();
    EXPECT_EQ(f->TopView(), results);
    // A task item of the list kind swaps the view, closes the base keyword pane and moves the
    // panel highlight to that item.
    f->SelectTaskItem(CommandIds::TaskMiscellaneousKeywords);
    Settle();
    EXPECT_EQ(f->TopView()->Kind(), ViewKind::KwList);
    EXPECT_FALSE(f->IsBasePaneOpen());
    EXPECT_EQ(f->TaskPanel()->HighlightedItem(), CommandIds::TaskMiscellaneousKeywords);
}

// Research, then another tab before the research view came: that tab's view stays.
TEST_F(FrameTest, TabChosenBeforeTheTaskViewComesKeepsItsView) {
    ASSERT_TRUE(Start());
    CMainFrame* f = app->Frame();
    // No Settle comes between the three calls, so the view the task item asked for is still
    // pending when the other tab is chosen.
    for (const QString& tab : {QStringLiteral("Trends"), QStringLiteral("Workshop"), QStringLiteral("Kw Database")}) {
        f->OnRibbonTabChanged(QStringLiteral("Research"));
        f->SelectTaskItem(CommandIds::TaskNewsIdeas);
        f->OnRibbonTabChanged(tab);
        Settle();
        EXPECT_NE(f->TopView()->Kind(), ViewKind::Results) << tab.toStdString();
        EXPECT_FALSE(f->IsBasePaneOpen()) << tab.toStdString();
    }
}

TEST_F(FrameTest, RegionPane) {
    ASSERT_TRUE(Start());
    const struct {
        QString region, shown;
    } cases[] = {{"us", "EN"}, {"us:x", "EN"}, {"de", "DE"}, {"it:ab", "IT"}, {"", ""}};
    for (const auto& c : cases) {
        app->Document()->m_strMarketRegion = c.region;
        app->Frame()->RefreshBaseKeywordPane(-1);
        EXPECT_EQ(app->Frame()->RegionPaneText(), c.shown) << c.region.toStdString();
    }
}

TEST_F(FrameTest, ClosingIsRefusedWhileLookupsRun) {
    ASSERT_TRUE(Start());
    CMainFrame* f = app->Frame();
    bool active = false, pending = true;
    // The frame's lookup hooks are replaced, so the test decides alone whether a lookup is active
    // or requests are pending; StopAll only clears pending.
    f->m_isLookupActive = [&] { return active; };
    f->m_hasPendingRequests = [&] { return pending; };
    f->m_stopAll = [&] { pending = false; };
    active = false;
    // StopAll is enabled while requests are pending, though no lookup is active.
    EXPECT_TRUE(CCommandRouter::Instance().Update(CommandIds::StopAll).m_bEnabled);
    // Answered No: the window stays and the lookups go on.
    CModalSeam::PushAnswer(CModalSeam::No);
    EXPECT_FALSE(f->close());
    // The refusal prompt is the two constants joined with nothing between them.
    EXPECT_EQ(CModalSeam::Messages().last(),
              QString::fromLatin1(CMainFrame::kCloseRefusal) + QString::fromLatin1(CMainFrame::kStopAndQuit));
    EXPECT_TRUE(pending);
    EXPECT_TRUE(CCommandRouter::Instance().Execute(CommandIds::StopAll));
    // Once nothing is pending and no lookup is active, StopAll turns disabled.
    EXPECT_FALSE(CCommandRouter::Instance().Update(CommandIds::StopAll).m_bEnabled);
    active = true; // a request still running
    CModalSeam::PushAnswer(CModalSeam::No);
    // An active lookup alone is enough for closing to be refused.
    EXPECT_FALSE(f->close());
    // Stop and quit.
    pending = true;
    CModalSeam::PushAnswer(CModalSeam::Yes);
    // Yes runs the stop hook and lets the window close, so pending reads false afterwards.
    EXPECT_TRUE(f->close());
    EXPECT_FALSE(pending);
}

TEST_F(FrameTest, SavePromptAnsweredThroughTheSeam) {
    ASSERT_TRUE(Start());
    COrmondDoc* doc = app->Document();
    const QString path = PathOf("p.LXWB");
    // Saving an untitled project asks the seam for a name; the returned name lacks the extension,
    // and ".LXWB" is added to it.
    CModalSeam::PushFileName(PathOf("p")); // the extension is added
    ASSERT_TRUE(CCommandRouter::Instance().Execute(CommandIds::FileSave));
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(app->RecentFiles().value(0), path);

    doc->m_KeywordLists[1] << "changed";
    doc->SetModifiedFlag(true);
    CModalSeam::PushAnswer(CModalSeam::Cancel);
    // Cancel at the save prompt stops the new project and keeps the unsaved change.
    EXPECT_FALSE(app->NewDocument());
    EXPECT_EQ(doc->m_KeywordLists[1].size(), 1);
    EXPECT_EQ(CModalSeam::Messages().last(), "Save changes to p.LXWB?");

    CModalSeam::PushAnswer(CModalSeam::Yes);
    // Yes saves into the same path before the new project starts, which the separate document read
    // back confirms.
    EXPECT_TRUE(app->NewDocument());
    COrmondDoc check;
    ASSERT_TRUE(check.OpenDocument(path).ok);
    EXPECT_EQ(check.m_KeywordLists[1], QStringList{"changed"});
    EXPECT_TRUE(doc->m_KeywordLists[1].isEmpty());

    doc->SetModifiedFlag(true);
    CModalSeam::PushAnswer(CModalSeam::No);
    // No discards the change, and opening reloads the saved list.
    EXPECT_TRUE(app->OpenDocumentFile(path));
    EXPECT_EQ(doc->m_KeywordLists[1], QStringList{"changed"});
}

TEST_F(FrameTest, CustomizeCommandsOpenTheirPage) {
    ASSERT_TRUE(Start());
    const struct {
        int id;
        CCustomizeDialog::Page page;
    } cases[] = {{CommandIds::Customize, CCustomizeDialog::ToolbarsPage}, {CommandIds::CustomizeQuickAccess, CCustomizeDialog::QuickAccessPage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        int shown = -1;
        QStringList pages;
        // The callback reads the page the dialog opened on and its tab titles; both commands show
        // the same five tabs, and only the starting page differs.
        CModalSeam::PushDialog([&](QDialog* d) {
            auto* dialog = qobject_cast<CCustomizeDialog*>(d);
            if (!dialog)
                return false;
            shown = dialog->CurrentPage();
            if (auto* tabs = dialog->findChild<QTabWidget*>())
                for (int i = 0; i < tabs->count(); ++i)
                    pages << tabs->tabText(i);
            return false;
        });
        ASSERT_TRUE(CCommandRouter::Instance().Execute(c.id));
        EXPECT_EQ(shown, c.page);
        EXPECT_EQ(pages,
                  (QStringList{"Toolbars", "Commands", "Quick Access Toolbar", "Keyboard", "Options"}));
    }
}

TEST_F(FrameTest, ProjectWithADamagedCellOpensWithAWarning) {
    // A research row "kw" with an empty cell before "after"; the empty
    // cell's type code becomes one the tables never write.
    const QString path = PathOf("cell.LXWB");
    COrmondDoc doc;
    int row;
    doc.FindOrAddKeywordRow("kw", row);
    doc.m_ResearchTable.AddHeading("Gap");
    doc.m_ResearchTable.SetCellText(row, "After", "after");
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    QByteArray bytes = TestSupport::ReadAll(path);
    // "kw" is stored as UTF-16LE, four bytes; the offset steps past it and then two bytes more, to
    // the two zero bytes the next line requires.
    const qsizetype at = bytes.indexOf(QByteArray("k\0w\0", 4)) + 4 + 2;
    ASSERT_EQ(bytes.mid(at, 2).toHex(), "0000");
    // The two zero bytes are overwritten with a value the tables never write; the file is
    // otherwise left as saved.
    bytes.replace(at, 2, QByteArray::fromHex("0e00"));
    ASSERT_TRUE(TestSupport::WriteAll(path, bytes));

    ASSERT_TRUE(Start());
    // The damaged cell does not stop the open: the later cell reads intact, a warning names the
    // file, and the file still heads the recent list.
    EXPECT_TRUE(app->OpenDocumentFile(path));
    EXPECT_EQ(app->Document()->GetTitle(), "cell.LXWB");
    EXPECT_EQ(app->Document()->m_ResearchTable.GetCellText(0, "After"), "after");
    ASSERT_FALSE(CModalSeam::Messages().isEmpty());
    EXPECT_EQ(CModalSeam::Messages().last(), path + " holds a damaged value; that cell was read as empty.");
    EXPECT_EQ(app->RecentFiles().value(0), path);
}

TEST_F(FrameTest, UnhandledCommandsAreDisabled) {
    ASSERT_TRUE(Start());
    CCommandRouter& r = CCommandRouter::Instance();
    EXPECT_FALSE(
        r.Update(CommandIds::KwdbSetDataStorePath).m_bEnabled); // "Set data store path" has no handler
    EXPECT_TRUE(r.Update(CommandIds::FileNew).m_bEnabled);
    // KwdbShowKeywordList reads checked right after start.
    EXPECT_TRUE(r.Update(CommandIds::KwdbShowKeywordList).m_bChecked);
    EXPECT_TRUE(r.Update(CommandIds::ShowBaseKeywords).m_bEnabled);
}

TEST_F(FrameTest, NewProjectKeepsTheTabsOwnView) {
    ASSERT_TRUE(Start());
    CMainFrame* f = app->Frame();
    for (const auto& [tab, view] : {std::pair{QStringLiteral("Workshop"), ViewKind::KwListTab},
                                    std::pair{QStringLiteral("Kw Database"), ViewKind::KwDatabase}}) {
        f->OnRibbonTabChanged(tab);
        Settle();
        ASSERT_TRUE(app->NewDocument());
        Settle();
        EXPECT_EQ(f->TopView()->Kind(), view) << tab.toStdString();
    }
}

// The task panel keeps the width the last run left it with, under the keys
// that the settings table names.
// The start view decides the base keyword pane: open beside the news ideas
// of a project with base keywords, at the width the frame gives it on a
// first run, with its list; closed beside the introduction of a new one.
TEST_F(FrameTest, StartViewOpensOrClosesTheBaseKeywordPane) {
    const struct {
        const char* keyword;
        bool open;
    } cases[] = {{"", false}, {"red shoes", true}};
    for (const auto& c : cases) {
        // Each pass rewrites the same file, and app.reset() below lets the next pass start clean.
        const QString path = SavedProject(QStringLiteral("start.LXWB"), QString::fromLatin1(c.keyword));
        ASSERT_TRUE(Start({path})) << c.keyword;
        CMainFrame* f = app->Frame();
        EXPECT_EQ(f->IsBasePaneOpen(), c.open) << c.keyword;
        if (c.open) {
            ASSERT_TRUE(f->BaseKeywordListCtrl()) << c.keyword;
            EXPECT_EQ(f->BaseKeywordListCtrl()->GetItemCount(), 1);
            auto* pane = f->findChild<QDockWidget*>(QStringLiteral("BaseKeywordPane"));
            ASSERT_TRUE(pane);
            // The pane must come out within 10 pixels of 200 wide.
            EXPECT_NEAR(pane->width(), 200, 10);
        }
        app.reset();
    }
}

TEST_F(FrameTest, TaskPanelWidthComesBackInTheNextRun) {
    // The width is stored before the app exists, so the splitter must take it at start-up.
    ASSERT_TRUE(CSettingsStore::Set(SettingsKeys::TaskPanelWidth, 321));
    ASSERT_TRUE(Start());
    // The splitter is found by the object name the settings keys declare.
    auto* panels = app->Frame()->findChild<QSplitter*>(SettingsKeys::kSplitterName.toString());
    ASSERT_TRUE(panels);
    EXPECT_EQ(panels->sizes().value(0), 321);
    // qMax keeps the second pane at least 1 pixel wide; the width used afterwards is the one the
    // splitter reports, since it may differ from 290.
    panels->setSizes({290, qMax(1, panels->width() - 290)});
    const int width = panels->sizes().value(0);
    app.reset();
    // Destroying the app is what saves the width, so it is read only after the reset.
    EXPECT_EQ(CSettingsStore::Get(SettingsKeys::TaskPanelWidth), width);
}

// Knowledge Base and Home Page open the installed manual when no page
// service is set, and the service's pages when one is; "Extras..." shows
// only with a page service.
TEST_F(FrameTest, HelpCommandsOpenTheManualOrTheServicePages) {
    // The list is static so that a captureless lambda can reach it, and it is cleared because it
    // outlives each run.
    static QStringList opened;
    opened.clear();
    SetUrlOpener([](const QString& url) {
        opened << url;
        return true;
    });
    ASSERT_TRUE(Start());
    QWidget* extras = app->Frame()->Ribbon()->TabRowButton(CommandIds::Extras);
    ASSERT_NE(extras, nullptr);
    EXPECT_TRUE(extras->isHidden());
    const QString manual = Manual::Find();
    ASSERT_FALSE(manual.isEmpty()) << "the build renders the manual beside the manual page";
    EXPECT_TRUE(manual.endsWith("lexo-workbench.html")) << manual.toStdString();
    for (int id : {CommandIds::KnowledgeBase, CommandIds::HomePage})
        EXPECT_TRUE(CCommandRouter::Instance().Execute(id));
    // Without a page service both commands open the same local file URL of the manual, with no
    // message shown.
    EXPECT_EQ(opened, QStringList(2, QUrl::fromLocalFile(manual).toString()));
    EXPECT_TRUE(CModalSeam::Messages().isEmpty());

    // A page service set in the settings dialog: the maker's pages, and Extras.
    CModalSeam::PushDialog([](QDialog* d) {
        auto* dlg = qobject_cast<CSettingsDlg*>(d);
        // setText alone does not emit textEdited, so the signal is sent by hand for the dialog to
        // see the edit.
        dlg->AddressEdit(u"Page Service")->setText(QStringLiteral("http://127.0.0.1:9/p?x=1"));
        Q_EMIT dlg->AddressEdit(u"Page Service")->textEdited(QStringLiteral("http://127.0.0.1:9/p?x=1"));
        return true;
    });
    ASSERT_TRUE(CCommandRouter::Instance().Execute(CommandIds::AppSettings));
    EXPECT_FALSE(extras->isHidden());
    opened.clear();
    EXPECT_TRUE(CCommandRouter::Instance().Execute(CommandIds::KnowledgeBase));
    ASSERT_EQ(opened.size(), 1);
    // The page parameter is appended with "&" because the service address already has a query.
    EXPECT_TRUE(opened[0].startsWith("http://127.0.0.1:9/p?x=1&page=docs")) << opened[0].toStdString();
    // The opener is cleared so that later tests do not record into this list.
    SetUrlOpener(nullptr);
}

// The rendered manual is the README as a page.
TEST_F(FrameTest, ManualIsTheReadmeAsHtml) {
    const QString html = Manual::Html(QStringLiteral("# Lexo Workbench\n\nSome *words*.\n"));
    EXPECT_TRUE(html.contains("<html")) << html.toStdString();
    EXPECT_TRUE(html.contains("Lexo Workbench"));
    // Markdown emphasis comes out as an italic span in the page.
    EXPECT_TRUE(html.contains("<span style=\" font-style:italic;\">words</span>")) << html.toStdString();
}

// Without a tray the command says why instead of doing nothing.
TEST_F(FrameTest, SystemTrayWithoutATraySaysWhy) {
    ASSERT_TRUE(Start());
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()); // offscreen has none
    // The command reports success though it only shows one message, and the frame stays visible.
    EXPECT_TRUE(CCommandRouter::Instance().Execute(CommandIds::SendToTray));
    ASSERT_EQ(CModalSeam::Messages().size(), 1);
    EXPECT_TRUE(CModalSeam::Messages()[0].startsWith("This desktop has no system tray"));
    EXPECT_FALSE(app->Frame()->isHidden());
}

// Save As offers "Untitled.LXWB", or the first base keyword as the name.
TEST_F(FrameTest, SaveAsOffersTheFirstBaseKeywordOrUntitled) {
    ASSERT_TRUE(Start());
    // The seam gives no file name, so SaveAs returns false, but the name it offered is recorded.
    EXPECT_FALSE(app->SaveAs());
    ASSERT_FALSE(CModalSeam::FileDialogs().isEmpty());
    EXPECT_TRUE(CModalSeam::FileDialogs().last().endsWith("/Untitled.LXWB")) << CModalSeam::FileDialogs().last().toStdString();
    int row = 0;
    app->Document()->FindOrAddKeywordRow(QStringLiteral("red/blue shoes"), row);
    app->Document()->FindOrAddKeywordRow(QStringLiteral("hats"), row);
    EXPECT_FALSE(app->SaveAs());
    // The first base keyword is offered, with "/" turned into a space; later keywords do not
    // count.
    EXPECT_TRUE(CModalSeam::FileDialogs().last().endsWith("/red blue shoes.LXWB")) << CModalSeam::FileDialogs().last().toStdString();
}

// Right and Left on the ribbon's tab row walk the tabs and keep the focus
// there, though each tab brings its own view.
TEST_F(FrameTest, ArrowsOnTheTabRowKeepTheFocusThere) {
    ASSERT_TRUE(Start());
    // The frame is shown and made active so that focus can be checked at all.
    app->Frame()->show();
    app->Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->Frame()));
    CRibbonBar* ribbon = app->Frame()->Ribbon();
    ribbon->EnterKeyboardMode();
    QWidget* tabs = ribbon->findChild<QWidget*>(QStringLiteral("ribbonTabs"));
    ASSERT_EQ(QApplication::focusWidget(), tabs);
    // Three Right presses move tabs 0 to 1, 2 and 3; one Left then goes back to 2.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(tabs, Qt::Key_Right);
        Settle();
        EXPECT_EQ(ribbon->CurrentTab(), i + 1);
        EXPECT_EQ(QApplication::focusWidget(), tabs)
            << i << " " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }
    QTest::keyClick(tabs, Qt::Key_Left);
    Settle();
    EXPECT_EQ(ribbon->CurrentTab(), 2);
    EXPECT_EQ(QApplication::focusWidget(), tabs);
}

// The highlighted item stands on its yellow field, the others not; moving the
// highlight repaints both items at once.
TEST(TaskPanel, HighlightedItemIsPaintedApartAndRepaintedWhenItMoves) {
    TestSupport::ScopedSettingsHome home;
    // The panel's text callback gives each item its id as caption and an empty tip.
    CTaskPanel panel([](int id) { return QPair<QString, QString>(QString::number(id), QString()); });
    panel.resize(260, 600);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QPushButton* first = panel.ItemButton(CommandIds::TaskNewsIdeas);
    QPushButton* second = panel.ItemButton(CommandIds::TaskProductIdeas);
    // A pixel 4 in from the right edge, halfway down, is sampled for the field colour.
    const auto onField = [](QPushButton* item) {
        const QImage image = item->grab().toImage();
        return image.pixelColor(image.width() - 4, image.height() / 2) == QColor(0xff, 0xe3, 0x8a);
    };
    // Paint events reaching each item.
    QHash<QObject*, int> paints;
    // Counter counts paint events per watched object and returns false, so painting itself goes
    // on.
    struct Counter : QObject {
        QHash<QObject*, int>* counts;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                ++(*counts)[o];
            return false;
        }
    } counter;
    counter.counts = &paints;
    first->installEventFilter(&counter);
    second->installEventFilter(&counter);
    // Before any item is highlighted, the first stands on no field.
    EXPECT_FALSE(onField(first));

    paints.clear();
    panel.SetHighlightedItem(CommandIds::TaskNewsIdeas);
    TestSupport::ProcessPostedEvents();
    EXPECT_GT(paints.value(first), 0);
    EXPECT_TRUE(onField(first));
    EXPECT_FALSE(onField(second));

    paints.clear();
    panel.SetHighlightedItem(CommandIds::TaskProductIdeas);
    TestSupport::ProcessPostedEvents();
    // Moving the highlight must repaint both the item it left and the item it reached.
    EXPECT_GT(paints.value(first), 0);
    EXPECT_GT(paints.value(second), 0);
    EXPECT_FALSE(onField(first));
    EXPECT_TRUE(onField(second));
}
