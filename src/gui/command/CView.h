#pragma once

#include "gui/command/CCommandTarget.h"

#include <QWidget>
#include <functional>

class COrmondDoc;

// The kinds of view the frame can put in its top row.
enum class ViewKind { Results, Tweets, KwListTab, KwList, Trends, KwDatabase, Strategy };

// A view of the project: a widget on the command route. Each kind is made
// by a factory that the part providing it registers; a kind without one
// shows a plain placeholder.
class CView : public QWidget, public CCommandTarget {
    Q_OBJECT
public:
    CView(ViewKind kind, COrmondDoc* doc, QWidget* parent = nullptr);

    ViewKind Kind() const { return m_kind; }
    COrmondDoc* GetDocument() const { return m_pDoc; }

    // After creation, once the view is in place.
    virtual void OnInitialUpdate() {}
    // The document changed: redraw from it.
    virtual void OnUpdate() {}
    // A task-panel item picked content for this view (a list, a page).
    virtual void SelectContent(int taskItemId) {}
    // The target commands go to while this view is active (a tab view
    // answers with its current tab's view).
    virtual CCommandTarget* CommandTarget() { return this; }

    using Factory = std::function<CView*(COrmondDoc* doc, QWidget* parent)>;
    static void RegisterFactory(ViewKind kind, Factory factory);
    static CView* Create(ViewKind kind, COrmondDoc* doc, QWidget* parent);

private:
    ViewKind m_kind;
    COrmondDoc* m_pDoc;
};
