// Taking rows out of any extended list (row text, clipboard, CSV files, the
// keyword of the selected row, browser searches) and the colour, font and
// column dialogs.
#include "ProgressWindowWatch.h"

#include "core/app/CSettingsStore.h"
#include "core/project/COrmondDoc.h"
#include "core/tables/RowText.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/CommandIds.h"
#include "gui/command/OpenUrl.h"
#include "gui/dialogs/CProgressDlg.h"
#include "gui/listui/CBaseKeywordList.h"
#include "gui/listui/CListColSetupDlg.h"
#include "gui/listui/CListColors.h"
#include "gui/listui/CListCtrlVisualSetupDlg.h"
#include "gui/listui/CListFont.h"
#include "gui/listui/CListRowCommandTarget.h"
#include "gui/listui/CXTListViewEx.h"
#include "gui/listui/FileNamePrompt.h"
#include "gui/listui/ListRowCommands.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

// Declaring PrintTo inside Qt's namespace lets gtest find it by argument-dependent lookup, so
// failed QString comparisons print as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// A list over a table of cells; "#" shows the row number.
class CRowsView : public CXTListViewEx {
public:
    // The spec is caption:width pairs in display order. Fill applies it, so a case changes it
    // before calling Fill.
    QString m_strColumns = QStringLiteral("#:w50,Keyword:w200");
    // These are the columns offered to the setup and copy dialogs. Left empty, ChooseColumnsToCopy
    // finds nothing to offer and opens no dialog.
    QString m_strAvailable;
    QList<QStringList> m_Cells; // per row, by column caption order after "#"

    // Runs while the base list builds its columns. The list name set here is the settings section
    // and the bracketed name the dialog titles show, "Rows Test".
    void SetupColumns() override {
        SetListName(QStringLiteral("Rows Test"));
        SetDefaultColumns(m_strColumns);
        SetAvailableColumns(m_strAvailable);
        CXTListViewEx::SetupColumns();
    }
    // The "#" column shows row + 1. Any other column indexes m_Cells after taking one off when
    // column 0 is "#", so with "#,Keyword" column 1 reads m_Cells[row][0]. A row or cell beyond
    // the data gives an empty string.
    QString GetCellText(int row, int column) override {
        if (IsRowNumberColumn(column))
            return QString::number(row + 1);
        const int data = column - (IsRowNumberColumn(0) ? 1 : 0);
        return row < m_Cells.size() && data >= 0 && data < m_Cells[row].size() ? m_Cells[row][data]
                                                                               : QString();
    }
    // Cells are replaced first, then the list is created and both specs are applied before the row
    // count. This lets a case change m_strColumns or m_strAvailable and refill the same view.
    void Fill(const QList<QStringList>& rows) {
        m_Cells = rows;
        Create();
        SetAvailableColumns(m_strAvailable);
        ApplyColumnSpec(m_strColumns);
        SetItemCount(int(rows.size()));
    }
};

