#pragma once

#include "core/lists/KeywordGroups.h"
#include "core/research/ResultGroups.h"

#include <QDialog>

#include <functional>

class COrmondDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QStackedWidget;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// "Group...": the entries of a keyword list sorted into groups by the words
// they share, or by the search results their research kept (then the
// current group's shared addresses show under the groups). The groups show
// with their sizes and, when a keyword database is open, their total
// search volume; they export as CSV (group, keyword) and one group at a
// time goes to a keyword list.
class CKeywordGroupsDlg : public QDialog {
    Q_OBJECT
public:
    CKeywordGroupsDlg(const QStringList& entries, COrmondDoc* doc, QWidget* parent = nullptr);

    // The average search volume of a keyword, -1 when unknown, and whether
    // a keyword database is open to ask; set by the keyword database.
    using VolumeLookup = std::function<qint64(const QString& keyword)>;
    static void SetVolumeLookup(std::function<bool()> isOpen, VolumeLookup lookup);

    // Groups the entries anew with the dialog's parameters.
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
    // "Group by:": 0 shared words, 1 shared results.
    QComboBox* ByBox() const { return m_pBy; }
    QSpinBox* SharedBox() const { return m_pMinShared; }
    QSpinBox* DepthBox() const { return m_pDepth; }
    // 0 soft, 1 hard.
    QComboBox* ModeBox() const { return m_pMode; }
    // One box per engine, all checked: every engine that answered.
    const QList<QCheckBox*>& EngineBoxes() const { return m_Engines; }
    // The current group's shared addresses, while grouping by results.
    QTreeWidget* AddressTree() const { return m_pAddresses; }
    QLabel* Summary() const { return m_pSummary; }

private:
    void ShowSharedAddresses();

    QStringList m_Entries;
    COrmondDoc* m_pDoc;
    CKeywordGrouping m_Grouping;
    QList<QList<CSharedAddress>> m_Shared; // per group, when grouped by results
    qsizetype m_nNotResearched = 0;
    QComboBox* m_pBy;
    QStackedWidget* m_pParameters;
    QSpinBox* m_pShare;
    QLineEdit* m_pBase;
    QSpinBox* m_pMinShared;
    QSpinBox* m_pDepth;
    QComboBox* m_pMode;
    QList<QCheckBox*> m_Engines;
    QTreeWidget* m_pTree;
    QTreeWidget* m_pAddresses;
    QLabel* m_pSummary;
    QPushButton* m_pSend;
};
