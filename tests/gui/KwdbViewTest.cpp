/*
 * Drives the keyword-database tab of the whole application through its commands and checks what
 * the list, the status bar, the clipboard, the chart and the settings show afterwards. Each test
 * builds a fresh COrmondApp with CModalSeam in test mode, so the dialogs a command opens are
 * answered from what the test queued beforehand with PushAnswer, PushFileName(s) or PushDialog,
 * and message texts and file-dialog titles are recorded for checking. Commands go through
 * CCommandRouter, after which posted events are drained so the view has caught up before anything
 * is read. The files the tests write and read live in the fixture's ScopedSettingsHome folder.
 */
#include "core/app/CSettingsStore.h"
#include "core/app/SettingsKeys.h"
#include "core/kwdb/CKeywordDatabase.h"
#include "core/project/COrmondDoc.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/COrmondApp.h"
#include "gui/charts/CVolumeChart.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/CommandIds.h"
#include "gui/dialogs/CMenuListDlg.h"
#include "gui/dialogs/CMultiRowEntryDlg.h"
#include "gui/dialogs/CPersistentComboBox.h"
#include "gui/dialogs/CSingleRowEntryDlg.h"
#include "gui/kwdb/CGoogleCSVDbView.h"
#include "gui/kwdb/CKwdbCommands.h"
#include "gui/kwdb/VolumeChartPaneModule.h"
#include "gui/listui/CXTHeaderCtrlEx.h"
#include "gui/listui/CXTListViewEx.h"
#include "gui/ribbon/CRibbonBar.h"
#include "support/QtEventLoop.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QCategoryAxis>
#include <QChart>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QRegularExpression>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QValueAxis>
#include <gtest/gtest.h>

