/*
 * Exercises the ribbon bar, the menu and accelerator tables, the stored command-bar state and the
 * customize dialog against expected tables of ids, captions and shapes. The fixture makes one
 * command target the whole command route, so a command is enabled only if a test has registered a
 * handler for it, and m_ran records which handlers fired and in what order. MakeRibbon builds a
 * ribbon in a fresh window and pumps events so that update requests have set enabled and check
 * states before anything is inspected. Dialog tests drive the modal customize dialog through
 * CModalSeam handlers and reset the seam afterwards.
 */
#include "app/CAcceleratorTable.h"
#include "app/CCommandActions.h"
#include "app/CCommandBarsState.h"
#include "app/CCommandRouter.h"
#include "app/CCommandTable.h"
#include "app/CCommandTarget.h"
#include "app/CCustomizeDialog.h"
#include "app/CMenuTable.h"
#include "app/CModalSeam.h"
#include "app/CRibbonBar.h"
#include "app/CRibbonButton.h"
#include "app/CRibbonGroup.h"
#include "app/CRibbonLayout.h"
#include "app/CRibbonPage.h"
#include "app/CRibbonSplitButton.h"
#include "app/CSettingsStore.h"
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
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// The whole route in one target: handlers are added per test.
class Target : public CCommandTarget {
public:
    using CCommandTarget::OnCommand;
    // For each id, registers a handler that appends that id to m_ran. Ids never passed here have
    // no handler on the route, so their controls stay disabled and clicks on them record nothing.
    void Handle(std::initializer_list<int> ids) {
        for (int id : ids)
            OnCommand(id, [this](int ran) { m_ran << ran; });
    }
    // Ids of the commands that ran, in the order their handlers fired.
    QList<int> m_ran;
};

class RibbonTest : public ::testing::Test {
protected:
    // Makes m_target the only target the singleton router consults, both for running commands and
    // for update rules.
    void SetUp() override {
        CCommandRouter::Instance().SetRouteProvider([this] { return QList<CCommandTarget*>{&m_target}; });
    }
    // Clears the provider so the singleton router holds no lambda pointing at this fixture once
    // the test object is gone.
    void TearDown() override { CCommandRouter::Instance().SetRouteProvider({}); }

    // Lets posted update requests reach the controls.
    static void Settle() {
        CCommandRouter::Instance().RequestUpdate();
        // The second pass delivers events that were posted while the first pass was running, such
        // as updates triggered by the request.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    CRibbonBar* MakeRibbon() {
        // Assigning a new window deletes any earlier one, together with the ribbon parented to it.
        m_window = std::make_unique<QWidget>();
        // At 1280 pixels wide, the widest tab's groups are expected to lay out in full.
        m_window->resize(1280, 400);
        auto* ribbon = new CRibbonBar(m_window.get());
        // The ribbon gets its preferred height at the top of the window.
        ribbon->setGeometry(0, 0, 1280, ribbon->sizeHint().height());
        m_window->show();
        // Settling before returning means controls already show their route-derived enabled state
        // when a test first looks at them.
        Settle();
        return ribbon;
    }
    // Controls carry their command id and row kind as dynamic properties. A missing property reads
    // as 0, which is what the MarkupLabel row expects.
    static int IdOf(const QObject* o) { return o->property("lexoCommandId").toInt(); }
    static int KindOf(const QObject* o) { return o->property("lexoRibbonKind").toInt(); }
    // Reads the visible text from whichever control type the widget is. Combo boxes and any other
    // types give an empty string.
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
        // For example, a menu with item 401, a separator and item 1431 gives "401 - 1431".
        // Sub-menus recurse inside brackets, headed by the action's text with any '&' kept.
        QStringList parts;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                parts << QStringLiteral("-");
            else if (a->menu())
                parts << QStringLiteral("[%1: %2]").arg(a->text(), Shape(a->menu()));
            else
                parts << QString::number(CCommandActions::CommandId(a));
        }
        return parts.join(u' ');
    }

    // Kept for the fixture's lifetime, so settings written by one test stay within that test's
    // scope.
    TestSupport::ScopedSettingsHome m_home;
    Target m_target;
    // Owns the window that parents the ribbon. Nothing is created until MakeRibbon runs.
    std::unique_ptr<QWidget> m_window;
};

