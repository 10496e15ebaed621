#pragma once

#include "gui/command/CView.h"

#include <QString>
#include <functional>

class CRequestQueue;
class CRibbonBar;
class CXTListCtrlEx;
class QWidget;

// What views and commands may ask of the main window, without depending on
// the frame itself. The frame registers itself at creation.
class IFrameServices {
public:
    virtual ~IFrameServices() = default;

    virtual QWidget* Window() = 0;
    virtual void SetStatusMessage(const QString& text) = 0;
    // The first view of the project of that kind, or none.
    virtual CView* FindDocumentView(ViewKind kind) const = 0;
    virtual void ReplaceTopView(ViewKind kind) = 0;
    // The view in sight above the tweets pane, or none.
    virtual CView* TopView() const { return nullptr; }
    // The base keyword pane's list, or none while the pane was never shown.
    virtual CXTListCtrlEx* BaseKeywordListCtrl() const { return nullptr; }
    virtual void SelectTaskItem(int id) = 0;
    virtual void RefreshBaseKeywordPane(int selector = -1) = 0;
    virtual void UpdateAllViews() = 0;
    virtual QString CurrentTabCaption() const = 0;
    virtual CRequestQueue* Requests() const = 0;
    virtual CRibbonBar* Ribbon() const = 0;
    // The database counts of the status bar.
    virtual void SetCounts(int total, int displayed) = 0;
    // How many entries the keyword list in sight holds and how many are
    // selected; a negative count hides the pane.
    virtual void SetListCounts(qsizetype entries, qsizetype selected) {}
    // Work to run on every heartbeat, after the request pump.
    virtual void AddHeartbeatHandler(std::function<void()> handler) = 0;

    // The running frame, or none (tests without a frame).
    static IFrameServices* Instance() { return s_pInstance; }
    static void SetInstance(IFrameServices* frame) { s_pInstance = frame; }

private:
    static inline IFrameServices* s_pInstance = nullptr;
};
