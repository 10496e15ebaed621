#pragma once

#include "core/lists/ListTypes.h"
#include "gui/listui/CXTListViewEx.h"

#include <QString>
#include <QStringList>

#include <functional>

class IProgressSink;

// One ordered list of strings shown as a two-column list ("#" the row number,
// "Keyword" the entry) in virtual mode: the list holds no copy of the
// entries, it asks for the text of each cell on screen. It carries every
// list command of the workshop (adding, importing, pasting, deleting,
// cleaning, modifying, multiplying, sorting, selecting, copying and
// exporting); each works on GetStringList(), does nothing without one, and
// ends in OnListChanged as its operation says.
class CStringListView : public CXTListViewEx {
    Q_OBJECT
public:
    static constexpr int kContextMenuId = 424;
    static constexpr QStringView kDefaultColumns = u"#:w100,Keyword:w420";

    explicit CStringListView(QWidget* parent = nullptr);

    // ---- virtual operations added, in this order ----
    // Base: none.
    virtual QStringList* GetListByIndex(int index) { return nullptr; }
    // Base: none.
    virtual QStringList* GetStringList() { return nullptr; }
    // Base: nothing. A list of the project marks it modified, updates the
    // views and, with `takeSnapshot`, saves an undo state.
    virtual void OnListChanged(bool takeSnapshot) {}
    virtual QString GetKeyColumnName() const { return QStringLiteral("Keyword"); }

    // ---- overrides ----
    // The two columns (stored layout first) and menu 424.
    void SetupColumns() override;
    // "#": the row number; the key column: the entry; others empty.
    QString GetCellText(int row, int column) override;
    // Column 0 by word count, 1 alphabetically ignoring case, 2 by length;
    // then OnListChanged(false).
    bool SortList(int column, bool ascending) override;
    // The item count from the list, or a repaint when it did not change.
    void OnUpdate() override { RefreshFromList(); }
    // Sets the item count from the list, then the base's first update.
    void OnInitialUpdate() override;

    void RefreshFromList();
    // The entry and selection counts on the status bar, while in sight.
    void ShowCounts();
    void NotifySelectionChanged() override;

    // The selected rows, ascending, as the list operations take them.
    QList<qsizetype> SelectedRowList() const;
    // Replaces the selection with the given rows (ascending).
    void SelectRowList(const QList<qsizetype>& rows);

protected:
    // ---- the commands, as the ribbon and menu 424 raise them ----
    void OnAddKeywords();
    void OnImportKeywords();
    void OnPasteKeywords();
    void OnDeleteSelectedEntries();
    void OnCutEntries();
    void OnDeleteAllEntries();
    void OnRemoveDuplicateEntries();
    void OnRemoveByWordCount(int comparisonPreset);
    void OnRemoveEntriesContaining(int positionPreset);
    void OnRemoveSubstrings(int positionPreset);
    void OnRemoveCharacters(int positionPreset);
    void OnRemoveRepeatedCharacters();
    void OnCollapseRepeatedSpaces();
    void OnChangeCase(int change);
    void OnApplyMatchType(int type, bool multiply);
    void OnReplaceInEntries(bool multiply);
    void OnAppendWords(int positionPreset, bool modifying);
    void OnGenerateMisspellings();
    void OnRecombineWords();
    void OnSelectByWordCount(int comparisonPreset);
    void OnSelectContaining(int position);
    void OnExportToFile(int form);
    void OnCopyCommaList(bool selectedOnly);

    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

    // Runs a walk that changes `list` behind the progress window. The walk
    // changes a copy on the worker thread and the list takes it when the walk
    // has ended, so nothing reads a list while it changes.
    CListOutcome RunWalk(QStringList& list,
                         const std::function<CListOutcome(QStringList&, IProgressSink*)>& walk);
    // Runs a list operation's outcome through OnListChanged as it says, and
    // says on the status bar what it did.
    void Finish(const CListOutcome& outcome);
    // The text file dialog and the write; false when nothing was written.
    bool SaveTextToFile(const QString& text, qsizetype entries);
};
