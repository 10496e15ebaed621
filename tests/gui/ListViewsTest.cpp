// The keyword list views in the running workbench: the "Workshop" tab's
// commands from the route to the changed list, the modified flag and the
// undo history; their dialogs answered through the modal seam.
#include "ProgressWindowWatch.h"

#include "core/app/CSettingsStore.h"
#include "core/kwdb/CKeywordDatabase.h"
#include "core/project/COrmondDoc.h"
#include "core/research/ResultAddresses.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/COrmondApp.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/CommandIds.h"
#include "gui/dialogs/CFindAndReplaceDlg.h"
#include "gui/dialogs/CKwEditDlg.h"
#include "gui/dialogs/CMenuListDlg.h"
#include "gui/dialogs/CMisspellGenDlg.h"
#include "gui/dialogs/CMultiCharEntryDlg.h"
#include "gui/dialogs/CMultiRowEntryDlg.h"
#include "gui/dialogs/CNumberSelectDlg.h"
#include "gui/dialogs/CPersistentComboBox.h"
#include "gui/dialogs/CProgressDlg.h"
#include "gui/kwdb/CKwdbCommands.h"
#include "gui/listui/CXTHeaderCtrlEx.h"
#include "gui/listviews/CKeywordGroupsDlg.h"
#include "gui/listviews/CKwListTabView.h"
#include "gui/listviews/CKwListView.h"
#include "gui/listviews/CKwListViewHost.h"
#include "gui/listviews/CNegativeCheckDlg.h"
#include "gui/listviews/KeywordExport.h"
#include "gui/ribbon/CRibbonBar.h"
#include "support/QtEventLoop.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

// GoogleTest finds a PrintTo overload by argument-dependent lookup, so it is declared in Qt's
// namespace beside QString. A failed comparison of two QStrings then prints each one as quoted
// text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

using Fill = std::function<bool(QDialog*)>;

// Answers a multi-row entry dialog with `text`.
Fill TypeRows(const QString& text) {
    // The returned callable answers one dialog handed out by the modal seam. Its return value is
    // the dialog's outcome: true accepts it and false leaves it cancelled. A dialog of another
    // class records a failure and is cancelled, so it is never used through a null pointer.
    return [text](QDialog* d) {
        auto* dlg = qobject_cast<CMultiRowEntryDlg*>(d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg)
            return false;
        // Each line of text is one entry. The commands that read it drop blank lines, so
        // "red\n\nblue" adds two entries.
        dlg->TextBox()->setPlainText(text);
        return true;
    };
}

// Chooses list `index` in the list chooser.
Fill ChooseList(int index) {
    // The chooser's caption is also checked, so a list chooser opened for another purpose fails
    // the expectation. index is the row of the target list, the same index that Entries() takes.
    return [index](QDialog* d) {
        auto* dlg = qobject_cast<CMenuListDlg*>(d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg)
            return false;
        EXPECT_EQ(dlg->windowTitle(), "Export to another list");
        dlg->List()->setCurrentRow(index);
        return true;
    };
}

// Each test gets a freshly initialised application. The modal seam is in test mode, so dialogs are
// answered by callables queued with PushDialog and message boxes by answers queued with
// PushAnswer. The Workshop ribbon tab is active, so the top view is the tab view of the keyword
// lists.
class WorkshopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes first, so dialogs, answers and recorded messages left by an earlier test
        // cannot be used or counted by this one.
        CModalSeam::Reset();
        CModalSeam::SetTestMode(true);
        app = std::make_unique<COrmondApp>();
        // An assertion in SetUp ends the test at once. Every helper below goes through the frame
        // and document, so there is nothing to check without an initialised application.
        ASSERT_TRUE(app->InitInstance({}));
        // Events posted during start-up are processed before the tab switch, and again after it,
        // so the view change has landed when Tabs() is checked.
        Settle();
        Frame()->OnRibbonTabChanged(QStringLiteral("Workshop"));
        Settle();
        ASSERT_NE(Tabs(), nullptr);
    }
    void TearDown() override {
        // The menu hook is static, and ContextMenuCommands installs a lambda that captures its
        // locals by reference. Clearing the hook here keeps a later test from calling into a
        // finished test's stack.
        CXTListBase::SetMenuExec({});
        app.reset();
        CModalSeam::Reset();
    }
    // Processes the events a command posts, such as view refreshes, so that assertions see their
    // effect.
    static void Settle() { TestSupport::ProcessPostedEvents(); }

    CMainFrame* Frame() const { return app->Frame(); }
    COrmondDoc* Doc() const { return app->Document(); }
    // dynamic_cast yields null whenever the top view is not the keyword tab view. That happens
    // after the switch to the Research tab in TaskPanelListSwitchesBetweenLists, where a
    // CKwListViewHost is on top.
    CKwListTabView* Tabs() const { return dynamic_cast<CKwListTabView*>(Frame()->TopView()); }
    // Follows the current tab: after Tabs()->SetCurrentTab(2), it returns the view of list 2.
    CKwListView* List() const { return Tabs()->GetCurrentListView(); }
    // The default index 0 is the list on the first tab. Indices run from 0 to
    // COrmondDoc::kListCount - 1, as the loop in ResetProject uses them.
    CUndoStringArray& Entries(int index = 0) const { return *Doc()->GetKeywordList(index); }
    // Puts entries into a list as a loaded project would hold them.
    // The list as a project opened with these entries holds it: its history
    // starts there, so the first change can be undone.
    void SetEntries(const QStringList& entries, int index = 0) {
        // The strings are assigned directly, so this load takes no snapshot. ResetUndo then makes
        // it the base of the history. Tests rely on this: after a command the depth is 1 plus the
        // command's own snapshots, for example 2 after one ListAdd.
        Entries(index).Strings() = entries;
        Entries(index).ResetUndo();
        // Views are refreshed, so GetItemCount and the selection checks see the new strings.
        Frame()->UpdateAllViews();
    }
    // An empty project, on the same tab (a new project would bring the
    // start view).
    void ResetProject() {
        for (int i = 0; i < COrmondDoc::kListCount; ++i) {
            // Every list is emptied and its history cleared, not only the current one. Entries
            // that an earlier case exported into another list therefore do not carry over.
            Entries(i).clear();
            Entries(i).ClearUndo();
        }
        // Without this, a selection from the previous case would reach the next case's Selected()
        // check and any command that acts on selected rows.
        List()->UnselectAllRows();
        // Cleared last, after the lists are emptied, so each case's IsModified check reflects only
        // its own command.
        Doc()->SetModifiedFlag(false);
        Frame()->UpdateAllViews();
    }
    // A click on the command's control: its update rule, then its handler.
    static bool Run(int id) {
        // Tests expect true even when a dialog is cancelled. The result only says that the command
        // was routed to a handler and run, not that the list changed.
        const bool ran = CCommandRouter::Instance().Execute(id);
        // Settling after every command lets the refreshes the handler posted land before the
        // caller inspects the list or the view.
        Settle();
        return ran;
    }
    // Only the command's update rule runs here, not its handler. Enabled state can therefore be
    // checked without opening dialogs or changing lists.
    static bool Enabled(int id) { return CCommandRouter::Instance().Update(id).m_bEnabled; }
    // Row indices of the current list's selection, compared against values such as {0, 3} in
    // ascending order.
    QList<qsizetype> Selected() const { return List()->SelectedRowList(); }
    // Files for the import and export tests go under the scoped settings home. That is the same
    // folder the remembered "File Path" setting is checked against.
    QString PathOf(const QString& name) const { return QDir(home.Path()).filePath(name); }

    // Declared before app, so by C++ member order the application is destroyed before the settings
    // home.
    TestSupport::ScopedSettingsHome home;
    std::unique_ptr<COrmondApp> app;
};

// Checks structure only: one tab per document list, named and profiled after ListNames, and the
// two-column layout of each list.
TEST_F(WorkshopTest, WorkshopTabShowsTheFiveListsAsTabs) {
    QTabWidget* tabs = Tabs()->TabControl();
    ASSERT_EQ(tabs->count(), COrmondDoc::kListCount);
    for (int i = 0; i < COrmondDoc::kListCount; ++i) {
        EXPECT_EQ(tabs->tabText(i), COrmondDoc::ListNames()[i]);
        EXPECT_EQ(Tabs()->GetListView(i)->GetProfileName(), COrmondDoc::ListNames()[i]);
    }
    EXPECT_EQ(List()->GetColumnCaption(0), "#");
    EXPECT_EQ(List()->GetColumnCaption(1), "Keyword");
    EXPECT_EQ(List()->GetContextMenuId(), 424);
    // The route's first stop is the current tab's list.
    EXPECT_EQ(Frame()->ActiveViewTarget(), static_cast<CCommandTarget*>(List()));
    // Changing the tab moves the first stop of the command route with it, so commands run
    // afterwards act on list 3.
    Tabs()->SetCurrentTab(3);
    EXPECT_EQ(Frame()->ActiveViewTarget(), static_cast<CCommandTarget*>(Tabs()->GetListView(3)));
}