using K = CRibbonRow;

// Cases are grouped by tab and listed in group order, because groupIndex takes the next group of a
// tab each time that tab appears.
TEST_F(RibbonTest, TabsGroupsAndControlsInOrder) {
    struct Control {
        int kind;
        int id;
    };
    struct GroupCase {
        int tab;
        QString tabCaption, group;
        QList<Control> controls;
    };
    const QList<GroupCase> cases = {
        {0,
         "Research",
         "Projects",
         {{K::Large, 57600}, {K::Large, 57601}, {K::Split, 57603}, {K::Large, 57636}, {K::Split, 57607}}},
        {0,
         "Research",
         "Keyword Brainstorm",
         {{K::Label, 32773}, {K::ComboBox, 32771}, {K::Label, 32774}, {K::Large, 1464}}},
        {0, "Research", "Export", {{K::Large, 32853}}},
        {0, "Research", "Options", {{K::CheckBox, 32836}}},
        {1, "Trends", "Projects", {{K::Large, 57600}, {K::Large, 57601}, {K::Split, 57603}}},
        {1, "Trends", "Top Trends and Searches", {{K::Picture, 180}, {K::MarkupLabel, 0}}},
        {1,
         "Trends",
         "Views",
         {{K::Label, 32864},
          {K::DropDownList, 32862},
          {K::DropDownList, 32859},
          {K::Label, 32864},
          {K::DatePicker, 32865},
          {K::Small, 32866},
          {K::Large, 32863}}},
        {1, "Trends", "Output", {{K::Large, 32853}, {K::Large, 57634}}},
        {2, "Workshop", "Input List", {{K::Split, 2118}, {K::Large, 2119}}},
        {2,
         "Workshop",
         "Remove Unwanted",
         {{K::Small, 2121}, {K::Small, 2120}, {K::Small, 2122}, {K::Split, 2126}, {K::Split, 2127}}},
        {2, "Workshop", "Clean Keywords", {{K::Split, 2133}, {K::Split, 2134}, {K::Split, 2135}}},
        {2,
         "Workshop",
         "Modify Keywords",
         {{K::Small, 2177},
          {K::Small, 2173},
          {K::SmallSplit, 2174},
          {K::Split, 2176},
          {K::Split, 2179},
          {K::Split, 2178}}},
        {2,
         "Workshop",
         "Multiply Keywords",
         {{K::Large, 2189}, {K::Large, 2190}, {K::Split, 2191}, {K::Split, 2192}, {K::Large, 2195}}},
        {2, "Workshop", "Output", {{K::Split, 2147}, {K::Split, 2157}, {K::Split, 2166}}},
        {3,
         "Kw Database",
         "File",
         {{K::Split, 2217},
          {K::Split, 2223},
          {K::Split, 57607},
          {K::Large, 2218},
          {K::Large, 2224},
          {K::Split, 2214}}},
        {3, "Kw Database", "Copy / Export", {{K::Split, 1454}, {K::Split, 2159}}},
        {3, "Kw Database", "View", {{K::Large, 2220}, {K::Large, 2221}}},
        {3,
         "Kw Database",
         "Query",
         {{K::Label, 2226},
          {K::ComboBox, 2229},
          {K::Small, 2229},
          {K::Label, 2225},
          {K::DropDownList, 2227},
          {K::CheckBox, 2228}}},
    };
    CRibbonBar* ribbon = MakeRibbon();
    ASSERT_EQ(ribbon->TabCount(), 4);
    // Counts how many groups have been checked on each tab. The final loop requires this to equal
    // each tab's real group count, so an extra group on a page also fails the test.
    QList<int> groupIndex(4, 0);
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.group.toStdString());
        EXPECT_EQ(ribbon->TabCaption(c.tab), c.tabCaption);
        const QList<CRibbonGroup*>& groups = ribbon->Page(c.tab)->Groups();
        // The second case on tab 0 gets gi 1 and is compared with that page's second group,
        // Keyword Brainstorm.
        const int gi = groupIndex[c.tab]++;
        ASSERT_LT(gi, groups.size());
        EXPECT_EQ(groups[gi]->Caption(), c.group);
        const QList<QWidget*> controls = groups[gi]->Controls();
        // The control count is asserted before the per-index loop, so a short list stops the case
        // instead of reading past its end.
        ASSERT_EQ(controls.size(), c.controls.size());
        for (qsizetype i = 0; i < controls.size(); ++i) {
            EXPECT_EQ(IdOf(controls[i]), c.controls[i].id) << "control " << i;
            EXPECT_EQ(KindOf(controls[i]), c.controls[i].kind) << "control " << i;
        }
    }
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(groupIndex[t], ribbon->Page(t)->Groups().size()) << "tab " << t;
}