// Builds the exact bytes an exported CSV file must hold: the two-byte order mark FF FE, then each
// UTF-16 code unit low byte first, so "A" becomes 41 00.
QByteArray Utf16(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

class ListRowsTest : public ::testing::Test {
protected:
    // Queued modal answers are cleared and test mode is switched on. Then the colour and
    // column-setup runners are installed, so list commands open dialogs that PushDialog can
    // answer.
    void SetUp() override {
        CModalSeam::Reset();
        CModalSeam::SetTestMode(true);
        CXTListBase::SetColorsDialog(RunListColorsDialog);
        CXTListViewEx::SetColumnSetupDialog(RunListColumnSetupDialog);
    }
    // The hooks and the URL opener are cleared so no later test inherits them or a leftover queued
    // answer.
    void TearDown() override {
        CXTListBase::SetColorsDialog({});
        CXTListViewEx::SetColumnSetupDialog({});
        SetUrlOpener(nullptr);
        CModalSeam::Reset();
    }
    // Paths lie under the fixture's settings home, so exported files and the remembered "File
    // Path" folder share one directory.
    QString PathOf(const QString& name) const { return QDir(home.Path()).filePath(name); }

    // Declared before view, so it is constructed first and destroyed last, outliving anything the
    // view writes to settings when it goes.
    TestSupport::ScopedSettingsHome home;
    CRowsView view;
};

// Each entry is the input, the field after QuoteCsvField, and whether it reports quoting. A comma,
// a double quote, empty text, LF or CR forces quotes and doubles inner quotes; a semicolon does
// not.
TEST(RowText, FieldRuleAndColumnLists) {
    const struct {
        QString in, out;
        bool quoted;
    } fields[] = {
        {"plain", "plain", false},
        {"a,b", "\"a,b\"", true},
        {"say \"hi\"", "\"say \"\"hi\"\"\"", true},
        {"", "\"\"", true},
        {"a\nb", "\"a\nb\"", true},
        {"a\rb", "\"a\rb\"", true},
        {"semi;colon", "semi;colon", false},
    };
    for (const auto& f : fields) {
        QString field = f.in;
        EXPECT_EQ(RowText::QuoteCsvField(field), f.quoted) << f.in.toStdString();
        EXPECT_EQ(field, f.out);
    }
    // Comma, semicolon, CR, LF and tab all separate captions, and empty pieces vanish, so ";;" and
    // the trailing comma add nothing.
    EXPECT_EQ(RowText::SplitColumnList(u"#,Keyword;;Volume\r\n\tCPC,"),
              (QStringList{"#", "Keyword", "Volume", "CPC"}));
    // Only the caption before each ":" is kept. Empty captions at either end are dropped, but one
    // between kept captions stays, so "A,:w5,B" gives "A,,B" while "A:w5,:w6" gives "A".
    const struct {
        QString spec, captions;
    } strips[] = {
        {"A:w50f,B:w60,C", "A,B,C"}, {",,A:w1,", "A"}, {"A,:w5,B", "A,,B"}, {"", ""}, {"A:w5,:w6", "A"}};
    for (const auto& s : strips)
        EXPECT_EQ(RowText::StripColumnWidths(s.spec), s.captions) << s.spec.toStdString();
    // The header joins the rows and every CRLF becomes a bare LF, even inside a quoted field,
    // while a lone CR is left alone.
    EXPECT_EQ(RowText::CsvFileText(u"#,Keyword", u"1,\"a\r\nb\"\r\n2,c\rd\r\n"),
              "#,Keyword\n1,\"a\nb\"\n2,c\rd\n");
    // Each LF gets a CR before it whether or not one is already there, so "b\r\n" becomes
    // "b\r\r\n".
    EXPECT_EQ(RowText::TextModeLines(u"a\nb\r\n"), "a\r\nb\r\r\n");
}

// The list order sets the field order ("Note;#") and captions match regardless of case
// ("keyword"). An unknown caption gives a bare empty field, an empty Note cell gives "", and a
// single column leaves "a,b" unquoted.
TEST_F(ListRowsTest, RowTextOfColumnLists) {
    view.m_strColumns = "#:w50,Keyword:w200,Note:w80";
    view.Fill({{"red shoes", "x"}, {"blue", ""}, {"a,b", "say \"hi\""}});
    const struct {
        QString columns;
        bool all;
        QString text;
    } cases[] = {
        {"#,Keyword", true, "1,red shoes\r\n2,blue\r\n3,\"a,b\"\r\n"},
        {"Keyword", true, "red shoes\r\nblue\r\na,b\r\n"},
        {"keyword,Missing", true, "red shoes,\r\nblue,\r\n\"a,b\",\r\n"},
        {"Note;#", true, "x,1\r\n\"\",2\r\n\"say \"\"hi\"\"\",3\r\n"},
        {"", true, ""},
        {"#", false, "1\r\n3\r\n"},
    };
    // Only the last case reads the selection: rows 0 and 2 give "1" and "3".
    view.SelectRows({0, 2});
    for (const auto& c : cases) {
        // BuildRowsText appends, so the "kept:" prefix must survive in every case.
        QString text = "kept:";
        const int n = BuildRowsText(view, text, "Copying", c.columns, c.all);
        EXPECT_EQ(text, "kept:" + c.text) << c.columns.toStdString();
        // The return counts rows built: 3 for all rows, 2 for the selection, and 0 when the column
        // list is empty.
        EXPECT_EQ(n, c.columns.isEmpty() ? 0 : (c.all ? 3 : 2));
    }
}

TEST_F(ListRowsTest, CopyLeavesTheClipboardAloneWhenThereIsNothing) {
    view.Fill({{"a"}, {"b"}});
    QGuiApplication::clipboard()->setText("before");
    // With nothing selected no text is built and the clipboard keeps "before". Copy-all then
    // replaces it.
    CopySelectedRows(view, u"#,Keyword");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    CopyAllRows(view, u"#,Keyword");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1,a\r\n2,b\r\n");
    view.SelectRow(1);
    // Only row 1 is copied, with the fields in the order asked, "Keyword,#", rather than the
    // view's own order.
    CopyColumnSelected(view, u"Keyword,#");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "b,2\r\n");
}

