/*
 * Builds and runs the main window: a horizontal splitter holding the task panel and a vertical
 * splitter of views, a dockable base keyword pane, a status bar, a tray icon made on demand and a
 * 3-second heartbeat timer. The constructor binds the frame commands with OnCommand. Ribbon tab
 * changes and task-panel clicks go through OnRibbonTabChanged, ShowStartView and SelectTaskItem to
 * ReplaceTopView, which swaps the one top view in place. Document signals drive UpdateAllViews and
 * RefreshBaseKeywordPane. The heartbeat, the stop command and the close check reach the request
 * queue only through replaceable function members. Splitter sizes, dock layout, ribbon state and
 * window geometry are saved to CSettingsStore and read back at start.
 */
#include "gui/app/CMainFrame.h"
#include "gui/ribbon/CCommandImages.h"

#include "core/app/BrowserLinks.h"
#include "core/app/BuildConfig.h"
#include "core/app/CSettingsStore.h"
#include "core/app/SettingsKeys.h"
#include "core/fetch/CRequestQueue.h"
#include "core/text/TextHelpers.h"
#include "core/project/COrmondDoc.h"
#include "gui/app/CBusyIndicator.h"
#include "gui/app/CTaskPanel.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/CommandIds.h"
#include "gui/command/OpenUrl.h"
#include "gui/command/TaskItems.h"
#include "gui/listui/CBaseKeywordList.h"
#include "gui/listui/CXTListBase.h"
#include "gui/ribbon/CCommandTable.h"
#include "gui/ribbon/CCustomizeDialog.h"
#include "gui/ribbon/CMenuTable.h"
#include "gui/ribbon/CRibbonBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

namespace {

// Heartbeat period in milliseconds, used by the timer started in the constructor.
constexpr int kHeartbeatMs = 3000;
// Object names given to the two splitters.
const QString kMainSplitter = SettingsKeys::kSplitterName.toString();
const QString kRightSplitter = SettingsKeys::kThreeWaySplitterName.toString();

} // namespace

// Substitutes the build date for its placeholder in the configured title, then passes the result
// through RemoveMarkedSpans with angle-bracket markers. The same text serves as the window title,
// the status-bar logo caption and the tray tooltip.
QString CMainFrame::ProductTitle() {
    QString title = BuildConfig::kProductTitle.toString();
    title.replace(BuildConfig::kBuildDatePlaceholder.toString(), BuildConfig::kBuildDate.toString());
    RemoveMarkedSpans(title, QStringLiteral("<"), QStringLiteral(">"));
    return title;
}