TEST_F(RibbonTest, CaptionsTipsAndPopupsComeFromTheTables) {
    CRibbonBar* ribbon = MakeRibbon();
    struct CaptionCase {
        int id, tab;
        QString caption, tipBody;
    };
    const QList<CaptionCase> captions = {
        {57600, 0, "New", "Create a new document"},
        {2177, 2, "Find & Replace",
         "Search and replace occurrences of specified words within the keyword phrases"},
        {32853, 0, "Edit & Export", "Edit and Export Selected Keywords"},
        {2159, 3, "Export To CSV", "Export all the entries in the list to to a comma separated text file"},
        {2229, -1, "Click Here To Refresh Display", ""},
        {32836, 0, "Base Keywords", "Toggle Base Keyword List"},
        {2228, 3, "Sort Decending", "Sort Descending"},
        {32773, 0, "Type a base keyword and press Enter:", ""},
    };
    for (const CaptionCase& c : captions) {
        SCOPED_TRACE(c.id);
        // Two controls share id 2229: the combo box and the small button in the Query group.
        // Because CaptionOf gives nothing for a combo box, the test takes the second control, the
        // button; its tab of -1 is never used.
        QWidget* w = c.id == 2229 ? ribbon->Controls(2229).value(1) : ribbon->Control(c.id, c.tab);
        ASSERT_TRUE(w);
        EXPECT_EQ(CaptionOf(w), c.caption);
        // Cases with an empty tip body skip the tip checks. The tool tip is compared with the
        // HTML-escaped caption, so "Find & Replace" must appear with "&amp;" in place of the
        // ampersand.
        if (!c.tipBody.isEmpty()) {
            EXPECT_EQ(w->statusTip(), c.tipBody);
            EXPECT_TRUE(w->toolTip().contains(c.caption.toHtmlEscaped()));
            EXPECT_TRUE(w->toolTip().contains(c.tipBody));
        }
    }

    struct PopupCase {
        int id, tab;
        QList<int> items;
        QString secondText;
    };
    const QList<PopupCase> popups = {
        {57603, 0, {57603, 57604}, "Save As"},
        {57607, 3, {57607, 57609, 57606}, "Print Preview"},
        {2223, 3, {2223, 2230, 57601}, "Connect to Server..."},
        {2159, 3, {2163, 2159}, "Export All To CSV File"},
        {2147, 2, {2148, 2149, 2150, 2151, 2152, 2153, 2154, 2155, 2156}, "Less Than 'n' Words"},
        {2178, 2, {2183, 2184, 2187, 2188, 2185, 2186}, "Sort Descending"},
    };
    for (const PopupCase& c : popups) {
        SCOPED_TRACE(c.id);
        // Ids such as 57603 sit on more than one tab, and the tab argument chooses which copy is
        // returned.
        auto* split = qobject_cast<CRibbonSplitButton*>(ribbon->Control(c.id, c.tab));
        ASSERT_TRUE(split);
        QList<int> ids;
        for (QAction* a : split->Popup()->actions())
            ids << CCommandActions::CommandId(a);
        EXPECT_EQ(ids, c.items);
        // value(1) is the popup's second item, for example "Save As" for the 57603 popup.
        EXPECT_EQ(split->Popup()->actions().value(1)->text(), c.secondText);
    }

    // Tab row, quick access toolbar, system button.
    for (int id : {1430, 2113, 2114, 2112, 57664})
        EXPECT_TRUE(ribbon->TabRowButton(id)) << id;
    // These are the defaults; the state test later expects LoadState(true) to bring back the same
    // list.
    EXPECT_EQ(ribbon->QuickAccessCommands(), (QList<int>{57603, 57643, 57607}));
    EXPECT_TRUE(ribbon->SystemButton()->toolTip().contains("System Button - Click for file menu"));
    EXPECT_EQ(ribbon->TabRowButton(2113)->statusTip(), "Access additional tools and resources on our website "
                                                       "(if available) using your default web browser.");
}

