#pragma once

#include "gui/listui/CXTListViewEx.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "Setup Columns": which columns a list shows, in which order, how wide and
// which of them are frozen; in its copy form only which columns and in which
// order. Every column the view offers is listed with a check box, the current
// ones first in their order; a column the view no longer offers stays
// checked and cannot be unchecked. Resizable; its placement is kept under
// "ListColumnSetupDlg".
//
// The caller sets the inputs, calls Setup(), shows the dialog with
// CModalSeam::Exec and on OK reads GetColumnSpec(). It stores nothing itself.
class CListColSetupDlg : public QDialog {
    Q_OBJECT
public:
    // A piece of a column layout text ("Keyword:w120f") as this dialog reads it.
    struct Piece {
        QString name;
        int width = 0;
        bool frozen = false;
    };
    // The name is the text before the first ':'; the width the decimal value
    // after the 'w', up to the 'f' (taken as 50 unless from 1 to 16000); the
    // piece is frozen with an 'f' after the 'w'.
    static Piece ReadPiece(QStringView piece);

    explicit CListColSetupDlg(QWidget* parent = nullptr);

    // Inputs.
    void SetColumns(const QString& currentSpec, const QString& availableSpec);
    void SetProfileName(const QString& name) { m_strProfile = name; }
    void SetTitle(const QString& title) { m_strTitle = title; }
    void SetPrompt(const QString& prompt) { m_strPrompt = prompt; }
    void SetCopyForm(bool copyForm) { m_bCopyForm = copyForm; }
    // Fills the list from the inputs and selects the first entry.
    void Setup();

    // The columns as chosen so far: after OK, the result.
    const QString& GetColumnSpec() const { return m_strSpec; }

    QListWidget* ColumnList() const { return m_pList; }
    QPushButton* MoveUpButton() const { return m_pUp; }
    QPushButton* MoveDownButton() const { return m_pDown; }
    QLabel* PromptLabel() const { return m_pPrompt; }
    QLabel* WidthLabel() const { return m_pWidthLabel; }
    QLineEdit* WidthBox() const { return m_pWidth; }
    QCheckBox* FreezeBox() const { return m_pFreeze; }
    QPushButton* OkButton() const { return m_pOk; }

    // Commits the column shown, then shows the selected one.
    void OnSelectionChange();
    void MoveUp() { Move(-1); }
    void MoveDown() { Move(+1); }

    void accept() override;
    void done(int r) override;

private:
    void CommitCurrent();
    void LoadSelected();
    void Move(int step);
    int FindEntry(const QString& caption) const;
    int FindPiece(const QString& caption) const;
    int FindAvailable(const QString& caption) const;
    bool IsChecked(int entry) const;
    void AddEntry(const QString& caption, bool checked, bool locked);

    QString m_strSpec;
    QString m_strAvailable;
    QString m_strProfile;
    QString m_strTitle;
    QString m_strPrompt;
    bool m_bCopyForm = false;

    QStringList m_Pieces;    // the pieces of the columns chosen so far
    QStringList m_Available; // the available pieces
    QString m_strCurrent;    // the column the width box and freeze box show
    bool m_bBusy = false;

    QLabel* m_pPrompt;
    QListWidget* m_pList;
    QPushButton* m_pUp;
    QPushButton* m_pDown;
    QLabel* m_pWidthLabel;
    QLineEdit* m_pWidth;
    QCheckBox* m_pFreeze;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};

// The column dialog as the list views' hook runs it: true on OK with
// `result` holding the chosen columns.
bool RunListColumnSetupDialog(QWidget* parent, const CXTListViewEx::ColumnSetupRequest& request,
                              QString& result);