TEST_F(ListRowsTest, CsvExportWritesTheWholeFile) {
    view.Fill({{"red, shoes"}, {"two\nlines"}, {"plain"}});
    const QString path = PathOf("rows.csv");
    CModalSeam::PushFileName(path);
    // true exports every row. The file gets the header, CRLF line ends (also inside the quoted
    // two-line field) and UTF-16 bytes, and the call returns the 3 rows written.
    EXPECT_EQ(ExportRowsToCsv(view, u"#,Keyword", true), 3);
    EXPECT_EQ(TestSupport::ReadAll(path),
              Utf16("#,Keyword\r\n1,\"red, shoes\"\r\n2,\"two\r\nlines\"\r\n3,plain\r\n"));
    EXPECT_EQ(CSettingsStore::GetProfileString(u"File Path", u"csv"), QDir(home.Path()).path() + "/*.csv");

    // Selected rows; a name without extension takes ".csv".
    view.SelectRow(2);
    CModalSeam::PushFileName(PathOf("one"));
    EXPECT_EQ(ExportRowsToCsv(view, u"Keyword", false), 1);
    EXPECT_EQ(TestSupport::ReadAll(PathOf("one.csv")), Utf16("Keyword\r\nplain\r\n"));

    // Nothing selected: no file dialog; cancelled: no file.
    view.UnselectAllRows();
    // The queued name is what a dialog would return, so the file's absence shows no dialog opened.
    CModalSeam::PushFileName(PathOf("none.csv"));
    EXPECT_EQ(ExportRowsToCsv(view, u"#,Keyword", false), 0);
    EXPECT_FALSE(QFile::exists(PathOf("none.csv")));
}

TEST_F(ListRowsTest, ProgressWindowOnlyAboveOneHundredRows) {
    // 100 rows copy without a progress window and 101 show one, with the clipboard status text.
    for (int rows : {100, 101}) {
        QList<QStringList> cells;
        for (int i = 0; i < rows; ++i)
            cells.append({QStringLiteral("k%1").arg(i)});
        view.Fill(cells);
        bool shown = false;
        // shown changes only if the watcher hands over a progress window. Declaring the watcher
        // inside the loop gives each pass its own.
        CProgressWindowWatch watch([&](CProgressDlg& p) {
            shown = true;
            EXPECT_EQ(p.StatusLine()->text(), "Copying Data To Clipboard");
        });
        CopyAllRows(view, u"Keyword");
        EXPECT_EQ(shown, rows > 100) << rows;
        QApplication::processEvents();
        // The last row, "k99" or "k100", ends the copied text either way, so the progress window
        // does not change what is copied.
        EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("k%1\r\n").arg(rows - 1)));
    }
}

TEST_F(ListRowsTest, CancelKeepsTheRowsBuiltSoFar) {
    QList<QStringList> cells;
    for (int i = 0; i < 500; ++i)
        cells.append({QStringLiteral("k%1").arg(i)});
    view.Fill(cells);
    // Cancel is clicked as soon as the window appears, which stops building after the first row.
    CProgressWindowWatch watch([](CProgressDlg& p) { p.CancelButton()->click(); });
    QString text;
    // The return is still 500, the rows asked for, while the text holds only "k0", built before
    // the cancel.
    EXPECT_EQ(BuildRowsText(view, text, "Exporting Data", u"Keyword", true), 500);
    EXPECT_EQ(text, "k0\r\n");
}

