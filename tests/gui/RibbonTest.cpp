/*
 * Tests the ribbon and its command plumbing. Covered are building tabs, groups and controls from
 * row tables, building hidden tabs late, enabling and running controls through the command router,
 * combo boxes, menus from the menu table, the system menu's recent files, accelerators, storing
 * and loading command bar state, the customize dialog and the picture store. The fixture makes the
 * router's route a single Target whose handlers record each id that ran, so a test can check
 * exactly which commands reached the route. Settle has to run after handlers change so that
 * controls show the route's new state. Dialog tests put CModalSeam into test mode and push a
 * callback that drives the dialog, then reset the seam.
 */
#include "core/app/CSettingsStore.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/CCommandTarget.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/CommandIds.h"
#include "gui/ribbon/CAcceleratorTable.h"
#include "gui/ribbon/CCommandActions.h"
#include "gui/ribbon/CCommandBarsState.h"
#include "gui/ribbon/CCommandImages.h"
#include "gui/ribbon/CCommandTable.h"
#include "gui/ribbon/CCustomizeDialog.h"
#include "gui/ribbon/CMenuTable.h"
#include "gui/ribbon/CRibbonBar.h"
#include "gui/ribbon/CRibbonButton.h"
#include "gui/ribbon/CRibbonGroup.h"
#include "gui/ribbon/CRibbonLayout.h"
#include "gui/ribbon/CRibbonPage.h"
#include "gui/ribbon/CRibbonSplitButton.h"
#include "support/QtEventLoop.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// The whole route in one target: handlers are added per test.
class Target : public CCommandTarget {
public:
    using CCommandTarget::OnCommand;
    using CCommandTarget::OnTextCommand;
    // Registers, for each id, a handler that appends the id it is given to m_ran, so one lambda
    // serves every id. No update rule is given, so a control's enabled state comes only from
    // whether a handler exists, as the later tests check.
    void Handle(std::initializer_list<int> ids) {
        for (int id : ids)
            OnCommand(id, [this](int ran) { m_ran << ran; });
    }
    // Holds the ids in the order they ran. Tests compare it whole, so the order, repeats and
    // missing entries all count.
    QList<int> m_ran;
};

// Fixture shared by the ribbon tests. Each test gets its own settings home, target and window.
// Controls are made to talk to m_target through the router's route provider.
class RibbonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The provider captures this. The router is a process-wide instance that outlives the
        // fixture, so TearDown must clear the provider, or a later use would reach a destroyed
        // target.
        CCommandRouter::Instance().SetRouteProvider([this] { return QList<CCommandTarget*>{&m_target}; });
    }
    void TearDown() override { CCommandRouter::Instance().SetRouteProvider({}); }

    // Lets posted update requests reach the controls.
    static void Settle() {
        // The update is asked for explicitly so that controls ask the route again even when
        // nothing else has changed. An example is after a handler was added or a captured
        // `checked` flag was flipped.
        CCommandRouter::Instance().RequestUpdate();
        TestSupport::ProcessPostedEvents(2);
    }
    // Builds the ribbon from the program's own rows, 1280 wide and as tall as its size hint.
    // Assigning m_window deletes any earlier window together with the ribbon it owned. The final
    // Settle makes the first enabled states match the route.
    CRibbonBar* MakeRibbon() {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1280, 400);
        auto* ribbon = new CRibbonBar(m_window.get());
        ribbon->setGeometry(0, 0, 1280, ribbon->sizeHint().height());
        m_window->show();
        Settle();
        return ribbon;
    }
    // Reads the dynamic property the ribbon puts on its controls. toInt gives 0 when the property
    // is missing, which is why the label in the first test shows id 0.
    static int IdOf(const QObject* o) { return o->property("lexoCommandId").toInt(); }
    // Reads the control kind the same way. The first test compares these values with the
    // CRibbonRow kinds used in its table.
    static int KindOf(const QObject* o) { return o->property("lexoRibbonKind").toInt(); }
    // Tries each known control type in turn and returns the text that type shows. Widgets of any
    // other type, such as combo boxes, give an empty string.
    static QString CaptionOf(QWidget* w) {
        if (auto* b = qobject_cast<CRibbonButton*>(w))
            return b->Caption();
        if (auto* s = qobject_cast<CRibbonSplitButton*>(w))
            return s->Caption();
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* c = qobject_cast<QCheckBox*>(w))
            return c->text();
        return QString();
    }
    // "id" per item, "-" per separator, "[title: ...]" per sub-menu.
    static QString Shape(const QMenu* menu) {
        QStringList parts;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                parts << QStringLiteral("-");
            else if (a->menu())
                parts << QStringLiteral("[%1: %2]").arg(a->text(), Shape(a->menu()));
            else
                parts << QString::number(CCommandActions::CommandId(a));
        }
        // The parts are joined with single spaces, so the expected strings in the tests must match
        // spacing exactly.
        return parts.join(u' ');
    }

    // Members are destroyed in reverse order. The window, with its ribbon, goes first, then the
    // target the controls route to, and the settings home last.
    TestSupport::ScopedSettingsHome m_home;
    Target m_target;
    std::unique_ptr<QWidget> m_window;
};