namespace {

// Five keywords of an old-style export: bars, "-1", an apostrophe, brackets.
const char kSmallExport[] = "Keyword,Avg Search Volume,Advertiser Competition\n"
                            "red shoes,1000,0.85\n"
                            "blue shoes,500,1\n"
                            "red hat,-1,0.04\n"
                            "green scarf,200,0.5\n"
                            "men's [x] shoes,10,0.2\n";

// Gives gtest failure messages a std::string, since QString cannot be streamed into them.
std::string Str(const QString& s) {
    return s.toStdString();
}

// The texts of a dialog's labels, one a line.
QString Labels(const QDialog* d) {
    // Gathers every QLabel below the dialog in findChildren order, so a test can look for prompt
    // text with contains() without knowing which label holds it.
    QStringList texts;
    for (const QLabel* l : d->findChildren<QLabel*>())
        texts << l->text();
    return texts.join(u'\n');
}

// Each test starts on the "Kw Database" tab of a new application; TearDown destroys the
// application before resetting the seam, so queued answers and recorded messages do not carry into
// the next test.
class KwdbViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test queued or recorded, then switches to test mode so that
        // dialogs take the queued replies.
        CModalSeam::Reset();
        CModalSeam::SetTestMode(true);
        app = std::make_unique<COrmondApp>();
        ASSERT_TRUE(app->InitInstance({}));
        // Drains the events posted during start-up before the frame and its ribbon are used.
        Settle();
        frame = app->Frame();
        // Switching to this tab is what opens the default database, as the first test checks.
        ASSERT_TRUE(frame->Ribbon()->SetCurrentTab(QStringLiteral("Kw Database")));
        Settle();
        // Every helper below dereferences View(), which is null when the top view is not a
        // CGoogleCSVDbView.
        ASSERT_NE(View(), nullptr);
    }
    void TearDown() override {
        app.reset();
        CModalSeam::Reset();
    }
    // Runs the work a command posts, such as the list refresh and the status text, so assertions
    // see its outcome.
    static void Settle() { TestSupport::ProcessPostedEvents(); }
    QString PathOf(const QString& name) const { return QDir(home.Path()).filePath(name); }
    // A failed open is only an EXPECT, so the test goes on and the path is still returned; the
    // QFile closes when it leaves scope, after the bytes are written.
    QString Write(const QString& name, const QByteArray& bytes) const {
        QFile f(PathOf(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    CGoogleCSVDbView* View() const { return qobject_cast<CGoogleCSVDbView*>(frame->TopView()); }
    CXTListViewEx* List() const { return View()->List(); }
    CKeywordDatabase& Db() const { return CKwdbCommands::Instance().Database(); }
    // The result tells whether the router ran the command, not whether it changed anything: a
    // command whose dialog is cancelled still returns true.
    bool Run(int id) {
        const bool ran = CCommandRouter::Instance().Execute(id);
        Settle();
        return ran;
    }
    // Imports the small export through the "Import CSV" command.
    void ImportSmall() {
        // The queued path answers the file dialog the import opens; the five data rows give five
        // keywords.
        CModalSeam::PushFileName(Write("small.csv", kSmallExport));
        ASSERT_TRUE(Run(CommandIds::KwdbImportCsv));
        ASSERT_EQ(List()->GetItemCount(), 5);
    }
    // Looks the column up by caption on every call, so it works whatever order the columns have.
    QString Cell(int row, const QString& caption) const {
        return List()->GetCellText(row, List()->FindColumn(caption));
    }
    QStringList Keywords() const {
        QStringList out;
        for (int r = 0; r < List()->GetItemCount(); ++r)
            out << Cell(r, "Keyword");
        return out;
    }
    // An index of -1 leaves Sort By with no choice; in the cases below that shows the rows in
    // import order.
    void Search(const QString& text, int sortIndex = -1) {
        frame->Ribbon()->ComboBox(CommandIds::KwdbFilterBox)->setEditText(text);
        frame->Ribbon()->ComboBox(CommandIds::KwdbSortBox)->setCurrentIndex(sortIndex);
        ASSERT_TRUE(Run(CommandIds::KwdbFilterBox));
    }
    // The first status-bar label starting with the prefix, or an empty string when none does.
    QString Pane(const QString& prefix) const {
        for (QLabel* l : frame->statusBar()->findChildren<QLabel*>())
            if (l->text().startsWith(prefix))
                return l->text();
        return QString();
    }

    // Declared before app, so it is constructed before the application and destroyed after it.
    TestSupport::ScopedSettingsHome home;
    std::unique_ptr<COrmondApp> app;
    // Owned by app; valid only while app lives.
    CMainFrame* frame = nullptr;
};

} // namespace

TEST_F(KwdbViewTest, ShowsAndFiltersAnImportedDatabase) {
    // The tab opened the default database, empty.
    EXPECT_TRUE(Db().IsOpen());
    // The default database file opened by the tab.
    EXPECT_EQ(QFileInfo(Db().GetPath()).fileName(), "KwDatabase.sqlite");
    EXPECT_EQ(List()->GetItemCount(), 0);
    ImportSmall();
    EXPECT_EQ(Keywords(),
              QStringList({"red shoes", "blue shoes", "red hat", "green scarf", "men's [x] shoes"}));
    // The "#" column numbers rows from 1 in import order.
    EXPECT_EQ(Cell(0, "#"), "1");
    // Competition is shown as 20 bars per unit: 0.85 gives 17 bars and 1 gives 20, while 0.04
    // gives 0.8 and so none, which shows the count is rounded down.
    EXPECT_EQ(Cell(0, "Advertiser Competition"), QString(17, u'|'));
    EXPECT_EQ(Cell(1, "Advertiser Competition"), QString(20, u'|'));
    EXPECT_EQ(Cell(2, "Advertiser Competition"), "");
    // A volume of -1 is shown as "-".
    EXPECT_EQ(Cell(2, "Avg Search Volume"), "-");
    // The database's further columns are offered for the column set-up.
    EXPECT_TRUE(List()->GetAvailableColumns().startsWith(
        "#:w50f,Keyword:w110,Avg Search Volume:w120f,Advertiser Competition:w120f,SID:w120f"));

    // Search syntax as these cases show it: "|" joins alternatives, "+" needs every part, "r%"
    // matches keywords starting with r (green scarf is left out), and apostrophes and brackets are
    // taken literally. Sort 3 orders by volume, so "" gives -1, 10, 200, 500, 1000; sort 1
    // descending gives reverse import order.
    const struct {
        QString search;
        int sort;
        bool descending;
        QStringList keywords;
    } cases[] = {
        {"red", -1, false, {"red shoes", "red hat"}},
        {"red|blue", 0, false, {"red shoes", "blue shoes", "red hat"}},
        {"red+shoe", -1, false, {"red shoes"}},
        {"r%", -1, false, {"red shoes", "red hat"}},
        {"men's", -1, false, {"men's [x] shoes"}},
        {"[x]", -1, false, {"men's [x] shoes"}},
        {"", 3, false, {"red hat", "men's [x] shoes", "green scarf", "blue shoes", "red shoes"}},
        {"shoes", 3, true, {"red shoes", "blue shoes", "men's [x] shoes"}},
        {"", 1, true, {"men's [x] shoes", "green scarf", "red hat", "blue shoes", "red shoes"}},
        {"nothing like it", -1, false, {}},
    };
    for (const auto& c : cases) {
        // The descending command flips the direction, so it is run only when the current direction
        // differs from the case.
        if (CKwdbCommands::Instance().IsSortDescending() != c.descending) {
            frame->Ribbon()->ComboBox(CommandIds::KwdbSortBox)->setCurrentIndex(1);
            ASSERT_TRUE(Run(CommandIds::KwdbSortDescending));
        }
        Search(c.search, c.sort);
        EXPECT_EQ(Keywords(), c.keywords) << Str(c.search);
    }
    // Each applied text is listed in the search box; the sort choice is kept.
    EXPECT_EQ(frame->Ribbon()->ComboBox(CommandIds::KwdbFilterBox)->count(), 8);
    // The last search passed -1, yet 1 is stored, so an empty choice does not replace the saved
    // sort; descending is 0 because the last case switched it back.
    EXPECT_EQ(CSettingsStore::Get(SettingsKeys::GoogleKwdSort), 1);
    EXPECT_EQ(CSettingsStore::Get(SettingsKeys::GoogleKwdSortDesc), 0);
}

TEST_F(KwdbViewTest, HeaderClickSortsUntilTheNextSearch) {
    ImportSmall();
    Search("shoes");
    CXTHeaderCtrlEx* header = List()->GetHeaderCtrl();
    const int keyword = List()->FindColumn(u"Keyword");
    // Clicks 5 pixels inside the section's left edge at half the header height, so the press lands
    // in that column.
    auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        Settle();
    };
    // A first click sorts ascending on that column.
    click(keyword);
    EXPECT_EQ(header->GetSortColumn(), keyword);
    const QStringList ascending{"blue shoes", "men's [x] shoes", "red shoes"};
    EXPECT_EQ(Keywords(), ascending);
    click(keyword);
    EXPECT_EQ(Keywords(), QStringList(ascending.rbegin(), ascending.rend()));
    // Clicking "#" brings back the search's own order, here import order.
    click(List()->FindColumn(u"#"));
    EXPECT_EQ(Keywords(), QStringList({"red shoes", "blue shoes", "men's [x] shoes"}));
    // A search brings back its own ordering and clears the mark.
    click(keyword);
    // After a header sort, a search with sort 3 clears the header's sort column and orders by
    // volume: 10, 500, 1000.
    Search("shoes", 3);
    EXPECT_EQ(header->GetSortColumn(), -1);
    EXPECT_EQ(Keywords(), QStringList({"men's [x] shoes", "blue shoes", "red shoes"}));
}