TEST_F(ListRowsTest, SelectedKeywordAndBrowserSearches) {
    view.m_strColumns = "#:w50,Volume:w80,Keyword:w200";
    view.Fill({{"10", "red shoes"}, {"20", "blue"}});
    // Static because the opener lambda captures nothing yet must record each URL opened.
    static QStringList opened;
    opened.clear();
    SetUrlOpener([](const QString& url) {
        opened << url;
        return true;
    });
    // The first getter supplies the extended list and the second the keyword list. Here only the
    // extended list exists.
    CListRowCommandTarget target([this] { return &view; }, [] { return nullptr; });
    // A command counts as enabled only when the target handled the update and set m_bEnabled.
    auto enabled = [&](int id) {
        CCmdUI ui(id);
        return target.OnUpdateCmdUI(ui) && ui.m_bEnabled;
    };
    // With two rows selected there is no single keyword, so GetSelectedKeyword is empty and the
    // search commands are disabled.
    view.SelectRows({0, 1});
    EXPECT_EQ(GetSelectedKeyword(view), "");
    EXPECT_FALSE(enabled(CommandIds::RowsSearchGoogle));
    view.SelectRow(0);
    EXPECT_EQ(GetSelectedKeyword(view), "red shoes");
    // Each search command is enabled for one selected row and opens one URL, so three commands
    // give three entries.
    for (int id : {CommandIds::RowsSearchGoogle, CommandIds::RowsSearchYahoo, CommandIds::RowsSearchBing}) {
        EXPECT_TRUE(enabled(id));
        EXPECT_TRUE(target.OnCmdMsg(id));
    }
    ASSERT_EQ(opened.size(), 3);
    // The space in "red shoes" becomes "+", followed by fixed result-count and locale parameters.
    EXPECT_EQ(opened[0], "https://www.google.com/search?q=red+shoes&num=100&gl=us&hl=en");
    EXPECT_EQ(opened[1], "https://search.yahoo.com/search?p=red+shoes&n=100");
    EXPECT_TRUE(opened[2].startsWith("https://www.bing.com/search?q=red+shoes&count=50"));

    // The keyword captions, in their order, from left to right.
    const struct {
        QString columns;
        QString keyword;
    } captions[] = {{"#:w50,Word:w80,Keyword:w80", "10"},
                    {"#:w50,Volume:w80,IDEE KEYWORD:w80", "red shoes"},
                    {"#:w50,Volume:w80,Other:w80", ""}};
    // "Word" counts as a keyword caption and, left of "Keyword", gives "10". "IDEE KEYWORD" also
    // counts, and a list with neither gives nothing.
    for (const auto& c : captions) {
        view.m_strColumns = c.columns;
        view.Fill({{"10", "red shoes"}});
        view.SelectRow(0);
        EXPECT_EQ(GetSelectedKeyword(view), c.keyword) << c.columns.toStdString();
    }
}

TEST_F(ListRowsTest, CollectSelectedKeywords) {
    view.m_strColumns = "#:w50,Keyword Ideas:w200";
    view.Fill({{"a"}, {"b"}, {"c"}});
    view.SelectRows({0, 2});
    QStringList keywords{"x"};
    // Keywords are appended after what the list held. The return is the new size, 3 = "x" plus two
    // rows, not the number added.
    EXPECT_EQ(CollectSelectedKeywords(view, keywords), 3);
    EXPECT_EQ(keywords, (QStringList{"x", "a", "c"}));
    view.m_strColumns = "#:w50,Keyword:w200";
    view.Fill({{"a"}});
    view.SelectRow(0);
    QStringList none;
    // With only a "Keyword" column the selected row still adds one entry, but an empty string.
    EXPECT_EQ(CollectSelectedKeywords(view, none), 1);
    EXPECT_EQ(none, QStringList{QString()});
}

