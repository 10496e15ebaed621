// The research keyword box, the base keyword list's commands and the results
// view, on the whole workbench offscreen with every research source served by
// the fixture web server.
#include "core/fetch/CRequestQueue.h"
#include "core/lookup/CLookupDriver.h"
#include "core/lookup/CompetitionSources.h"
#include "core/lookup/ResearchSources.h"
#include "core/pages/StrategyPages.h"
#include "core/project/COrmondDoc.h"
#include "core/research/QtPrinters.h"
#include "core/research/ResearchFixtureSite.h"
#include "core/research/SearchSuggestions.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/COrmondApp.h"
#include "gui/app/CTaskPanel.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/CommandIds.h"
#include "gui/command/OpenUrl.h"
#include "gui/command/TaskItems.h"
#include "gui/dialogs/CKwEditDlg.h"
#include "gui/dialogs/CMenuListDlg.h"
#include "gui/listui/CBaseKeywordList.h"
#include "gui/listui/CXTHeaderCtrlEx.h"
#include "gui/research/COrmondView.h"
#include "gui/research/ResearchCommands.h"
#include "gui/ribbon/CCommandTable.h"
#include "gui/ribbon/CRibbonBar.h"
#include "support/QtEventLoop.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QSet>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Each URL handed to the opener installed in SetUp is appended here in call order, so a run of
// search commands can be compared as one ordered list; SetUp clears it before every test.
QStringList g_opened;
// Returns true for every URL, so the command that asked to open it sees the open as having
// succeeded.
bool RecordUrl(const QString& url) {
    g_opened << url;
    return true;
}

