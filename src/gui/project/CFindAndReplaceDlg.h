#pragma once

#include <QDialog>

class CPersistentComboBox;
class QPushButton;

// Asks for a search text and its replacement, each in a box that remembers
// what was typed ("Find" and "Replace With" histories).
//
// The caller shows the dialog with CModalSeam::Exec and on OK reads
// GetFindText() and GetReplaceText(), as typed (either may be empty).
class CFindAndReplaceDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHistoryLimit = 100;

    // Reads the stored "Find" and "Replace With"; the boxes show their
    // histories' last texts.
    explicit CFindAndReplaceDlg(QWidget* parent = nullptr);

    // Results, valid after OK.
    const QString& GetFindText() const { return m_strFind; }
    const QString& GetReplaceText() const { return m_strReplace; }

    CPersistentComboBox* FindBox() const { return m_pFind; }
    CPersistentComboBox* ReplaceBox() const { return m_pReplace; }
    QPushButton* OkButton() const { return m_pOk; }

    void accept() override;
    void done(int r) override;

private:
    CPersistentComboBox* m_pFind;
    CPersistentComboBox* m_pReplace;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;

    QString m_strFind;
    QString m_strReplace;
};