CMainFrame::CMainFrame(COrmondDoc* doc, Options options, QWidget* parent)
    : QMainWindow(parent), m_pDoc(doc), m_options(options) {
    setObjectName(QStringLiteral("MainFrame"));
    // Registered as the frame-services instance before any view is made; the destructor clears it
    // only if it still points here.
    IFrameServices::SetInstance(this);
    setDockOptions(QMainWindow::AnimatedDocks);

    // Client area: task panel | (top view / tweets view).
    m_pMainSplitter = new QSplitter(Qt::Horizontal, this);
    m_pMainSplitter->setObjectName(kMainSplitter);
    m_pMainSplitter->setHandleWidth(4);
    m_pMainSplitter->setChildrenCollapsible(false);
    // The task panel gets captions and descriptions by command id from the command table, so its
    // items read the same as the ribbon's commands.
    m_pTaskPanel = new CTaskPanel(
        [](int id) {
            return QPair<QString, QString>(CCommandTable::Caption(id), CCommandTable::Description(id));
        },
        m_pMainSplitter);
    m_pMainSplitter->addWidget(m_pTaskPanel);
    m_pRightSplitter = new QSplitter(Qt::Vertical, m_pMainSplitter);
    m_pRightSplitter->setObjectName(kRightSplitter);
    m_pRightSplitter->setHandleWidth(4);
    m_pMainSplitter->addWidget(m_pRightSplitter);
    // Only the right-hand side (index 1) takes extra width when the window grows; the task panel
    // keeps its size.
    m_pMainSplitter->setStretchFactor(1, 1);
    // The view the start shows is the one made now: the first picture then
    // has no view that is replaced at once.
    m_pTopView = CView::Create(ResearchStartView(), m_pDoc, m_pRightSplitter);
    m_pRightSplitter->addWidget(m_pTopView);
    setCentralWidget(m_pMainSplitter);
    // Runs while the window still has its default size, so the second size of each splitter is
    // computed against that size.
    RestoreSplitters();
    connect(m_pTaskPanel, &CTaskPanel::ItemClicked, this, &CMainFrame::SelectTaskItem);

    CreateStatusBar();

    m_pRibbon = new CRibbonBar(this);
    setMenuWidget(m_pRibbon);
    // Accelerators are installed on the frame so the shortcuts work wherever the focus sits in the
    // window.
    m_pRibbon->InstallAccelerators(this);
    m_pRibbon->LoadState(m_options.noCommandBarsState);
    connect(m_pRibbon, &CRibbonBar::CurrentTabChanged, this,
            [this](int, const QString& caption) { OnRibbonTabChanged(caption); });
    // Popup menus of every list control are built from the ribbon's actions, so the ribbon must
    // exist before any list asks for a menu.
    CXTListBase::SetMenuFactory([this](int menuId, QWidget* parent) {
        return CMenuTable::CreatePopupMenu(menuId, parent, m_pRibbon->Actions());
    });

    // The base keyword pane, docked right.
    m_pBasePane = new QDockWidget(QStringLiteral("Base Keyword List"), this);
    m_pBasePane->setObjectName(QStringLiteral("BaseKeywordPane"));
    m_pBasePane->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                             QDockWidget::DockWidgetFloatable);
    m_pBasePane->setWidget(new QWidget(m_pBasePane));
    addDockWidget(Qt::RightDockWidgetArea, m_pBasePane);
    // Sets a 200-pixel default width; restoreState below overrides it when a saved layout exists
    // and layout restore is not turned off.
    resizeDocks({m_pBasePane}, {200}, Qt::Horizontal);
    if (!m_options.noPaneState) {
        if (const auto state = CSettingsStore::Get(SettingsKeys::NormalLayoutState))
            restoreState(*state);
    }
    // The start view opens the pane where it shows beside it, and its list
    // is made then; until that view comes the pane stays closed, so that a
    // start on another view makes no list.
    m_pBasePane->hide();

    // Placed after the splitters, dock and ribbon are built, so the saved geometry applies to the
    // finished window.
    RestorePlacement();
    setWindowTitle(ProductTitle());

    m_pRequests = new CRequestQueue(this);
    // Only the first of the three status strings reaches the message pane.
    m_pRequests->SetStatusHandler(
        [this](const QString& text, const QString&, const QString&) { SetStatusMessage(text); });
    // These four members default to the frame's own request queue; the heartbeat, the StopAll
    // command and CanCloseFrame call them only through these members and check them for empty
    // first.
    m_isLookupActive = [this] { return m_pRequests->IsLookupActive(); };
    m_hasPendingRequests = [this] { return m_pRequests->CanStopAll(); };
    m_stopAll = [this] {
        m_pRequests->StopAll();
        SetStatusMessage(QStringLiteral("All lookups stopped"));
    };
    m_onHeartbeat = [this] {
        m_pRequests->OnHeartbeat();
        // Requests that wait for their hosts say so, with the next start.
        const CRequestQueue::WaitState w = m_pRequests->Waiting();
        // The wait message appears only when requests are waiting and no lookup is active, so it
        // never overwrites the status text a running lookup sets.
        if (w.requests > 0 && !m_pRequests->IsLookupActive())
            SetStatusMessage(CRequestQueue::kHttpConnectionWait.toString() + QStringLiteral(": ") +
                             CRequestQueue::WaitingText(w));
    };

    m_pHeartbeat = new QTimer(this);
    m_pHeartbeat->setInterval(kHeartbeatMs);
    connect(m_pHeartbeat, &QTimer::timeout, this, &CMainFrame::OnHeartbeat);
    m_pHeartbeat->start();

    // Frame commands.
    OnCommand(401, [this] { ToggleTray(); });
    // Command 401 and SendToTray both toggle the tray; the tray menu's restore item and a click or
    // double-click on the icon execute 401 through the router.
    OnCommand(CommandIds::SendToTray, [this] { ToggleTray(); });
    // Closing is queued, so the tray menu's action returns before closeEvent runs and possibly
    // asks questions.
    OnCommand(CommandIds::TrayExit,
              [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); });
    OnCommand(
        CommandIds::StopAll,
        [this] {
            if (m_stopAll)
                m_stopAll();
        },
        [this](CCmdUI& ui) { ui.Enable(m_hasPendingRequests && m_hasPendingRequests()); });
    OnCommand(
        CommandIds::KwdbShowKeywordList, [this] { m_nDbViewChoice = CommandIds::KwdbShowKeywordList; },
        [this](CCmdUI& ui) { ui.SetCheck(m_nDbViewChoice == CommandIds::KwdbShowKeywordList); });
    // Toggles the pane; the check mark follows whether the pane is open, so closing it from its
    // own title bar also clears the check.
    OnCommand(
        CommandIds::ShowBaseKeywords, [this] { ShowBasePane(!IsBasePaneOpen()); },
        [this](CCmdUI& ui) { ui.SetCheck(IsBasePaneOpen()); });
    OnCommand(CommandIds::ShowStartView, [this] { ShowStartView(); });
    // F6 and Shift+F6: the focus to the next or previous pane.
    OnCommand(CommandIds::NextPane, [this] { FocusNextPane(1); });
    OnCommand(CommandIds::PreviousPane, [this] { FocusNextPane(-1); });
    OnCommand(CommandIds::Customize, [this] { m_pRibbon->Customize(CCustomizeDialog::ToolbarsPage); });
    OnCommand(CommandIds::CustomizeQuickAccess,
              [this] { m_pRibbon->Customize(CCustomizeDialog::QuickAccessPage); });
    OnCommand(CommandIds::Logo, [this] {
        // A title that carries the build-date placeholder sends the logo to the update page; any
        // other title sends it to the home page.
        const bool dated = BuildConfig::kProductTitle.contains(BuildConfig::kBuildDatePlaceholder);
        OpenUrl(BrowserLinks::BuildPageUrl(dated ? QStringLiteral("update") : QStringLiteral("home")), this);
    });
    // Opens the planner address stored in the settings; the check state is always false, as this
    // command only opens a link.
    OnCommand(
        CommandIds::KwdbShowKeywordTool,
        [this] { OpenUrl(CSettingsStore::Get(SettingsKeys::ServiceKeywordPlanner), this); },
        [](CCmdUI& ui) { ui.SetCheck(false); });
    // Each research item first sets the document's current view, refreshes the existing views,
    // switches to the results view and opens the base keyword pane. The pane is then refreshed
    // with -1 so its count and selection match the new research.
    OnCommandRange(CommandIds::TaskProductIdeas, CommandIds::TaskSuggestionIdeas, [this](int id) {
        m_pDoc->SetCurrentView(*TaskItems::ResearchViewOf(id));
        UpdateAllViews();
        ReplaceTopView(ViewKind::Results);
        ShowBasePane(true);
        RefreshBaseKeywordPane(-1);
    });
    // List and strategy items close the base pane and pass the item id to the new view, which
    // selects the matching content.
    OnCommandRange(CommandIds::TaskPrimaryKeywords, CommandIds::TaskScratchPad, [this](int id) {
        ReplaceTopView(ViewKind::KwList);
        ShowBasePane(false);
        m_pTopView->SelectContent(id);
    });
    OnCommandRange(CommandIds::TaskStrategyIntroduction, CommandIds::TaskStrategyRegional, [this](int id) {
        ReplaceTopView(ViewKind::Strategy);
        ShowBasePane(false);
        m_pTopView->SelectContent(id);
    });

    // What the document announces, the views and panes show.
    if (m_pDoc) {
        // Every document change refreshes all views, which also refreshes the base pane and the
        // command states.
        const auto update = [this] { UpdateAllViews(); };
        connect(m_pDoc, &COrmondDoc::KeywordListChanged, this, update);
        connect(m_pDoc, &COrmondDoc::ResearchRowChanged, this, update);
        connect(m_pDoc, &COrmondDoc::CurrentRowChanged, this, update);
        connect(m_pDoc, &COrmondDoc::Changed, this, update);
        connect(m_pDoc, &COrmondDoc::RegionChanged, this, [this] { RefreshBaseKeywordPane(-1); });
        // A replaced document refreshes the panes, then posts the start-view command, so the view
        // for the new project is chosen through the router after the refresh.
        connect(m_pDoc, &COrmondDoc::Replaced, this, [this] {
            RefreshBaseKeywordPane(-1);
            UpdateAllViews();
            CCommandRouter::Instance().PostCommand(CommandIds::ShowStartView);
        });
    }

    // The start's view, made with the window, starts as a view made later
    // does (a page view goes to its page). The tweets view, made on first
    // use, stays out of sight; it keeps working.
    m_pTopView->OnInitialUpdate();
    m_pTopView->setFocus();
    // Sets the region text at start; the list itself is not there yet, so only the region pane
    // changes.
    RefreshBaseKeywordPane(-1);
}