// Each test gets its own settings home, fixture web server and app; the app is built only when a
// test calls Start or makes one itself, so settings can be changed first.
class ResearchViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seam is reset before test mode is switched on, so handlers and answers queued by an
        // earlier test never reach this one's dialogs.
        CModalSeam::Reset();
        CModalSeam::SetTestMode(true);
        SetUrlOpener(&RecordUrl);
        g_opened.clear();
        // The research services point at the fixture server before any test calls Start, so every
        // lookup the app queues is answered locally.
        ResearchFixtureSite::PointServicesAt(server);
        ResearchFixtureSite::ServeSources(server, "red shoes", "us");
    }
    void TearDown() override {
        // The app goes first, while the server and settings home it used still exist; the opener
        // and seam are then put back for the next test.
        app.reset();
        SetUrlOpener(nullptr);
        CModalSeam::Reset();
    }
    // Runs the events posted so far, so view switches and list refreshes queued by a command have
    // landed before the test checks them.
    static void Settle() { TestSupport::ProcessPostedEvents(); }
    void Start() {
        app = std::make_unique<COrmondApp>();
        // No paths means a new, empty project. ASSERT here only leaves Start, so the calling test
        // goes on after a failed start.
        ASSERT_TRUE(app->InitInstance({}));
        Settle();
    }
    CMainFrame* Frame() const { return app->Frame(); }
    COrmondDoc* Doc() const { return app->Document(); }
    CRequestQueue* Requests() const { return Frame()->Requests(); }
    static bool Run(int id) { return CCommandRouter::Instance().Execute(id); }
    static bool Enabled(int id) { return CCommandRouter::Instance().Update(id).m_bEnabled; }

    // The research keyword box, confirmed.
    void Type(const QString& text) {
        // The ribbon's combo box for the keyword command; without it there is nothing to type
        // into.
        QComboBox* box = Frame()->Ribbon()->ComboBox(CommandIds::ResearchKeywordBox);
        ASSERT_TRUE(box);
        box->setEditText(text);
        // Confirms the text as it stands, spaces included, as a press of Enter would; any trimming
        // and region tokens are handled by the command, not here.
        ASSERT_TRUE(CCommandRouter::Instance().ExecuteText(CommandIds::ResearchKeywordBox, box->currentText()));
    }
    // The pump, beat after beat, until every request has been answered.
    bool RunLookups() {
        // Each beat gives the queue a chance to start its next request; done once nothing is
        // pending and no lookup is in flight. Callers assert the result of RunEventsUntil.
        CRequestQueue* q = Requests();
        return TestSupport::RunEventsUntil([q] {
            q->TryStartNextRequest();
            return q->PendingRequests().isEmpty() && !q->IsLookupActive();
        });
    }
    QStringList PendingKinds() const {
        QStringList kinds;
        // Only the kind field of each pending line is kept, in queue order, so the result can be
        // compared with kEverySource as a list.
        for (const QString& line : Requests()->PendingRequests()) {
            QString url, tag, kind;
            CRequestQueue::SplitRequestLine(line, url, tag, kind);
            kinds << kind;
        }
        return kinds;
    }
    CKeywordIdeaList* Ideas() const {
        // Null when the top view is not a results view, for example while a strategy page shows.
        auto* view = dynamic_cast<COrmondView*>(Frame()->TopView());
        return view ? view->List() : nullptr;
    }
    // What the results view shows under "Keyword Ideas".
    QStringList Rows() const {
        QStringList rows;
        CKeywordIdeaList* list = Ideas();
        // The sentinel row makes a comparison with an expected list fail with a readable value
        // instead of matching an empty list.
        if (!list)
            return {"<no results view>"};
        for (int row = 0; row < list->GetItemCount(); ++row) {
            // Column 0 must number the rows from 1, for example "1", "2", "3"; this is checked for
            // every row read.
            EXPECT_EQ(list->GetCellText(row, 0), QString::number(row + 1));
            rows << list->GetCellText(row, 1);
        }
        return rows;
    }
    // A project with one base keyword whose news ideas are given.
    void StartWithNews(const QString& news) {
        Start();
        int row = -1;
        // The ideas are the News cell, one per line; selecting the row makes it the current base
        // keyword before the news view opens.
        Doc()->FindOrAddKeywordRow("red shoes", row);
        Doc()->m_ResearchTable.SetCellText(row, "News", news);
        Doc()->SelectKeywordRow(row);
        ASSERT_TRUE(Run(CommandIds::TaskNewsIdeas));
        Settle();
    }
    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    static void ChooseList(int index) {
        // Handlers return true to accept a dialog and false to cancel it; any dialog that is not a
        // list chooser is cancelled here.
        CModalSeam::PushDialog([index](QDialog* d) {
            auto* chooser = qobject_cast<CMenuListDlg*>(d);
            if (!chooser)
                return false;
            // Picks the list by its row in the chooser, so ChooseList(2) exports to
            // m_KeywordLists[2].
            chooser->List()->setCurrentRow(index);
            return true;
        });
    }

    TestSupport::ScopedSettingsHome home;
    // Declared before app, so the app is destroyed first even if TearDown did not reset it.
    CFixtureWebServer server;
    std::unique_ptr<COrmondApp> app;
};

// The request kinds a fresh keyword queues, in the order the queue holds them; PendingKinds is
// compared with this list as it stands.
const QStringList kEverySource = {"amazon", "recentnews", "reddit_AGENT", "ebay", "Google", "Yahoo", "Bing", "DuckDuckGo"};