TEST_F(RibbonTest, ControlsFollowTheRouteAndRunThroughIt) {
    CRibbonBar* ribbon = MakeRibbon();
    auto* import = qobject_cast<CRibbonButton*>(ribbon->Control(2119));
    auto* save = qobject_cast<CRibbonSplitButton*>(ribbon->Control(57603, 0));
    ASSERT_TRUE(import && save);

    // Nothing on the route handles them yet: shown disabled, clicks do nothing.
    EXPECT_FALSE(import->isEnabled());
    // The split button's enabled state is read from its Action() rather than from the widget.
    EXPECT_FALSE(save->Action()->isEnabled());
    QTest::mouseClick(import, Qt::LeftButton);
    // The click on the disabled button records nothing.
    EXPECT_TRUE(m_target.m_ran.isEmpty());

    m_target.Handle({2119, 57603, 57604, 2220});
    bool checked = false;
    // The update rule runs on every update pass and shows whatever `checked` holds at that moment.
    m_target.OnCommand(
        32836, [&] { checked = !checked; }, [&](CCmdUI& ui) { ui.SetCheck(checked); });
    // Settle runs update rules again now that handlers exist, which enables the controls.
    Settle();
    EXPECT_TRUE(import->isEnabled());
    QTest::mouseClick(import, Qt::LeftButton);
    // The face of a split button runs its own command; its popup runs the others.
    QTest::mouseClick(save, Qt::LeftButton, {}, save->FaceRect().center());
    QAction* saveAs = save->Popup()->actions().value(1);
    // Refresh brings the popup action's enabled state up to date, because a disabled QAction
    // ignores trigger().
    CCommandActions::Refresh(saveAs);
    saveAs->trigger();
    // A popup item with no handler stays disabled and does not run.
    auto* print = qobject_cast<CRibbonSplitButton*>(ribbon->Control(57607, 0));
    QAction* preview = print->Popup()->actions().value(1);
    // Emitting aboutToShow runs the same update a real popup runs before it opens.
    Q_EMIT print->Popup()->aboutToShow();
    EXPECT_FALSE(preview->isEnabled());
    preview->trigger();
    // 2220 has a handler but is never clicked, and 57609 has none, so neither appears.
    EXPECT_EQ(m_target.m_ran, (QList<int>{2119, 57603, 57604}));

    // A check box shows the update rule's state, not its own toggle.
    QCheckBox* base = ribbon->CheckBox(32836);
    ASSERT_TRUE(base);
    EXPECT_TRUE(base->isEnabled());
    // The box starts unchecked because the update rule reported false.
    EXPECT_FALSE(base->isChecked());
    // The click runs the handler, which flips `checked`. The box then shows the new value through
    // the update rule.
    QTest::mouseClick(base, Qt::LeftButton);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(base->isChecked());
    checked = false; // the state changed elsewhere: the idle update catches up
    Settle();
    EXPECT_FALSE(base->isChecked());
}

