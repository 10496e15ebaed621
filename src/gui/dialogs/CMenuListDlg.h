#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// Lets the user pick one item of a list. Resizable; its placement is kept
// under "Menu List Dialog". A double click on an item picks it and closes
// the dialog as OK.
//
// The caller sets the inputs, shows the dialog with CModalSeam::Exec and on
// OK reads GetSelection(): the chosen index, or -1 when nothing was selected.
class CMenuListDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMenuListDlg(QWidget* parent = nullptr);

    // Inputs. An empty caption keeps "Copy to another list". Items keep the
    // order given; an initial selection outside them selects nothing.
    void SetCaption(const QString& strCaption);
    void SetPrompt(const QString& strPrompt);
    void SetItems(const QStringList& items);
    void SetInitialSelection(int nIndex);

    // Result, valid after OK.
    int GetSelection() const { return m_nSelection; }

    // The list chooser every export to a keyword list shows: the five list
    // names, "Please select the list to copy to.", "Export to another list".
    // The chosen list's index, or -1 when cancelled or nothing was chosen.
    static int ChooseExportTarget(QWidget* parent);

    QListWidget* List() const { return m_pList; }
    QPushButton* OkButton() const { return m_pOk; }

    void accept() override;
    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int SelectedRow() const;
    void SelectRow(int row);

    QLabel* m_pPrompt;
    QListWidget* m_pList;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;

    int m_nInitialSelection = 0;
    int m_nSelection = -1;
};