// One command of each ribbon group, from the click to the list, the
// modified flag and the undo history.
TEST_F(WorkshopTest, RepresentativeCommandOfEachGroup) {
    // Each case works on list 0. It loads before, answers the command's dialog with fill when
    // there is one, then checks the resulting strings, the modified flag, the number of snapshots
    // the command added and the selected rows.
    const struct {
        const char* group;
        int id;
        QStringList before;
        Fill fill;
        QStringList after;
        bool modified;
        int undoDepth;
        QList<qsizetype> selected;
    } cases[] = {
        {"Input List", CommandIds::ListAdd, {}, TypeRows("red\n\nblue"), {"red", "blue"}, true, 1, {}},
        {"Remove Unwanted",
         CommandIds::ListRemoveWordsAtStart,
         {"carpet cleaner", "car wash", "red car"},
         [](QDialog* d) {
             auto* dlg = qobject_cast<CMultiRowEntryDlg*>(d);
             EXPECT_EQ(dlg->windowTitle(), "Delete keywords containing...");
             // Remove-at-start presets position 0 and locks it. With "car", it removes "carpet
             // cleaner" and "car wash", which begin with the word, and keeps "red car".
             EXPECT_EQ(dlg->PositionChoice()->currentIndex(), 0);
             EXPECT_FALSE(dlg->PositionChoice()->isEnabled());
             dlg->TextBox()->setPlainText("car");
             return true;
         },
         {"red car"},
         true,
         1,
         {}},
        {"Clean Keywords",
         CommandIds::ListCleanCharsInMiddle,
         {"-a-b-"},
         [](QDialog* d) {
             auto* dlg = qobject_cast<CMultiCharEntryDlg*>(d);
             // Clean-in-middle presets position 2 and locks it. With "-", only the inner hyphens
             // go, so "-a-b-" becomes "-ab-".
             EXPECT_EQ(dlg->PositionChoice()->currentIndex(), 2);
             EXPECT_FALSE(dlg->PositionChoice()->isEnabled());
             dlg->CharBox()->setEditText("-");
             return true;
         },
         {"-ab-"},
         true,
         1,
         {}},
        {"Modify Keywords",
         CommandIds::ListSortWordCountDescending,
         {"a", "b c d", "e f"},
         {},
         {"b c d", "e f", "a"},
         true,
         1,
         {}},
        {"Multiply Keywords",
         CommandIds::ListMultiplyExactMatch,
         {"shoes"},
         {},
         {"[shoes]", "shoes"},
         true,
         1,
         {}},
        {"Output",
         CommandIds::ListSelectTermsAtStart,
         {"car wash", "Carpet", "red car"},
         [](QDialog* d) {
             auto* dlg = qobject_cast<CMultiRowEntryDlg*>(d);
             EXPECT_EQ(dlg->windowTitle(), "Select keywords containing...");
             // The upper-case "CAR" still selects rows 0 and 1, "car wash" and "Carpet", so the
             // match ignores case, while "red car" stays unselected. Selecting is not a change:
             // the case expects no modification and no snapshot.
             dlg->TextBox()->setPlainText("CAR");
             return true;
         },
         {"car wash", "Carpet", "red car"},
         false,
         0,
         {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        // ResetProject runs before SetEntries, so every list, the selection and the modified flag
        // start clean. SetEntries then sets the base of the history.
        ResetProject();
        SetEntries(c.before);
        // An empty fill means the command opens no dialog, so nothing is queued for it.
        if (c.fill)
            CModalSeam::PushDialog(c.fill);
        EXPECT_TRUE(Run(c.id));
        EXPECT_EQ(Entries().Strings(), c.after);
        EXPECT_EQ(Doc()->IsModified(), c.modified);
        // The opened state, then the command's own snapshots.
        EXPECT_EQ(Entries().UndoDepth(), 1 + c.undoDepth);
        EXPECT_EQ(Selected(), c.selected);
        // The view's row count must match the document, which shows the refresh reached the view.
        EXPECT_EQ(List()->GetItemCount(), c.after.size());
    }
}

// Each command shows its dialog with its caption, prompt and preset.
TEST_F(WorkshopTest, DialogsShowTheCommandsPresets) {
    // One entry is loaded, only once. Every check below returns false and so cancels, which means
    // each case must leave exactly this list and an unmodified document for the next.
    SetEntries({"a"});
    // Builds a check for a CMultiRowEntryDlg. It checks the caption, the text of the child named
    // "prompt", the item count and preset index of the position choice, whether that choice is
    // locked (disabled) and whether it is hidden. ListAdd is the only case that passes hidden.
    // Returning false cancels.
    auto multiRow = [](QString caption, QString prompt, int items, int index, bool locked,
                       bool hidden = false) {
        return [=](QDialog* d) {
            auto* dlg = qobject_cast<CMultiRowEntryDlg*>(d);
            EXPECT_NE(dlg, nullptr);
            if (!dlg)
                return false;
            EXPECT_EQ(dlg->windowTitle(), caption);
            EXPECT_EQ(d->findChild<QLabel*>("prompt")->text(), prompt);
            EXPECT_EQ(dlg->PositionChoice()->count(), items);
            EXPECT_EQ(dlg->PositionChoice()->currentIndex(), index);
            EXPECT_EQ(dlg->PositionChoice()->isEnabled(), !locked);
            EXPECT_EQ(dlg->PositionChoice()->isHidden(), hidden);
            return false;
        };
    };
    // The same kind of check for a CNumberSelectDlg, covering the comparison choice's preset and
    // lock. ListRemoveMoreThanNWords presets 2 and locks it; ListRemoveByLength and ListFilter
    // preset 0 and leave it free.
    auto number = [](QString caption, QString prompt, int comparison, bool locked) {
        return [=](QDialog* d) {
            auto* dlg = qobject_cast<CNumberSelectDlg*>(d);
            EXPECT_NE(dlg, nullptr);
            if (!dlg)
                return false;
            EXPECT_EQ(dlg->windowTitle(), caption);
            EXPECT_EQ(d->findChild<QLabel*>("prompt")->text(), prompt);
            EXPECT_EQ(dlg->ComparisonChoice()->currentIndex(), comparison);
            EXPECT_EQ(dlg->ComparisonChoice()->isEnabled(), !locked);
            return false;
        };
    };
    // Checks the position preset and lock of a CMultiCharEntryDlg: 1 and locked for
    // ListCleanCharsAtEnd, 3 and free for ListCleanCharacters.
    auto chars = [](int position, bool locked) {
        return [=](QDialog* d) {
            auto* dlg = qobject_cast<CMultiCharEntryDlg*>(d);
            EXPECT_NE(dlg, nullptr);
            if (!dlg)
                return false;
            EXPECT_EQ(dlg->PositionChoice()->currentIndex(), position);
            EXPECT_EQ(dlg->PositionChoice()->isEnabled(), !locked);
            return false;
        };
    };
    // Used for dialogs whose fields are not checked here. metaObject()->className() names the most
    // derived class that declares Q_OBJECT, so a subclass without that macro would report its base
    // class.
    auto ofClass = [](const char* name) {
        return [=](QDialog* d) {
            EXPECT_STREQ(d->metaObject()->className(), name);
            return false;
        };
    };
    // Delete and clean commands share the "search for ... per row" prompt. Select commands use
    // "look for ... per line", and append commands have their own prompt.
    const QString defaultPrompt = "Please type in the words to search for (one entry per row)";
    const QString appendPrompt = "Please type in the words to append (one entry per line)";
    const QString lookPrompt = "Please type in the words to look for (one entry per line)";
    const QString deleteCount = "Delete keywords on word count";
    const QString selectCount = "Select keywords on word count";
    const struct {
        int id;
        Fill check;
    } cases[] = {
        {CommandIds::ListAdd,
         multiRow("Add Keywords", "Please type in the keywords to add (one entry per line)", 5, 0, false,
                  true)},
        {CommandIds::ListRemoveByLength,
         number(deleteCount, "Delete keywords based on number of words", 0, false)},
        {CommandIds::ListRemoveMoreThanNWords,
         number(deleteCount, "Delete keywords based on number of words", 2, true)},
        {CommandIds::ListRemoveContaining,
         multiRow("Delete keywords containing...", defaultPrompt, 5, 0, false)},
        {CommandIds::ListRemoveWordsInMiddle,
         multiRow("Delete keywords containing...", defaultPrompt, 5, 2, true)},
        {CommandIds::ListRemoveWordsAtStartOrEnd,
         multiRow("Delete keywords containing...", defaultPrompt, 5, 4, true)},
        {CommandIds::ListCleanSubstringsAnywhere,
         multiRow("Clean keywords containing...", defaultPrompt, 5, 3, true)},
        {CommandIds::ListCleanCharsAtEnd, chars(1, true)},
        {CommandIds::ListCleanCharacters, chars(3, false)},
        {CommandIds::ListAppendAtStart,
         multiRow("Append the following to keywords...", appendPrompt, 2, 0, true)},
        {CommandIds::ListMultiplyAppendAtEnd,
         multiRow("Append the following to keywords...", appendPrompt, 2, 1, true)},
        {CommandIds::ListAppend, multiRow("Append the following to keywords...", appendPrompt, 2, 0, false)},
        {CommandIds::ListSelectEqualToNWords,
         number(selectCount, "Select keywords based on number of words", 1, true)},
        {CommandIds::ListFilter, number(selectCount, "Select keywords based on number of words", 0, false)},
        {CommandIds::ListSelectTermsInMiddle,
         multiRow("Select keywords containing...", lookPrompt, 5, 2, true)},
        {CommandIds::EditFind, multiRow("Select keywords containing...", lookPrompt, 5, 3, true)},
        {CommandIds::ListFindAndReplace, ofClass("CFindAndReplaceDlg")},
        {CommandIds::EditReplace, ofClass("CFindAndReplaceDlg")},
        {CommandIds::ListMultiplyReplace, ofClass("CFindAndReplaceDlg")},
        {CommandIds::ListMultiplyMisspell, ofClass("CMisspellGenDlg")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // One check is queued per case, for the single dialog that command opens.
        CModalSeam::PushDialog(c.check);
        EXPECT_TRUE(Run(c.id));
        // Cancelled: nothing changed.
        EXPECT_EQ(Entries().Strings(), QStringList{"a"});
        EXPECT_FALSE(Doc()->IsModified());
    }
}

// Here the dialogs are answered, and each case checks the list the operation leaves behind.
// SetEntries alone resets list 0 and its history for each case; the modified flag is not checked.
TEST_F(WorkshopTest, DialogAnswersReachTheOperations) {
    const struct {
        int id;
        QStringList before;
        Fill fill;
        QStringList after;
    } cases[] = {
        {CommandIds::ListRemoveMoreThanNWords,
         {"a", "a b", "a b c"},
         [](QDialog* d) {
             // Index 1 holds 2, per the trailing comment. Entries of more than two words are
             // removed, so "a b c" goes while "a" and "a b" stay.
             qobject_cast<CNumberSelectDlg*>(d)->NumberChoice()->setCurrentIndex(1); // 2
             return true;
         },
         {"a", "a b"}},
        {CommandIds::ListFindAndReplace,
         {"red shoe", "shoe shoe"},
         [](QDialog* d) {
             auto* dlg = qobject_cast<CFindAndReplaceDlg*>(d);
             // Every occurrence is replaced, including repeats within one entry: "shoe shoe"
             // becomes "boot boot".
             dlg->FindBox()->setEditText("shoe");
             dlg->ReplaceBox()->setEditText("boot");
             return true;
         },
         {"red boot", "boot boot"}},
        {CommandIds::ListMultiplyReplace,
         {"red shoe", "blue"},
         [](QDialog* d) {
             auto* dlg = qobject_cast<CFindAndReplaceDlg*>(d);
             // Multiply-by-replace keeps the originals and appends a variant only for entries that
             // contain the find text. "red shoe" adds "green shoe"; "blue" adds nothing.
             dlg->FindBox()->setEditText("red");
             dlg->ReplaceBox()->setEditText("green");
             return true;
         },
         {"red shoe", "blue", "green shoe"}},
        {CommandIds::ListAppendAtStart, {"A", "B"}, TypeRows("x\ny"), {"xB", "yB", "xA", "yA"}},
        {CommandIds::ListMultiplyAppendAtEnd, {"shoes"}, TypeRows(" sale"), {"shoes", "shoes sale"}},
        {CommandIds::ListMultiplyMisspell,
         {"x"},
         [](QDialog* d) {
             // With all four options on for the one-letter "x", the expected list holds the
             // original, "xx" and four one-letter variants, with no empty entry.
             auto* dlg = qobject_cast<CMisspellGenDlg*>(d);
             for (QCheckBox* box :
                  {dlg->DuplicateBox(), dlg->SwappedBox(), dlg->MissingBox(), dlg->QwertyBox()})
                 box->setChecked(true);
             return true;
         },
         {"x", "xx", "z", "c", "s", "d"}},
        {CommandIds::ListCleanSubstringsAtStart, {"ababc"}, TypeRows("ab"), {"c"}},
    };
    // Worked cases: ListAppendAtStart turns {A, B} with x and y into xB, yB, xA, yA, two variants
    // per entry with B's first. ListCleanSubstringsAtStart removes "ab" repeatedly from the start,
    // taking "ababc" to "abc" and then to "c".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        SetEntries(c.before);
        CModalSeam::PushDialog(c.fill);
        EXPECT_TRUE(Run(c.id));
        EXPECT_EQ(Entries().Strings(), c.after);
    }
}

// A multiplication of a million entries or more says how many it would add
// and waits for a yes; one that would not fit in memory is refused with its
// size, and the list stays.
TEST_F(WorkshopTest, LargeMultiplicationsAskFirstAndTooLargeOnesAreRefused) {
    // There are 13000 entries of ten letters each. The message reports 1079000, which is 83 added
    // per entry. That total is above the million-entry threshold, so the command asks before
    // running.
    const QStringList many(13000, QStringLiteral("abcdefghij"));
    SetEntries(many);
    // This Reset comes after SetEntries and clears the recorded messages, so Messages() holds only
    // this command's question.
    CModalSeam::Reset();
    CModalSeam::PushDialog([](QDialog* d) {
        auto* dlg = qobject_cast<CMisspellGenDlg*>(d);
        for (QCheckBox* box : {dlg->DuplicateBox(), dlg->SwappedBox(), dlg->MissingBox(), dlg->QwertyBox()})
            box->setChecked(true);
        return true;
    });
    // The confirmation is answered No. The command still returns true, records one message and
    // leaves the 13000 entries as they were.
    CModalSeam::PushAnswer(CModalSeam::No);
    EXPECT_TRUE(Run(CommandIds::ListMultiplyMisspell));
    ASSERT_EQ(CModalSeam::Messages().size(), 1);
    EXPECT_TRUE(CModalSeam::Messages().first().startsWith("This would add 1079000 entries (about "))
        << CModalSeam::Messages().first().toStdString();
    EXPECT_TRUE(CModalSeam::Messages().first().endsWith(" Continue?"));
    EXPECT_EQ(Entries().Strings(), many);

    // One entry of 20000 letters with only the qwerty option is refused. No answer is queued,
    // because the refusal asks nothing and only reports.
    SetEntries({QString(20000, u'a')});
    CModalSeam::Reset();
    CModalSeam::PushDialog([](QDialog* d) {
        qobject_cast<CMisspellGenDlg*>(d)->QwertyBox()->setChecked(true);
        return true;
    });
    EXPECT_TRUE(Run(CommandIds::ListMultiplyMisspell));
    ASSERT_EQ(CModalSeam::Messages().size(), 1);
    EXPECT_TRUE(CModalSeam::Messages().first().contains("nothing was changed"))
        << CModalSeam::Messages().first().toStdString();
    EXPECT_EQ(Entries().Strings(), QStringList{QString(20000, u'a')});
}

// These commands change the list at once, without a dialog. Each case starts from a reset project
// and expects one snapshot and a modified document.
TEST_F(WorkshopTest, CommandsWithoutDialogs) {
    const struct {
        int id;
        QStringList before;
        QStringList after;
        int undoDepth;
    } cases[] = {
        {CommandIds::ListLowercase, {"ABC", "\u00c9"}, {"abc", "\u00e9"}, 1}, // every letter, not only A-Z
        {CommandIds::ListUppercase, {"abc"}, {"ABC"}, 1},
        {CommandIds::ListFirstLetterUppercase, {"rED sHOES"}, {"Red Shoes"}, 1},
        {CommandIds::ListPhraseMatch, {"[shoes];"}, {"\"shoes\""}, 1},
        {CommandIds::ListBroadMatch, {"[red] [shoes]"}, {"red] [shoes"}, 1},
        {CommandIds::ListMultiplyRecombine,
         {"red shoes", "a.b"},
         {"a b", "b a", "red shoes", "shoes red"},
         1},
        {CommandIds::ListCleanRepeatedSpaces, {"a  b"}, {"a b"}, 1},
        {CommandIds::ListSortAscending, {"b", "A", "c"}, {"A", "b", "c"}, 1},
        {CommandIds::ListSortLengthDescending, {"a", "abc", "ab"}, {"abc", "ab", "a"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ResetProject();
        SetEntries(c.before);
        // Worked cases: "rED sHOES" becomes "Red Shoes", each word capitalised and the rest
        // lowered. "[shoes];" loses its brackets and semicolon and is quoted. "[red] [shoes]"
        // loses only the outermost bracket at each end. Recombining "a.b" splits at the dot just
        // as at a space, and the original "a.b" does not remain.
        EXPECT_TRUE(Run(c.id));
        EXPECT_EQ(Entries().Strings(), c.after);
        EXPECT_TRUE(Doc()->IsModified());
        // The opened state, then the command's own snapshots.
        EXPECT_EQ(Entries().UndoDepth(), 1 + c.undoDepth);
    }
}

TEST_F(WorkshopTest, UpdateRulesFollowRowsSelectionAndHistory) {
    // An empty list: only the input commands.
    for (int id : {CommandIds::ListAdd, CommandIds::ListImport})
        EXPECT_TRUE(Enabled(id)) << id;
    // On the fresh empty list, every command here that needs entries, a selection or history is
    // disabled, EditUndo included.
    for (int id :
         {CommandIds::ListDeleteAll, CommandIds::ListRemoveDuplicates, CommandIds::ListRemoveByLength,
          CommandIds::ListLowercase, CommandIds::ListFilter, CommandIds::ListExport, CommandIds::ListCopy,
          CommandIds::ListDeleteSelected, CommandIds::ListExportSelectedToFile, CommandIds::EditUndo,
          CommandIds::RowsLookupSelected})
        EXPECT_FALSE(Enabled(id)) << id;
    // Entries enable the whole-list commands. SetEntries reset the history, so EditUndo stays
    // disabled, and with nothing selected the selected-row commands stay off.
    SetEntries({"a", "b"});
    for (int id :
         {CommandIds::ListDeleteAll, CommandIds::ListRemoveDuplicates, CommandIds::ListRemoveByLength,
          CommandIds::ListLowercase, CommandIds::ListFilter, CommandIds::ListExport, CommandIds::ListCopy,
          CommandIds::ListSelectAll, CommandIds::ListInvertSelection, CommandIds::ListExportAllToList})
        EXPECT_TRUE(Enabled(id)) << id;
    for (int id :
         {CommandIds::ListDeleteSelected, CommandIds::ListExportSelectedToFile, CommandIds::ListCopySelected,
          CommandIds::ListCopySelectedCsv, CommandIds::ListExportSelectedToList, CommandIds::EditUndo,
          CommandIds::RowsLookupSelected})
        EXPECT_FALSE(Enabled(id)) << id;
    // Selecting a single row is enough to enable each command that acts on the selection.
    List()->SelectRow(1);
    for (int id : {CommandIds::ListDeleteSelected, CommandIds::RowsDeleteSelected,
                   CommandIds::ListExportSelectedToFile, CommandIds::ListExportSelectedToCsv,
                   CommandIds::ListCopySelected, CommandIds::ListCopySelectedCsv,
                   CommandIds::ListExportSelectedToList})
        EXPECT_TRUE(Enabled(id)) << id;
    // Paste follows whether the clipboard holds text, so it is set both ways here instead of
    // relying on what was there before.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(Enabled(CommandIds::EditPaste));
    QGuiApplication::clipboard()->setText("x");
    EXPECT_TRUE(Enabled(CommandIds::EditPaste));
}

// Every command the Workshop tab exposes must be both handled on the route and enabled. Two
// entries, a selected row and clipboard text meet the update rules checked here.
TEST_F(WorkshopTest, EveryWorkshopCommandIsHandledByTheList) {
    SetEntries({"a", "b"});
    List()->SelectRow(0);
    QGuiApplication::clipboard()->setText("x");
    QList<int> ids = {
        CommandIds::ListAdd, CommandIds::EditPaste, CommandIds::ListImport, CommandIds::ListDeleteAll,
        CommandIds::ListDeleteSelected, CommandIds::ListRemoveDuplicates, CommandIds::ListFindAndReplace,
        CommandIds::ListLowercase, CommandIds::ListUppercase, CommandIds::ListFirstLetterUppercase,
        CommandIds::ListMatchTypes, CommandIds::ListAppend, CommandIds::ListAppendAtStart,
        CommandIds::ListAppendAtEnd, CommandIds::ListSort, CommandIds::ListMultiplyReplace,
        CommandIds::ListMultiplyMisspell, CommandIds::ListMultiplyMatchTypes, CommandIds::ListMultiplyAppend,
        CommandIds::ListMultiplyAppendAtStart, CommandIds::ListMultiplyAppendAtEnd,
        CommandIds::ListMultiplyRecombine, CommandIds::ListCopy, CommandIds::ListCopySelected,
        CommandIds::ListCopyAll, CommandIds::ListCopySelectedCsv, CommandIds::ListCopyAllCsv,
        // menu 424
        CommandIds::RowsCopySelected, CommandIds::RowsCopyAll, CommandIds::RowsDeleteSelected,
        CommandIds::RowsDeleteAll, CommandIds::RowsSelectAll, CommandIds::RowsUnselectAll,
        CommandIds::RowsInvertSelection, CommandIds::EditFind, CommandIds::EditReplace, CommandIds::EditCopy};
    // Each range adds every id between its ends, inclusive, so the check depends on how CommandIds
    // numbers those commands. An id placed between the ends is covered without editing this list.
    for (int id = CommandIds::ListRemoveLessThanNWords; id <= CommandIds::ListExportSelectedToTsv; ++id)
        ids << id;
    for (int id = CommandIds::ListMultiplyPhraseMatch; id <= CommandIds::ListSortWordCountDescending; ++id)
        ids << id;
    for (int id = CommandIds::ListPhraseMatch; id <= CommandIds::ListBroadMatch; ++id)
        ids << id;
    // Update runs only the rules and no handler, so no dialog answers are needed.
    for (int id : ids) {
        const CCmdUI ui = CCommandRouter::Instance().Update(id);
        EXPECT_TRUE(ui.m_bHandled && ui.m_bEnabled) << id;
    }
    // Researching the selected entries is the research commands' own.
    EXPECT_TRUE(CCommandRouter::Instance().Update(CommandIds::RowsLookupSelected).m_bHandled);
}

// This is a fresh application's first list, not loaded through SetEntries. Its history starts at
// depth 1, so the one add that keeps something brings it to 2.
TEST_F(WorkshopTest, AddingEdgeCases) {
    // Nothing added to an empty list: not a change.
    CModalSeam::PushDialog(TypeRows("\n\n"));
    EXPECT_TRUE(Run(CommandIds::ListAdd));
    EXPECT_TRUE(Entries().isEmpty());
    EXPECT_FALSE(Doc()->IsModified());
    // A line of spaces stays as it is.
    CModalSeam::PushDialog(TypeRows("   "));
    EXPECT_TRUE(Run(CommandIds::ListAdd));
    EXPECT_EQ(Entries().Strings(), QStringList{"   "});
    EXPECT_EQ(Entries().UndoDepth(), 2);
}

TEST_F(WorkshopTest, UndoStepsBackThroughEveryChangeFromTheProjectsStart) {
    ResetProject();
    // ResetUndo after ResetProject makes the empty list the base, which Undo cannot go past.
    Entries().ResetUndo();
    EXPECT_FALSE(Enabled(CommandIds::EditUndo));
    CModalSeam::PushDialog(TypeRows("b\na"));
    // Three changes follow: adding "b" and "a", adding "c", then sorting to a, b, c.
    Run(CommandIds::ListAdd);
    // The first change can be undone.
    EXPECT_TRUE(Enabled(CommandIds::EditUndo));
    CModalSeam::PushDialog(TypeRows("c"));
    Run(CommandIds::ListAdd);
    Run(CommandIds::ListSortAscending);
    EXPECT_EQ(Entries().Strings(), (QStringList{"a", "b", "c"}));
    // The flag is cleared so that the next check shows undoing marks the document modified again.
    Doc()->SetModifiedFlag(false);
    EXPECT_TRUE(Run(CommandIds::EditUndo));
    EXPECT_EQ(Entries().Strings(), (QStringList{"b", "a", "c"}));
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(Run(CommandIds::EditUndo));
    // Two more steps go back to {b, a} and then to the empty base, where Undo is disabled again.
    EXPECT_TRUE(Run(CommandIds::EditUndo));
    EXPECT_TRUE(Entries().isEmpty());
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_FALSE(Enabled(CommandIds::EditUndo));
}

TEST_F(WorkshopTest, RedoBringsBackWhatUndoTookUntilANewChange) {
    ResetProject();
    Entries().ResetUndo();
    EXPECT_FALSE(Enabled(CommandIds::EditRedo));
    CModalSeam::PushDialog(TypeRows("b\na"));
    Run(CommandIds::ListAdd);
    Run(CommandIds::ListSortAscending);
    EXPECT_TRUE(Run(CommandIds::EditUndo));
    EXPECT_TRUE(Run(CommandIds::EditUndo));
    EXPECT_TRUE(Entries().isEmpty());
    // Both keys redo, step by step, and the list shows each step.
    ASSERT_TRUE(Enabled(CommandIds::EditRedo));
    // Key clicks reach the frame's shortcuts only when it is the active window. The test therefore
    // waits for activation and stops if it never comes.
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    // Ctrl+Y redoes the add and restores {b, a} unsorted; Ctrl+Shift+Z then redoes the sort.
    QTest::keyClick(Frame(), Qt::Key_Y, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Entries().Strings(), (QStringList{"b", "a"}));
    EXPECT_EQ(List()->GetItemCount(), 2);
    QTest::keyClick(Frame(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Settle();
    EXPECT_EQ(Entries().Strings(), (QStringList{"a", "b"}));
    EXPECT_FALSE(Enabled(CommandIds::EditRedo));
    // Undo, then a new change: nothing is left to redo.
    EXPECT_TRUE(Run(CommandIds::EditUndo));
    EXPECT_TRUE(Enabled(CommandIds::EditRedo));
    CModalSeam::PushDialog(TypeRows("c"));
    // A new change drops whatever was left to redo.
    Run(CommandIds::ListAdd);
    EXPECT_FALSE(Enabled(CommandIds::EditRedo));
    EXPECT_EQ(Entries().Strings(), (QStringList{"b", "a", "c"}));
    // The quick access toolbar holds Redo beside Undo.
    const QList<int> quick = Frame()->Ribbon()->QuickAccessCommands();
    const qsizetype undo = quick.indexOf(CommandIds::EditUndo);
    ASSERT_GE(undo, 0);
    // QList::value returns 0 for an index past the end. A missing neighbour therefore fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(quick.value(undo + 1), CommandIds::EditRedo);
}

TEST_F(WorkshopTest, DeleteCommands) {
    SetEntries({"0", "1", "2", "3", "4", "5", "6", "7"});
    // Rows 2, 5 and 7 go, leaving 0, 1, 3, 4 and 6. The selection is cleared and one snapshot is
    // added.
    List()->SelectRowList({2, 5, 7});
    EXPECT_TRUE(Run(CommandIds::ListDeleteSelected));
    EXPECT_EQ(Entries().Strings(), (QStringList{"0", "1", "3", "4", "6"}));
    EXPECT_FALSE(List()->HasSelectedRows());
    EXPECT_EQ(Entries().UndoDepth(), 2);

    const struct {
        CModalSeam::Answer answer;
        bool emptied;
    } answers[] = {{CModalSeam::No, false}, {CModalSeam::Cancel, false}, {CModalSeam::Yes, true}};
    // Resetting for each answer keeps exactly one message, the question. Only Yes empties the
    // list; No and Cancel both keep it.
    for (const auto& a : answers) {
        CModalSeam::Reset();
        CModalSeam::PushAnswer(a.answer);
        EXPECT_TRUE(Run(CommandIds::ListDeleteAll));
        ASSERT_EQ(CModalSeam::Messages().size(), 1);
        EXPECT_EQ(CModalSeam::Messages().first(), "Delete all entries?");
        EXPECT_EQ(Entries().isEmpty(), a.emptied);
    }
    EXPECT_EQ(List()->GetItemCount(), 0);
}

TEST_F(WorkshopTest, DuplicatesAndRepeatedCharactersAsk) {
    SetEntries({"Shoes", "shoes ", "boots"});
    // "Shoes" and "shoes " count as duplicates, so neither case nor a trailing space keeps them
    // apart. The survivor reads "Shoes", and the list ends in the order boots, Shoes.
    EXPECT_TRUE(Run(CommandIds::ListRemoveDuplicates));
    EXPECT_EQ(Entries().Strings(), (QStringList{"boots", "Shoes"}));
    // Messages are not reset in this test, so last() reads the newest one.
    EXPECT_EQ(CModalSeam::Messages().last(), "1 duplicate entries removed.");
    EXPECT_EQ(Entries().UndoDepth(), 2);
    Doc()->SetModifiedFlag(false);
    // A second run finds nothing. It says so and leaves the document unmodified.
    EXPECT_TRUE(Run(CommandIds::ListRemoveDuplicates));
    EXPECT_EQ(CModalSeam::Messages().last(), "No duplicates found");
    EXPECT_FALSE(Doc()->IsModified());

    SetEntries({"accommodate"});
    // Removing repeated characters asks first. No keeps the word; Yes turns "accommodate" into
    // "acomodate", each doubled letter becoming one.
    CModalSeam::PushAnswer(CModalSeam::No);
    EXPECT_TRUE(Run(CommandIds::ListCleanRepeatedChars));
    EXPECT_EQ(Entries().Strings(), QStringList{"accommodate"});
    CModalSeam::PushAnswer(CModalSeam::Yes);
    EXPECT_TRUE(Run(CommandIds::ListCleanRepeatedChars));
    EXPECT_EQ(Entries().Strings(), QStringList{"acomodate"});
}

TEST_F(WorkshopTest, CancelInTheProgressWindowStopsTheWalk) {
    QStringList entries;
    for (int i = 0; i < 50; ++i)
        entries << QStringLiteral("word%1").arg(i);
    SetEntries(entries);
    bool sawWindow = false;
    bool mainDisabled = false;
    QString status;
    // Cancel as the window shows, while the walk waits for its first report.
    CProgressWindowWatch watch([&](CProgressDlg& progress) {
        sawWindow = true;
        status = progress.StatusLine()->text();
        mainDisabled = !Frame()->isEnabled();
        progress.CancelButton()->click();
    });
    EXPECT_TRUE(Run(CommandIds::ListUppercase));
    EXPECT_TRUE(sawWindow);
    EXPECT_TRUE(mainDisabled);
    EXPECT_EQ(status, "Changing Case...");
    // The frame was disabled during the walk and is enabled again after the cancel.
    EXPECT_TRUE(Frame()->isEnabled());
    // The first entry was done; the rest is as it was, and the change counts.
    EXPECT_EQ(Entries().first(), "WORD0");
    EXPECT_EQ(Entries().mid(1), entries.mid(1));
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Entries().UndoDepth(), 2);
}

TEST_F(WorkshopTest, PasteAndImport) {
    SetEntries({"a"});
    // CRLF separates the lines and the blank one is dropped, so "b" and "c" are appended after
    // "a".
    QGuiApplication::clipboard()->setText("b\r\n\r\nc");
    EXPECT_TRUE(Run(CommandIds::EditPaste));
    EXPECT_EQ(Entries().Strings(), (QStringList{"a", "b", "c"}));

    const QString path = PathOf("words.txt");
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : QStringLiteral("d\r\ne\u00e9\r\n"))
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    ASSERT_TRUE(TestSupport::WriteAll(path, bytes));
    // The queued name answers the open-file dialog.
    CModalSeam::PushFileName(path);
    EXPECT_TRUE(Run(CommandIds::ListImport));
    EXPECT_EQ(Entries().Strings(), (QStringList{"a", "b", "c", "d", "e\u00e9"}));
    EXPECT_EQ(List()->GetItemCount(), 5);
    // The folder is remembered for the next text file.
    EXPECT_EQ(CSettingsStore::GetProfileString(u"File Path", u"txt"), QDir(home.Path()).path() + "/*.txt");
    // A cancelled file dialog changes nothing.
    Doc()->SetModifiedFlag(false);
    EXPECT_TRUE(Run(CommandIds::ListImport));
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(WorkshopTest, ExportsToFilesAndTheClipboard) {
    SetEntries({"a", "b,c", "d"});
    List()->SelectRowList({0, 1});
    // Builds the expected file bytes in the same UTF-16 form the import test writes: the FF FE
    // mark, then each unit low byte first.
    auto utf16 = [](const QString& text) {
        QByteArray bytes("\xFF\xFE", 2);
        for (QChar c : text)
            bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return bytes;
    };
    const struct {
        int id;
        QString text;
    } files[] = {
        {CommandIds::ListExportAllToFile, "a\r\nb,c\r\nd\r\n"},
        {CommandIds::ListExport, "a\r\nb,c\r\nd\r\n"},
        {CommandIds::ListExportAllToCsv, "a, b,c, d, "},
        {CommandIds::ListExportAllToTsv, "a\tb,c\td\t"},
        {CommandIds::ListExportSelectedToFile, "a\r\nb,c\r\n"},
        {CommandIds::ListExportSelectedToCsv, "a,b,c,"},
        {CommandIds::ListExportSelectedToTsv, "a\tb,c\t"},
    };
    // Worked cases: every line ends in CRLF, including the last. CSV of all rows joins entries
    // with a comma and a space, CSV of the selection with a bare comma, each with a trailing
    // separator, and "b,c" is written unquoted. TSV puts a tab after every entry.
    for (const auto& f : files) {
        SCOPED_TRACE(f.id);
        // Each export is named after its id, so one case cannot read another case's file. CSV and
        // TSV exports are read back with ".txt" too.
        const QString path = PathOf(QStringLiteral("out%1").arg(f.id));
        CModalSeam::PushFileName(path);
        EXPECT_TRUE(Run(f.id));
        // The default extension goes onto a name without one.
        EXPECT_EQ(TestSupport::ReadAll(path + ".txt"), utf16(f.text));
    }
    const struct {
        int id;
        QString text;
    } copies[] = {
        {CommandIds::RowsCopyAll, "a\r\nb,c\r\nd\r\n"}, {CommandIds::ListCopyAll, "a\r\nb,c\r\nd\r\n"},
        {CommandIds::RowsCopySelected, "a\r\nb,c\r\n"}, {CommandIds::EditCopy, "a\r\nb,c\r\n"},
        {CommandIds::ListCopyAllCsv, "a, b,c, d, "},    {CommandIds::ListCopySelectedCsv, "a,b,c,"},
    };
    for (const auto& c : copies) {
        SCOPED_TRACE(c.id);
        // The clipboard is set to other text first, so a command that copies nothing fails the
        // check.
        QGuiApplication::clipboard()->setText("before");
        EXPECT_TRUE(Run(c.id));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);
    }
    // Exports and copies only read the list, so the document stays unmodified.
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(WorkshopTest, ExportToAnotherList) {
    SetEntries({"a", "b", "c"});
    List()->SelectRowList({1});
    CModalSeam::PushDialog(ChooseList(2));
    // All three entries go to list 2, then the selected "b" is appended once more. Export appends
    // without removing duplicates, and each export is one snapshot of list 2, giving depth 3 over
    // its base.
    EXPECT_TRUE(Run(CommandIds::ListExportAllToList));
    CModalSeam::PushDialog(ChooseList(2));
    EXPECT_TRUE(Run(CommandIds::ListExportSelectedToList));
    EXPECT_EQ(Entries(2).Strings(), (QStringList{"a", "b", "c", "b"}));
    EXPECT_EQ(Entries(2).UndoDepth(), 3);
    EXPECT_EQ(Entries(0).Strings(), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(Doc()->IsModified());
    // The target tab shows them once it is the active one.
    Tabs()->SetCurrentTab(2);
    EXPECT_EQ(List()->GetItemCount(), 4);

    // Into the list itself, or cancelled: nothing.
    Doc()->SetModifiedFlag(false);
    // With tab 2 current, ChooseList(2) names the source list itself.
    CModalSeam::PushDialog(ChooseList(2));
    EXPECT_TRUE(Run(CommandIds::ListExportAllToList));
    CModalSeam::PushDialog([](QDialog*) { return false; });
    EXPECT_TRUE(Run(CommandIds::ListExportAllToList));
    EXPECT_EQ(Entries(2).size(), 4);
    EXPECT_FALSE(Doc()->IsModified());
}

// A sort is a change like another: Undo brings the old order back, also
// after a later change was undone.
TEST_F(WorkshopTest, SortsCanBeUndone) {
    SetEntries({"a b c", "d", "e f"});
    Entries().ResetUndo();
    // Emits the header's sectionClicked signal for column 0, as a click would. The list is
    // reordered to d, e f, a b c with one snapshot.
    List()->GetHeaderCtrl()->sectionClicked(0);
    Settle();
    EXPECT_EQ(Entries().Strings(), (QStringList{"d", "e f", "a b c"}));
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Entries().UndoDepth(), 2);

    EXPECT_TRUE(Run(CommandIds::ListUppercase)); // upper case
    EXPECT_EQ(Entries().Strings(), (QStringList{"D", "E F", "A B C"}));
    EXPECT_TRUE(Run(CommandIds::EditUndo));
    EXPECT_EQ(Entries().Strings(), (QStringList{"d", "e f", "a b c"}));
    // The second undo goes past the uppercase step and restores the order from before the header
    // sort.
    EXPECT_TRUE(Run(CommandIds::EditUndo));
    EXPECT_EQ(Entries().Strings(), (QStringList{"a b c", "d", "e f"}));
}

TEST_F(WorkshopTest, ContextMenuCommands) {
    SetEntries({"a", "b", "c"});
    List()->SelectRowList({0, 2});
    QList<QPair<int, bool>> shown;
    int choose = CommandIds::RowsDeleteSelected;
    // The hook takes the place of showing the menu. It records each command's id and enabled state
    // in menu order and returns the action for choose, or null if none matches; a returned action
    // is then run.
    CXTListBase::SetMenuExec([&](QMenu& menu, const QPoint&) -> QAction* {
        shown.clear();
        QAction* chosen = nullptr;
        CXTListBase::ForEachCommand(&menu, [&](QAction* a, int id) {
            shown.append({id, a->isEnabled()});
            if (id == choose)
                chosen = a;
        });
        return chosen;
    });
    List()->ShowContextMenu(QPoint(10, 10));
    Settle();
    const QList<QPair<int, bool>> expected = {
        {CommandIds::RowsCopySelected, true},
        {CommandIds::RowsCopyAll, true},
        {CommandIds::RowsLookupSelected, true}, // a row is selected: it can be researched
        {CommandIds::RowsDeleteSelected, true},
        {CommandIds::RowsDeleteAll, true},
        {CommandIds::RowsSelectAll, true},
        {CommandIds::RowsUnselectAll, true},
        {CommandIds::RowsInvertSelection, true},
        {CommandIds::EditFind, true},
        {CommandIds::EditReplace, true},
        {CommandIds::RowsColorsAndFonts, true},
    };
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Entries().Strings(), QStringList{"b"});

    // Search and replace from the menu.
    choose = CommandIds::EditReplace;
    CModalSeam::PushDialog([](QDialog* d) {
        auto* dlg = qobject_cast<CFindAndReplaceDlg*>(d);
        dlg->FindBox()->setEditText("b");
        dlg->ReplaceBox()->setEditText("x");
        return true;
    });
    List()->ShowContextMenu(QPoint(10, 10));
    Settle();
    EXPECT_EQ(Entries().Strings(), QStringList{"x"});

    // Colours and font: the list's own section.
    choose = CommandIds::RowsColorsAndFonts;
    QString caption;
    CModalSeam::PushDialog([&](QDialog* d) {
        caption = d->windowTitle();
        return false;
    });
    // There is no Settle after this show: the caption is captured while the dialog is answered,
    // during ShowContextMenu itself.
    List()->ShowContextMenu(QPoint(10, 10));
    // The caption names the current list's profile, list 0 here.
    EXPECT_EQ(caption, "Colors & Fonts (My Primary Keywords)");
}

TEST_F(WorkshopTest, TaskPanelListSwitchesBetweenLists) {
    SetEntries({"p"}, 0);
    SetEntries({"m1", "m2"}, 2);
    // Leaving the Workshop tab replaces the top view. The task panel then shows one list at a time
    // in a host view.
    Frame()->OnRibbonTabChanged(QStringLiteral("Research"));
    Settle();
    Frame()->SelectTaskItem(CommandIds::TaskMiscellaneousKeywords);
    Settle();
    auto* host = dynamic_cast<CKwListViewHost*>(Frame()->TopView());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->ListView()->GetProfileName(), "My Miscellaneous Keywords");
    EXPECT_EQ(host->ListView()->GetItemCount(), 2);
    EXPECT_EQ(host->ListView()->GetCellText(1, 1), "m2");
    CModalSeam::PushDialog(TypeRows("m3"));
    // The command route reaches the host's list, so the add lands in list 2, the list being shown.
    EXPECT_TRUE(Run(CommandIds::ListAdd));
    EXPECT_EQ(Entries(2).Strings(), (QStringList{"m1", "m2", "m3"}));
    Frame()->SelectTaskItem(CommandIds::TaskPrimaryKeywords);
    Settle();
    // Switching the task item keeps the same host object and changes which list it shows.
    EXPECT_EQ(host, dynamic_cast<CKwListViewHost*>(Frame()->TopView()));
    EXPECT_EQ(host->ListView()->GetProfileName(), "My Primary Keywords");
    EXPECT_EQ(host->ListView()->GetItemCount(), 1);
}

TEST_F(WorkshopTest, SelectionCommandsReplaceTheSelection) {
    SetEntries({"  a b  ", "a", "a b c", "c d"});
    List()->SelectRowList({1});
    CModalSeam::PushDialog([](QDialog* d) {
        // Index 1 holds 2, per the trailing comment. "  a b  " and "c d" have two words each,
        // surrounding spaces not counted, so rows 0 and 3 are selected and the earlier row 1 is
        // dropped rather than added to.
        qobject_cast<CNumberSelectDlg*>(d)->NumberChoice()->setCurrentIndex(1); // 2
        return true;
    });
    EXPECT_TRUE(Run(CommandIds::ListSelectEqualToNWords));
    EXPECT_EQ(Selected(), (QList<qsizetype>{0, 3}));
    // Inverting selects exactly the rows that were not selected, 1 and 2.
    EXPECT_TRUE(Run(CommandIds::ListInvertSelection));
    EXPECT_EQ(Selected(), (QList<qsizetype>{1, 2}));
    EXPECT_TRUE(Run(CommandIds::ListSelectAll));
    EXPECT_EQ(List()->GetSelectedCount(), 4);
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(WorkshopTest, KeywordExportHelpers) {
    SetEntries({"x"}, 1);
    // The chooser first; the keywords are asked for once a list is chosen.
    bool asked = false;
    // With the chooser cancelled, ExportKeywordsToList returns -1 without calling the callable.
    // Keywords are only gathered once there is a target list.
    CModalSeam::PushDialog([](QDialog*) { return false; });
    EXPECT_EQ(ExportKeywordsToList(Frame(), Doc(),
                                   [&] {
                                       asked = true;
                                       return QStringList{"k"};
                                   }),
              -1);
    EXPECT_FALSE(asked);
    CModalSeam::PushDialog(ChooseList(1));
    // It returns the chosen list's index and appends after the existing "x", with one snapshot.
    EXPECT_EQ(ExportKeywordsToList(Frame(), Doc(), QStringList{"red", "blue"}), 1);
    EXPECT_EQ(Entries(1).Strings(), (QStringList{"x", "red", "blue"}));
    EXPECT_EQ(Entries(1).UndoDepth(), 2);
    EXPECT_TRUE(Doc()->IsModified());

    // Edit and export: a cancelled chooser keeps the dialog open; the edited
    // lines go to the list chosen next.
    QString shown;
    bool stayedOpen = false;
    // The seam answers in push order: this edit dialog first, then the cancelled chooser for the
    // first export click, then ChooseList(3) for the second click.
    CModalSeam::PushDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<CKwEditDlg*>(d);
        shown = dlg->GetText();
        // The blank line is dropped on export, so list 3 receives "one" and "two".
        dlg->EditBox()->setPlainText("one\n\ntwo");
        dlg->ExportButton()->click(); // chooser cancelled
        stayedOpen = dlg->result() != QDialog::Accepted;
        dlg->ExportButton()->click(); // list 3
        return true;
    });
    CModalSeam::PushDialog([](QDialog*) { return false; });
    CModalSeam::PushDialog(ChooseList(3));
    EXPECT_TRUE(EditAndExportKeywords(Frame(), Doc(), {"red", "blue"}));
    // The dialog shows the keywords one per line, each followed by a newline.
    EXPECT_EQ(shown, "red\nblue\n");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Entries(3).Strings(), (QStringList{"one", "two"}));
    // No keywords: no dialog.
    EXPECT_FALSE(EditAndExportKeywords(Frame(), Doc(), {}));
}

} // namespace