// The builder on a small made-up table: tabs, groups and every kind of
// control in their order, popup items under their split button, entries in
// their list, captions from the table or from the row.
TEST_F(RibbonTest, BuildsTabsGroupsAndControlsFromItsRows) {
    using R = CRibbonRow;
    // Each row gives kind, id, caption, a flag and a width. The width 120 on the drop-down list is
    // checked below. Popup items and entries attach to the split button or list just before them.
    const CRibbonRow rows[] = {
        {R::Tab, 0, u"First"},
        {R::Group, CommandIds::GroupProjects},
        {R::Large, CommandIds::FileNew},
        {R::Split, CommandIds::FileSave},
        {R::PopupItem, CommandIds::FileSave},
        {R::PopupItem, CommandIds::FileSaveAs},
        {R::Label, 0, u"Pick:", true},
        {R::DropDownList, CommandIds::KwdbSortBox, {}, false, 120},
        {R::Entry, 0, u"one"},
        {R::Entry, 0, u"two"},
        {R::Tab, 0, u"Second"},
        {R::Group, 0, u"Made up"},
        {R::CheckBox, CommandIds::ShowBaseKeywords},
        {R::Small, CommandIds::StopAll, {}, true},
    };
    // The window is made by hand instead of through MakeRibbon, because this ribbon is built from
    // the rows above rather than the program's table.
    m_window = std::make_unique<QWidget>();
    auto* ribbon = new CRibbonBar(rows, m_window.get());
    m_window->show();
    Settle();

    ASSERT_EQ(ribbon->TabCount(), 2);
    EXPECT_EQ(ribbon->TabCaption(0), "First");
    EXPECT_EQ(ribbon->TabCaption(1), "Second");
    // The expected controls of each tab's one group, in order. The label has id 0 because it
    // carries no command, and popup items and entries do not show up as group controls.
    const struct {
        int tab;
        QString group;
        QList<int> ids, kinds;
    } groups[] = {
        {0,
         "Projects",
         {CommandIds::FileNew, CommandIds::FileSave, 0, CommandIds::KwdbSortBox},
         {R::Large, R::Split, R::Label, R::DropDownList}},
        {1, "Made up", {CommandIds::ShowBaseKeywords, CommandIds::StopAll}, {R::CheckBox, R::Small}},
    };
    // Each group is checked for its caption and for the id and kind of every control, in order.
    // The first group's caption comes from the table for GroupProjects, the second group's from
    // its row.
    for (const auto& g : groups) {
        SCOPED_TRACE(g.group.toStdString());
        ASSERT_EQ(ribbon->Page(g.tab)->Groups().size(), 1);
        CRibbonGroup* group = ribbon->Page(g.tab)->Groups().first();
        EXPECT_EQ(group->Caption(), g.group);
        QList<int> ids, kinds;
        for (QWidget* w : group->Controls()) {
            ids << IdOf(w);
            kinds << KindOf(w);
        }
        EXPECT_EQ(ids, g.ids);
        EXPECT_EQ(kinds, g.kinds);
    }
    // The split button's popup must hold its two popup rows in order, so Shape gives "<FileSave>
    // <FileSaveAs>".
    auto* save = qobject_cast<CRibbonSplitButton*>(ribbon->Control(CommandIds::FileSave));
    ASSERT_TRUE(save);
    EXPECT_EQ(Shape(save->Popup()), QStringLiteral("%1 %2").arg(CommandIds::FileSave).arg(CommandIds::FileSaveAs));
    // The entries become the list's items in row order, and the row's width sets the box width
    // exactly.
    QComboBox* list = ribbon->ComboBox(CommandIds::KwdbSortBox);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(1), "two");
    EXPECT_EQ(list->width(), 120);
    // Index 2 of the first group is the label row, so its caption is the row's own text.
    EXPECT_EQ(CaptionOf(ribbon->Page(0)->Groups().first()->Controls().value(2)), "Pick:");
}

// What holds for the program's own table, whatever its content: every row
// sits where its kind may, every id it shows has its texts or picture, and
// the ribbon built from it has each tab, group and control once in place.
TEST_F(RibbonTest, TheProgramsRowsAreWellFormedAndAllBuilt) {
    using R = CRibbonRow;
    // The program's real table. The checks below only rely on structure, not on particular
    // content.
    const std::span<const CRibbonRow> rows = CRibbonLayout::Rows();
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(rows.front().kind, R::Tab);
    QList<qsizetype> groupsPerTab;
    // Owner follows the last row that is neither a popup item nor an entry. In Split, PopupItem,
    // PopupItem, both items still see Split as their owner.
    R::Kind owner = R::Tab; // the row that popup items and entries belong to
    // Walks the rows once. It counts groups per tab for the later comparison with the built ribbon
    // and checks each row against the rule for its kind.
    for (size_t i = 0; i < rows.size(); ++i) {
        const CRibbonRow& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ", id " << row.nID);
        switch (row.kind) {
        case R::Tab:
        case R::Group: {
            const CCommandInfo* info = row.nID ? CCommandTable::Find(row.nID) : nullptr;
            // A tab or group either names a table command with a caption or carries its own
            // caption.
            EXPECT_TRUE(row.nID ? info && !info->caption.isEmpty() : !row.caption.isEmpty());
            if (row.kind == R::Tab) {
                groupsPerTab << 0;
                // Guards the read of rows[i + 1], so a tab as the last row fails here instead of
                // reading past the end.
                ASSERT_LT(i + 1, rows.size());
                EXPECT_EQ(rows[i + 1].kind, R::Group) << "a tab starts with a group";
            } else {
                // .last() always has an element, because the first row was asserted to be a tab.
                ++groupsPerTab.last();
            }
            break;
        }
        case R::PopupItem:
            EXPECT_TRUE(owner == R::Split || owner == R::SmallSplit);
            EXPECT_TRUE(CCommandTable::Find(row.nID));
            break;
        case R::Entry:
            EXPECT_EQ(owner, R::DropDownList);
            EXPECT_FALSE(row.caption.isEmpty());
            break;
        case R::Picture:
            EXPECT_TRUE(CCommandImages::HasPicture(row.nID));
            break;
        case R::Label:
        case R::MarkupLabel:
            EXPECT_TRUE(!row.caption.isEmpty() || CCommandTable::Find(row.nID));
            break;
        // Every kind not listed above is a real control and must carry a non-zero id known to the
        // command table.
        default:
            EXPECT_NE(row.nID, 0);
            EXPECT_TRUE(CCommandTable::Find(row.nID)) << "a control's id is in the command table";
        }
        if (row.kind != R::PopupItem && row.kind != R::Entry)
            owner = row.kind;
    }

    // Builds the ribbon from the same rows. It must have as many tabs as counted, and each tab
    // must have as many groups as counted.
    CRibbonBar* ribbon = MakeRibbon();
    ASSERT_EQ(ribbon->TabCount(), groupsPerTab.size());
    for (int t = 0; t < ribbon->TabCount(); ++t)
        EXPECT_EQ(ribbon->Page(t)->Groups().size(), groupsPerTab[t]) << "tab " << t;
    for (const CRibbonRow& row : rows) {
        // The kinds that yield a control carrying a command. Tabs, groups, popup items, entries,
        // labels and pictures are left out.
        const bool control = row.kind != R::Tab && row.kind != R::Group && row.kind != R::PopupItem &&
                             row.kind != R::Entry && row.kind != R::Label && row.kind != R::MarkupLabel &&
                             row.kind != R::Picture;
        if (control) {
            // Controls(id) looks across all tabs, so this holds even for controls on tabs that are
            // not shown.
            EXPECT_FALSE(ribbon->Controls(row.nID).isEmpty()) << "no control for " << row.nID;
        }
    }
}

