#pragma once

#include "gui/command/CView.h"
#include "gui/command/CommandIds.h"

class CKwListView;

// The single keyword list the frame shows for a task-panel item: one list
// view that the items switch between the project's five lists.
class CKwListViewHost : public CView {
    Q_OBJECT
public:
    static constexpr int kFirstListItem = CommandIds::TaskPrimaryKeywords;
    static constexpr int kLastListItem = CommandIds::TaskScratchPad;

    explicit CKwListViewHost(COrmondDoc* doc, QWidget* parent = nullptr);

    CKwListView* ListView() const { return m_pList; }

    CCommandTarget* CommandTarget() override;
    void OnInitialUpdate() override;
    void OnUpdate() override;
    // 32795 to 32799 pick the list shown.
    void SelectContent(int taskItemId) override;

private:
    CKwListView* m_pList;
};