// "Group..." shows the groups of the current list with their sizes, exports
// them as CSV and sends the current group to a list; "Check Negatives..."
// lists what the negative keywords block and removes it on request.
TEST_F(WorkshopTest, GroupAndNegativeCheckCommands) {
    // Six entries; the checks below also show that neither grouping nor closing the negative check
    // changes list 0.
    const QStringList entries{"red shoes", "red boots", "blue shoes", "red shoes sale", "blue boots", "hat"};
    SetEntries(entries);
    EXPECT_TRUE(Enabled(CommandIds::ListGroupKeywords));
    EXPECT_TRUE(Enabled(CommandIds::ListCheckNegatives));

    QStringList shown;
    QString csv;
    CModalSeam::PushDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<CKeywordGroupsDlg*>(d);
        if (!dlg)
            return false;
        // ShareBox starts at 3. It is lowered to 2 and a base word is set before Regroup rebuilds
        // the tree.
        EXPECT_EQ(dlg->ShareBox()->value(), 3);
        dlg->ShareBox()->setValue(2);
        dlg->BaseBox()->setText("Shoes");
        dlg->Regroup();
        for (int i = 0; i < dlg->Tree()->topLevelItemCount(); ++i)
            shown << dlg->Tree()->topLevelItem(i)->text(0) + " " + dlg->Tree()->topLevelItem(i)->text(1);
        const QString path = PathOf("groups.csv");
        EXPECT_TRUE(dlg->ExportCsv(path));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        csv = QString::fromUtf8(f.readAll());
        // The first group to the scratch pad.
        dlg->Tree()->setCurrentItem(dlg->Tree()->topLevelItem(0)->child(0));
        // Pushed while the groups dialog is being answered, so the chooser that SendCurrentGroup
        // opens takes it.
        CModalSeam::PushDialog([](QDialog* chooser) {
            auto* menu = qobject_cast<CMenuListDlg*>(chooser);
            if (!menu)
                return false;
            menu->List()->setCurrentRow(4);
            return true;
        });
        EXPECT_EQ(dlg->SendCurrentGroup(), 4);
        // Returning false closes the dialog; list 0 keeps all six entries.
        return false;
    });
    EXPECT_TRUE(Run(CommandIds::ListGroupKeywords));
    EXPECT_EQ(shown, QStringList({"blue 2", "red 2", "boots 1", "(ungrouped) 1"}));
    EXPECT_TRUE(csv.startsWith("group,keyword\nblue,blue shoes\nblue,blue boots\nred,red shoes\n")) << csv.toStdString();
    EXPECT_EQ(Entries(4).Strings(), QStringList({"blue shoes", "blue boots"}));
    EXPECT_EQ(Entries().Strings(), entries);

    // List 3 is filled with a bracketed, a quoted and a plain entry, which the check then reads.
    SetEntries({"[hat]", "\"red shoes\"", "boots"}, 3);
    int rows = -1;
    CModalSeam::PushDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<CNegativeCheckDlg*>(d);
        rows = dlg ? dlg->Table()->topLevelItemCount() : -1;
        EXPECT_EQ(dlg->Table()->topLevelItem(0)->text(1), "\"red shoes\"");
        return false; // Close: nothing removed
    });
    EXPECT_TRUE(Run(CommandIds::ListCheckNegatives));
    // Five of the six entries are listed as blocked. Closing removes nothing.
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(Entries().Strings(), entries);
    // Accepting removes every listed entry, leaving only "blue shoes", as one undoable change.
    CModalSeam::PushDialog([](QDialog*) { return true; }); // Remove Blocked
    EXPECT_TRUE(Run(CommandIds::ListCheckNegatives));
    EXPECT_EQ(Entries().Strings(), QStringList({"blue shoes"}));
    EXPECT_TRUE(Doc()->IsModified());
    // Undo brings them back.
    EXPECT_TRUE(Run(CommandIds::EditUndo));
    EXPECT_EQ(Entries().Strings(), entries);
}