TEST_F(ListRowsTest, FrameTargetCopiesAndExportsTheActiveList) {
    view.Fill({{"a,b"}, {"c"}});
    CListRowCommandTarget target([this] { return &view; }, [] { return nullptr; });
    QGuiApplication::clipboard()->setText("before");
    // Two fields are built here, so "a,b" is quoted, unlike single-column copies.
    EXPECT_TRUE(target.OnCmdMsg(CommandIds::RowsCopyAll));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1,\"a,b\"\r\n2,c\r\n");
    view.SelectRow(1);
    EXPECT_TRUE(target.OnCmdMsg(CommandIds::RowsCopySelected));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "2,c\r\n");
    // Only selected row 1 is exported, headed by the view's own captions.
    CModalSeam::PushFileName(PathOf("sel.csv"));
    EXPECT_TRUE(target.OnCmdMsg(CommandIds::ListExportSelectedToCsv));
    EXPECT_EQ(TestSupport::ReadAll(PathOf("sel.csv")), Utf16("#,Keyword\r\n2,c\r\n"));

    // No list active: every one disabled.
    CListRowCommandTarget idle([] { return nullptr; }, [] { return nullptr; });
    // With both getters returning null, each command's update is handled (true) but leaves it
    // disabled.
    for (int id : {CommandIds::RowsCopyAll, CommandIds::RowsCopySelected, CommandIds::ListExportAllToCsv,
                   CommandIds::ListExportSelectedToCsv, CommandIds::RowsSearchGoogle,
                   CommandIds::RowsSelectColumnsAllRows, CommandIds::RowsSelectColumnsSelectedRows}) {
        CCmdUI ui(id);
        EXPECT_TRUE(idle.OnUpdateCmdUI(ui));
        EXPECT_FALSE(ui.m_bEnabled) << id;
    }
}

TEST_F(ListRowsTest, BaseKeywordListCopies) {
    COrmondDoc doc;
    CBaseKeywordList base;
    base.SetDocument(&doc);
    base.Create();
    // Only the keyword-list getter is set, so the Ideas commands act on base.
    CListRowCommandTarget target([] { return nullptr; }, [&] { return &base; });
    QGuiApplication::clipboard()->setText("before");
    // With no rows yet, copy-all leaves the clipboard as it was.
    EXPECT_TRUE(target.OnCmdMsg(CommandIds::IdeasCopyAll));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    int row;
    doc.FindOrAddKeywordRow("red, shoes", row);
    doc.FindOrAddKeywordRow("blue", row);
    // The row count is set by hand after the rows are added to the document.
    base.SetItemCount(2);
    EXPECT_TRUE(target.OnCmdMsg(CommandIds::IdeasCopyAll));
    // The keyword list copies a single column, so "red, shoes" stays unquoted.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "red, shoes\r\nblue\r\n");
    base.SelectRow(1);
    EXPECT_TRUE(target.OnCmdMsg(CommandIds::IdeasCopySelected));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "blue\r\n");
    CCmdUI ui(CommandIds::IdeasCopySelected);
    EXPECT_TRUE(target.OnUpdateCmdUI(ui));
    EXPECT_TRUE(ui.m_bEnabled);
}