// A Sort By pick and the descending box apply at once; a header click shows
// its arrow and the Query group follows it.
TEST_F(KwdbViewTest, SortChoiceAppliesAtOnceAndFollowsHeaderClicks) {
    ImportSmall();
    Search("shoes");
    QComboBox* sortBy = frame->Ribbon()->ComboBox(CommandIds::KwdbSortBox);
    sortBy->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to act as a pick
    // from the list; the rows change with no filter command run.
    Q_EMIT sortBy->activated(3); // a pick from the list
    Settle();
    EXPECT_EQ(Keywords(), QStringList({"men's [x] shoes", "blue shoes", "red shoes"}));
    // The flip applies straight away: volume order reversed.
    ASSERT_TRUE(Run(CommandIds::KwdbSortDescending));
    EXPECT_EQ(Keywords(), QStringList({"red shoes", "blue shoes", "men's [x] shoes"}));
    // Changing the sort does not add to the search box's list.
    EXPECT_EQ(frame->Ribbon()->ComboBox(CommandIds::KwdbFilterBox)->count(),
              1); // the search text listed once

    CXTHeaderCtrlEx* header = List()->GetHeaderCtrl();
    auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        Settle();
    };
    const int keyword = List()->FindColumn(u"Keyword");
    // A header click sets the arrow and moves Sort By to that column.
    click(keyword);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), keyword);
    EXPECT_EQ(sortBy->currentText(), "Keyword");
    EXPECT_FALSE(CKwdbCommands::Instance().IsSortDescending());
    click(keyword);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_TRUE(CKwdbCommands::Instance().IsSortDescending());
    // A column the choice does not list: its name stands over an empty choice.
    click(List()->FindColumn(u"#"));
    // "#" is not among the choices, so Sort By has no current item and shows the column name as
    // its placeholder.
    EXPECT_EQ(sortBy->currentIndex(), -1);
    EXPECT_EQ(sortBy->placeholderText(), "#");
}

// Export to CSV writes the competition as its number, not as the bars.
TEST_F(KwdbViewTest, ExportWritesCompetitionNumbers) {
    ImportSmall();
    const QString path = PathOf("export.csv");
    CModalSeam::PushFileName(path);
    ASSERT_TRUE(Run(CommandIds::ListExportAllToCsv));
    const QByteArray bytes = TestSupport::ReadAll(path);
    // The file starts with the UTF-16 little-endian byte order mark FF FE.
    ASSERT_TRUE(bytes.startsWith("\xff\xfe"));
    // Decodes the bytes after the mark as UTF-16 code units; the byte count less 2, halved, is the
    // number of units.
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // Competition 0.85 is written as that number, not as 17 bars.
    EXPECT_TRUE(text.contains(QStringLiteral("red shoes,1000,0.85"))) << Str(text);
    EXPECT_FALSE(text.contains(u'|')) << Str(text);
}

