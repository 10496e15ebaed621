#pragma once

#include <QDialog>

class CPersistentComboBox;
class QLabel;
class QPushButton;

// Asks for one line of text in a box that remembers what was typed; the
// history is named after the caption. OK is refused, without a word, while
// the text is empty or "<clear>" (which clears the history).
//
// The caller sets the inputs, shows the dialog with CModalSeam::Exec and on
// OK reads GetText(). Note that CModalSeam::Exec reports the test's answer:
// a test that accepts a refused text should check result() as well.
class CSingleRowEntryDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHistoryLimit = 100;

    explicit CSingleRowEntryDlg(QWidget* parent = nullptr);

    // Inputs. An empty caption keeps "Enter the name" (and its history).
    void SetCaption(const QString& strCaption);
    void SetPrompt(const QString& strPrompt);
    // Replaces the remembered text in the box when not empty.
    void SetInitialText(const QString& strText);
    // On by default: the text loses leading and trailing white space.
    void SetTrim(bool bTrim);

    // Result, valid after OK.
    const QString& GetText() const { return m_strText; }

    CPersistentComboBox* TextBox() const { return m_pBox; }
    QPushButton* OkButton() const { return m_pOk; }

    void accept() override;
    void done(int r) override;

private:
    void InitBox();

    QLabel* m_pPrompt;
    CPersistentComboBox* m_pBox;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;

    QString m_strInitialText;
    bool m_bTrim = true;
    QString m_strText;
};
