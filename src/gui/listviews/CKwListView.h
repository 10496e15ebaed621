#pragma once

#include "gui/command/CommandIds.h"
#include "gui/listviews/CStringListView.h"

#include "core/lists/CUndoStringArray.h"

// A string list view bound to one of the project's five keyword lists by
// its name, which is also its profile name: the settings section of its
// columns, colours and font. Adds Undo and the export to another list.
class CKwListView : public CStringListView {
    Q_OBJECT
public:
    static constexpr int kUndo = CommandIds::EditUndo;
    static constexpr int kRedo = CommandIds::EditRedo;
    static constexpr int kExportAllToList = CommandIds::ListExportAllToList;
    static constexpr int kExportSelectedToList = CommandIds::ListExportSelectedToList;
    static constexpr int kGroupKeywords = CommandIds::ListGroupKeywords;
    static constexpr int kCheckNegatives = CommandIds::ListCheckNegatives;

    explicit CKwListView(QWidget* parent = nullptr);

    // -1: the list named like this view; 0 to 4: that list of the project;
    // anything else, or no project: none.
    CUndoStringArray* GetListByIndex(int index) override;
    CUndoStringArray* GetStringList() override { return GetListByIndex(-1); }

    // Shows another of the five lists: the old list's columns and colours
    // are stored, the new one's read, and its rows shown.
    void SwitchToList(const QString& name);

private:
    void OnUndo();
    void OnRedo();
    void OnExportToList(bool selectedOnly);
    void OnGroupKeywords();
    void OnCheckNegatives();
};