TEST_F(RibbonTest, ComboBoxesSendTheirIdAndStartFromTheSettings) {
    // Both settings are written before the ribbon is built, so its combo boxes read them at
    // construction.
    CSettingsStore::Set(SettingsKeys::TrendSource, 1);
    CSettingsStore::Set(SettingsKeys::GoogleKwdSort, 7); // out of range: "None"
    m_target.Handle({32771, 32862, 2229});
    CRibbonBar* ribbon = MakeRibbon();

    QComboBox* source = ribbon->ComboBox(32862);
    QComboBox* sort = ribbon->ComboBox(2227);
    ASSERT_TRUE(source && sort);
    EXPECT_EQ(source->count(), 2);
    EXPECT_EQ(source->itemText(0), "Top Trends");
    // Index 1 comes from TrendSource being set to 1.
    EXPECT_EQ(source->currentIndex(), 1);
    EXPECT_EQ(source->maxVisibleItems(), 10);
    EXPECT_EQ(source->width(), 90);
    EXPECT_EQ(ribbon->ComboBox(32859)->maxVisibleItems(), 20);
    EXPECT_EQ(sort->count(), 5);
    EXPECT_EQ(sort->itemText(4), "Advertiser Competition");
    // A stored value of 7 is past the five items, so the box falls back to index 0.
    EXPECT_EQ(sort->currentIndex(), 0);
    EXPECT_FALSE(sort->isEnabled()); // 2227 has no handler here
    EXPECT_EQ(ribbon->ComboBox(32771)->width(), 300);

    // A pick from the list sends the id; setting the selection from code does not.
    source->setCurrentIndex(0);
    EXPECT_TRUE(m_target.m_ran.isEmpty());
    // activated stands in for a pick from the list and sends 32862 through the route.
    Q_EMIT source->activated(1);
    EXPECT_EQ(m_target.m_ran, QList<int>{32862});

    // Enter (either Enter key) confirms the typed text, once; the handler
    // reads it from the box. Keys go where a click puts the focus, as real
    // key presses do.
    QComboBox* keyword = ribbon->ComboBox(32771);
    ASSERT_TRUE(keyword->isEditable());
    QStringList seen;
    // Replaces the 32771 handler that Handle registered: the test later expects m_ran to stay
    // without 32771.
    m_target.OnCommand(32771, [&] { seen << keyword->currentText(); });
    // Clicks 20 pixels in from the left, inside the text area of the editable box, so focus goes
    // where a user's click would put it.
    QTest::mouseClick(keyword, Qt::LeftButton, {}, QPoint(20, keyword->height() / 2));
    // Focus may land on the combo box's inner line edit rather than on the box itself.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && (focus == keyword || keyword->isAncestorOf(focus)));
    QTest::keyClicks(focus, "blue shoes");
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(seen, QStringList{"blue shoes"});
    // Clears the text so the second entry is not appended to the first.
    keyword->setEditText(QString());
    QTest::keyClicks(focus, "red shoes");
    // Uses the keypad Enter key, sent with the keypad modifier that real keypad presses carry.
    QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(seen, (QStringList{"blue shoes", "red shoes"}));
    EXPECT_EQ(m_target.m_ran, QList<int>{32862});

    QDateEdit* date = ribbon->DatePicker(32865);
    ASSERT_TRUE(date);
    EXPECT_TRUE(date->calendarPopup());
    // The date picker opens on today's date.
    EXPECT_EQ(date->date(), QDate::currentDate());
}