// "Export To CSV" writes every row whatever the search shows, "Export Shown
// Rows…" the rows shown; each says on the status bar what it wrote, and the
// view keeps its rows and order. Imports say what they made of the rows.
TEST_F(KwdbViewTest, ExportsAndImportsSayWhatTheyDid) {
    ImportSmall();
    // The import reports the keywords made and the rows read.
    EXPECT_EQ(frame->StatusMessage(), "5 keywords from 5 rows");
    Search("shoes", 3); // by volume
    const QStringList shown{"men's [x] shoes", "blue shoes", "red shoes"};
    ASSERT_EQ(Keywords(), shown);
    // Decodes a written file as above and splits it on CRLF, dropping empty pieces so the final
    // line ending adds no entry.
    auto lines = [this](const QString& name) {
        const QByteArray bytes = TestSupport::ReadAll(PathOf(name));
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2)
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    };
    const struct {
        int command;
        const char* file;
        int rows;
    } exports[] = {
        {CommandIds::ListExportAllToCsv, "every.csv", 5},
        {CommandIds::KwdbExportShownToCsv, "shown.csv", 3},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.file);
        CModalSeam::PushFileName(PathOf(e.file));
        ASSERT_TRUE(Run(e.command));
        const QStringList written = lines(e.file);
        // One header line plus the rows: 6 lines for every.csv, 4 for shown.csv.
        ASSERT_EQ(written.size(), 1 + e.rows);
        EXPECT_EQ(frame->StatusMessage(),
                  QStringLiteral("%1 rows written to %2.").arg(e.rows).arg(QDir::toNativeSeparators(PathOf(e.file))));
        // The view shows what it showed before.
        EXPECT_EQ(Keywords(), shown);
        EXPECT_EQ(List()->GetItemCount(), 3);
    }
    // Green scarf has no "shoes", so finding it proves every row was written, not only the rows
    // shown.
    EXPECT_TRUE(lines("every.csv").join(u'\n').contains("green scarf"));
    EXPECT_TRUE(lines("shown.csv").value(1).contains("men's [x] shoes"));
    // Cancelled: no file, and the status bar keeps its line.
    ASSERT_TRUE(Run(CommandIds::ListExportAllToCsv));
    EXPECT_EQ(frame->StatusMessage(),
              QStringLiteral("3 rows written to %1.").arg(QDir::toNativeSeparators(PathOf("shown.csv"))));

    // Several files at once; rows of keywords already there or repeated.
    CModalSeam::PushFileNames({Write("more1.csv", "Keyword,Avg Search Volume\nred shoes,1\nwhite hat,2\n"),
                               Write("more2.csv", "Keyword,Avg Search Volume\nwhite hat,3\ngrey cap,4\n")});
    // Four rows: red shoes is already in the database and white hat comes twice, so only white hat
    // and grey cap are new, taking 5 to 7.
    ASSERT_TRUE(Run(CommandIds::KwdbImportCsv));
    EXPECT_EQ(Db().m_nTotalRows, 7);
    EXPECT_EQ(frame->StatusMessage(), "2 new keywords from 4 rows of 2 files: 2 repeated or already in the database");
    // The import of several files reports on the status bar only, with no message box.
    EXPECT_TRUE(CModalSeam::Messages().isEmpty());
}

TEST_F(KwdbViewTest, DeleteAllAndTheCountPanes) {
    // The panes read NA until the frame refreshes them.
    EXPECT_EQ(Pane("Total:"), "Total: NA");
    EXPECT_EQ(Pane("Display:"), "Display: NA");
    ImportSmall();
    Search("red");
    // The heartbeat refreshes the panes: Total counts database rows, Display the rows shown, 2 for
    // "red".
    frame->OnHeartbeat();
    EXPECT_EQ(Pane("Total:"), "Total: 5");
    EXPECT_EQ(Pane("Display:"), "Display: 2");

    // Only Yes deletes.
    for (CModalSeam::Answer answer : {CModalSeam::No, CModalSeam::Cancel, CModalSeam::Yes}) {
        // Reset and test mode again, in SetUp's order, so Messages holds only this round's
        // question.
        CModalSeam::Reset();
        CModalSeam::SetTestMode(true);
        CModalSeam::PushAnswer(answer);
        ASSERT_TRUE(Run(CommandIds::KwdbDeleteAll));
        ASSERT_EQ(CModalSeam::Messages().size(), 1);
        EXPECT_EQ(CModalSeam::Messages()[0],
                  "This will delete the entire keyword list in the Database.\n\nAre you sure?");
        // No and Cancel leave the 5 rows; only Yes empties the database.
        EXPECT_EQ(Db().m_nTotalRows, answer == CModalSeam::Yes ? 0 : 5);
    }
    EXPECT_EQ(List()->GetItemCount(), 0);
    frame->OnHeartbeat();
    EXPECT_EQ(Pane("Total:"), "Total: 0");
    EXPECT_EQ(Pane("Display:"), "Display: 0");
    // With no rows, Delete All is disabled.
    EXPECT_FALSE(CCommandRouter::Instance().Update(CommandIds::KwdbDeleteAll).m_bEnabled);
}

TEST_F(KwdbViewTest, DeleteSelectedRemovesThoseKeywords) {
    ImportSmall();
    // Rows 0 and 3 are red shoes and green scarf.
    List()->SelectRows({0, 3});
    ASSERT_TRUE(Run(CommandIds::KwdbDeleteSelected));
    EXPECT_EQ(Keywords(), QStringList({"blue shoes", "red hat", "men's [x] shoes"}));
    EXPECT_EQ(Db().m_nTotalRows, 3);
    EXPECT_FALSE(List()->HasSelectedRows());
    EXPECT_TRUE(CModalSeam::Messages().isEmpty());
}

