#pragma once

#include "gui/listviews/CMultiTabView.h"

class CKwListView;

// The workshop's view: the project's five keyword lists as tabs, captioned
// with the list names in list order, each list view named after its list.
class CKwListTabView : public CMultiTabView {
    Q_OBJECT
public:
    explicit CKwListTabView(COrmondDoc* doc, QWidget* parent = nullptr);

    CKwListView* GetListView(int index) const;
    CKwListView* GetCurrentListView() const;

protected:
    // A list that becomes active repeats its initial update.
    void OnTabActivated(int index) override;
    void InitialUpdateTab(QWidget* view) override;
    void UpdateTab(QWidget* view) override;
};