// The columns chosen after opening, acting and OK.
TEST_F(ListRowsTest, ColumnSetupExamples) {
    using Act = std::function<void(CListColSetupDlg&)>;
    // Returns an act that makes the given row current, which loads that column's width and freeze
    // boxes.
    auto select = [](int row) { return [row](CListColSetupDlg& d) { d.ColumnList()->setCurrentRow(row); }; };
    const struct {
        const char* what;
        QString spec, available;
        QList<Act> acts;
        QString result;
    } cases[] = {
        {"unchanged", "A:w50f,B:w120", "A:w50f,B:w100,C:w80", {}, "A:w50f,B:w120"},
        {"C checked, then another selected",
         "A:w50f,B:w120",
         "A:w50f,B:w100,C:w80",
         {select(2), [](CListColSetupDlg& d) { d.ColumnList()->item(2)->setCheckState(Qt::Checked); },
          select(0)},
         "A:w50f,B:w120,C:w80"},
        // A click on a check mark ticks the entry and leaves another current.
        {"C ticked while A is current",
         "A:w50f,B:w120",
         "A:w50f,B:w100,C:w80",
         {[](CListColSetupDlg& d) { d.ColumnList()->item(2)->setCheckState(Qt::Checked); }},
         "A:w50f,B:w120,C:w80"},
        {"B moved above A",
         "A:w50f,B:w120",
         "A:w50f,B:w100,C:w80",
         {select(1), [](auto& d) { d.MoveUp(); }},
         "B:w120,A:w50f"},
        {"A unchecked",
         "A:w50f,B:w120",
         "A:w50f,B:w100,C:w80",
         {[](CListColSetupDlg& d) { d.ColumnList()->item(0)->setCheckState(Qt::Unchecked); }},
         "B:w120"},
        {"a piece without width", "Keyword,B:w9", "Keyword:w70,B:w9", {}, "Keyword:w50,B:w9"},
        {"width typed, frozen",
         "A:w50f,B:w120",
         "A:w50f,B:w100",
         {select(1),
          [](CListColSetupDlg& d) {
              // Typed into B's boxes while B is current, so the result shows B:w77f.
              d.WidthBox()->setText("77");
              d.FreezeBox()->setChecked(true);
          }},
         "A:w50f,B:w77f"},
        {"width emptied takes the offered one",
         "A:w50f,B:w120",
         "A:w50f,B:w100",
         {select(1), [](CListColSetupDlg& d) { d.WidthBox()->clear(); }},
         "A:w50f,B:w100"},
        {"C moved down past nothing",
         "A:w50,B:w60",
         "A:w50,B:w60,C:w70",
         {select(2), [](auto& d) { d.MoveDown(); }},
         "A:w50,B:w60"},
    };
    // Each case opens a fresh dialog, runs its acts in order, presses OK and reads the spec. A
    // newly checked column takes its offered width (C:w80) and a width-less piece gets 50, not the
    // offered 70. An emptied box falls back to the offered 100, and moving the unchecked last
    // entry down changes nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CListColSetupDlg dlg;
        dlg.SetColumns(c.spec, c.available);
        dlg.Setup();
        for (const Act& act : c.acts)
            act(dlg);
        dlg.accept();
        EXPECT_EQ(dlg.GetColumnSpec(), c.result);
    }
}

TEST_F(ListRowsTest, ColumnSetupOpening) {
    CListColSetupDlg dlg;
    // "Gone" is in the spec but not offered, so it is listed checked without a check box.
    // Offered-only "C" comes last, unchecked.
    dlg.SetColumns("A:w50f,B:w120,Gone:w30", "A:w50f,B:w100,C:w80");
    dlg.SetProfileName("My List");
    dlg.Setup();
    EXPECT_EQ(dlg.windowTitle(), "Setup Columns [My List]");
    EXPECT_EQ(dlg.PromptLabel()->text(), "Please select the columns you want to display.");
    QListWidget* list = dlg.ColumnList();
    ASSERT_EQ(list->count(), 4);
    const struct {
        QString text;
        Qt::CheckState state;
        bool checkable;
    } entries[] = {{"A", Qt::Checked, true},
                   {"B", Qt::Checked, true},
                   {"Gone", Qt::Checked, false},
                   {"C", Qt::Unchecked, true}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list->item(i)->text(), entries[i].text);
        EXPECT_EQ(list->item(i)->checkState(), entries[i].state);
        EXPECT_EQ(bool(list->item(i)->flags() & Qt::ItemIsUserCheckable), entries[i].checkable);
    }
    // The first entry is current on opening, so A's width 50 and its freeze mark are shown.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(dlg.WidthBox()->text(), "50");
    EXPECT_TRUE(dlg.FreezeBox()->isChecked());
    EXPECT_FALSE(dlg.WidthBox()->isHidden());
    // An unchecked column shows nothing until it is checked.
    list->setCurrentRow(3);
    EXPECT_EQ(dlg.WidthBox()->text(), "");
    EXPECT_FALSE(dlg.FreezeBox()->isChecked());
}