TEST_F(KwdbViewTest, DatabaseCommandsThroughTheSeam) {
    const QString first = Db().GetPath();
    ImportSmall();

    // New DB: asked first; a name without extension gets ".sqlite".
    CModalSeam::PushAnswer(CModalSeam::No);
    ASSERT_TRUE(Run(CommandIds::KwdbNew));
    EXPECT_EQ(Db().GetPath(), first);
    CModalSeam::PushAnswer(CModalSeam::Yes);
    // A path without an extension gets ".sqlite" added.
    CModalSeam::PushFileName(PathOf("second"));
    ASSERT_TRUE(Run(CommandIds::KwdbNew));
    EXPECT_EQ(Db().GetPath(), PathOf("second.sqlite"));
    EXPECT_EQ(List()->GetItemCount(), 0);
    // The question is asked both times, whichever the answer.
    EXPECT_EQ(
        CModalSeam::Messages(),
        QStringList({"A database is currently open.\n\nDo you wish to close it and create a new one?",
                     "A database is currently open.\n\nDo you wish to close it and create a new one?"}));

    // Open DB: the first file again, then a file that is no database.
    CModalSeam::Reset();
    CModalSeam::SetTestMode(true);
    CModalSeam::PushFileName(first);
    ASSERT_TRUE(Run(CommandIds::KwdbOpen));
    EXPECT_EQ(List()->GetItemCount(), 5);
    // The database opened is remembered in the settings.
    EXPECT_EQ(CSettingsStore::Get(SettingsKeys::LastKeywordDatabase), first);
    // A plain text file fails to open: the database stays closed and the list is emptied.
    CModalSeam::PushFileName(Write("not-a-db.sqlite", "plain text"));
    ASSERT_TRUE(Run(CommandIds::KwdbOpen));
    EXPECT_EQ(CModalSeam::Messages(), QStringList({"Unable to open Database"}));
    EXPECT_FALSE(Db().IsOpen());
    EXPECT_EQ(List()->GetItemCount(), 0);

    // Import CSV opens the remembered database first; a one-column file says so.
    CModalSeam::Reset();
    CModalSeam::SetTestMode(true);
    // With no database open, the import first reopens the remembered one; a file with one column
    // is refused with a message naming the file.
    CModalSeam::PushFileName(Write("one.csv", "Keyword\nred socks\n"));
    ASSERT_TRUE(Run(CommandIds::KwdbImportCsv));
    EXPECT_EQ(Db().GetPath(), first);
    EXPECT_EQ(CModalSeam::Messages(), QStringList({"one.csv: Contains only one column."}));

    // Import Folder: every CSV file; the failures in one report.
    CModalSeam::Reset();
    CModalSeam::SetTestMode(true);
    QDir(home.Path()).mkdir("exports");
    // The folder holds a tab-separated file, a file with an upper-case extension, a one-column
    // file and a ".txt" file.
    Write("exports/a.csv", "Keyword\tAvg. monthly searches\nyellow cap\t30\n");
    Write("exports/b.CSV", "Keyword,Competition\npink cap,0.5\norange cap,0.25\n");
    Write("exports/c.csv", "just one column\n");
    Write("exports/d.txt", "Keyword,Competition\nskipped,0.5\n");
    QString caption, prompt, report;
    CModalSeam::PushFileName(PathOf("exports"));
    // The callback records the report dialog's title, prompt and text.
    CModalSeam::PushDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<CMultiRowEntryDlg*>(d);
        EXPECT_NE(dlg, nullptr);
        caption = d->windowTitle();
        prompt = Labels(d);
        report = dlg->TextBox()->toPlainText();
        return false;
    });
    ASSERT_TRUE(Run(CommandIds::KwdbImportFolder));
    EXPECT_EQ(Db().m_nTotalRows, 9);
    EXPECT_EQ(List()->GetItemCount(), 9);
    EXPECT_EQ(caption, QApplication::applicationName());
    EXPECT_TRUE(prompt.contains("Import failed for one or more files")) << Str(prompt);
    // The report names only the failed file.
    EXPECT_EQ(report, "c.csv: Contains only one column.");

    // Cancelled dialogs change nothing.
    CModalSeam::Reset();
    CModalSeam::SetTestMode(true);
    // Yes answers the New DB question; with no file names queued, every file dialog is cancelled,
    // so only that one question is recorded.
    CModalSeam::PushAnswer(CModalSeam::Yes);
    for (int id :
         {CommandIds::KwdbNew, CommandIds::KwdbOpen, CommandIds::KwdbImportCsv, CommandIds::KwdbImportFolder})
        ASSERT_TRUE(Run(id));
    EXPECT_EQ(CModalSeam::Messages().size(), 1);
    EXPECT_EQ(Db().GetPath(), first);
    EXPECT_EQ(List()->GetItemCount(), 9);
    // Each dialog opened with its title in the folder last used for its
    // kind of file, remembered under "File Path".
    const QString dir = QDir(home.Path()).path();
    // Each file dialog is recorded as its title and starting folder; the CSV and folder dialogs
    // start in "exports", the folder used last for CSV files.
    EXPECT_EQ(CModalSeam::FileDialogs(),
              QStringList({"Create New Database File: " + dir + "/", "Open Database File: " + dir + "/",
                           "CSV File: " + dir + "/exports/", "Select Your Directory: " + dir + "/exports/"}));
    EXPECT_EQ(CSettingsStore::GetProfileString(u"File Path", u"sqlite"), dir + "/*.sqlite");
    EXPECT_EQ(CSettingsStore::GetProfileString(u"File Path", u"csv"), dir + "/exports/*.csv");
}