ViewKind CMainFrame::ResearchStartView() const {
    // A null document or an empty research table gives the strategy view; one research row or more
    // gives the results view.
    return m_pDoc && m_pDoc->m_ResearchTable.GetRowCount() > 0 ? ViewKind::Results : ViewKind::Strategy;
}

CXTListCtrlEx* CMainFrame::BaseKeywordListCtrl() const {
    // Null until the base pane is first shown.
    return m_pBaseList;
}

CMainFrame::~CMainFrame() {
    // Saves before the splitters go; SaveSplitters writes nothing if the window was never created.
    SaveSplitters();
    if (IFrameServices::Instance() == this)
        IFrameServices::SetInstance(nullptr);
}

// Builds the status bar left to right: logo button, stretching message label, then permanent panes
// for the totals, list count, busy indicator and region. The count panes start hidden;
// OnRibbonTabChanged and SetListCounts show them.
void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setMinimumHeight(22);
    bar->setSizeGripEnabled(true);

    m_pLogo = new QToolButton(bar);
    m_pLogo->setText(ProductTitle());
    m_pLogo->setAutoRaise(true);
    m_pLogo->setIcon(CCommandImages::Named(QStringLiteral("help-about")));
    m_pLogo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QFont bold = m_pLogo->font();
    bold.setBold(true);
    m_pLogo->setFont(bold);
    // The logo runs the Logo command through the router, the same path a ribbon button takes.
    connect(m_pLogo, &QToolButton::clicked, this,
            [] { CCommandRouter::Instance().Execute(CommandIds::Logo); });
    bar->addWidget(m_pLogo);

    m_pMessage = new QLabel(bar);
    m_pMessage->setMinimumWidth(120);
    bar->addWidget(m_pMessage, 1);

    // Makes one framed permanent label that starts hidden; its callers decide later when it shows.
    auto countPane = [bar](const QString& text, const QString& tip) {
        auto* l = new QLabel(text, bar);
        l->setToolTip(tip);
        l->setMinimumWidth(100);
        l->setFrameShape(QFrame::StyledPanel);
        bar->addPermanentWidget(l);
        l->hide();
        return l;
    };
    m_pTotal = countPane(QStringLiteral("Total: NA"), QStringLiteral("Total Keywords In Database"));
    m_pDisplay = countPane(QStringLiteral("Display: NA"), QStringLiteral("Displayed Keywords"));
    m_pListCount =
        countPane(QString(), QStringLiteral("Entries in the list in sight, and how many are selected"));
    m_pListCount->setObjectName(QStringLiteral("listCountPane"));
    m_pListCount->setAlignment(Qt::AlignCenter);

    m_pBusy = new CBusyIndicator(bar);
    bar->addPermanentWidget(m_pBusy);

    m_pRegion = new QLabel(bar);
    m_pRegion->setMinimumWidth(48);
    m_pRegion->setAlignment(Qt::AlignCenter);
    m_pRegion->setFrameShape(QFrame::StyledPanel);
    m_pRegion->setToolTip(QStringLiteral("Market Region"));
    bar->addPermanentWidget(m_pRegion);
}