TEST_F(ListRowsTest, ColumnSetupThroughTheView) {
    // No column frozen, so none fills the list and the widths stay as set.
    view.m_strColumns = "#:w50,Keyword:w200";
    view.m_strAvailable = "#:w50,Keyword:w150,Volume:w90";
    view.Fill({{"a", "5"}});
    // The answer makes Volume current, checks it and returns true as if OK were pressed.
    CModalSeam::PushDialog([](QDialog* d) {
        auto* dlg = qobject_cast<CListColSetupDlg*>(d);
        EXPECT_EQ(dlg->windowTitle(), "Setup Columns [Rows Test]");
        dlg->ColumnList()->setCurrentRow(2);
        dlg->ColumnList()->item(2)->setCheckState(Qt::Checked);
        return true;
    });
    view.ShowColumnSetupDialog();
    // Volume takes its offered 90, and Keyword keeps its 200 over the offered 150. The result is
    // stored under the list's name.
    EXPECT_EQ(view.BuildColumnSpec(true), "#:w50,Keyword:w200,Volume:w90");
    EXPECT_EQ(CSettingsStore::GetProfileString(u"Rows Test", u"Columns"), "#:w50,Keyword:w200,Volume:w90");
}

TEST_F(ListRowsTest, ChoosingColumnsToCopy) {
    view.Fill({{"a"}, {"b"}});
    QString columns;
    // No columns offered: no dialog.
    CModalSeam::PushDialog([](QDialog*) {
        ADD_FAILURE() << "no dialog expected";
        return false;
    });
    EXPECT_FALSE(ChooseColumnsToCopy(view, columns));
    // The unused answer is dropped, and test mode is set again as in SetUp.
    CModalSeam::Reset();
    CModalSeam::SetTestMode(true);

    view.m_strAvailable = "#:w50f,Keyword:w200";
    view.Fill({{"a"}, {"b"}});
    CListRowCommandTarget target([this] { return &view; }, [] { return nullptr; });
    // The copy dialog hides width and freeze. Moving Keyword above "#" makes the copy order
    // "Keyword,#".
    CModalSeam::PushDialog([](QDialog* d) {
        auto* dlg = qobject_cast<CListColSetupDlg*>(d);
        EXPECT_EQ(dlg->windowTitle(), "Select Columns To Copy [Rows Test]");
        EXPECT_EQ(dlg->PromptLabel()->text(), "Please select the columns you want to copy.");
        EXPECT_TRUE(dlg->WidthBox()->isHidden());
        EXPECT_TRUE(dlg->WidthLabel()->isHidden());
        EXPECT_TRUE(dlg->FreezeBox()->isHidden());
        dlg->ColumnList()->setCurrentRow(1);
        dlg->MoveUp();
        return true;
    });
    EXPECT_TRUE(target.OnCmdMsg(CommandIds::RowsSelectColumnsAllRows));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a,1\r\nb,2\r\n");
    // The view's own layout stays.
    EXPECT_EQ(view.BuildColumnSpec(false), "#,Keyword");
    view.SelectRow(1);
    CModalSeam::PushDialog([](QDialog* d) {
        auto* dlg = qobject_cast<CListColSetupDlg*>(d);
        // The dialog starts from the view's own order again, so item 0 is "#". Unchecking it
        // copies only Keyword for row 1.
        dlg->ColumnList()->item(0)->setCheckState(Qt::Unchecked);
        return true;
    });
    EXPECT_TRUE(target.OnCmdMsg(CommandIds::RowsSelectColumnsSelectedRows));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "b\r\n");
}