TEST_F(RibbonTest, CaptionsTipsAndPopupsComeFromTheTables) {
    CRibbonBar* ribbon = MakeRibbon();
    // A list is as wide as its longest entry ("Advertiser Competition").
    QComboBox* sortBy = ribbon->ComboBox(CommandIds::KwdbSortBox);
    // Each entry's text width plus 16 must stay below the box width, so the longest entry fits
    // with room to spare.
    ASSERT_TRUE(sortBy);
    for (int i = 0; i < sortBy->count(); ++i)
        EXPECT_GT(sortBy->width(), sortBy->fontMetrics().horizontalAdvance(sortBy->itemText(i)) + 16)
            << sortBy->itemText(i).toStdString();
    // Id, tab index, expected caption and expected status tip body. An empty body skips the tip
    // checks.
    struct CaptionCase {
        int id, tab;
        QString caption, tipBody;
    };
    const QList<CaptionCase> captions = {
        {CommandIds::FileNew, 0, "New", "Create a new document"},
        {CommandIds::ListFindAndReplace, 2, "Find & Replace",
         "Search and replace occurrences of specified words within the keyword phrases"},
        {CommandIds::EditAndExport, 0, "Edit & Export", "Edit and Export Selected Keywords"},
        {CommandIds::ListExportAllToCsv, 3, "Export To CSV",
         "Export all the entries in the list to to a comma separated text file"},
        {CommandIds::KwdbFilterBox, -1, "Click Here To Refresh Display", ""},
        {CommandIds::ShowBaseKeywords, 0, "Base Keywords", "Toggle Base Keyword List"},
        {CommandIds::KwdbSortDescending, 3, "Sort Decending", "Sort Descending"},
        {CommandIds::LabelResearchPrompt, 0, "Type a base keyword and press Enter:", ""},
    };
    for (const CaptionCase& c : captions) {
        SCOPED_TRACE(c.id);
        // The filter box id has more than one control. The case takes the second one, so its tab
        // value of -1 is never used.
        QWidget* w = c.id == CommandIds::KwdbFilterBox ? ribbon->Controls(CommandIds::KwdbFilterBox).value(1)
                                                       : ribbon->Control(c.id, c.tab);
        ASSERT_TRUE(w);
        EXPECT_EQ(CaptionOf(w), c.caption);
        if (!c.tipBody.isEmpty()) {
            EXPECT_EQ(w->statusTip(), c.tipBody);
            // The tool tip is compared against the HTML-escaped caption. For example, "Find &
            // Replace" must appear as "Find &amp; Replace".
            EXPECT_TRUE(w->toolTip().contains(c.caption.toHtmlEscaped()));
            EXPECT_TRUE(w->toolTip().contains(c.tipBody));
        }
    }

    // Id and tab of a split button, the command ids of its popup items in order, and the text of
    // the second item.
    struct PopupCase {
        int id, tab;
        QList<int> items;
        QString secondText;
    };
    // The face command need not come first. In the CSV case the face id ListExportAllToCsv is the
    // popup's second item.
    const QList<PopupCase> popups = {
        {CommandIds::FileSave, 0, {CommandIds::FileSave, CommandIds::FileSaveAs}, "Save As"},
        {CommandIds::FilePrint,
         3,
         {CommandIds::FilePrint, CommandIds::FilePrintPreview, CommandIds::FilePrintSetup},
         "Print Preview"},
        {CommandIds::KwdbOpen,
         3,
         {CommandIds::KwdbOpen, CommandIds::KwdbConnectServer, CommandIds::FileOpen},
         "Connect to Server..."},
        {CommandIds::ListExportAllToCsv,
         3,
         {CommandIds::ListExportSelectedToCsv, CommandIds::ListExportAllToCsv, CommandIds::KwdbExportShownToCsv},
         "Export All To CSV File"},
        {CommandIds::ListFilter,
         2,
         {CommandIds::ListSelectMoreThanNWords, CommandIds::ListSelectLessThanNWords,
          CommandIds::ListSelectEqualToNWords, CommandIds::ListSelectTermsAtStart,
          CommandIds::ListSelectTermsAtEnd, CommandIds::ListSelectTermsInMiddle,
          CommandIds::ListSelectTermsAnywhere, CommandIds::ListSelectAll, CommandIds::ListInvertSelection},
         "Less Than 'n' Words"},
        {CommandIds::ListSort,
         2,
         {CommandIds::ListSortAscending, CommandIds::ListSortDescending,
          CommandIds::ListSortWordCountAscending, CommandIds::ListSortWordCountDescending,
          CommandIds::ListSortLengthAscending, CommandIds::ListSortLengthDescending},
         "Sort Descending"},
    };
    for (const PopupCase& c : popups) {
        SCOPED_TRACE(c.id);
        // Each split button is found on the given tab and must be a CRibbonSplitButton. Its popup
        // actions are then mapped back to command ids.
        auto* split = qobject_cast<CRibbonSplitButton*>(ribbon->Control(c.id, c.tab));
        ASSERT_TRUE(split);
        QList<int> ids;
        for (QAction* a : split->Popup()->actions())
            ids << CCommandActions::CommandId(a);
        EXPECT_EQ(ids, c.items);
        EXPECT_EQ(split->Popup()->actions().value(1)->text(), c.secondText);
    }

    // Tab row, quick access toolbar, system button.
    for (int id : {CommandIds::AppSettings, CommandIds::SendToTray, CommandIds::Extras,
                   CommandIds::KnowledgeBase, CommandIds::HomePage, CommandIds::AppAbout})
        EXPECT_TRUE(ribbon->TabRowButton(id)) << id;
    // The quick access toolbar's default commands, in this order. The state test below expects the
    // same list after LoadState(true).
    EXPECT_EQ(ribbon->QuickAccessCommands(),
              (QList<int>{CommandIds::FileSave, CommandIds::EditUndo, CommandIds::EditRedo, CommandIds::FilePrint}));
    EXPECT_TRUE(ribbon->SystemButton()->toolTip().contains("System Button - Click for file menu"));
    EXPECT_EQ(ribbon->TabRowButton(CommandIds::Extras)->statusTip(),
              "Access additional tools and resources on our website "
              "(if available) using your default web browser.");
}