// "Group..." by shared results: the research's kept addresses decide, the
// engines, minimum and mode are the dialog's, and the current group's
// shared addresses show under the groups.
TEST_F(WorkshopTest, GroupByResultsShowsTheSharedAddresses) {
    // Builds one engine's research cell: ReplaceEngineAddresses puts that engine's addresses into
    // an empty cell.
    const auto pages = [](const QString& engine, std::initializer_list<int> numbers) {
        QStringList addresses;
        for (int n : numbers)
            addresses << QStringLiteral("https://shop.example/p%1").arg(n);
        return ReplaceEngineAddresses(QString(), engine, addresses);
    };
    const struct {
        const char* keyword;
        QString cell;
    } research[] = {
        {"red shoes", pages("Google", {1, 2, 3, 4, 5})},
        {"red sneakers", pages("Google", {1, 2, 3, 8, 9})},
        {"crimson shoes", pages("Bing", {1, 2, 4, 5, 10})},
        {"boots", pages("Google", {20, 21, 22, 23, 24})},
    };
    for (const auto& r : research) {
        int row = -1;
        // Finds or creates the keyword's research row and returns its index through row, which
        // then receives the addresses.
        Doc()->FindOrAddKeywordRow(r.keyword, row);
        Doc()->m_ResearchTable.SetCellText(row, kResultUrlsColumn.toString(), r.cell);
    }
    // "hat" has no research row, so it ends up as not researched.
    SetEntries({"red shoes", "red sneakers", "crimson shoes", "boots", "hat"});

    QStringList shown;
    CModalSeam::PushDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<CKeywordGroupsDlg*>(d);
        if (!dlg)
            return false;
        const auto groups = [dlg] {
            QStringList out;
            for (int i = 0; i < dlg->Tree()->topLevelItemCount(); ++i)
                out << dlg->Tree()->topLevelItem(i)->text(0) + " " + dlg->Tree()->topLevelItem(i)->text(1);
            return out.join(", ");
        };
        EXPECT_TRUE(dlg->AddressTree()->isHidden());
        // By-box index 1 groups by shared results. SharedBox starts at 3 and DepthBox at 10.
        dlg->ByBox()->setCurrentIndex(1);
        EXPECT_EQ(dlg->SharedBox()->value(), 3);
        EXPECT_EQ(dlg->DepthBox()->value(), 10);
        // Worked grouping: "red sneakers" shares p1, p2 and p3 with "red shoes", and "crimson
        // shoes" shares p1, p2, p4 and p5. Both reach 3, so all three form one group, while
        // "boots" shares nothing.
        dlg->Regroup();
        shown << groups();
        EXPECT_FALSE(dlg->AddressTree()->isHidden());
        EXPECT_EQ(dlg->CurrentGroup(), 0);
        QStringList addresses;
        for (int i = 0; i < dlg->AddressTree()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = dlg->AddressTree()->topLevelItem(i);
            addresses << item->text(0) + " " + item->text(1) + " " + item->text(2);
        }
        // Each address row holds the address, how many of the group's keywords have it, and a
        // third number. p5 is fifth for "red shoes" and fourth for "crimson shoes" and shows 2 and
        // 4; in every row shown, the third number is the best rank.
        EXPECT_EQ(addresses, QStringList({"https://shop.example/p1 3 1", "https://shop.example/p2 3 2",
                                          "https://shop.example/p3 2 3", "https://shop.example/p4 2 3",
                                          "https://shop.example/p5 2 4"}));

        // Without Bing, "crimson shoes" has no research.
        for (QCheckBox* box : dlg->EngineBoxes())
            if (box->text() == "Bing")
                box->setChecked(false);
        dlg->Regroup();
        shown << groups();
        // Without Bing results, "crimson shoes" joins "hat" as not researched, leaving two entries
        // grouped.
        EXPECT_EQ(dlg->Summary()->text(), "1 groups; 2 of 5 entries grouped; 2 not researched.");
        for (QCheckBox* box : dlg->EngineBoxes())
            box->setChecked(true);
        // ModeBox index 1, with all engines back, leaves "crimson shoes" ungrouped while "red
        // shoes" and "red sneakers" stay together.
        dlg->ModeBox()->setCurrentIndex(1);
        dlg->Regroup();
        shown << groups();
        const QString path = PathOf("result-groups.csv");
        EXPECT_TRUE(dlg->ExportCsv(path));
        // The CSV lists every entry once with its group name; ungrouped and not-researched entries
        // come last.
        EXPECT_EQ(TestSupport::ReadAll(path), "group,keyword\nred shoes,red shoes\nred shoes,red sneakers\n"
                                              "(ungrouped),crimson shoes\n(ungrouped),boots\n(not researched),hat\n");

        dlg->ByBox()->setCurrentIndex(0);
        dlg->Regroup();
        EXPECT_TRUE(dlg->AddressTree()->isHidden());
        return false;
    });
    EXPECT_TRUE(Run(CommandIds::ListGroupKeywords));
    EXPECT_EQ(shown, QStringList({"red shoes 3, (ungrouped) 1, (not researched) 1",
                                  "red shoes 2, (ungrouped) 1, (not researched) 2",
                                  "red shoes 2, (ungrouped) 2, (not researched) 1"}));

    // With a keyword database open the highest volume leads, and "red
    // sneakers" shares only two pages with "crimson shoes".
    CKeywordDatabase& db = CKwdbCommands::Instance().Database();
    // The database is created through the commands' shared instance, which the dialog then reads
    // volumes from.
    ASSERT_TRUE(db.CreateKeywordDatabase(PathOf("volumes.sqlite"))) << db.m_strLastError.toStdString();
    for (const auto& [keyword, volume] : {std::pair{"red shoes", "1000"}, std::pair{"red sneakers", "5000"},
                                          std::pair{"crimson shoes", "800"}}) {
        ASSERT_TRUE(db.SetKeywordValue(keyword, "Keyword", keyword));
        ASSERT_TRUE(db.SetKeywordValue(keyword, "Avg Search Volume", volume));
    }
    QStringList led;
    CModalSeam::PushDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<CKeywordGroupsDlg*>(d);
        if (!dlg)
            return false;
        dlg->ByBox()->setCurrentIndex(1);
        dlg->Regroup();
        for (int i = 0; i < dlg->Tree()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = dlg->Tree()->topLevelItem(i);
            led << item->text(0) + " " + item->text(1) + " " + item->text(2);
        }
        return false;
    });
    EXPECT_TRUE(Run(CommandIds::ListGroupKeywords));
    const QLocale locale;
    // The group takes the name of "red sneakers", volume 5000, and shows the sum 5000 + 1000 =
    // 6000 in the default locale's format. "crimson shoes" falls out with 800, and the
    // not-researched row shows no volume.
    EXPECT_EQ(led, QStringList({"red sneakers 2 " + locale.toString(6000), "(ungrouped) 2 800",
                                "(not researched) 1 "}));
}