TEST_F(KwdbViewTest, ARejectedConditionEmptiesTheListAndSaysWhy) {
    ImportSmall();
    // An ordering by a column the table lacks, from the search and from a
    // header whose stored layout names it.
    View()->ApplySearch("red", "No Such Column", false);
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_TRUE(frame->StatusMessage().contains("no such column")) << Str(frame->StatusMessage());
    EXPECT_TRUE(CModalSeam::Messages().isEmpty());

    // Cleared so the next check sees only the new error.
    frame->SetStatusMessage(QString());
    Search("red");
    ASSERT_EQ(List()->GetItemCount(), 2);
    // The layout names a column the table lacks, and SortList(1, true) orders by it; it still
    // returns true while the failure shows on the status bar and the rows are emptied.
    List()->ApplyColumnSpec("Keyword:w110,Estimated Avg CPC:w120");
    EXPECT_TRUE(View()->SortList(1, true));
    EXPECT_TRUE(frame->StatusMessage().contains("no such column")) << Str(frame->StatusMessage());
    EXPECT_EQ(Cell(0, "Keyword"), "");
}

TEST_F(KwdbViewTest, APromptedSearchAsksOnce) {
    ImportSmall();
    Search("red");
    int asked = 0;
    // The callback answers the prompt with "scarf".
    CModalSeam::PushDialog([&](QDialog* d) {
        ++asked;
        EXPECT_EQ(d->windowTitle(), "SQL Query");
        auto* dlg = qobject_cast<CSingleRowEntryDlg*>(d);
        EXPECT_NE(dlg, nullptr);
        EXPECT_TRUE(Labels(d).contains("Type a word")) << Str(Labels(d));
        dlg->TextBox()->setEditText("scarf");
        return true;
    });
    // Two placeholders bring one prompt, with the first one's label, and the search shows only
    // green scarf.
    Search("{UITEXT:Type a word}|{UITEXT:Again}");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Keywords(), QStringList({"green scarf"}));
    // Cancelled: the previous condition stays.
    Search("{UITEXT:Type a word}");
    EXPECT_EQ(Keywords(), QStringList({"green scarf"}));
}

TEST_F(KwdbViewTest, SendsAndCopiesKeywords) {
    ImportSmall();
    COrmondDoc* doc = app->Document();
    // Taken before sending, to check that the send adds exactly one undo step.
    const qsizetype undo = doc->m_KeywordLists[1].UndoDepth();
    List()->SelectRows({0, 4});
    CModalSeam::PushDialog([](QDialog* d) {
        auto* dlg = qobject_cast<CMenuListDlg*>(d);
        EXPECT_NE(dlg, nullptr);
        EXPECT_EQ(d->windowTitle(), "Export to another list");
        // Row 1 of the menu picks the list the status message calls "My Secondary Keywords".
        dlg->List()->setCurrentRow(1);
        return true;
    });
    ASSERT_TRUE(Run(CommandIds::IdeasSelectedToMyKeywords));
    EXPECT_EQ(doc->m_KeywordLists[1].Strings(), QStringList({"red shoes", "men's [x] shoes"}));
    EXPECT_EQ(frame->StatusMessage(), "2 keywords sent to \"My Secondary Keywords\"; 2 entries in the list.");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->m_KeywordLists[1].UndoDepth(), undo + 1);

    // All rows, appended to what the list holds; duplicates stay.
    CModalSeam::PushDialog([](QDialog* d) {
        qobject_cast<CMenuListDlg*>(d)->List()->setCurrentRow(1);
        return true;
    });
    // All five rows are appended to the two already there, making 7; index 2 is red shoes again
    // because duplicates stay.
    ASSERT_TRUE(Run(CommandIds::IdeasAllToMyKeywords));
    EXPECT_EQ(doc->m_KeywordLists[1].size(), 7);
    EXPECT_EQ(doc->m_KeywordLists[1][2], "red shoes");
    // Cancelled: nothing sent.
    ASSERT_TRUE(Run(CommandIds::IdeasAllToMyKeywords));
    EXPECT_EQ(doc->m_KeywordLists[1].size(), 7);

    QApplication::clipboard()->clear();
    ASSERT_TRUE(Run(CommandIds::KwdbCopySelectedKeywords));
    // Each keyword ends with CRLF, the last one too.
    EXPECT_EQ(QApplication::clipboard()->text(), "red shoes\r\nmen's [x] shoes\r\n");
    ASSERT_TRUE(Run(CommandIds::KwdbCopyAllKeywords));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("red shoes\r\nblue shoes\r\nred hat\r\n"));
    // Whole rows as the list shows them, through the list's own row copy.
    List()->SelectRows({0, 2});
    ASSERT_TRUE(Run(CommandIds::RowsCopySelected));
    // Rows as shown: "#" first, bars for competition, "-" for a -1 volume, and an empty
    // competition written as "".
    EXPECT_EQ(QApplication::clipboard()->text(),
              "1,red shoes,1000,|||||||||||||||||\r\n3,red hat,-,\"\"\r\n");
}

