#pragma once

#include "core/lists/NegativeCheck.h"

#include <QDialog>

class QTreeWidget;

// The entries of a list that the negative keywords would block, each with
// the negative that blocks it. Accepting ("Remove Blocked") asks the caller
// to remove them.
class CNegativeCheckDlg : public QDialog {
    Q_OBJECT
public:
    CNegativeCheckDlg(const QStringList& entries, const QStringList& negatives, const CNegativeCheck& check,
                      QWidget* parent = nullptr);
    QTreeWidget* Table() const { return m_pTable; }

private:
    QTreeWidget* m_pTable;
};