TEST_F(RibbonTest, ControlsFollowTheRouteAndRunThroughIt) {
    CRibbonBar* ribbon = MakeRibbon();
    // ListImport is a plain button and FileSave a split button on tab 0. Both are needed before
    // any handler exists.
    auto* import = qobject_cast<CRibbonButton*>(ribbon->Control(CommandIds::ListImport));
    auto* save = qobject_cast<CRibbonSplitButton*>(ribbon->Control(CommandIds::FileSave, 0));
    ASSERT_TRUE(import && save);

    // Nothing on the route handles them yet: shown disabled, clicks do nothing.
    EXPECT_FALSE(import->isEnabled());
    // For a split button the enabled state is read from its action, not from the widget.
    EXPECT_FALSE(save->Action()->isEnabled());
    QTest::mouseClick(import, Qt::LeftButton);
    EXPECT_TRUE(m_target.m_ran.isEmpty());

    m_target.Handle({CommandIds::ListImport, CommandIds::FileSave, CommandIds::FileSaveAs,
                     CommandIds::KwdbShowKeywordList});
    bool checked = false;
    // The second lambda is the update rule. It sets the check from `checked`, so the check box
    // mirrors this variable rather than its own click state.
    m_target.OnCommand(
        CommandIds::ShowBaseKeywords, [&] { checked = !checked; }, [&](CCmdUI& ui) { ui.SetCheck(checked); });
    Settle();
    EXPECT_TRUE(import->isEnabled());
    QTest::mouseClick(import, Qt::LeftButton);
    // The face of a split button runs its own command; its popup runs the others.
    QTest::mouseClick(save, Qt::LeftButton, {}, save->FaceRect().center());
    QAction* saveAs = save->Popup()->actions().value(1);
    // Refresh brings the action's state in line with the route, as showing the popup does (see
    // aboutToShow below). trigger then acts on an enabled action.
    CCommandActions::Refresh(saveAs);
    saveAs->trigger();
    // A popup item with no handler stays disabled and does not run.
    auto* print = qobject_cast<CRibbonSplitButton*>(ribbon->Control(CommandIds::FilePrint, 0));
    QAction* preview = print->Popup()->actions().value(1);
    // Emitting aboutToShow refreshes the popup items from the route without opening the menu.
    Q_EMIT print->Popup()->aboutToShow();
    EXPECT_FALSE(preview->isEnabled());
    preview->trigger();
    // Print Preview has no handler, so its trigger adds nothing. Only the three handled commands
    // appear, in click order.
    EXPECT_EQ(m_target.m_ran,
              (QList<int>{CommandIds::ListImport, CommandIds::FileSave, CommandIds::FileSaveAs}));

    // A check box shows the update rule's state, not its own toggle.
    QCheckBox* base = ribbon->CheckBox(CommandIds::ShowBaseKeywords);
    ASSERT_TRUE(base);
    EXPECT_TRUE(base->isEnabled());
    EXPECT_FALSE(base->isChecked());
    // The click runs the handler, which flips `checked` to true. The check box then shows the new
    // state.
    QTest::mouseClick(base, Qt::LeftButton);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(base->isChecked());
    checked = false; // the state changed elsewhere: the idle update catches up
    Settle();
    EXPECT_FALSE(base->isChecked());
}

TEST_F(RibbonTest, ComboBoxesSendTheirIdAndStartFromTheSettings) {
    // Settings are written before the ribbon is built, because combo boxes take their first
    // selection when they are made.
    CSettingsStore::Set(SettingsKeys::TrendSource, 1);
    CSettingsStore::Set(SettingsKeys::GoogleKwdSort, 7); // out of range: "None"
    // Only these three boxes get handlers. KwdbSortBox gets none, so it is shown disabled below.
    m_target.Handle({CommandIds::ResearchKeywordBox, CommandIds::TrendsSourceBox, CommandIds::KwdbFilterBox});
    CRibbonBar* ribbon = MakeRibbon();

    QComboBox* source = ribbon->ComboBox(CommandIds::TrendsSourceBox);
    QComboBox* sort = ribbon->ComboBox(CommandIds::KwdbSortBox);
    ASSERT_TRUE(source && sort);
    EXPECT_EQ(source->count(), 2);
    EXPECT_EQ(source->itemText(0), "Top Trends");
    // The stored TrendSource of 1 selects the second entry.
    EXPECT_EQ(source->currentIndex(), 1);
    EXPECT_EQ(source->maxVisibleItems(), 10);
    EXPECT_GE(source->width(), 90); // wider when an entry needs it
    EXPECT_EQ(ribbon->ComboBox(CommandIds::TrendsRegionBox)->maxVisibleItems(), 20);
    EXPECT_EQ(sort->count(), 5);
    EXPECT_EQ(sort->itemText(4), "Advertiser Competition");
    // The stored sort value 7 is beyond the list's five entries, so selection falls back to index
    // 0.
    EXPECT_EQ(sort->currentIndex(), 0);
    EXPECT_FALSE(sort->isEnabled()); // 2227 has no handler here
    EXPECT_EQ(ribbon->ComboBox(CommandIds::ResearchKeywordBox)->width(), 300);

    // A pick from the list sends the id; setting the selection from code does not.
    source->setCurrentIndex(0);
    EXPECT_TRUE(m_target.m_ran.isEmpty());
    Q_EMIT source->activated(1);
    EXPECT_EQ(m_target.m_ran, QList<int>{CommandIds::TrendsSourceBox});

    // Enter (either Enter key) confirms the typed text, once; the command
    // carries it to its handler. Keys go where a click puts the focus, as
    // real key presses do.
    QComboBox* keyword = ribbon->ComboBox(CommandIds::ResearchKeywordBox);
    ASSERT_TRUE(keyword->isEditable());
    QStringList seen;
    m_target.OnTextCommand(CommandIds::ResearchKeywordBox, [&](const QString& text) { seen << text; });
    // The click at x = 20, half the height, lands in the editable field, giving it focus as a real
    // user would.
    QTest::mouseClick(keyword, Qt::LeftButton, {}, QPoint(20, keyword->height() / 2));
    QWidget* focus = QApplication::focusWidget();
    // The focus may sit on the combo box itself or on its inner line edit, so either is accepted.
    ASSERT_TRUE(focus && (focus == keyword || keyword->isAncestorOf(focus)));
    QTest::keyClicks(focus, "blue shoes");
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(seen, QStringList{"blue shoes"});
    // The text is cleared between the two entries, so the second command carries only "red shoes".
    keyword->setEditText(QString());
    QTest::keyClicks(focus, "red shoes");
    QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(seen, (QStringList{"blue shoes", "red shoes"}));
    // The Enter presses reached only the text handler. The plain handler that Handle set for the
    // same id did not record them.
    EXPECT_EQ(m_target.m_ran, QList<int>{CommandIds::TrendsSourceBox});

    QDateEdit* date = ribbon->DatePicker(CommandIds::TrendsDatePicker);
    ASSERT_TRUE(date);
    EXPECT_TRUE(date->calendarPopup());
    // The date picker has a calendar popup and starts on today's date.
    EXPECT_EQ(date->date(), QDate::currentDate());
}

