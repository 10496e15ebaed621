#pragma once

#include "core/lists/KeywordGroups.h"

#include <QDialog>

#include <functional>

class COrmondDoc;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// "Group...": the entries of a keyword list sorted into groups by the words
// they share. The groups show with their sizes and, when a keyword database
// is open, their total search volume; they export as CSV (group, keyword)
// and one group at a time goes to a keyword list.
class CKeywordGroupsDlg : public QDialog {
    Q_OBJECT
public:
    CKeywordGroupsDlg(const QStringList& entries, COrmondDoc* doc, QWidget* parent = nullptr);

    // The average search volume of a keyword, -1 when unknown, and whether
    // a keyword database is open to ask; set by the keyword database.
    using VolumeLookup = std::function<qint64(const QString& keyword)>;
    static void SetVolumeLookup(std::function<bool()> isOpen, VolumeLookup lookup);

    // Groups the entries anew with the dialog's share and base keyword.
    void Regroup();
    const CKeywordGrouping& Grouping() const { return m_Grouping; }
    // The group of the current tree item (its own, or its parent's), -1 for none.
    int CurrentGroup() const;
    bool ExportCsv(const QString& path);
    // The current group to a keyword list chosen by the user; the list's index or -1.
    int SendCurrentGroup();

    QSpinBox* ShareBox() const { return m_pShare; }
    QLineEdit* BaseBox() const { return m_pBase; }
    QTreeWidget* Tree() const { return m_pTree; }

private:
    QStringList m_Entries;
    COrmondDoc* m_pDoc;
    CKeywordGrouping m_Grouping;
    QSpinBox* m_pShare;
    QLineEdit* m_pBase;
    QTreeWidget* m_pTree;
    QLabel* m_pSummary;
    QPushButton* m_pSend;
};
