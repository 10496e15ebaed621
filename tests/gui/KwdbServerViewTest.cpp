#include "ProgressWindowWatch.h"

#include "core/app/CSettingsStore.h"
#include "core/kwdb/CKeywordDatabase.h"
#include "core/kwdb/KeywordAddress.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/COrmondApp.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/CModalSeam.h"
#include "gui/dialogs/CProgressDlg.h"
#include "gui/kwdb/CConnectServerDlg.h"
#include "gui/kwdb/CGoogleCSVDbView.h"
#include "gui/kwdb/CKwdbCommands.h"
#include "gui/listui/CXTListViewEx.h"
#include "gui/ribbon/CRibbonBar.h"
#include "support/CPgTestServer.h"
#include "support/QtEventLoop.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

const char kSmallExport[] = "Keyword,Avg Search Volume,Advertiser Competition\n"
                            "red shoes,1000,0.85\n"
                            "blue shoes,500,1\n"
                            "red hat,-1,0.04\n"
                            "green scarf,200,0.5\n";

class KwdbServerViewTest : public PgServerTest {
protected:
    void SetUpWithServer() override {
        CModalSeam::Reset();
        CModalSeam::SetTestMode(true);
        app = std::make_unique<COrmondApp>();
        ASSERT_TRUE(app->InitInstance({}));
        Settle();
        frame = app->Frame();
        ASSERT_TRUE(frame->Ribbon()->SetCurrentTab(QStringLiteral("Kw Database")));
        Settle();
    }
    void TearDown() override {
        app.reset();
        CModalSeam::Reset();
    }
    static void Settle() { TestSupport::ProcessPostedEvents(); }
    CGoogleCSVDbView* View() const { return qobject_cast<CGoogleCSVDbView*>(frame->TopView()); }
    CXTListViewEx* List() const { return View()->List(); }
    CKeywordDatabase& Db() const { return CKwdbCommands::Instance().Database(); }
    bool Run(int id) {
        const bool ran = CCommandRouter::Instance().Execute(id);
        Settle();
        return ran;
    }
    QStringList Keywords() const {
        QStringList out;
        for (int r = 0; r < List()->GetItemCount(); ++r)
            out << List()->GetCellText(r, List()->FindColumn(u"Keyword"));
        return out;
    }
    // Connects to a new database of the server, agrees to make its keyword
    // table, and imports the small export.
    void ConnectToNewDatabaseAndImport(const QString& dbname) {
        ASSERT_FALSE(server->CreateDatabase(dbname).isEmpty());
        ConnectTo(dbname);
        CModalSeam::PushAnswer(CModalSeam::Yes); // create the keyword table
        ASSERT_TRUE(Run(CommandIds::KwdbConnectServer));
        ASSERT_TRUE(Db().IsServer()) << Db().m_strLastError.toStdString();
        const QString csv = QDir(home.Path()).filePath("small.csv");
        ASSERT_TRUE(TestSupport::WriteAll(csv, kSmallExport));
        CModalSeam::PushFileName(csv);
        ASSERT_TRUE(Run(CommandIds::KwdbImportCsv));
        ASSERT_EQ(List()->GetItemCount(), 4);
    }
    void ConnectTo(const QString& dbname) {
        CModalSeam::PushDialog([this, dbname](QDialog* d) {
            auto* dlg = qobject_cast<CConnectServerDlg*>(d);
            if (!dlg)
                return false;
            dlg->SetAddressParts(server->SocketDir(), "5432", "postgres", dbname, "disable");
            return true;
        });
    }

    TestSupport::ScopedSettingsHome home;
    std::unique_ptr<COrmondApp> app;
    CMainFrame* frame = nullptr;
};

} // namespace

// "Connect to Server..." makes the keyword table in an empty server
// database when asked, and the database commands, the search and the count
// panes then work on the server as on a file.
TEST_F(KwdbServerViewTest, ConnectToServerThenImportSearchAndCount) {
    ASSERT_NO_FATAL_FAILURE(ConnectToNewDatabaseAndImport("gui_view"));
    EXPECT_TRUE(CModalSeam::Messages().join("\n").contains("holds no keyword table"));

    frame->Ribbon()->ComboBox(CommandIds::KwdbFilterBox)->setEditText("red|blue");
    frame->Ribbon()->ComboBox(CommandIds::KwdbSortBox)->setCurrentIndex(3); // "Avg Search Volume"
    ASSERT_TRUE(Run(CommandIds::KwdbFilterBox));
    EXPECT_EQ(Keywords(), (QStringList{"red hat", "blue shoes", "red shoes"}));
    EXPECT_EQ(List()->GetCellText(0, List()->FindColumn(u"Avg Search Volume")), "-");

    CKwdbCommands::Instance().UpdateCountPanes(frame);
    QStringList panes;
    for (QLabel* l : frame->statusBar()->findChildren<QLabel*>())
        panes << l->text();
    EXPECT_TRUE(panes.contains("Total: 4")) << panes.join('|').toStdString();
    EXPECT_TRUE(panes.contains("Display: 3")) << panes.join('|').toStdString();

    // The server is remembered, without any password, for the next time.
    const QStringList recent = KeywordAddress::RecentServers();
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_TRUE(recent.first().contains("dbname='gui_view'")) << recent.first().toStdString();
    EXPECT_FALSE(recent.first().contains("password"));

    // A database that cannot be opened is a message with the reason.
    ConnectTo("no_such_database");
    EXPECT_TRUE(Run(CommandIds::KwdbConnectServer));
    EXPECT_TRUE(CModalSeam::Messages().last().startsWith("Unable to open Database"));
}

// A slow query shows "Querying the server..." and its Cancel stops the
// statement on the server; the window is modal and no command starts
// meanwhile.
TEST_F(KwdbServerViewTest, CancelStopsASlowQueryOnTheServer) {
    ASSERT_NO_FATAL_FAILURE(ConnectToNewDatabaseAndImport("gui_cancel"));

    QString status;
    bool modal = false, refused = false;
    CProgressWindowWatch watch([&](CProgressDlg& progress) {
        status = progress.StatusLine()->text();
        modal = progress.isModal();
        refused = !CCommandRouter::Instance().Execute(CommandIds::KwdbFilterBox, false);
        progress.CancelButton()->click();
    });
    // Another session holds the table: the search waits on the server until stopped.
    PGconn* holder = PQconnectdb(server->Address("gui_cancel").toUtf8().constData());
    ASSERT_EQ(PQstatus(holder), CONNECTION_OK) << PQerrorMessage(holder);
    PQclear(PQexec(holder, "BEGIN; LOCK TABLE \"Keywords\" IN ACCESS EXCLUSIVE MODE"));
    frame->Ribbon()->ComboBox(CommandIds::KwdbFilterBox)->setEditText("red");
    Run(CommandIds::KwdbFilterBox);
    PQfinish(holder);
    EXPECT_EQ(status, "Querying the server...");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(Db().m_strLastError.contains("canceling statement due to user request"))
        << Db().m_strLastError.toStdString();
    EXPECT_TRUE(frame->isEnabled());
}
