#pragma once

#include "gui/command/CommandIds.h"
#include "gui/ribbon/CAcceleratorTable.h"
#include "gui/ribbon/CRibbonLayout.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <span>
#include <vector>

class CCommandActions;
class CRibbonPage;
struct CCommandBarsState;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

// The ribbon: the system button with the system menu, the quick access
// toolbar, the tab row with its right-aligned buttons, and the tabs with
// their groups and controls, all built from the ribbon layout table. Every
// control sends its command through the command route and takes its
// enabled and checked state from the route's update rules.
//
// Combo boxes send their id when the user picks an entry or, when editable,
// confirms the text with Enter; the handler reads the text through
// ComboBox(id). The date picker sends nothing: its owner reads it.
class CRibbonBar : public QWidget {
    Q_OBJECT
public:
    // The system menu's recent projects send 57616 + their index.
    static constexpr int kFirstRecentFile = CommandIds::FileRecentFirst;
    static constexpr int kMaxRecentFiles = 16;

    explicit CRibbonBar(QWidget* parent = nullptr);
    // A ribbon of other rows than the program's (tests build small ones).
    CRibbonBar(std::span<const CRibbonRow> rows, QWidget* parent);
    ~CRibbonBar() override;

    CCommandActions* Actions() const { return m_pActions; }

    // Tabs, in the order Research, Trends, Workshop, Kw Database.
    int TabCount() const;
    QString TabCaption(int index) const;
    int CurrentTab() const;
    QString CurrentTabCaption() const;
    void SetCurrentTab(int index);
    // By caption, ignoring case; false when no tab has it.
    bool SetCurrentTab(const QString& caption);
    CRibbonPage* Page(int index) const;

    // The controls of a command id: the first on any tab (or on `tab`), or all.
    QWidget* Control(int id, int tab = -1) const;
    QList<QWidget*> Controls(int id) const;
    QComboBox* ComboBox(int id) const;
    // Makes a drop-down list at least as wide as its longest entry (it never
    // narrows), for lists filled from the table or later.
    static void WidenToLongestEntry(QComboBox* list);
    QDateEdit* DatePicker(int id) const;
    QCheckBox* CheckBox(int id) const;
    // Whether the controls of `id` exist yet without building them: a hidden
    // tab's page is built when first shown or asked for (PageBuilt).
    bool ControlsBuilt(int id) const;

    // The system button and its menu (the "&File" popup of menu 128 with
    // "Send To Tray" before "Exit").
    QToolButton* SystemButton() const { return m_pSystemButton; }
    QMenu* SystemMenu() const { return m_pSystemMenu; }
    // Shows these projects (most recent first) in the system menu; entry i
    // sends command 57616 + i, whose handler reads RecentFile(i).
    void SetRecentFiles(const QStringList& paths);
    QStringList RecentFiles() const { return m_recentFiles; }
    QString RecentFile(int index) const { return m_recentFiles.value(index); }

    // The quick access toolbar and its menu (the two customize commands).
    void SetQuickAccessCommands(const QList<int>& ids);
    QList<int> QuickAccessCommands() const { return m_quickAccess; }
    QMenu* QuickAccessMenu() const { return m_pQuickAccessMenu; }
    // The buttons of the quick access toolbar and of the tab row, by id.
    QWidget* QuickAccessButton(int id) const;
    QWidget* TabRowButton(int id) const;

    // Keyboard shortcuts (accelerator table 128) installed on `window`.
    CAcceleratorTable* InstallAccelerators(QWidget* window);
    CAcceleratorTable* Accelerators() const { return m_pAccelerators; }

    // The command-bar state in the settings section "CommandBars": restored
    // unless `bNoCommandBarsState` (the "cbso" switch), saved on close.
    void LoadState(bool bNoCommandBarsState);
    bool SaveState() const;
    CCommandBarsState State() const;
    void ApplyState(const CCommandBarsState& state);
    // Runs the customize dialog on `page` (CCustomizeDialog::Page) and applies
    // what the user chose; true when accepted.
    bool Customize(int page);

    // Keyboard access (F10, or Alt pressed and released alone): the tab row
    // takes the focus, Left/Right change tabs, Down or Tab go into the tab's
    // controls, Enter or Space run one, Escape goes back to where the focus
    // was. The controls take the focus only in this mode, so Tab in the views
    // never wanders through the ribbon.
    void EnterKeyboardMode();
    void LeaveKeyboardMode(bool restoreFocus);
    bool IsInKeyboardMode() const { return m_bKeyboardMode; }

Q_SIGNALS:
    // The user or SetCurrentTab selected another tab.
    void CurrentTabChanged(int index, const QString& caption);
    // A tab's page has just got its controls (before it first shows).
    void PageBuilt(int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Build(std::span<const CRibbonRow> rows);
    void StyleMenu(QObject* watched) const;
    // Fills the page of `tab` with its groups and controls, once.
    void BuildPage(int tab);
    // Builds every page that holds a control of `id`.
    void EnsureControlsOf(int id) const;
    void BuildSystemMenu();
    void BuildTabRow();
    QAction* ActionFor(int id, QStringView caption);
    void AddControl(int id, int tab, QWidget* control);
    // The controls of a tab that the keyboard can reach, in layout order.
    QList<QWidget*> KeyboardControls(int tab) const;
    void SetKeyboardReach(int tab, bool reachable);
    void WatchAltKey(QEvent* e);

    CCommandActions* m_pActions = nullptr;
    QWidget* m_pTabRow = nullptr;
    QHBoxLayout* m_pQuickAccessLayout = nullptr;
    QWidget* m_pQuickAccessBar = nullptr;
    bool m_bShowQuickAccess = true;
    bool m_bShowScreenTips = true;
    QToolButton* m_pSystemButton = nullptr;
    QMenu* m_pSystemMenu = nullptr;
    QMenu* m_pQuickAccessMenu = nullptr;
    QTabBar* m_pTabs = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QList<CRibbonPage*> m_pages;
    std::vector<CRibbonRow> m_rows;
    struct PageRows {
        qsizetype begin, end; // the rows of the tab's groups and controls
        bool built;
    };
    QList<PageRows> m_pageRows;
    QHash<int, QList<int>> m_controlTabs; // command id -> tabs that hold its controls
    struct Placed {
        int tab;
        QWidget* control;
    };
    QHash<int, QList<Placed>> m_controls;
    QHash<int, QWidget*> m_tabRowButtons;
    QHash<QObject*, int> m_editCommands; // line edit of an editable box -> its id
    QList<int> m_quickAccess;
    QHash<int, QWidget*> m_quickAccessButtons;
    QStringList m_recentFiles;
    QList<QAction*> m_recentActions;
    QAction* m_pRecentEnd = nullptr; // the separator after the recent projects
    QPointer<CAcceleratorTable> m_pAccelerators;
    bool m_bKeyboardMode = false;
    bool m_bAltAlone = false;
    int m_nKeyboardTab = -1;
    QPointer<QWidget> m_pFocusBefore;
};