QStringList Lines(const char* cell) {
    // Blank lines are dropped, as the results view drops them: "a\n\nb\n" gives two rows.
    return QString::fromUtf8(cell).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST_F(ResearchViewTest, TypedKeywordIsLookedUpAndEachSourceShowsItsIdeas) {
    Start();
    // A new project starts on a strategy page: the box brings the ideas.
    Type("  red shoes ");
    // Type queues the requests at once; the view switch below needs the posted events, hence
    // Settle only after this check.
    EXPECT_EQ(PendingKinds(), kEverySource);
    Settle();
    ASSERT_EQ(Frame()->TopView()->Kind(), ViewKind::Results);
    EXPECT_EQ(Frame()->SelectedTaskItem(), CommandIds::TaskNewsIdeas);
    EXPECT_TRUE(Frame()->IsBasePaneOpen());
    ASSERT_EQ(Doc()->m_ResearchTable.GetRowCount(), 1);
    EXPECT_EQ(Doc()->m_ResearchTable.GetCellText(0, "Keyword"), "red shoes");
    EXPECT_EQ(Doc()->m_nCurrentRow, 0);
    ASSERT_TRUE(Frame()->BaseKeywordList());
    // The new keyword row is both current in the document and selected in the base keyword list.
    EXPECT_EQ(Frame()->BaseKeywordList()->GetSelectedRows(), QList<int>({0}));

    ASSERT_TRUE(RunLookups());
    // Title and Semantic are filled from the lookups, not fixed fixture text, so the expected rows
    // are read back from the document.
    const QString titles = Doc()->m_ResearchTable.GetCellText(0, "Title");
    const QString semantic = Doc()->m_ResearchTable.GetCellText(0, "Semantic");
    ASSERT_FALSE(titles.isEmpty());
    ASSERT_FALSE(semantic.isEmpty());
    const struct {
        ResearchView view;
        QStringList rows;
    } sources[] = {
        {ResearchView::NewsIdeas, Lines(ResearchFixtureSite::kNews)},
        {ResearchView::ProductIdeas, Lines(ResearchFixtureSite::kProduct)},
        {ResearchView::MarketplaceIdeas, Lines(ResearchFixtureSite::kEbay)},
        {ResearchView::RankedTitleIdeas, titles.split('\n', Qt::SkipEmptyParts)},
        {ResearchView::SemanticIdeas, semantic.split('\n', Qt::SkipEmptyParts)},
        {ResearchView::SocialIdeas, Lines(ResearchFixtureSite::kTweets)}, // from Reddit and Mastodon
        // A view no column fills shows its task item and the keyword.
        {ResearchView::SingleWordIdeas, {"[32782] red shoes"}},
    };
    for (const auto& s : sources) {
        // Labels any failure in this pass with the view's number.
        SCOPED_TRACE(int(s.view));
        ASSERT_TRUE(Run(TaskItems::ItemOfResearchView(s.view)));
        Settle();
        EXPECT_EQ(Doc()->CurrentView(), s.view);
        EXPECT_EQ(Rows(), s.rows);
    }
    // The lookups wrote their answers into the research table, which marks the project changed.
    EXPECT_TRUE(Doc()->IsModified());

    // Typed again: the row is found and every source is fresh but the
    // social messages, which only a tweets view fetches.
    Type("red shoes");
    // Every source of the found row is fresh, so no request is queued.
    EXPECT_TRUE(Requests()->PendingRequests().isEmpty());
    EXPECT_EQ(Doc()->m_ResearchTable.GetRowCount(), 1);
    EXPECT_EQ(Frame()->TopView()->Kind(), ViewKind::Results);
}

TEST_F(ResearchViewTest, RegionTokensAndEmptyBox) {
    Start();
    Doc()->SetMarketRegion("us");
    // A braced token is a region, not a keyword: it sets the region, adds no row and queues
    // nothing.
    Type("{it}");
    EXPECT_EQ(Doc()->GetMarketRegion(), "it");
    // The status pane shows the region in capitals: "it" shows as "IT".
    EXPECT_EQ(Frame()->RegionPaneText(), "IT");
    EXPECT_EQ(Doc()->m_ResearchTable.GetRowCount(), 0);
    EXPECT_TRUE(Requests()->PendingRequests().isEmpty());
    Settle();
    // With no keyword the strategy page stays in front.
    EXPECT_EQ(Frame()->TopView()->Kind(), ViewKind::Strategy);

    // An empty box only shows the ideas.
    Type("   ");
    Settle();
    // A box of blanks adds no row but still switches to the results view.
    EXPECT_EQ(Frame()->TopView()->Kind(), ViewKind::Results);
    EXPECT_EQ(Doc()->m_ResearchTable.GetRowCount(), 0);

    // The keyword left by the tokens is the tag and the row.
    Type("{DE} blue shoes ");
    // Tokens are read in any case: "{DE}" sets region "de".
    EXPECT_EQ(Doc()->GetMarketRegion(), "de");
    EXPECT_EQ(Doc()->m_ResearchTable.GetCellText(0, "Keyword"), "blue shoes");
    ASSERT_FALSE(Requests()->PendingRequests().isEmpty());
    // The pending line carries the trimmed keyword as its tag, followed by the kind, as in "::blue
    // shoes::amazon".
    EXPECT_TRUE(Requests()->PendingRequests().first().contains("::blue shoes::amazon"));
}

TEST_F(ResearchViewTest, BaseKeywordListCommands) {
    Start();
    for (const char* keyword : {"a", "b", "c", "red shoes"})
        Type(keyword);
    Settle();
    ASSERT_TRUE(RunLookups());
    CBaseKeywordList* list = Frame()->BaseKeywordList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetItemCount(), 4);
    // Each typed keyword adds a row and becomes current, so the last of four leaves row 3 current.
    EXPECT_EQ(Doc()->m_nCurrentRow, 3);

    // Copies of the keywords.
    list->SelectRow(1);
    ASSERT_TRUE(Run(CommandIds::IdeasCopySelected));
    // Lines end in CR LF, the last one included.
    EXPECT_EQ(Clipboard(), "b\r\n");
    ASSERT_TRUE(Run(CommandIds::IdeasCopyAll));
    EXPECT_EQ(Clipboard(), "a\r\nb\r\nc\r\nred shoes\r\n");

    // Lookup Again: every source of the selected keyword, fresh or not.
    list->SelectRow(3);
    ASSERT_TRUE(Requests()->PendingRequests().isEmpty());
    // Lookup Again queues every source even though all are fresh, in the same order as a new
    // keyword.
    ASSERT_TRUE(Run(CommandIds::BaseLookupAgain));
    EXPECT_EQ(PendingKinds(), kEverySource);
    ASSERT_TRUE(RunLookups());
    EXPECT_EQ(Doc()->m_ResearchTable.GetCellText(3, "Ebay"), ResearchFixtureSite::kEbay);

    // Delete Selected: b goes; the row after the one that moved up is current.
    list->SelectRow(1);
    // Selecting a base keyword makes it the current row.
    EXPECT_EQ(Doc()->m_nCurrentRow, 1);
    // Clearing the flag first shows that the delete itself marks the project changed.
    Doc()->SetModifiedFlag(false);
    ASSERT_TRUE(Run(CommandIds::BaseDeleteSelected));
    EXPECT_EQ(Doc()->m_ResearchTable.GetRowCount(), 3);
    EXPECT_EQ(list->GetItemCount(), 3);
    // Worked case: rows a, b, c, red shoes with b current; b goes, c moves up to 1, and the row
    // after it, index 2 (red shoes), becomes current.
    EXPECT_EQ(Doc()->m_nCurrentRow, 2);
    EXPECT_EQ(Doc()->m_ResearchTable.GetCellText(2, "Keyword"), "red shoes");
    EXPECT_TRUE(Doc()->IsModified());
    // The results view follows the new current keyword.
    ASSERT_TRUE(Run(CommandIds::TaskMarketplaceIdeas));
    Settle();
    EXPECT_EQ(Rows(), Lines(ResearchFixtureSite::kEbay));

    // Delete All asks first; only Yes deletes.
    for (CModalSeam::Answer answer : {CModalSeam::No, CModalSeam::Cancel}) {
        // No and Cancel both leave every row; the command still counts as executed, so Run returns
        // true.
        CModalSeam::PushAnswer(answer);
        ASSERT_TRUE(Run(CommandIds::BaseDeleteAll));
        EXPECT_EQ(Doc()->m_ResearchTable.GetRowCount(), 3);
    }
    CModalSeam::PushAnswer(CModalSeam::Yes);
    ASSERT_TRUE(Run(CommandIds::BaseDeleteAll));
    // The last message recorded by the seam is the question that was answered Yes.
    EXPECT_EQ(CModalSeam::Messages().last(), "Delete All Entries!\n\nYou can't undo this. Are you sure?");
    EXPECT_EQ(Doc()->m_ResearchTable.GetRowCount(), 0);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(Rows().isEmpty());
    // Nothing to delete: no question.
    const qsizetype asked = CModalSeam::Messages().size();
    ASSERT_TRUE(Run(CommandIds::BaseDeleteAll));
    // With an empty table no message is added, so the count is unchanged.
    EXPECT_EQ(CModalSeam::Messages().size(), asked);
}

