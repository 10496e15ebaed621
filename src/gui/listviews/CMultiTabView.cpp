/*
 * Fills the view with a document-mode tab widget whose pages are the child views. Pages are added
 * with AddView and named by number from kFirstTabViewId in order of adding. Commands go to the
 * current page if it is a command target, and otherwise to this view. Switching tabs calls
 * OnTabActivated, which moves the focus proxy to the new page. Whole-view updates call the per-tab
 * hooks for every page, not only the visible one.
 */
#include "gui/listviews/CMultiTabView.h"

#include "gui/command/CCommandRouter.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The tab control and its views, numbered as their child windows are.
constexpr int kTabControlId = 1441;
// The first page is named 59648, the second 59649, and so on.
constexpr int kFirstTabViewId = 59648;
} // namespace

CMultiTabView::CMultiTabView(ViewKind kind, COrmondDoc* doc, QWidget* parent) : CView(kind, doc, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QString::number(kTabControlId));
    m_pTabs->setDocumentMode(true);
    m_pTabs->setIconSize(QSize(16, 16));
    m_pTabs->tabBar()->setExpanding(false);
    layout->addWidget(m_pTabs);
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) {
        // currentChanged reports -1 when the widget has no pages left; that case activates
        // nothing.
        if (index >= 0)
            OnTabActivated(index);
    });
}

int CMultiTabView::AddView(QWidget* view, const QString& caption, const QIcon& icon) {
    // The name is taken from the count before adding, so the page added third (count 2) gets
    // kFirstTabViewId + 2.
    view->setObjectName(QString::number(kFirstTabViewId + m_pTabs->count()));
    const int index = m_pTabs->addTab(view, icon, caption);
    // Focus given to the view (after a dialog, Escape from the ribbon, F6)
    // lands in the list of the tab in sight, so its keys work.
    if (index == m_pTabs->currentIndex())
        setFocusProxy(view);
    return index;
}

int CMultiTabView::GetTabCount() const {
    return m_pTabs->count();
}

QWidget* CMultiTabView::GetTabView(int index) const {
    return m_pTabs->widget(index);
}

int CMultiTabView::GetCurrentTab() const {
    return m_pTabs->currentIndex();
}

void CMultiTabView::SetCurrentTab(int index) {
    m_pTabs->setCurrentIndex(index);
}

CCommandTarget* CMultiTabView::CommandTarget() {
    // A page that is not a command target leaves commands with this view.
    if (auto* target = dynamic_cast<CCommandTarget*>(m_pTabs->currentWidget()))
        return target;
    return this;
}

void CMultiTabView::OnInitialUpdate() {
    for (int i = 0; i < m_pTabs->count(); ++i)
        InitialUpdateTab(m_pTabs->widget(i));
}

void CMultiTabView::OnUpdate() {
    for (int i = 0; i < m_pTabs->count(); ++i)
        UpdateTab(m_pTabs->widget(i));
}

// The index is unused: the current widget is read directly, which is the page just activated.
void CMultiTabView::OnTabActivated(int) {
    if (QWidget* view = m_pTabs->currentWidget()) {
        setFocusProxy(view);
        view->setFocus();
    }
    // The enabled states follow the new page's view, so the router re-queries them.
    CCommandRouter::Instance().RequestUpdate();
}