// Keywords without monthly figures get no line but are named under the
// chart; only the months some selected keyword has are drawn, over whole,
// distinct ticks.
TEST_F(KwdbViewTest, ChartDrawsOnlyWhatHasFigures) {
    // The fixture with monthly figures is imported together with the small export in one command.
    CModalSeam::PushFileNames({TestSupport::Fixture("kwdb-fifteen-months-winter-summer-new.csv"),
                               Write("small.csv", kSmallExport)});
    ASSERT_TRUE(Run(CommandIds::KwdbImportCsv));
    Search("new gadget|red shoes|red hat");
    ASSERT_EQ(Keywords(), QStringList({"new gadget", "red shoes", "red hat"}));
    IVolumeChartPane* pane = View()->ChartPane();
    // Takes the first horizontal and first vertical axis; either is null when missing or of
    // another type.
    auto axes = [pane] {
        auto* x = qobject_cast<QCategoryAxis*>(pane->Chart()->axes(Qt::Horizontal).value(0));
        auto* y = qobject_cast<QValueAxis*>(pane->Chart()->axes(Qt::Vertical).value(0));
        return std::pair{x, y};
    };

    List()->SelectRows({0, 1, 2});
    // Draws at once; a selection change alone waits before the pane updates.
    View()->UpdateChart();
    ASSERT_EQ(pane->Chart()->series().size(), 1);
    EXPECT_EQ(pane->Chart()->series()[0]->name(), "new gadget");
    auto [x, y] = axes();
    ASSERT_TRUE(x && y);
    // Keywords without figures get no line and are named in the x-axis title.
    EXPECT_EQ(x->titleText(), "no monthly figures: red shoes, red hat");
    // Jul '20 to Dec '20: the gadget's months only.
    EXPECT_EQ(x->categoriesLabels().first(), "Jul '20");
    // The gadget's first nine months are -1, leaving six with figures, so categories run from 0 to
    // 5.
    EXPECT_EQ(x->max(), 5);
    // On this chart x 0 is Jul '20, since the axis starts at the gadget's first month with a
    // figure.
    EXPECT_EQ(pane->PointText("new gadget", QPointF(0, 10)), "new gadget, Jul '20: 10");
    EXPECT_EQ(y->min(), 0);
    EXPECT_EQ(y->max(), 60);
    EXPECT_EQ(y->tickType(), QValueAxis::TicksDynamic);
    EXPECT_EQ(y->tickInterval(), 10);

    // Nothing to draw: the title says why, and no other file's months show.
    List()->SelectRows({1, 2});
    View()->UpdateChart();
    EXPECT_TRUE(pane->Chart()->series().isEmpty());
    EXPECT_TRUE(pane->Chart()->axes().isEmpty());
    EXPECT_EQ(pane->Chart()->title(), "No monthly figures: red shoes, red hat");
}