// Boxes and the date picker show their state in frame and field: idle,
// with the keyboard, switched off.
TEST_F(RibbonTest, BoxesShowTheirStateInFrameAndField) {
    CRibbonBar* ribbon = MakeRibbon();
    // The window must be active for setFocus to give real focus, which the focused look depends
    // on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    const QList<QWidget*> boxes = {ribbon->ComboBox(CommandIds::ResearchKeywordBox),
                                   ribbon->ComboBox(CommandIds::TrendsSourceBox),
                                   ribbon->DatePicker(CommandIds::TrendsDatePicker)};
    // The frame's top edge and the field beside the arrow.
    const auto look = [](QWidget* box) {
        const QImage image = box->grab().toImage();
        return std::pair(image.pixelColor(image.width() / 2, 0).name(), image.pixelColor(image.width() - 4, 3).name());
    };
    using Look = std::pair<QString, QString>;
    for (QWidget* box : boxes) {
        ASSERT_TRUE(box);
        SCOPED_TRACE(box->accessibleName().toStdString());
        // Enabled by hand first, since the route may have disabled a box that has no handler.
        box->setEnabled(true);
        EXPECT_EQ(look(box), Look("#c8cacd", "#ffffff"));
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(box->hasFocus());
        EXPECT_EQ(look(box), Look("#1f6fc5", "#ffffff"));
        // Focus is cleared before disabling, so the disabled look is checked without focus and the
        // next box starts idle.
        box->clearFocus();
        box->setEnabled(false);
        EXPECT_EQ(look(box), Look("#dedede", "#f4f4f4"));
    }
}

// In keyboard mode the tab with the keyboard carries a mark, gone again
// when the mode ends.
TEST_F(RibbonTest, TheTabWithTheKeyboardIsMarked) {
    CRibbonBar* ribbon = MakeRibbon();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    auto* tabs = ribbon->findChild<QTabBar*>(QStringLiteral("ribbonTabs"));
    ASSERT_TRUE(tabs);
    // Only the current tab's rectangle is grabbed. The marked image must differ from the plain
    // one, and the plain image must come back exactly after the mode ends.
    const QRect current = tabs->tabRect(tabs->currentIndex());
    const QImage plain = tabs->grab(current).toImage();
    ribbon->EnterKeyboardMode();
    ASSERT_TRUE(tabs->hasFocus());
    EXPECT_NE(tabs->grab(current).toImage(), plain);
    ribbon->LeaveKeyboardMode(true);
    ASSERT_FALSE(tabs->hasFocus());
    EXPECT_EQ(tabs->grab(current).toImage(), plain);
}

TEST_F(RibbonTest, MenusAreBuiltFromTheTable) {
    // Each menu id with its expected shape from Shape. Sub-menu titles keep their "&" mnemonic
    // markers as written in the table.
    const QList<std::pair<int, QString>> cases = {
        {145, "2240 2241 - 32845 32846 32847 32871 32870 - 32848"},
        {146, "[Copy To Clipboard: 1455 1454 32851 32852] - 32849 - 32853 - 1456 1457 1458 - "
              "[&Search Using Browser: 2210 2211 2212]"},
        {178, "[&Copy To Clipboard: 2215 2216 - 1455 1454 - 1466 1465] - [Export: 2163 2159 - 2232 2233] - "
              "1456 1457 1458 - 2213 - [&Search Using Browser: 2210 2211 2212]"},
        {424, "[&Copy To Clipboard: 1455 1454] 1460 - 1459 1463 - 1456 1457 1458 57636 - 57641"},
        {402, "9325 9326 - [Alignment: 9327 9328 9329] - 1452"},
        {400, "401 - 1431"},
    };
    QWidget parent;
    for (const auto& [id, shape] : cases) {
        SCOPED_TRACE(id);
        QMenu* menu = CMenuTable::CreatePopupMenu(id, &parent);
        ASSERT_TRUE(menu);
        EXPECT_EQ(Shape(menu), shape);
    }
    // An id with no menu in the table gives a null menu instead of an empty one.
    EXPECT_EQ(CMenuTable::CreatePopupMenu(999, &parent), nullptr);

    // Items show the menu's text and run through the route, enabled as it says.
    m_target.Handle({CommandIds::EditFind, CommandIds::RowsCopyAll});
    QMenu* list = CMenuTable::CreatePopupMenu(424, &parent);
    QAction* find = CMenuTable::FindAction(list, CommandIds::EditFind);
    QAction* lookup = CMenuTable::FindAction(list, CommandIds::RowsLookupSelected);
    QAction* all = CMenuTable::FindAction(list, CommandIds::RowsCopyAll);
    ASSERT_TRUE(find && lookup && all);
    // "&&" is how Qt writes a literal ampersand in action text.
    EXPECT_EQ(find->text(), "Find && Highlight");
    EXPECT_EQ(all->text(), "All Keywords");
    // aboutToShow refreshes the items: Find has a handler and is enabled, Lookup has none and
    // stays disabled.
    Q_EMIT list->aboutToShow();
    EXPECT_TRUE(find->isEnabled());
    EXPECT_FALSE(lookup->isEnabled());
    all->trigger();
    // Triggering the disabled item runs nothing, so only RowsCopyAll is recorded.
    lookup->trigger();
    EXPECT_EQ(m_target.m_ran, QList<int>{CommandIds::RowsCopyAll});

    // The list views append their two items after a separator.
    list->addSeparator();
    QAction* colors = CMenuTable::AppendCommand(list, CommandIds::RowsColorsAndFonts);
    CMenuTable::AppendCommand(list, CommandIds::RowsSetupColumns);
    EXPECT_EQ(colors->text(), "Colors && Fonts...");
    EXPECT_TRUE(Shape(list).endsWith("57641 - 1421 1452"));
}

TEST_F(RibbonTest, SystemMenuHoldsRecentProjectsAndSendToTray) {
    CRibbonBar* ribbon = MakeRibbon();
    QMenu* menu = ribbon->SystemMenu();
    // With no recent projects, a greyed placeholder (no command) holds their place.
    EXPECT_EQ(Shape(menu), "57600 57601 57603 57604 - 57607 57609 57606 - 0 - 1430 - 57665");
    QAction* tray = CMenuTable::FindAction(menu, CommandIds::SendToTray);
    ASSERT_TRUE(tray);
    EXPECT_EQ(tray->text(), "Send To Tray");
    // The item text carries the shortcut after a tab character.
    EXPECT_EQ(CMenuTable::FindAction(menu, CommandIds::FileNew)->text(), "&New\tCtrl+N");

    // Only 57617 gets a handler, and it turns out to be the second recent file's item.
    m_target.Handle({57617});
    // Setting recent files replaces the placeholder with one item per path, numbered from &1.
    ribbon->SetRecentFiles({"/home/anna/projects/red/first.LXWB", "/p/R&D.LXWB"});
    EXPECT_EQ(Shape(menu), "57600 57601 57603 57604 - 57607 57609 57606 - 57616 57617 - 1430 - 57665");
    // Paths, shortened to thirty characters, with the ampersand doubled.
    EXPECT_EQ(CMenuTable::FindAction(menu, CommandIds::FileRecentFirst)->text(), "&1 /.../projects/red/first.LXWB");
    QAction* second = CMenuTable::FindAction(menu, 57617);
    EXPECT_EQ(second->text(), "&2 /p/R&&D.LXWB");
    EXPECT_FALSE(
        CMenuTable::FindAction(menu, CommandIds::FileRecentFirst)->isEnabled()); // no handler on the route
    second->trigger();
    EXPECT_EQ(m_target.m_ran, QList<int>{57617});
    // RecentFile returns the path as given, without the doubled ampersand used in the menu text.
    EXPECT_EQ(ribbon->RecentFile(1), "/p/R&D.LXWB");
}