void CMainFrame::CreateTray() {
    // Without a system tray m_pTray stays null; ToggleTray checks for that case.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return; // the program runs the same, only without the tray
    m_pTray = new QSystemTrayIcon(windowIcon(), this);
    m_pTray->setToolTip(ProductTitle());
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("&Restore Window..."), this,
                    [] { CCommandRouter::Instance().Execute(401); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("E&xit"), this,
                    [] { CCommandRouter::Instance().Execute(CommandIds::TrayExit); });
    m_pTray->setContextMenu(menu);
    connect(m_pTray, &QSystemTrayIcon::activated, this, [](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick || r == QSystemTrayIcon::Trigger)
            CCommandRouter::Instance().Execute(401);
    });
    // The icon shows only while the window is sent to the tray.
    m_pTray->hide();
}

// Flips between the normal window and the tray. From the normal window with no tray available it
// shows a message and leaves the state unchanged. Back from the tray it shows, raises and
// activates the window and hides the icon.
void CMainFrame::ToggleTray() {
    // Made on first use: asking the desktop for its tray costs the start.
    if (!m_pTray)
        CreateTray();
    if (!m_pTray && !m_bInTray) {
        // Minimizing instead would do nothing visible without a window
        // manager; say why the window stays.
        CModalSeam::Message(this,
                            QStringLiteral("This desktop has no system tray, so the workbench stays in its "
                                           "window. Minimize it with the window's own button instead."),
                            CModalSeam::OkOnly, CModalSeam::Information);
        return;
    }
    // Reached with m_pTray set whenever the new state is true, so the show below has an icon to
    // show.
    m_bInTray = !m_bInTray;
    if (!m_bInTray) {
        // showNormal plus raise and activateWindow bring the window back in front with the focus,
        // not just visible behind other windows.
        showNormal();
        raise();
        activateWindow();
        if (m_pTray)
            m_pTray->hide();
    } else {
        m_pTray->show();
        hide();
    }
}