TEST_F(ListRowsTest, ColorsDialogWritesOnOkOnly) {
    const QString profile = "My Primary Keywords";
    {
        CListCtrlVisualSetupDlg dlg(profile);
        EXPECT_EQ(dlg.windowTitle(), "Colors & Fonts (My Primary Keywords)");
        EXPECT_TRUE(dlg.SpecialGroup()->isHidden());
        // The preview has 40 numbered rows, alternating "Odd Row" and "Even Row".
        EXPECT_EQ(dlg.PreviewList()->rowCount(), 40);
        EXPECT_EQ(dlg.PreviewList()->item(0, 1)->text(), "Odd Row");
        EXPECT_EQ(dlg.PreviewList()->item(1, 1)->text(), "Even Row");
        EXPECT_EQ(dlg.PreviewList()->item(2, 0)->text(), "3");
        dlg.SetColor(CListCtrlVisualSetupDlg::RowBackEven, 0x00112233);
        // Row 1 (the second) takes the "Even" pair.
        EXPECT_EQ(dlg.PreviewList()->item(1, 1)->background().color(), CListColors::ToQColor(0x00112233));
        // Rejecting must write nothing; the next line checks the profile after the dialog is gone.
        dlg.reject();
    }
    EXPECT_FALSE(CSettingsStore::GetProfileValue(profile, u"Row Back Even").has_value());

    CListCtrlVisualSetupDlg dlg(profile);
    dlg.SetColor(CListCtrlVisualSetupDlg::RowBackEven, 0x00112233);
    dlg.SetColor(CListCtrlVisualSetupDlg::RowTextOdd, 0x00445566);
    // The font dialog gives the face and size; its colour, if any, is not taken.
    CModalSeam::PushDialog([](QDialog* d) {
        auto* fonts = qobject_cast<QFontDialog*>(d);
        EXPECT_NE(fonts, nullptr);
        QFont f(QStringLiteral("Courier"));
        f.setPixelSize(17);
        fonts->setCurrentFont(f);
        return true;
    });
    // The button opens the font dialog answered above. A 17-pixel font becomes a height of -17.
    dlg.FontButton()->click();
    EXPECT_EQ(dlg.GetLogicalFont().m_lfHeight, -17);
    dlg.accept();
    const CListColors stored = CListColors::Read(profile);
    EXPECT_EQ(stored.m_crRowBackEven, 0x00112233);
    EXPECT_EQ(stored.m_crRowTextOdd, 0x00445566);
    // Accepting stores the colours and font together, with the odd-row text colour also stored as
    // the font colour.
    EXPECT_EQ(CSettingsStore::GetProfileInt(profile, u"Font Color", -1), 0x00445566);
    EXPECT_EQ(CListFont::Read(profile).m_lfHeight, -17);
}

TEST_F(ListRowsTest, ColorsDialogFromTheListReloadsItsColours) {
    view.Fill({{"a"}});
    CModalSeam::PushDialog([](QDialog* d) {
        auto* dlg = qobject_cast<CListCtrlVisualSetupDlg*>(d);
        EXPECT_EQ(dlg->GetProfileName(), "Rows Test");
        dlg->SetColor(CListCtrlVisualSetupDlg::RowBackOdd, 0x000000FF);
        return true;
    });
    // After the answered dialog, the list takes the new odd-row back colour 0x000000FF into its
    // own colours.
    view.ShowColorsDialog(false);
    EXPECT_EQ(view.GetColors().m_crRowBackOdd, 0x000000FF);
}

TEST(FileNamePrompt, FiltersAndRememberedFolders) {
    // Description|pattern pairs ending in "||" become Qt's ";;"-joined filter. A description
    // without brackets gets the pattern appended, with ";" turned into a space.
    EXPECT_EQ(FileDialogFilter(u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*||"),
              "Text Files (*.txt);;All Files (*.*)");
    EXPECT_EQ(FileDialogFilter(u"Lists|*.txt;*.lst||"), "Lists (*.txt *.lst)");

    TestSupport::ScopedSettingsHome home;
    CModalSeam::Reset();
    CModalSeam::SetTestMode(true);
    const QString dir = QDir(home.Path()).filePath("txtdir");
    QString path;
    CModalSeam::PushFileName(dir + "/a.txt");
    // Open returns the queued path as given, in a folder that need not exist.
    ASSERT_TRUE(PromptForFileName(nullptr, true, u"txt", u"T|*.txt||", "Open", path));
    EXPECT_EQ(path, dir + "/a.txt");
    CModalSeam::PushFileName(QDir(home.Path()).filePath("b"));
    // Saving adds the default extension "csv" to the bare name "b".
    ASSERT_TRUE(PromptForFileName(nullptr, false, u"csv", u"C|*.csv||", "Save", path));
    EXPECT_EQ(path, QDir(home.Path()).filePath("b.csv"));
    // Each extension keeps its own folder.
    EXPECT_EQ(CSettingsStore::GetProfileString(u"File Path", u"txt"), dir + "/*.txt");
    EXPECT_EQ(CSettingsStore::GetProfileString(u"File Path", u"csv"), QDir(home.Path()).path() + "/*.csv");
    // With no name left in the queue, the prompt returns false.
    EXPECT_FALSE(PromptForFileName(nullptr, true, u"txt", u"T|*.txt||", "Open", path));
    CModalSeam::Reset();
}

} // namespace