TEST_F(RibbonTest, AcceleratorsSendCommandsAndCanBeChanged) {
    m_target.Handle({CommandIds::FileNew, CommandIds::EditPaste, CommandIds::EditUndo});
    QWidget window;
    window.resize(200, 100);
    // The table hangs its default shortcuts on this window. The window must be active for them to
    // fire.
    CAcceleratorTable keys(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    // Shift+Insert and Alt+Backspace are default alternative keys for paste and undo.
    QTest::keyClick(&window, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(&window, Qt::Key_Backspace, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier); // 57601 has no handler
    EXPECT_EQ(m_target.m_ran, (QList<int>{CommandIds::FileNew, CommandIds::EditPaste, CommandIds::EditUndo}));
    // CommandFor looks a key sequence up in the current map.
    EXPECT_EQ(keys.CommandFor(QKeySequence(Qt::CTRL | Qt::Key_S)), CommandIds::FileSave);

    // A copy of the defaults with only FileNew moved to Ctrl+Shift+N. After Apply, plain Ctrl+N no
    // longer runs anything.
    CAcceleratorTable::KeyMap changed = CAcceleratorTable::Defaults();
    changed[CommandIds::FileNew] = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)};
    keys.Apply(changed);
    m_target.m_ran.clear();
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_target.m_ran, QList<int>{CommandIds::FileNew});
}

TEST_F(RibbonTest, CommandBarStateIsStoredAndRestoredUnlessSwitchedOff) {
    CCommandBarsState state = CCommandBarsState::Defaults();
    state.quickAccess = {CommandIds::FileNew, CommandIds::ListImport};
    state.keys[CommandIds::FileNew] = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)};
    // An empty list is kept as "no keys" and does not fall back to the defaults. The round trip
    // below checks this.
    state.keys[CommandIds::EditUndo] = {}; // both of its keys removed
    ASSERT_TRUE(state.Save());
    // Load(false) reads back what Save wrote, and Load(true) ignores it and gives the defaults.
    EXPECT_EQ(CCommandBarsState::Load(false), state);
    EXPECT_EQ(CCommandBarsState::Load(true), CCommandBarsState::Defaults());

    // Hand-edited entries: unknown ids, repeats, unreadable keys and a key
    // given twice are dropped; the rest is kept.
    const CCommandBarsState edited = CCommandBarsState::FromEntries({
        {"quick access", QStringLiteral("57607, x, 99999, 57607, 2119")},
        {"Keys 57601", QStringLiteral("Ctrl+S\nnot a key\nF9")},
        {"Keys 4", QStringLiteral("F2")},
        {"Keys 57643", qint32(5)},
    });
    EXPECT_EQ(edited.quickAccess, (QList<int>{CommandIds::FilePrint, CommandIds::ListImport}));
    // A stored key wins over the default owner of the same key.
    EXPECT_EQ(edited.keys.value(CommandIds::FileOpen),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_F9)}));
    EXPECT_TRUE(edited.keys.value(CommandIds::FileSave).isEmpty());
    // The value 5 is not key text, so the entry is dropped and EditUndo keeps its default keys.
    // The entry for the unknown id 4 is not kept at all.
    EXPECT_EQ(edited.keys.value(CommandIds::EditUndo),
              CAcceleratorTable::Defaults().value(CommandIds::EditUndo));
    EXPECT_FALSE(edited.keys.contains(4));

    // The ribbon restores it, and the customize dialog changes it.
    CRibbonBar* ribbon = MakeRibbon();
    // The accelerators installed through the ribbon follow the state LoadState applies.
    CAcceleratorTable* keys = ribbon->InstallAccelerators(m_window.get());
    ribbon->LoadState(true);
    EXPECT_EQ(ribbon->QuickAccessCommands(),
              (QList<int>{CommandIds::FileSave, CommandIds::EditUndo, CommandIds::EditRedo, CommandIds::FilePrint}));
    // Loads the state saved at the start of this test, so its quick access list and Ctrl+Shift+N
    // binding take effect.
    ribbon->LoadState(false);
    EXPECT_EQ(ribbon->QuickAccessCommands(), (QList<int>{CommandIds::FileNew, CommandIds::ListImport}));
    EXPECT_TRUE(ribbon->QuickAccessButton(CommandIds::ListImport));
    EXPECT_EQ(keys->CommandFor(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)), CommandIds::FileNew);

    CModalSeam::SetTestMode(true);
    // The callback handles only the customize dialog opened on the quick access page, returning
    // false for anything else. It edits the dialog as a user would.
    CModalSeam::PushDialog([](QDialog* d) {
        auto* dialog = qobject_cast<CCustomizeDialog*>(d);
        if (!dialog || dialog->CurrentPage() != CCustomizeDialog::QuickAccessPage)
            return false;
        dialog->RemoveFromQuickAccess(CommandIds::FileNew);
        dialog->AddToQuickAccess(CommandIds::EditCopy);
        dialog->AssignKey(CommandIds::EditCopy,
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)); // taken from 57600
        return true;
    });
    EXPECT_TRUE(ribbon->Customize(CCustomizeDialog::QuickAccessPage));
    CModalSeam::Reset();
    CModalSeam::SetTestMode(false);
    // FileNew was removed and EditCopy added at the end. Ctrl+Shift+N now belongs to EditCopy,
    // leaving FileNew with no key.
    EXPECT_EQ(ribbon->QuickAccessCommands(), (QList<int>{CommandIds::ListImport, CommandIds::EditCopy}));
    EXPECT_EQ(keys->CommandFor(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)), CommandIds::EditCopy);
    EXPECT_TRUE(keys->Keys().value(CommandIds::FileNew).isEmpty());
    ASSERT_TRUE(ribbon->SaveState());
    // What SaveState wrote loads back equal to the ribbon's current state.
    EXPECT_EQ(CCommandBarsState::Load(false), ribbon->State());
}