// Uses the saved geometry when restoreGeometry accepts it; otherwise sizes the window to the
// screen and centers it.
void CMainFrame::RestorePlacement() {
    const auto placement = CSettingsStore::Get(SettingsKeys::WindowPosition);
    if (placement && restoreGeometry(*placement))
        return;
    // With no primary screen, a 1280x900 area is assumed, giving a 1240x860 window.
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1280, 900);
    // First run: wide enough for every ribbon group and a list beside the
    // task panel, within the screen.
    resize(qMin(screen.width() - 40, 1280), qMin(screen.height() - 40, 860));
    move(screen.center() - rect().center());
}

// Keeps the task panel width and top view height in the settings. A zero size means the widget is
// hidden or collapsed and is not stored, so hiding the task panel never overwrites its saved
// width.
void CMainFrame::SaveSplitters() {
    // Before the window first shows, the sizes are not the user's.
    if (!testAttribute(Qt::WA_WState_Created))
        return;
    const QList<int> main = m_pMainSplitter->sizes();
    if (main.size() == 2 && main[0] > 0)
        CSettingsStore::Set(SettingsKeys::TaskPanelWidth, main[0]);
    const QList<int> right = m_pRightSplitter->sizes();
    // The top height is written only when the right splitter holds exactly two widgets and its
    // second one is not hidden.
    if (right.size() == 2 && !m_pRightSplitter->widget(1)->isHidden() && right[0] > 0)
        CSettingsStore::Set(SettingsKeys::TopViewHeight, right[0]);
}

// Applies the saved sizes against the frame's current size; for example, width 220 in a 1280-pixel
// window gives {220, 1060}. qMax keeps the second part at 1 pixel or more when the saved size is
// larger than the window.
void CMainFrame::RestoreSplitters() {
    const int width = CSettingsStore::Get(SettingsKeys::TaskPanelWidth);
    m_pMainSplitter->setSizes({width, qMax(1, this->width() - width)});
    const int height = CSettingsStore::Get(SettingsKeys::TopViewHeight);
    m_pRightSplitter->setSizes({height, qMax(1, this->height() - height)});
}

CCommandTarget* CMainFrame::ActiveViewTarget() const {
    return m_pTopView ? m_pTopView->CommandTarget() : nullptr;
}

// The tweets view is found even when not shown; asking for it creates it on first use.
CView* CMainFrame::FindDocumentView(ViewKind kind) const {
    if (m_pTopView && m_pTopView->Kind() == kind)
        return m_pTopView;
    return kind == ViewKind::Tweets ? TweetsView() : nullptr;
}

// Const but creates the view on demand, so the member is mutable. The view is added hidden as a
// further widget of the right splitter, after the top view.
CView* CMainFrame::TweetsView() const {
    // Made when first asked for (a research of the social source): it is
    // never in sight, and its page browser is a large part of a start.
    if (!m_pTweetsView) {
        m_pTweetsView = CView::Create(ViewKind::Tweets, m_pDoc, m_pRightSplitter);
        m_pTweetsView->hide();
        m_pRightSplitter->addWidget(m_pTweetsView);
    }
    return m_pTweetsView;
}