TEST_F(ResearchViewTest, CopiesAndSearches) {
    StartWithNews("red shoes\n\nblue, \"suede\" shoes\n");
    CKeywordIdeaList* list = Ideas();
    ASSERT_TRUE(list);
    // The blank line is dropped; the comma and quotes stay part of the idea.
    EXPECT_EQ(Rows(), QStringList({"red shoes", "blue, \"suede\" shoes"}));
    EXPECT_EQ(list->GetColumnCaption(0), "#");
    EXPECT_EQ(list->GetColumnCaption(1), "Keyword Ideas");

    list->SelectRow(1);
    // Idea copies give the bare keyword; row copies give the row number and keyword as CSV, where
    // a field with a comma or quote is quoted and its quotes doubled: blue, "suede" shoes becomes
    // "blue, ""suede"" shoes".
    const struct {
        int command;
        const char* clipboard;
    } copies[] = {
        {CommandIds::IdeasSelectedKeywords, "blue, \"suede\" shoes\r\n"},
        {CommandIds::IdeasCopyAllKeywords, "red shoes\r\nblue, \"suede\" shoes\r\n"},
        {CommandIds::RowsCopySelected, "2,\"blue, \"\"suede\"\" shoes\"\r\n"},
        {CommandIds::RowsCopyAll, "1,red shoes\r\n2,\"blue, \"\"suede\"\" shoes\"\r\n"},
    };
    for (const auto& c : copies) {
        SCOPED_TRACE(c.command);
        // Clipboard text from the previous pass could make a later pass pass by accident.
        QGuiApplication::clipboard()->setText("before");
        ASSERT_TRUE(Run(c.command));
        EXPECT_EQ(Clipboard(), c.clipboard);
    }

    // Searches in the project's region, for the one selected idea.
    Doc()->SetMarketRegion("de");
    list->SelectRow(0);
    for (int command :
         {CommandIds::RowsSearchGoogle, CommandIds::RowsSearchYahoo, CommandIds::RowsSearchBing})
        ASSERT_TRUE(Run(command));
    // Each search uses the project's region, the keyword with its space as "+", and 100 as the
    // count argument, in the order the commands ran.
    EXPECT_EQ(g_opened, QStringList({BuildGoogleSearchUrl("red+shoes", 100, "de"),
                                     BuildYahooSearchUrl("red+shoes", 100, "de"),
                                     BuildBingSearchUrl("red+shoes", 100, "de")}));
    EXPECT_TRUE(g_opened.first().contains("gl=de"));
    list->SelectAllRows();
    // Searching needs exactly one selected idea; Edit and Export needs at least one selected.
    EXPECT_FALSE(Enabled(CommandIds::RowsSearchGoogle));
    EXPECT_TRUE(Enabled(CommandIds::EditAndExport));
    list->UnselectAllRows();
    EXPECT_FALSE(Enabled(CommandIds::EditAndExport));
    EXPECT_FALSE(Enabled(CommandIds::RowsCopySelected));

    // No current base keyword: no rows, nothing to search.
    Doc()->m_nCurrentRow = -1;
    Doc()->UpdateAllViews();
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(Enabled(CommandIds::RowsSearchGoogle));
    QGuiApplication::clipboard()->setText("kept");
    ASSERT_TRUE(Run(CommandIds::IdeasCopyAllKeywords));
    // Copying nothing leaves the clipboard as it was.
    EXPECT_EQ(Clipboard(), "kept");
}

