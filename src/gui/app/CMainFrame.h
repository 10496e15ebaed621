#pragma once

#include "gui/command/CCommandTarget.h"
#include "gui/command/CView.h"
#include "gui/command/CommandIds.h"
#include "gui/command/IFrameServices.h"

#include <QMainWindow>
#include <functional>

class CBaseKeywordList;
class CBusyIndicator;
class CRibbonBar;
class CRequestQueue;
class COrmondDoc;
class CTaskPanel;
class QDockWidget;
class QLabel;
class QSplitter;
class QSystemTrayIcon;
class QTimer;
class QToolButton;

// What the command line says about restoring saved layouts.
struct CFrameOptions {
    bool noPaneState = false;
    bool noCommandBarsState = false;
};

// The main window: task panel and views in two splitters, the base keyword
// pane, the status bar, the tray icon and the 3-second heartbeat. It decides
// which view shows for the ribbon tab and the task-panel item, and refuses to
// close while lookups run.
class CMainFrame : public QMainWindow, public CCommandTarget, public IFrameServices {
    Q_OBJECT
public:
    using Options = CFrameOptions;

    explicit CMainFrame(COrmondDoc* doc, CFrameOptions options = CFrameOptions(), QWidget* parent = nullptr);
    ~CMainFrame() override;

    COrmondDoc* GetDocument() const { return m_pDoc; }

    // Views.
    CView* TopView() const override { return m_pTopView; }
    CView* TweetsView() const;
    // The active view's command target (the route's first stop).
    CCommandTarget* ActiveViewTarget() const;
    // The first view of the project of that kind, or none.
    CView* FindDocumentView(ViewKind kind) const override;
    void ReplaceTopView(ViewKind kind) override;
    void UpdateAllViews() override;

    // Ribbon tabs and task items.
    void OnRibbonTabChanged(const QString& caption);
    QString CurrentTabCaption() const override { return m_strTab; }
    void ShowStartView();
    // What the research tab starts on: the news ideas once the project has
    // research, the introduction before.
    ViewKind ResearchStartView() const;
    void SelectTaskItem(int id) override;
    int SelectedTaskItem() const { return m_nSelectedTaskItem; }
    CTaskPanel* TaskPanel() const { return m_pTaskPanel; }
    CRibbonBar* Ribbon() const override { return m_pRibbon; }
    QWidget* Window() override { return this; }
    // The web request queue every lookup goes through.
    CRequestQueue* Requests() const override { return m_pRequests; }
    bool IsTaskPanelShown() const;

    // Panes.
    void RefreshBaseKeywordPane(int selector = -1) override;
    void SetStatusMessage(const QString& text) override;
    QString StatusMessage() const;
    QString RegionPaneText() const;
    bool IsBasePaneOpen() const;
    CBaseKeywordList* BaseKeywordList() const { return m_pBaseList; }
    CXTListCtrlEx* BaseKeywordListCtrl() const override;
    void ShowBasePane(bool show);
    bool AreCountPanesShown() const;
    bool IsBusyPaneShown() const;
    void SetCounts(int total, int displayed) override;
    void SetListCounts(qsizetype entries, qsizetype selected) override;
    // F6/Shift+F6: the keyboard focus to the next (1) or previous (-1) pane.
    void FocusNextPane(int step);
    QString ListCountText() const;
    void AddHeartbeatHandler(std::function<void()> handler) override {
        m_heartbeatHandlers << std::move(handler);
    }

    // The lookups the frame asks about before closing and on each beat; they
    // default to the frame's own request queue (tests replace them).
    std::function<bool()> m_isLookupActive;
    std::function<bool()> m_hasPendingRequests;
    std::function<void()> m_stopAll;
    // Extra work on each heartbeat (request pump, trends date polling).
    std::function<void()> m_onHeartbeat;
    // Asks to save a modified project before the window goes; false keeps it.
    std::function<bool()> m_saveModified;
    // A file dropped on the window.
    std::function<void(const QString& path)> m_onFileDropped;

    void OnHeartbeat();
    bool CanCloseFrame();

    static QString ProductTitle();

    static constexpr const char* kCloseRefusal =
        "Please stop all lookups before exiting.\n\nYou may have to wait a few seconds for the\nactive "
        "connections to end (after you press\nthe stop button)";
    static constexpr const char* kStopAndQuit = "\n\nStop all lookups and quit now?";

protected:
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void CreateStatusBar();
    void CreateTray();
    void RestorePlacement();
    void SaveSplitters();
    void RestoreSplitters();
    void ToggleTray();
    void SetTaskPanelShown(bool shown);

    COrmondDoc* m_pDoc;
    Options m_options;
    CRibbonBar* m_pRibbon = nullptr;
    CRequestQueue* m_pRequests = nullptr;
    QList<std::function<void()>> m_heartbeatHandlers;
    QSplitter* m_pMainSplitter = nullptr;
    QSplitter* m_pRightSplitter = nullptr;
    CTaskPanel* m_pTaskPanel = nullptr;
    CView* m_pTopView = nullptr;
    mutable CView* m_pTweetsView = nullptr; // made on first use
    QDockWidget* m_pBasePane = nullptr;
    CBaseKeywordList* m_pBaseList = nullptr; // made when the pane first shows

    QToolButton* m_pLogo = nullptr;
    QLabel* m_pMessage = nullptr;
    QLabel* m_pTotal = nullptr;
    QLabel* m_pDisplay = nullptr;
    QLabel* m_pListCount = nullptr;
    CBusyIndicator* m_pBusy = nullptr;
    QLabel* m_pRegion = nullptr;
    QSystemTrayIcon* m_pTray = nullptr;
    QTimer* m_pHeartbeat = nullptr;

    QString m_strTab = QStringLiteral("Research");
    int m_nSelectedTaskItem = 0;
    int m_nDbViewChoice = CommandIds::KwdbShowKeywordList;
    int m_nHeartbeatDepth = 0;
    bool m_bInTray = false;
};