// The append dialogs tell the list's true growth: a modifying append makes
// variants that replace the entries, a multiplying one adds entries x words,
// and no words add nothing (said without a size).
TEST_F(WorkshopTest, AppendDialogsTellTheTrueGrowth) {
    const struct {
        int id;
        QStringList entries;
        const char* words;
        const char* shown;
        qsizetype added;
    } cases[] = {
        {CommandIds::ListAppend, {"a", "b", "c"}, "x", "This would add 0 entries.", 0},
        {CommandIds::ListAppend, {"a", "b", "c"}, "x\ny", "This would add 3 entries (about 1 MB).", 3},
        {CommandIds::ListMultiplyAppend, {"a", "b", "c"}, "x", "This would add 3 entries (about 1 MB).", 3},
        {CommandIds::ListMultiplyAppend, {"a", "b", "c"}, "x\ny", "This would add 6 entries (about 1 MB).", 6},
        {CommandIds::ListMultiplyAppend, {"a"}, "x", "This would add 1 entry (about 1 MB).", 1},
        // No words yet: nothing, and no size.
        {CommandIds::ListAppend, {"a", "b", "c"}, "", "This would add 0 entries.", 0},
        {CommandIds::ListMultiplyAppend, {"a", "b", "c"}, "", "This would add 0 entries.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.words);
        SetEntries(c.entries);
        QString shown;
        CModalSeam::PushDialog([&](QDialog* d) {
            // The words go into the child named "text", and the label named "outputSize" is read
            // straight after. The label therefore updates as the text changes.
            d->findChild<QPlainTextEdit*>("text")->setPlainText(QString::fromLatin1(c.words));
            shown = d->findChild<QLabel*>("outputSize")->text();
            return true;
        });
        EXPECT_TRUE(Run(c.id));
        EXPECT_EQ(shown, c.shown);
        // With ListAppend, one word gives 0 because the variants replace the three entries, and
        // two words give 3 x 2 - 3 = 3. ListMultiplyAppend adds entries times words: 3, then 6, or
        // 1 for a single entry, where the label says "entry".
        EXPECT_EQ(Entries().size() - c.entries.size(), c.added);
    }
}

// The multiplication dialogs say how many entries they would add while the
// parameters change, with the same figure the operation then adds.
TEST_F(WorkshopTest, MultiplicationDialogsShowTheOutputSizeFirst) {
    const QStringList entries{"red shoes", "blue boots", "cat"};
    struct Case {
        int id;
        std::function<void(QDialog*)> fill; // sets the parameters
        CListEstimate expected;
    };
    // The expected figures come from the estimate functions applied to the same entries,
    // independently of the dialog.
    const Case cases[] = {
        {CommandIds::ListMultiplyMisspell,
         [](QDialog* d) {
             auto* dlg = qobject_cast<CMisspellGenDlg*>(d);
             for (QCheckBox* b : {dlg->DuplicateBox(), dlg->SwappedBox(), dlg->MissingBox(), dlg->QwertyBox()})
                 b->setChecked(false);
             dlg->SwappedBox()->setChecked(true);
         },
         EstimateMisspellings(entries, MisspellSwapped)},
        {CommandIds::ListMultiplyAppend,
         [](QDialog* d) {
             qobject_cast<CMultiRowEntryDlg*>(d)->findChild<QPlainTextEdit*>("text")->setPlainText("x\ny");
         },
         EstimateAppendWords(entries, u"x\ny")},
        {CommandIds::ListMultiplyReplace,
         [](QDialog* d) {
             d->findChild<QComboBox*>("find")->setEditText("s");
             d->findChild<QComboBox*>("replace")->setEditText("z");
         },
         EstimateMultiplyByReplace(entries, u"s", u"z")},
    };
    for (const Case& c : cases) {
        SetEntries(entries);
        QString before, after;
        CModalSeam::PushDialog([&](QDialog* d) {
            auto* label = d->findChild<QLabel*>("outputSize");
            EXPECT_NE(label, nullptr) << c.id;
            if (!label)
                return false;
            // The label is read before and after the parameters change, and the two readings must
            // differ, so the figure tracks the parameters.
            before = label->text();
            c.fill(d);
            after = label->text();
            return true;
        });
        EXPECT_TRUE(Run(c.id));
        EXPECT_EQ(after, c.expected.Describe()) << c.id;
        EXPECT_NE(before, after) << c.id << ": the figure follows the parameters";
        // The number of entries the operation actually added must equal the estimate's count,
        // truncated to an integer.
        EXPECT_EQ(Entries().size() - entries.size(), qsizetype(c.expected.m_fEntries)) << c.id;
    }
}