TEST_F(RibbonTest, MenusAreBuiltFromTheTable) {
    const QList<std::pair<int, QString>> cases = {
        {145, "2240 2241 - 32845 32846 32847 - 32848"},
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
    // An id missing from the menu table gives no menu.
    EXPECT_EQ(CMenuTable::CreatePopupMenu(999, &parent), nullptr);

    // Items show the menu's text and run through the route, enabled as it says.
    m_target.Handle({57636, 1454});
    QMenu* list = CMenuTable::CreatePopupMenu(424, &parent);
    QAction* find = CMenuTable::FindAction(list, 57636);
    QAction* lookup = CMenuTable::FindAction(list, 1460);
    QAction* all = CMenuTable::FindAction(list, 1454);
    ASSERT_TRUE(find && lookup && all);
    // "&&" is Qt's escape for a literal ampersand in action text.
    EXPECT_EQ(find->text(), "Find && Highlight");
    EXPECT_EQ(all->text(), "All Keywords");
    Q_EMIT list->aboutToShow();
    EXPECT_TRUE(find->isEnabled());
    // 1460 has no handler, so the update pass leaves it disabled.
    EXPECT_FALSE(lookup->isEnabled());
    all->trigger();
    // Triggering the disabled action does nothing, so only 1454 is recorded.
    lookup->trigger();
    EXPECT_EQ(m_target.m_ran, QList<int>{1454});

    // The list views append their two items after a separator.
    list->addSeparator();
    QAction* colors = CMenuTable::AppendCommand(list, 1421);
    CMenuTable::AppendCommand(list, 1452);
    EXPECT_EQ(colors->text(), "Colors && Fonts...");
    EXPECT_TRUE(Shape(list).endsWith("57641 - 1421 1452"));
}

TEST_F(RibbonTest, SystemMenuHoldsRecentProjectsAndSendToTray) {
    CRibbonBar* ribbon = MakeRibbon();
    QMenu* menu = ribbon->SystemMenu();
    // With no recent projects, a greyed placeholder (no command) holds their place.
    EXPECT_EQ(Shape(menu), "57600 57601 57603 57604 - 57607 57609 57606 - 0 - 1430 - 57665");
    QAction* tray = CMenuTable::FindAction(menu, 1430);
    ASSERT_TRUE(tray);
    EXPECT_EQ(tray->text(), "Send To Tray");
    // The text carries its shortcut after a tab character.
    EXPECT_EQ(CMenuTable::FindAction(menu, 57600)->text(), "&New\tCtrl+N");

    m_target.Handle({57617});
    // Two paths turn into commands 57616 and 57617, which take the place of the placeholder 0.
    ribbon->SetRecentFiles({"/home/anna/projects/red/first.LXWB", "/p/R&D.LXWB"});
    EXPECT_EQ(Shape(menu), "57600 57601 57603 57604 - 57607 57609 57606 - 57616 57617 - 1430 - 57665");
    // Paths, shortened to thirty characters, with the ampersand doubled.
    EXPECT_EQ(CMenuTable::FindAction(menu, 57616)->text(), "&1 /.../projects/red/first.LXWB");
    QAction* second = CMenuTable::FindAction(menu, 57617);
    // The ampersand in "R&D" is doubled so it shows literally instead of marking a mnemonic.
    EXPECT_EQ(second->text(), "&2 /p/R&&D.LXWB");
    EXPECT_FALSE(CMenuTable::FindAction(menu, 57616)->isEnabled()); // no handler on the route
    second->trigger();
    EXPECT_EQ(m_target.m_ran, QList<int>{57617});
    // RecentFile gives back the stored path, without the menu's escaping.
    EXPECT_EQ(ribbon->RecentFile(1), "/p/R&D.LXWB");
}

TEST_F(RibbonTest, AcceleratorsSendCommandsAndCanBeChanged) {
    m_target.Handle({57600, 57637, 57643});
    QWidget window;
    window.resize(200, 100);
    // The table attaches its shortcuts to this window.
    CAcceleratorTable keys(&window);
    window.show();
    window.activateWindow();
    // Shortcuts fire only in the active window, so the test waits for activation before sending
    // keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(&window, Qt::Key_Backspace, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier); // 57601 has no handler
    EXPECT_EQ(m_target.m_ran, (QList<int>{57600, 57637, 57643}));
    // Ctrl+S maps to 57603 by default, even though no key for it is pressed here.
    EXPECT_EQ(keys.CommandFor(QKeySequence(Qt::CTRL | Qt::Key_S)), 57603);

    CAcceleratorTable::KeyMap changed = CAcceleratorTable::Defaults();
    changed[57600] = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)};
    // Apply replaces the whole key map; every other command keeps its default.
    keys.Apply(changed);
    m_target.m_ran.clear();
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    // Plain Ctrl+N no longer runs anything, and only Ctrl+Shift+N reaches 57600.
    EXPECT_EQ(m_target.m_ran, QList<int>{57600});
}

