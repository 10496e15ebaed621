#pragma once

#include "core/lists/CUndoStringArray.h"
#include "core/lists/ListOpCatalogue.h"
#include "gui/listui/CXTListViewEx.h"

#include <QString>
#include <QStringList>

// One ordered list of strings shown as a two-column list ("#" the row number,
// "Keyword" the entry) in virtual mode: the list holds no copy of the
// entries, it asks for the text of each cell on screen. It carries every
// list command of the workshop (adding, importing, pasting, deleting,
// cleaning, modifying, multiplying, sorting, selecting, copying and
// exporting); each works on GetStringList(), does nothing without one, and
// runs the list operation through ApplyListOp once its dialog has gathered
// the parameters.
class CStringListView : public CXTListViewEx {
    Q_OBJECT
public:
    static constexpr int kContextMenuId = 424;
    static constexpr QStringView kDefaultColumns = u"#:w100,Keyword:w420";

    explicit CStringListView(QWidget* parent = nullptr);

    // ---- virtual operations added, in this order ----
    // Base: none.
    virtual CUndoStringArray* GetListByIndex(int index) { return nullptr; }
    // Base: none.
    virtual CUndoStringArray* GetStringList() { return nullptr; }
    virtual QString GetKeyColumnName() const { return QStringLiteral("Keyword"); }

    // ---- overrides ----
    // The two columns (stored layout first) and menu 424.
    void SetupColumns() override;
    // "#": the row number; the key column: the entry; others empty.
    QString GetCellText(int row, int column) override;
    // Column 0 by word count, 1 alphabetically ignoring case, 2 by length:
    // the sort operation, which takes a snapshot only when the order changed.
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
    void OnReplaceInEntries(bool multiply);
    void OnAppendWords(int positionPreset, bool modifying);
    void OnGenerateMisspellings();
    void OnSelectByWordCount(int comparisonPreset);
    void OnSelectContaining(int position);
    void OnExportToFile(int form);
    void OnCopyCommaList(bool selectedOnly);

    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

    // What a walk shows while it runs.
    enum class Feedback { Progress, WaitAndProgress, Wait, Nothing };
    // Runs an operation of the catalogue on GetStringList() and shows its
    // result; nothing without a list and its document.
    CListOpResult RunListOp(ListOpId id, const CListOpParams& params = {},
                            Feedback feedback = Feedback::Progress);
    // Runs a walk that changes `list` behind the progress window. The walk
    // changes a copy on the worker thread and the list takes it when the walk
    // has ended, so nothing reads a list while it changes.
    CListOutcome RunWalk(QStringList& list, const ListWalk& walk);
    // Keeps the books for an edit outside the catalogue, then shows it.
    void Finish(const CListOutcome& outcome);
    // Updates the views of a changed list, warns of a refusal and puts the
    // status line on the status bar.
    void ShowResult(const CListOpResult& result);
    // This view at once (also without a frame to update it), then every view.
    void ShowListChanged();
    // The text file dialog and the write; false when nothing was written.
    bool SaveTextToFile(const QString& text, qsizetype entries);
};