// Swaps the top view for a new view of the given kind in splitter slot 0. Asking for the kind
// already shown only sets the focus, with no new view and no settings write.
void CMainFrame::ReplaceTopView(ViewKind kind) {
    // While the keyboard walks the ribbon's tabs, the keys stay there.
    const bool takeFocus = !m_pRibbon->IsInKeyboardMode();
    if (m_pTopView && m_pTopView->Kind() == kind) {
        if (takeFocus)
            m_pTopView->setFocus();
        return;
    }
    // The sizes as the user left them, before another view changes them
    // (the same view changes nothing: no settings write).
    SaveSplitters();
    CView* old = m_pTopView;
    // A list in the new view shows its count again when it fills.
    m_pListCount->hide();
    // Made without a parent; replaceWidget puts it into the splitter in the old view's place at
    // index 0.
    m_pTopView = CView::Create(kind, m_pDoc, nullptr);
    m_pRightSplitter->replaceWidget(0, m_pTopView);
    // The initial update comes after the view is in the splitter and before it shows.
    m_pTopView->OnInitialUpdate();
    m_pTopView->show();
    if (takeFocus)
        m_pTopView->setFocus();
    // deleteLater waits for the event loop, so a command still running inside the old view's
    // handlers does not work on a deleted object.
    if (old)
        old->deleteLater();
    // Command states such as enable and check marks are asked for again, since they may depend on
    // the new view.
    CCommandRouter::Instance().RequestUpdate();
}

void CMainFrame::UpdateAllViews() {
    // Only views that exist are updated; the tweets view is not created here.
    for (CView* v : {m_pTopView, m_pTweetsView})
        if (v)
            v->OnUpdate();
    RefreshBaseKeywordPane(-1);
    CCommandRouter::Instance().RequestUpdate();
}

bool CMainFrame::IsTaskPanelShown() const {
    return !m_pTaskPanel->isHidden();
}

// Hiding saves the splitter sizes first, while the panel still has its width; showing restores
// them, as the splitter gives the space back otherwise.
void CMainFrame::SetTaskPanelShown(bool shown) {
    if (shown == IsTaskPanelShown())
        return;
    if (!shown)
        SaveSplitters();
    m_pTaskPanel->setVisible(shown);
    if (shown)
        RestoreSplitters();
}

// Trends, Workshop and Kw Database each get their own view with no task panel or base pane; every
// other caption counts as research and returns to the research start view.
void CMainFrame::OnRibbonTabChanged(const QString& caption) {
    SaveSplitters();
    m_strTab = caption;
    const bool research = caption.compare(QLatin1String("Trends"), Qt::CaseInsensitive) != 0 &&
                          caption.compare(QLatin1String("Workshop"), Qt::CaseInsensitive) != 0 &&
                          caption.compare(QLatin1String("Kw Database"), Qt::CaseInsensitive) != 0;
    // The totals panes show only on the Kw Database tab. isVisibleTo checks against the status
    // bar, so the result holds while the window itself is hidden.
    m_pTotal->setVisible(caption.compare(QLatin1String("Kw Database"), Qt::CaseInsensitive) == 0);
    m_pDisplay->setVisible(m_pTotal->isVisibleTo(statusBar()));
    m_pBusy->setVisible(research);
    if (!research) {
        SetTaskPanelShown(false);
        ShowBasePane(false);
        if (caption.compare(QLatin1String("Trends"), Qt::CaseInsensitive) == 0) {
            ReplaceTopView(ViewKind::Trends);
            // After the switch to the trends view, the trends source box command also runs.
            CCommandRouter::Instance().Execute(CommandIds::TrendsSourceBox, false);
        } else if (caption.compare(QLatin1String("Workshop"), Qt::CaseInsensitive) == 0) {
            ReplaceTopView(ViewKind::KwListTab);
        } else {
            ReplaceTopView(ViewKind::KwDatabase);
        }
        CCommandRouter::Instance().RequestUpdate();
        return;
    }
    SetTaskPanelShown(true);
    ShowStartView();
}

// Picks the view for the current tab. The three tabs with their own view keep it; on any other tab
// a task item is selected, news ideas when the project has research rows and the strategy
// introduction when it does not.
void CMainFrame::ShowStartView() {
    // A tab with a view of its own keeps it: a new or opened project must
    // not put a research page under the Workshop or database ribbon.
    static const struct {
        const char* caption;
        ViewKind view;
    } kTabViews[] = {{"Trends", ViewKind::Trends},
                     {"Workshop", ViewKind::KwListTab},
                     {"Kw Database", ViewKind::KwDatabase}};
    for (const auto& tab : kTabViews) {
        if (m_strTab.compare(QLatin1String(tab.caption), Qt::CaseInsensitive) == 0) {
            SetTaskPanelShown(false);
            ReplaceTopView(tab.view);
            ShowBasePane(false);
            m_pBusy->hide();
            return;
        }
    }
    // The task item's view is produced by SelectTaskItem's queued command, not here.
    SelectTaskItem(ResearchStartView() == ViewKind::Results ? CommandIds::TaskNewsIdeas
                                                            : CommandIds::TaskStrategyIntroduction);
}