TEST_F(RibbonTest, CommandBarStateIsStoredAndRestoredUnlessSwitchedOff) {
    CCommandBarsState state = CCommandBarsState::Defaults();
    state.quickAccess = {57600, 2119};
    state.keys[57600] = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)};
    state.keys[57643] = {}; // both of its keys removed
    ASSERT_TRUE(state.Save());
    // Load(false) reads back exactly what was saved, while Load(true) ignores the stored state and
    // gives the defaults.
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
    // From "57607, x, 99999, 57607, 2119": "x" is unreadable, 99999 is unknown and the second
    // 57607 is a repeat, which leaves {57607, 2119}.
    EXPECT_EQ(edited.quickAccess, (QList<int>{57607, 2119}));
    // A stored key wins over the default owner of the same key.
    EXPECT_EQ(edited.keys.value(57601),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_F9)}));
    // Ctrl+S moved to 57601, so 57603, its default owner, is left with no keys.
    EXPECT_TRUE(edited.keys.value(57603).isEmpty());
    // An integer in place of key text is unreadable, so 57643 keeps its default keys.
    EXPECT_EQ(edited.keys.value(57643), CAcceleratorTable::Defaults().value(57643));
    // Id 4 is not a known command, so its entry is dropped.
    EXPECT_FALSE(edited.keys.contains(4));

    // The ribbon restores it, and the customize dialog changes it.
    CRibbonBar* ribbon = MakeRibbon();
    // The returned table lets the test check which command a key now sends.
    CAcceleratorTable* keys = ribbon->InstallAccelerators(m_window.get());
    ribbon->LoadState(true);
    EXPECT_EQ(ribbon->QuickAccessCommands(), (QList<int>{57603, 57643, 57607}));
    ribbon->LoadState(false);
    EXPECT_EQ(ribbon->QuickAccessCommands(), (QList<int>{57600, 2119}));
    // Applying the state builds a quick access button for each listed command.
    EXPECT_TRUE(ribbon->QuickAccessButton(2119));
    EXPECT_EQ(keys->CommandFor(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)), 57600);

    CModalSeam::SetTestMode(true);
    // In test mode the pushed handler acts on the dialog in place of a user. It first checks that
    // the dialog opened on the requested page.
    CModalSeam::PushDialog([](QDialog* d) {
        auto* dialog = qobject_cast<CCustomizeDialog*>(d);
        if (!dialog || dialog->CurrentPage() != CCustomizeDialog::QuickAccessPage)
            return false;
        dialog->RemoveFromQuickAccess(57600);
        dialog->AddToQuickAccess(57634);
        dialog->AssignKey(57634, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)); // taken from 57600
        return true;
    });
    // Customize applies the dialog's result to the ribbon and to the installed accelerators.
    EXPECT_TRUE(ribbon->Customize(CCustomizeDialog::QuickAccessPage));
    CModalSeam::Reset();
    CModalSeam::SetTestMode(false);
    EXPECT_EQ(ribbon->QuickAccessCommands(), (QList<int>{2119, 57634}));
    EXPECT_EQ(keys->CommandFor(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)), 57634);
    // Taking Ctrl+Shift+N for 57634 left 57600 with no keys.
    EXPECT_TRUE(keys->Keys().value(57600).isEmpty());
    ASSERT_TRUE(ribbon->SaveState());
    // SaveState writes exactly the ribbon's current state.
    EXPECT_EQ(CCommandBarsState::Load(false), ribbon->State());
}