TEST_F(ResearchViewTest, ExportToKeywordLists) {
    StartWithNews("red shoes\nblue shoes\ngreen shoes\n");
    CKeywordIdeaList* list = Ideas();
    ASSERT_TRUE(list);
    // Rows 0 and 2 are selected, so red shoes and green shoes are exported, skipping blue shoes.
    list->SelectRows({0, 2});

    // The chooser first; cancelled, nothing happens.
    ASSERT_TRUE(Run(CommandIds::IdeasExportSelectedToLibrary));
    EXPECT_TRUE(Doc()->m_KeywordLists[2].isEmpty());
    ChooseList(2);
    Doc()->SetModifiedFlag(false);
    ASSERT_TRUE(Run(CommandIds::IdeasExportSelectedToLibrary));
    // The selected ideas are added in row order.
    EXPECT_EQ(Doc()->m_KeywordLists[2], QStringList({"red shoes", "green shoes"}));
    EXPECT_EQ(Doc()->m_KeywordLists[2].UndoDepth(), 2); // the export can be undone
    EXPECT_TRUE(Doc()->IsModified());

    // Edit and export: the ideas one per line; the edited lines go to the
    // chosen list. A cancelled chooser keeps the dialog open.
    QString shown;
    // Handlers are used in the order pushed: this one for the edit dialog, then the cancelling one
    // for its first chooser, then ChooseList(0) for the second.
    CModalSeam::PushDialog([&shown](QDialog* d) {
        auto* edit = qobject_cast<CKwEditDlg*>(d);
        if (!edit)
            return false;
        // The selected ideas each end in a newline: "red shoes\ngreen shoes\n".
        shown = edit->GetText();
        edit->ExportButton()->click(); // the chooser is cancelled
        EXPECT_NE(edit->result(), QDialog::Accepted);
        // The blank line typed here is dropped when the lines are exported.
        edit->EditBox()->setPlainText("red shoes\n\nshoes red\n");
        edit->ExportButton()->click();
        return edit->result() == QDialog::Accepted;
    });
    CModalSeam::PushDialog([](QDialog*) { return false; });
    ChooseList(0);
    ASSERT_TRUE(Run(CommandIds::EditAndExport));
    EXPECT_EQ(shown, "red shoes\ngreen shoes\n");
    EXPECT_EQ(Doc()->m_KeywordLists[0], QStringList({"red shoes", "shoes red"}));
}