// Highlights the item at once but runs its command only after the current event. The lambda
// captures the tab at call time; if the tab changes before the call runs, nothing happens. Id 0
// only clears the highlight and runs nothing.
void CMainFrame::SelectTaskItem(int id) {
    // The item's view comes after the current event; a tab chosen meanwhile
    // keeps the view it has.
    if (id != 0)
        QMetaObject::invokeMethod(
            this,
            [this, id, tab = m_strTab] {
                if (m_strTab == tab)
                    CCommandRouter::Instance().Execute(id, false);
            },
            Qt::QueuedConnection);
    m_pTaskPanel->SetHighlightedItem(id);
    m_nSelectedTaskItem = id;
}

bool CMainFrame::IsBasePaneOpen() const {
    return !m_pBasePane->isHidden();
}

// The first show creates the list, even when the pane is already open; after that, asking for the
// state it already has changes nothing.
void CMainFrame::ShowBasePane(bool show) {
    // The list is made the first time the pane shows, open or not before.
    if (show && !m_pBaseList) {
        m_pBaseList = new CBaseKeywordList(m_pBasePane);
        m_pBaseList->SetDocument(m_pDoc);
        m_pBaseList->SetOwnerFrame(this);
        m_pBaseList->Create();
        m_pBasePane->setWidget(m_pBaseList);
    } else if (show == IsBasePaneOpen()) {
        return;
    }
    m_pBasePane->setVisible(show);
    if (show)
        RefreshBaseKeywordPane(136);
}

// Always updates the region pane from the text before any colon, in capitals: "us:en" gives "US",
// shown as "EN". The list is refreshed only when it exists and the selector is -1 or 136.
void CMainFrame::RefreshBaseKeywordPane(int selector) {
    QString region = m_pDoc->GetMarketRegion();
    const qsizetype colon = region.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        region.truncate(colon);
    region = region.toUpper();
    m_pRegion->setText(region == QLatin1String("US") ? QStringLiteral("EN") : region);
    if (m_pBaseList && (selector == -1 || selector == 136)) {
        m_pBaseList->SetItemCount(m_pDoc->m_ResearchTable.GetRowCount());
        // A current row out of range, -1 included, clears the selection.
        if (m_pDoc->m_nCurrentRow >= 0 && m_pDoc->m_nCurrentRow < m_pDoc->m_ResearchTable.GetRowCount())
            m_pBaseList->SelectRow(m_pDoc->m_nCurrentRow);
        else
            m_pBaseList->UnselectAllRows();
    }
}

void CMainFrame::SetStatusMessage(const QString& text) {
    m_pMessage->setText(text);
}
QString CMainFrame::StatusMessage() const {
    return m_pMessage->text();
}
QString CMainFrame::RegionPaneText() const {
    return m_pRegion->text();
}
bool CMainFrame::AreCountPanesShown() const {
    return m_pTotal->isVisibleTo(statusBar());
}
bool CMainFrame::IsBusyPaneShown() const {
    return m_pBusy->isVisibleTo(statusBar());
}

// The order is task panel, view, base pane, counting only visible panes, and wraps at both ends.
// With all three and the focus in the view (index 1), step 1 gives the base pane and step -1 the
// task panel.
void CMainFrame::FocusNextPane(int step) {
    // The panes in reading order: task panel, the view, the base keyword pane.
    QList<QWidget*> panes;
    if (m_pTaskPanel && m_pTaskPanel->isVisible())
        panes << m_pTaskPanel;
    if (m_pTopView && m_pTopView->isVisible())
        panes << m_pTopView;
    if (m_pBasePane && m_pBasePane->isVisible())
        panes << m_pBasePane;
    if (panes.isEmpty())
        return;
    QWidget* focus = QApplication::focusWidget();
    qsizetype at = -1;
    // The last pane that is the focus widget or contains it wins; with no match, at stays -1.
    for (qsizetype i = 0; i < panes.size(); ++i)
        if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus)))
            at = i;
    const qsizetype next =
        at < 0 ? (step > 0 ? 0 : panes.size() - 1) : (at + step + panes.size()) % panes.size();
    QWidget* pane = panes[next];
    if (pane == m_pTaskPanel) {
        // The highlighted item, else the first one.
        QWidget* item = m_pTaskPanel->ItemButton(m_pTaskPanel->HighlightedItem());
        if (!item || !item->isVisible())
            for (QWidget* w : m_pTaskPanel->findChildren<QPushButton*>())
                if (w->isVisible() && w->focusPolicy() != Qt::NoFocus) {
                    item = w;
                    break;
                }
        if (item)
            item->setFocus(Qt::TabFocusReason);
        return;
    }
    // Focus goes into the list, not the dock frame, once the list exists.
    if (pane == m_pBasePane && m_pBaseList) {
        m_pBaseList->setFocus(Qt::TabFocusReason);
        return;
    }
    pane->setFocus(Qt::TabFocusReason);
}