TEST_F(RibbonTest, CustomizeToolbarsCommandsAndOptionsPages) {
    CRibbonBar* ribbon = MakeRibbon();
    m_window->show();
    ribbon->LoadState(true);
    // The quick access bar is found by its object name, and the same widget is checked again after
    // each change.
    QWidget* bar = ribbon->findChild<QWidget*>(QStringLiteral("ribbonQuickAccess"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    // Whether a tool-tip request gets through to the button itself.
    struct CProbe : QObject {
        bool seen = false;
        // Only observes tool-tip events and never consumes them, so the button's own handling
        // still runs.
        bool eventFilter(QObject*, QEvent* e) override {
            seen = seen || e->type() == QEvent::ToolTip;
            return false;
        }
    } probe;
    auto tipShown = [&] {
        // The buttons are made anew when the state is applied.
        QWidget* button = ribbon->QuickAccessButton(57603);
        EXPECT_TRUE(button);
        if (!button)
            return false;
        probe.seen = false;
        button->installEventFilter(&probe);
        // A synthetic tool-tip request at (2, 2) inside the button. With screen tips switched off
        // it is expected not to reach the button's filter.
        QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &tip);
        button->removeEventFilter(&probe);
        // Hides any tip that was shown so it does not carry over into the next check.
        QToolTip::hideText();
        return probe.seen;
    };
    EXPECT_TRUE(tipShown());

    CModalSeam::SetTestMode(true);
    CModalSeam::PushDialog([](QDialog* d) {
        auto* dialog = qobject_cast<CCustomizeDialog*>(d);
        if (!dialog || dialog->CurrentPage() != CCustomizeDialog::ToolbarsPage)
            return false;
        dialog->SetQuickAccessShown(false);
        dialog->SetScreenTipsShown(false);
        // The commands page lists every category's commands with their text.
        const auto lists = dialog->findChildren<QListWidget*>();
        // At least three list widgets are expected across the dialog's pages.
        EXPECT_GE(lists.size(), 3);
        return true;
    });
    EXPECT_TRUE(ribbon->Customize(CCustomizeDialog::ToolbarsPage));
    CModalSeam::Reset();
    CModalSeam::SetTestMode(false);
    EXPECT_FALSE(bar->isVisible());
    // The "more" button stays visible while the bar is hidden.
    EXPECT_TRUE(ribbon->findChild<QToolButton*>(QStringLiteral("ribbonQuickAccessMore"))->isVisible());
    EXPECT_FALSE(tipShown());
    EXPECT_FALSE(ribbon->State().showQuickAccess);
    EXPECT_FALSE(ribbon->State().showScreenTips);
    ASSERT_TRUE(ribbon->SaveState());
    const CCommandBarsState stored = CCommandBarsState::Load(false);
    EXPECT_FALSE(stored.showQuickAccess);
    EXPECT_FALSE(stored.showScreenTips);
    // The defaults show the bar, so LoadState(true) below brings it back.
    EXPECT_TRUE(CCommandBarsState::Load(true).showQuickAccess);
    ribbon->LoadState(true);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(tipShown());
}

TEST(CustomizeDialog, CommandsPageDescribesAndAddsCommands) {
    // Runs without the fixture, so no route or ribbon is involved; the dialog works on a copy of
    // the default state.
    CCustomizeDialog dialog(CCommandBarsState::Defaults(), CCustomizeDialog::CommandsPage);
    EXPECT_EQ(dialog.CurrentPage(), CCustomizeDialog::CommandsPage);
    auto* tabs = dialog.findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    QWidget* page = tabs->widget(CCustomizeDialog::CommandsPage);
    const auto lists = page->findChildren<QListWidget*>();
    // The commands page holds two lists: categories first, then the commands of the selected
    // category.
    ASSERT_EQ(lists.size(), 2);
    QListWidget* categories = lists[0];
    QListWidget* commands = lists[1];
    ASSERT_EQ(categories->count(), CCustomizeDialog::Categories().size());
    for (int row = 0; row < categories->count(); ++row) {
        // Selecting a category refills the command list, and its length must match CommandsOf for
        // that category.
        categories->setCurrentRow(row);
        const QList<int> ids = CCustomizeDialog::CommandsOf(categories->item(row)->text());
        ASSERT_EQ(commands->count(), ids.size()) << categories->item(row)->text().toStdString();
    }
    // The one shown is described, and can go onto the quick access toolbar.
    categories->setCurrentRow(0);
    commands->setCurrentRow(0);
    // Each list item keeps its command id under Qt::UserRole.
    const int id = commands->currentItem()->data(Qt::UserRole).toInt();
    bool described = false;
    for (QLabel* label : page->findChildren<QLabel*>())
        described =
            described || (!label->text().isEmpty() &&
                          label->text() == CCommandTable::DisplayText(CCommandTable::Description(id)));
    // A command with an empty description passes without any label showing it.
    EXPECT_TRUE(described || CCommandTable::Description(id).isEmpty());
    // Clicks every button on the page, the add button among them, with the first command selected.
    for (QPushButton* b : page->findChildren<QPushButton*>())
        b->click();
    EXPECT_TRUE(dialog.State().quickAccess.contains(id));
}

TEST_F(RibbonTest, TabsSwitchByIndexAndCaption) {
    CRibbonBar* ribbon = MakeRibbon();
    QList<QString> seen;
    QObject::connect(ribbon, &CRibbonBar::CurrentTabChanged, [&](int, const QString& c) { seen << c; });
    EXPECT_EQ(ribbon->CurrentTabCaption(), "Research");
    // Caption lookup ignores case: "kw database" finds "Kw Database".
    EXPECT_TRUE(ribbon->SetCurrentTab(QStringLiteral("kw database")));
    ribbon->SetCurrentTab(1);
    // An unknown caption returns false and emits no signal.
    EXPECT_FALSE(ribbon->SetCurrentTab(QStringLiteral("Nowhere")));
    // The signal carries the tab's own caption, not the text that was passed in.
    EXPECT_EQ(seen, (QList<QString>{"Kw Database", "Trends"}));
    EXPECT_EQ(ribbon->CurrentTab(), 1);
}

} // namespace