TEST_F(ResearchViewTest, KeywordFromTheTrendsPage) {
    Start();
    Frame()->Ribbon()->SetCurrentTab(QStringLiteral("Trends"));
    Settle();
    // A link text of blanks adds no row.
    ResearchKeywordFromLink("  ");
    EXPECT_EQ(Doc()->m_ResearchTable.GetRowCount(), 0);
    // The link text is trimmed and looked up like a typed keyword, every source queued, and the
    // ribbon moves to the Research tab.
    ResearchKeywordFromLink(" red shoes");
    EXPECT_EQ(Doc()->m_ResearchTable.GetCellText(0, "Keyword"), "red shoes");
    EXPECT_EQ(PendingKinds(), kEverySource);
    EXPECT_EQ(Frame()->Ribbon()->CurrentTabCaption(), "Research");
    Settle();
    EXPECT_EQ(Frame()->TopView()->Kind(), ViewKind::Results);
    EXPECT_EQ(Doc()->m_nCurrentRow, 0);
    ASSERT_TRUE(RunLookups());
    ASSERT_TRUE(Run(CommandIds::TaskNewsIdeas));
    Settle();
    EXPECT_EQ(Rows(), Lines(ResearchFixtureSite::kNews));
}

TEST_F(ResearchViewTest, OpenedProjectShowsItsBaseKeywordsAndFollowsTheList) {
    // The project is built and saved without an app, into the per-test settings home, so opening
    // it is the only thing the app does.
    COrmondDoc saved;
    int row = -1;
    for (const char* k : {"red shoes", "blue shoes"}) {
        saved.FindOrAddKeywordRow(k, row);
        saved.m_ResearchTable.SetCellText(row, "News", QString(k) + " news\n");
    }
    const QString path = QDir(home.Path()).filePath("two.LXWB");
    ASSERT_TRUE(saved.SaveDocument(path).ok);
    app = std::make_unique<COrmondApp>();
    // Opening a project with base keywords goes straight to the results view with the base list
    // shown.
    ASSERT_TRUE(app->InitInstance({path}));
    Settle();
    ASSERT_EQ(Frame()->TopView()->Kind(), ViewKind::Results);
    CBaseKeywordList* list = Frame()->BaseKeywordList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->GetItemCount(), 2);
    // A visible keyword column must have a width; zero would hide it.
    EXPECT_GT(list->GetHeaderCtrl()->sectionSize(1), 0);
    EXPECT_EQ(list->GetCellText(1, 1), "blue shoes");
    // Picking a base keyword shows its ideas.
    list->SelectRow(1);
    EXPECT_EQ(Doc()->m_nCurrentRow, 1);
    // Each selection makes that row current and the view shows its News cell.
    EXPECT_EQ(Rows(), QStringList({"blue shoes news"}));
    list->SelectRow(0);
    EXPECT_EQ(Rows(), QStringList({"red shoes news"}));
}