TEST_F(RibbonTest, CustomizeToolbarsCommandsAndOptionsPages) {
    CRibbonBar* ribbon = MakeRibbon();
    m_window->show();
    ribbon->LoadState(true);
    QWidget* bar = ribbon->findChild<QWidget*>(QStringLiteral("ribbonQuickAccess"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    // Whether a tool-tip request gets through to the button itself.
    struct CProbe : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* e) override {
            seen = seen || e->type() == QEvent::ToolTip;
            return false;
        }
    } probe;
    auto tipShown = [&] {
        // The buttons are made anew when the state is applied.
        QWidget* button = ribbon->QuickAccessButton(CommandIds::FileSave);
        EXPECT_TRUE(button);
        if (!button)
            return false;
        probe.seen = false;
        button->installEventFilter(&probe);
        // A tool-tip request is sent straight to the button, two pixels inside its corner.
        QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &tip);
        button->removeEventFilter(&probe);
        // Hides any tip the request showed, so it does not linger into the next check.
        QToolTip::hideText();
        return probe.seen;
    };
    EXPECT_TRUE(tipShown());

    CModalSeam::SetTestMode(true);
    // On the toolbars page the callback switches off the quick access bar and the screen tips. It
    // also checks that at least three list widgets exist in the dialog.
    CModalSeam::PushDialog([](QDialog* d) {
        auto* dialog = qobject_cast<CCustomizeDialog*>(d);
        if (!dialog || dialog->CurrentPage() != CCustomizeDialog::ToolbarsPage)
            return false;
        dialog->SetQuickAccessShown(false);
        dialog->SetScreenTipsShown(false);
        // The commands page lists every category's commands with their text.
        const auto lists = dialog->findChildren<QListWidget*>();
        EXPECT_GE(lists.size(), 3);
        return true;
    });
    EXPECT_TRUE(ribbon->Customize(CCustomizeDialog::ToolbarsPage));
    CModalSeam::Reset();
    CModalSeam::SetTestMode(false);
    EXPECT_FALSE(bar->isVisible());
    // With the bar hidden, its "more" button stays visible.
    EXPECT_TRUE(ribbon->findChild<QToolButton*>(QStringLiteral("ribbonQuickAccessMore"))->isVisible());
    // With screen tips off, no tool-tip request gets through to the quick access button.
    EXPECT_FALSE(tipShown());
    EXPECT_FALSE(ribbon->State().showQuickAccess);
    EXPECT_FALSE(ribbon->State().showScreenTips);
    ASSERT_TRUE(ribbon->SaveState());
    const CCommandBarsState stored = CCommandBarsState::Load(false);
    EXPECT_FALSE(stored.showQuickAccess);
    EXPECT_FALSE(stored.showScreenTips);
    // The defaults still show the bar, so LoadState(true) below brings the bar and the tips back.
    EXPECT_TRUE(CCommandBarsState::Load(true).showQuickAccess);
    ribbon->LoadState(true);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(tipShown());
}

TEST(CustomizeDialog, CommandsPageDescribesAndAddsCommands) {
    // The dialog is made directly on the commands page, without the modal seam.
    CCustomizeDialog dialog(CCommandBarsState::Defaults(), CCustomizeDialog::CommandsPage);
    EXPECT_EQ(dialog.CurrentPage(), CCustomizeDialog::CommandsPage);
    auto* tabs = dialog.findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    QWidget* page = tabs->widget(CCustomizeDialog::CommandsPage);
    const auto lists = page->findChildren<QListWidget*>();
    // The page holds exactly two lists, taken as categories then commands in findChildren order.
    ASSERT_EQ(lists.size(), 2);
    QListWidget* categories = lists[0];
    QListWidget* commands = lists[1];
    ASSERT_EQ(categories->count(), CCustomizeDialog::Categories().size());
    // Choosing each category fills the command list at once with that category's commands.
    for (int row = 0; row < categories->count(); ++row) {
        categories->setCurrentRow(row);
        const QList<int> ids = CCustomizeDialog::CommandsOf(categories->item(row)->text());
        ASSERT_EQ(commands->count(), ids.size()) << categories->item(row)->text().toStdString();
    }
    // The one shown is described, and can go onto the quick access toolbar.
    categories->setCurrentRow(0);
    commands->setCurrentRow(0);
    // The command's id is stored in the item's UserRole data.
    const int id = commands->currentItem()->data(Qt::UserRole).toInt();
    bool described = false;
    // The page counts as describing the command if any label shows its description in display
    // form. An empty description needs no label.
    for (QLabel* label : page->findChildren<QLabel*>())
        described =
            described || (!label->text().isEmpty() &&
                          label->text() == CCommandTable::DisplayText(CCommandTable::Description(id)));
    EXPECT_TRUE(described || CCommandTable::Description(id).isEmpty());
    // Clicks every push button on the page. The current command must then be in the quick access
    // list.
    for (QPushButton* b : page->findChildren<QPushButton*>())
        b->click();
    EXPECT_TRUE(dialog.State().quickAccess.contains(id));
}