// The chart pane follows the selection with a line per keyword over the
// months in calendar order; its SVG holds a point where each volume is; the
// seasonality columns order the rows after a header click on one.
TEST_F(KwdbViewTest, ChartPaneFollowsTheSelectionAndSeasonalityColumnsSort) {
    CModalSeam::PushFileName(TestSupport::Fixture("kwdb-fifteen-months-winter-summer-new.csv"));
    ASSERT_TRUE(Run(CommandIds::KwdbImportCsv));
    ASSERT_EQ(List()->GetItemCount(), 3);
    IVolumeChartPane* pane = View()->ChartPane();
    ASSERT_NE(pane, nullptr);

    List()->SelectRows({0, 1});
    View()->UpdateChart();
    ASSERT_EQ(pane->Series().size(), 2);
    EXPECT_EQ(pane->Series()[0].m_strKeyword, "ski boots");
    // months[1] is the month after October 2019, so index 9 is July 2020.
    EXPECT_EQ(pane->Series()[1].m_Volumes.value(9), 900); // sun hat in July 2020
    // The volume is formatted with the current locale, so the expected text uses QLocale too.
    EXPECT_EQ(pane->PointText("sun hat", QPointF(9, 900)), QStringLiteral("sun hat, Jul '20: ") + QLocale().toString(900));
    List()->SelectRows({2});
    // No UpdateChart call here; the pane applies the new selection itself after its delay.
    QTest::qWait(150); // the pane waits for the selection to settle
    ASSERT_EQ(pane->Series().size(), 1);
    EXPECT_EQ(pane->Series()[0].m_strKeyword, "new gadget");
    // -1 marks a month without a figure: nine of them, then 10 in July 2020.
    EXPECT_EQ(pane->Series()[0].m_Volumes.mid(0, 10), (QList<qint64>{-1, -1, -1, -1, -1, -1, -1, -1, -1, 10}));

    // The SVG: every volume of every line is a point drawn at its place.
    const QList<CMonthColumn>& months = View()->Core().MonthColumns();
    ASSERT_EQ(months.size(), 15);
    EXPECT_EQ(months[1].m_strName, "Novemeber 2019");
    // A chart built apart from the pane from the core's month columns and the volumes of rows 0
    // and 1.
    std::unique_ptr<QChart> chart(VolumeChart::Build(
        months, {{"ski boots", View()->Core().MonthlyVolumes(0)}, {"sun hat", View()->Core().MonthlyVolumes(1)}}));
    QString error;
    const QString svgPath = PathOf("chart.svg");
    ASSERT_TRUE(VolumeChart::Save(chart.get(), QSize(640, 400), svgPath, error)) << Str(error);
    QFile svgFile(svgPath);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(svgFile.readAll());
    // Circles and the translation of the group each stands in.
    QList<QPointF> circles;
    QPointF origin;
    // Matches either a group's translation matrix or a circle; a circle's centre is offset by the
    // last matrix matched before it.
    static const QRegularExpression token(
        QStringLiteral("transform=\"matrix\\(1,0,0,1,([-0-9.e]+),([-0-9.e]+)\\)\"|<circle cx=\"([-0-9.e]+)\" cy=\"([-0-9.e]+)\""));
    for (auto it = token.globalMatch(svg); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A non-empty first capture means a matrix token, which moves the origin for the circles
        // after it.
        if (!m.captured(1).isEmpty())
            origin = QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
        else
            circles << origin + QPointF(m.captured(3).toDouble(), m.captured(4).toDouble());
    }
    int points = 0;
    for (QAbstractSeries* s : chart->series()) {
        auto* line = qobject_cast<QLineSeries*>(s);
        ASSERT_NE(line, nullptr);
        for (const QPointF& p : line->points()) {
            // The scene position of the data point, matched to a circle within half a pixel each
            // way.
            const QPointF at = chart->mapToPosition(p, line);
            const bool drawn = std::any_of(circles.begin(), circles.end(), [&](const QPointF& c) {
                return std::abs(c.x() - at.x()) < 0.5 && std::abs(c.y() - at.y()) < 0.5;
            });
            EXPECT_TRUE(drawn) << Str(line->name()) << " " << p.x() << "," << p.y();
            ++points;
        }
    }
    // Two lines of 15 months each.
    EXPECT_EQ(points, 30);
    // Higher volumes are drawn higher.
    auto* sunHat = qobject_cast<QLineSeries*>(chart->series().value(1));
    ASSERT_NE(sunHat, nullptr);
    // A smaller y is higher on screen: 900 in July 2020 lies above 100 in the month before.
    EXPECT_LT(chart->mapToPosition(QPointF(9, 900), sunHat).y(), chart->mapToPosition(QPointF(8, 100), sunHat).y());

    // A header click on a seasonality column orders the rows by its figure.
    CKeywordDbViewCore& core = View()->Core();
    // Descending by Peak/Average puts sun hat first and new gadget last.
    ASSERT_TRUE(core.SortOnHeader("Peak/Average", false));
    EXPECT_EQ(QStringList({core.GetCellText(0, "Keyword"), core.GetCellText(1, "Keyword"), core.GetCellText(2, "Keyword")}),
              QStringList({"sun hat", "ski boots", "new gadget"}));
    EXPECT_EQ(core.GetCellText(0, "Peak Month"), "July 2020");
    EXPECT_EQ(core.GetCellText(1, "3-Month YoY %"), "50.0");
    // New gadget's early months are -1, and its cell is empty.
    EXPECT_EQ(core.GetCellText(2, "3-Month YoY %"), "");
    ASSERT_TRUE(core.SortOnHeader("Peak Month", true));
    EXPECT_EQ(core.GetCellText(0, "Keyword"), "sun hat");
    // Copying follows the shown order.
    const QList<int> first{0};
    // Row 0 is taken in the shown order, so the copy starts with sun hat.
    EXPECT_EQ(core.BuildKeywordRowsText(&first, QString()), "sun hat\r\n");
    // The seasonality columns are offered last in the column set-up.
    EXPECT_TRUE(List()->GetAvailableColumns().endsWith("Peak Month:w140f,Peak/Average:w110f,3-Month YoY %:w110f"));
}