TEST_F(ResearchViewTest, SuggestionsViewShowsItsProgress) {
    // One suggestion service on a host of its own, which rests 100 ms
    // between answers; its first answer waits at a gate.
    CFixtureWebServer suggest;
    // The gate holds the first reply until the test opens it, so the view can be seen at 0
    // answers.
    CFixtureWebServer::Reply held = CFixtureWebServer::Page("[]", "application/json");
    held.gate = "s";
    suggest.Serve("/complete", held);
    CSettingsStore::Set(SettingsKeys::ServiceSuggestGoogle, suggest.Url("/complete?q="));
    // The service waits at least 100 ms between answers; a zero maximum is written alongside it.
    CSettingsStore::WriteProfileInt(suggest.Host(), u"Connection Min Wait Ms", 100);
    CSettingsStore::WriteProfileInt(suggest.Host(), u"Connection Max Wait Ms", 0);
    // The total asked is taken from the same query list the lookup uses, before the app starts.
    const qsizetype asked = SuggestionQueries("red shoes").size();
    Start();
    Type("red shoes");
    Settle(); // the news view the typed keyword shows first
    ASSERT_TRUE(Run(CommandIds::TaskSuggestionIdeas));
    Settle();
    auto* view = dynamic_cast<COrmondView*>(Frame()->TopView());
    ASSERT_TRUE(view);
    QLabel* line = view->ProgressLine();
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->isVisibleTo(view));
    // Before any answer, the line reads "0 of" the total asked.
    EXPECT_EQ(line->text(), QStringLiteral("Search suggestions for red shoes: 0 of %1").arg(asked));

    // Part way: the line follows the answers counted. The answers after the
    // first wait at a second gate, so the run is part way however slowly
    // the test runs.
    CLookupDriver* driver = ResearchLookupDriver();
    ASSERT_TRUE(driver);
    // The queue starts the first request from this thread's events: they run
    // while the test waits for it to arrive.
    ASSERT_TRUE(TestSupport::RunEventsUntil([&] { return suggest.WaitForHeld("s", 1, 0); }));
    // The reply is swapped before gate s opens, so every later answer is held at gate t and the
    // count stays part way.
    CFixtureWebServer::Reply later = held;
    later.gate = "t";
    suggest.Serve("/complete", later);
    suggest.OpenGate("s");
    ASSERT_TRUE(TestSupport::RunEventsUntil([&] { return driver->SuggestionsProgress("red shoes").answered >= 1; }));
    const auto lineOf = [&](qsizetype answered) {
        return QStringLiteral("Search suggestions for red shoes: %1 of %2").arg(answered).arg(asked);
    };
    // The label follows the count through posted events, so the test waits until it matches rather
    // than reading it at once.
    ASSERT_TRUE(TestSupport::RunEventsUntil(
        [&] { return line->text() == lineOf(driver->SuggestionsProgress("red shoes").answered); }))
        << line->text().toStdString();
    const CLookupDriver::SuggestionProgress now = driver->SuggestionsProgress("red shoes");
    ASSERT_GE(now.answered, 1);
    // At least one answer and fewer than asked: the run is caught part way.
    ASSERT_LT(now.answered, now.asked);

    // Another view does not show it; the suggestions view again does.
    ASSERT_TRUE(Run(CommandIds::TaskNewsIdeas));
    Settle();
    // The line belongs to the suggestions view only; switching away hides it and switching back
    // shows it.
    EXPECT_FALSE(line->isVisibleTo(view));
    ASSERT_TRUE(Run(CommandIds::TaskSuggestionIdeas));
    Settle();
    EXPECT_TRUE(line->isVisibleTo(view));

    suggest.OpenGate("t");
    // Every answer in: the count goes. No answer held a suggestion, so the
    // source stays due and the line says the research is not finished.
    ASSERT_TRUE(RunLookups());
    Settle();
    // No answer held a suggestion, so that source stays due and the line turns into the research
    // summary.
    EXPECT_TRUE(line->text().startsWith("red shoes: not finished: 5 of 6 sources")) << line->text().toStdString();
}