// Only the shown tab is built at start. Another tab's page is built when it is
// selected or when one of its controls is asked for, and its controls show the
// route's state at once; the controls of an id stay in tab order.
TEST_F(RibbonTest, HiddenTabsAreBuiltOnFirstUse) {
    using R = CRibbonRow;
    // ShowBaseKeywords appears on both the second and third tabs, so its two controls are built at
    // different times.
    const CRibbonRow rows[] = {
        {R::Tab, 0, u"First"},
        {R::Group, CommandIds::GroupProjects},
        {R::Large, CommandIds::FileNew},
        {R::Tab, 0, u"Second"},
        {R::Group, 0, u"Made up"},
        {R::CheckBox, CommandIds::ShowBaseKeywords},
        {R::Tab, 0, u"Third"},
        {R::Group, 0, u"Made up too"},
        {R::CheckBox, CommandIds::ShowBaseKeywords},
        {R::DropDownList, CommandIds::KwdbSortBox, {}, false, 120},
        {R::Entry, 0, u"one"},
        {R::Entry, 0, u"two"},
    };
    m_window = std::make_unique<QWidget>();
    auto* ribbon = new CRibbonBar(rows, m_window.get());
    m_window->show();
    // Starts true, so a page built later must show the check at once, without another Settle.
    bool checked = true;
    m_target.OnCommand(
        CommandIds::ShowBaseKeywords, [&] { checked = !checked; }, [&](CCmdUI& ui) { ui.SetCheck(checked); });
    Settle();
    // Only the first tab is built, so no check box or combo box exists yet, though all three tabs
    // have captions.
    EXPECT_TRUE(ribbon->findChildren<QCheckBox*>().isEmpty());
    EXPECT_TRUE(ribbon->findChildren<QComboBox*>().isEmpty());
    EXPECT_EQ(ribbon->TabCount(), 3);
    EXPECT_EQ(ribbon->TabCaption(2), "Third");

    // Asking for a control builds its page, which stays hidden.
    QComboBox* sort = ribbon->ComboBox(CommandIds::KwdbSortBox);
    ASSERT_TRUE(sort);
    EXPECT_EQ(sort->count(), 2);
    EXPECT_TRUE(ribbon->Page(2)->isAncestorOf(sort));
    EXPECT_FALSE(sort->isVisible());
    EXPECT_EQ(ribbon->findChildren<QCheckBox*>().size(), 1);

    // Selecting a tab (here with the keyboard) builds it before it shows, in
    // the route's state, and Down reaches its controls.
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    // Keyboard mode gives the tab bar the focus, and Right then selects the second tab.
    ribbon->EnterKeyboardMode();
    QWidget* tabs = ribbon->findChild<QWidget*>(QStringLiteral("ribbonTabs"));
    ASSERT_EQ(QApplication::focusWidget(), tabs);
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(ribbon->CurrentTab(), 1);
    QList<QCheckBox*> boxes = ribbon->Page(1)->findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0]->isVisible());
    EXPECT_TRUE(boxes[0]->isEnabled());
    // The box built on selection is already enabled and checked from the route.
    EXPECT_TRUE(boxes[0]->isChecked());
    // Down moves the focus from the tab bar into the page's first control.
    QTest::keyClick(tabs, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), boxes[0]);
    ribbon->LeaveKeyboardMode(false);
    // Controls come back in tab order: the second tab's box first, though it was built after the
    // third tab's.
    const QList<QWidget*> controls = ribbon->Controls(CommandIds::ShowBaseKeywords);
    ASSERT_EQ(controls.size(), 2);
    EXPECT_EQ(controls[0], boxes[0]);
    EXPECT_TRUE(ribbon->Page(2)->isAncestorOf(controls[1]));
    EXPECT_EQ(ribbon->Control(CommandIds::ShowBaseKeywords, 2), controls[1]);
    // Clearing the flag and settling updates both check boxes, on shown and hidden tabs alike.
    checked = false;
    Settle();
    EXPECT_FALSE(boxes[0]->isChecked());
    EXPECT_FALSE(qobject_cast<QCheckBox*>(controls[1])->isChecked());
}

TEST_F(RibbonTest, TabsSwitchByIndexAndCaption) {
    CRibbonBar* ribbon = MakeRibbon();
    QList<QString> seen;
    // Records the caption passed with each tab change.
    QObject::connect(ribbon, &CRibbonBar::CurrentTabChanged, [&](int, const QString& c) { seen << c; });
    EXPECT_EQ(ribbon->CurrentTabCaption(), "Research");
    // Caption lookup ignores case: "kw database" selects the "Kw Database" tab. An unknown caption
    // returns false and emits nothing.
    EXPECT_TRUE(ribbon->SetCurrentTab(QStringLiteral("kw database")));
    ribbon->SetCurrentTab(1);
    EXPECT_FALSE(ribbon->SetCurrentTab(QStringLiteral("Nowhere")));
    EXPECT_EQ(seen, (QList<QString>{"Kw Database", "Trends"}));
    EXPECT_EQ(ribbon->CurrentTab(), 1);
}

} // namespace

namespace {

// Two pictures (a theme icon and one of ours) drawn as the ribbon and the
// task panel draw them: painted, and as pixmaps, in both looks and sizes.
QImage DrawPictures() {
    // A 240 by 80 white canvas. Each icon gets a row 38 pixels lower than the one before.
    QImage out(240, 80, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter p(&out);
    int y = 2;
    for (const QString& name : {QStringLiteral("document-new"), QStringLiteral(":/icons/remove-duplicates.svg")}) {
        const QIcon icon = CCommandImages::Named(name);
        int x = 2;
        // For each mode and size, the icon is painted and then drawn as a pixmap just to its
        // right. x then moves past both.
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            for (int size : {CCommandImages::kSmall, CCommandImages::kLarge}) {
                icon.paint(&p, QRect(x, y, size, size), Qt::AlignCenter, mode);
                p.drawPixmap(x + size + 2, y, icon.pixmap(QSize(size, size), 1.0, mode));
                x += 2 * size + 6;
            }
        }
        EXPECT_FALSE(icon.isNull()) << name.toStdString();
        EXPECT_EQ(icon.actualSize(QSize(16, 16)), QSize(16, 16)) << name.toStdString();
        y += 38;
    }
    // The image is compared whole, so any pixel that differs between runs fails the comparison.
    return out;
}

} // namespace

TEST(CommandImagesTest, StoredPicturesDrawAsTheirFilesAndComeBackInTheNextRun) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cache/pictures.cache"));
    // The reference drawing is made before a store file is chosen. Every later drawing must match
    // it pixel for pixel.
    CCommandImages::UseStoreFile(QString());
    const QImage drawn = DrawPictures();

    // First run: drawn from the files and kept.
    CCommandImages::UseStoreFile(path);
    EXPECT_EQ(DrawPictures(), drawn);
    // The cache folder does not exist in the fresh temporary directory, so SaveStore must create
    // it for the file to appear.
    ASSERT_TRUE(CCommandImages::SaveStore());
    ASSERT_TRUE(QFile::exists(path));

    // Next run: every picture comes from the store, so nothing new is
    // written (the file taken away stays away).
    CCommandImages::UseStoreFile(path);
    const QImage stored = DrawPictures();
    // The file is removed after the drawing. Since every picture came from the store, SaveStore
    // succeeds without writing it again.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(stored, drawn);
    ASSERT_TRUE(CCommandImages::SaveStore());
    EXPECT_FALSE(QFile::exists(path));

    // A damaged store is drawn past and written anew, whole.
    for (const QByteArray& damaged : {QByteArray("LXKB\x01"), QByteArray(4096, '\xff')}) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(damaged);
        out.close();
        CCommandImages::UseStoreFile(path);
        EXPECT_EQ(DrawPictures(), drawn);
        ASSERT_TRUE(CCommandImages::SaveStore());
        // A file larger than the 4096 damaged bytes shows the store was written anew, not left as
        // it was.
        EXPECT_GT(QFileInfo(path).size(), 4096);
    }
    // Clears the store file, so later tests do not draw from the temporary directory once it is
    // gone.
    CCommandImages::UseStoreFile(QString());
}
