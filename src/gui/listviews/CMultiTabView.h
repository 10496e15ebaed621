#pragma once

#include "gui/command/CView.h"

#include <QList>

class QTabWidget;

// A view filled by a tab control, each tab holding one child view. The
// current tab's view is the one commands go to; changing the tab makes the
// new tab's view active.
class CMultiTabView : public CView {
    Q_OBJECT
public:
    CMultiTabView(ViewKind kind, COrmondDoc* doc, QWidget* parent = nullptr);

    // Adds a tab; `view` (a widget that is also a command target) becomes
    // the tab's child.
    int AddView(QWidget* view, const QString& caption, const QIcon& icon = QIcon());
    int GetTabCount() const;
    QWidget* GetTabView(int index) const;
    int GetCurrentTab() const;
    void SetCurrentTab(int index);
    QTabWidget* TabControl() const { return m_pTabs; }

    // The current tab's view, when it is a command target.
    CCommandTarget* CommandTarget() override;
    // Each tab view's initial update.
    void OnInitialUpdate() override;
    // Each tab view's update.
    void OnUpdate() override;

protected:
    // A tab view became the active one. Base: the command states are asked again.
    virtual void OnTabActivated(int index);
    // What OnInitialUpdate and OnUpdate run for one tab view. Base: nothing.
    virtual void InitialUpdateTab(QWidget* view) {}
    virtual void UpdateTab(QWidget* view) {}

private:
    QTabWidget* m_pTabs;
};