TEST(TaskItems, EveryCoreKeyIsATaskItemOfItsCaption) {
    QSet<int> items;
    // Every id listed under any task panel group.
    for (const CTaskPanel::Group& group : CTaskPanel::Groups())
        for (const CTaskPanel::Item& item : group.items)
            items.insert(item.id);
    for (const ResearchSourceRow& source : ResearchSourceTable)
        for (const ResearchIdeaColumn& c : source.columns) {
            // A source column with no column name has no task item to check.
            if (c.column.isEmpty())
                continue;
            const int item = TaskItems::ItemOfResearchView(c.view);
            const CCommandInfo* info = FindCommandInfo(item);
            ASSERT_TRUE(info) << item;
            EXPECT_EQ(info->caption, c.caption) << item;
            EXPECT_TRUE(items.contains(item)) << item;
        }
    // Each strategy page likewise.
    for (const StrategyPages::StrategyPageRow& page : StrategyPages::StrategyPageTable) {
        const int item = TaskItems::ItemOfStrategyPage(page.resource);
        const CCommandInfo* info = FindCommandInfo(item);
        ASSERT_TRUE(info) << page.resource;
        EXPECT_EQ(info->caption, page.caption) << item;
        // A strategy page's item maps back to that page.
        EXPECT_EQ(TaskItems::StrategyPageOf(item), page.resource);
    }
    EXPECT_EQ(TaskItems::ItemOfStrategyPage(StrategyPages::kInitialPage), CommandIds::TaskStrategyIntroduction);
    // An item that is not a strategy page maps to 0.
    EXPECT_EQ(TaskItems::StrategyPageOf(CommandIds::TaskNewsIdeas), 0);
    // Every research view has its own item, and no other id is one.
    QSet<int> viewItems;
    for (int key = int(ResearchView::ProductIdeas); key <= int(ResearchView::SuggestionIdeas); ++key) {
        const auto view = ResearchView(key);
        const int item = TaskItems::ItemOfResearchView(view);
        EXPECT_TRUE(FindCommandInfo(item)) << key;
        EXPECT_EQ(TaskItems::ResearchViewOf(item), std::optional<ResearchView>(view)) << key;
        viewItems.insert(item);
    }
    // The count equals SuggestionIdeas + 1 only if the keys run without gaps from ProductIdeas at
    // 0 and each view's item is distinct.
    EXPECT_EQ(viewItems.size(), int(ResearchView::SuggestionIdeas) + 1);
    // A strategy page's item is not a research view item.
    EXPECT_FALSE(TaskItems::ResearchViewOf(CommandIds::TaskStrategyIntroduction));
}

TEST_F(ResearchViewTest, EmptySocialMessagesViewSaysWhy) {
    // Both social services are emptied before Start, so the social view has no source to fetch
    // from.
    CSettingsStore::Set(SettingsKeys::ServiceSocialReddit, QStringLiteral(""));
    CSettingsStore::Set(SettingsKeys::ServiceSocialMastodon, QStringLiteral(""));
    Start();
    Type("red shoes");
    Settle();
    ASSERT_TRUE(Run(CommandIds::TaskSocialIdeas));
    Settle();
    auto* view = dynamic_cast<COrmondView*>(Frame()->TopView());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->ProgressLine()->isVisibleTo(view));
    // The line names both empty settings, so the user can see why the view is empty.
    EXPECT_TRUE(view->ProgressLine()->text().contains("\"Social Reddit\" and \"Social Mastodon\""))
        << view->ProgressLine()->text().toStdString();
    // The news view has its headlines and says nothing.
    ASSERT_TRUE(Run(CommandIds::TaskNewsIdeas));
    Settle();
    // A view with rows hides the line.
    EXPECT_FALSE(view->ProgressLine()->isVisibleTo(view));
}