// A negative count hides the pane. The numbers use the default locale; in English, 1 and 0 give "1
// entry", 1234 and 2 give "1,234 entries, 2 selected".
void CMainFrame::SetListCounts(qsizetype entries, qsizetype selected) {
    if (entries < 0) {
        m_pListCount->hide();
        return;
    }
    const QLocale locale;
    QString text = QStringLiteral("%1 %2").arg(
        locale.toString(entries), entries == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
    if (selected > 0)
        text += QStringLiteral(", %1 selected").arg(locale.toString(selected));
    m_pListCount->setText(text);
    m_pListCount->show();
}

QString CMainFrame::ListCountText() const {
    // Empty while the pane is hidden, even if it still holds older text.
    return m_pListCount->isVisibleTo(statusBar()) ? m_pListCount->text() : QString();
}

void CMainFrame::SetCounts(int total, int displayed) {
    m_pTotal->setText(QStringLiteral("Total: %1").arg(total));
    m_pDisplay->setText(QStringLiteral("Display: %1").arg(displayed));
}

// Drives the busy indicator from the lookup state, then runs the extra heartbeat work and every
// added handler, in that order.
void CMainFrame::OnHeartbeat() {
    // A beat that arrives while another is handled (from a modal loop it
    // opened) is dropped.
    if (m_nHeartbeatDepth > 0)
        return;
    ++m_nHeartbeatDepth;
    const bool active = m_isLookupActive && m_isLookupActive();
    if (active && !m_pBusy->IsPlaying())
        m_pBusy->Play();
    else if (!active && m_pBusy->IsPlaying())
        m_pBusy->Stop();
    if (m_onHeartbeat)
        m_onHeartbeat();
    for (const auto& handler : m_heartbeatHandlers)
        handler();
    --m_nHeartbeatDepth;
}

bool CMainFrame::CanCloseFrame() {
    // Busy means a lookup is active or requests can still be stopped; an unset check counts as not
    // busy.
    const bool busy =
        (m_isLookupActive && m_isLookupActive()) || (m_hasPendingRequests && m_hasPendingRequests());
    if (!busy)
        return true;
    // Stop and quit: the running transfers are cancelled and joined as the
    // window goes; what the lookups stored so far stays in the project.
    if (CModalSeam::Message(this, QString::fromLatin1(kCloseRefusal) + QString::fromLatin1(kStopAndQuit),
                            CModalSeam::YesNo, CModalSeam::Question) != CModalSeam::Yes)
        return false;
    if (m_stopAll)
        m_stopAll();
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    if (!CanCloseFrame()) {
        e->ignore();
        return;
    }
    // The ribbon state, dock layout and geometry are written before the save-project question, so
    // they are stored even when that question cancels the close.
    m_pRibbon->SaveState();
    CSettingsStore::Set(SettingsKeys::NormalLayoutState, saveState());
    CSettingsStore::Set(SettingsKeys::WindowPosition, saveGeometry());
    // An unset save callback lets the close go on; one that returns false keeps the window open.
    if (m_saveModified && !m_saveModified()) {
        e->ignore();
        return;
    }
    // The splitter sizes are written only once the close goes ahead.
    SaveSplitters();
    e->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e) {
    // Only drags that carry URLs are accepted; the drop handler then picks the local files among
    // them.
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e) {
    // Only the first local file is passed to the callback; the drop is accepted even when nothing
    // was handled.
    for (const QUrl& url : e->mimeData()->urls()) {
        if (url.isLocalFile() && m_onFileDropped) {
            m_onFileDropped(url.toLocalFile());
            break; // one project at a time
        }
    }
    e->acceptProposedAction();
}
