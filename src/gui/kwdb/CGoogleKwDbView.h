#pragma once

#include "gui/kwdb/CGoogleCSVDbView.h"

// The keyword database view the "Kw Database" tab shows: the database view
// with its own context menu and sending keywords to the project's lists.
class CGoogleKwDbView : public CGoogleCSVDbView {
    Q_OBJECT
public:
    static constexpr int kContextMenuId = 178;

    explicit CGoogleKwDbView(COrmondDoc* doc, QWidget* parent = nullptr);

    void SetupColumns() override;
    // The keyword of every row (or of every selected row) appended to the
    // list the user picks, with an undo step; the count sent.
    int SendKeywordsToList(bool allRows) override;
};
