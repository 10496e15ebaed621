#pragma once

#include "core/lists/ListModifying.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Asks for several lines of text and, optionally, where the words must
// stand. Resizable; its placement is kept under "Multi Row Entry Dlg".
//
// The caller sets the inputs, shows the dialog with CModalSeam::Exec and on
// OK reads GetText() and GetPosition(). Position presets: -1 lets the user
// choose among all five positions starting at the stored "Word Position";
// 0..4 fixes that position; -2 and -3 offer only start and end and fix start
// or end; -4 offers only start and end and lets the user choose, starting at
// the stored position when that is start or end, else at start.
class CMultiRowEntryDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxChars = 20 * 1024 * 1024;

    // Reads the stored position.
    explicit CMultiRowEntryDlg(QWidget* parent = nullptr);

    // Inputs. Empty caption or prompt keep the defaults.
    void SetCaption(const QString& strCaption);
    void SetPrompt(const QString& strPrompt);
    void SetInitialText(const QString& strText);
    void SetPositionPreset(int nPreset);
    void SetHidePosition(bool bHide);
    void SetReadOnly(bool bReadOnly);

    // Results, valid after OK. The text uses "\n" between lines.
    const QString& GetText() const { return m_strText; }
    // An index into the choices shown: a position code, or 0 (start) and
    // 1 (end) in the start-or-end modes, where the same codes apply.
    int GetPosition() const { return m_nPosition; }

    // The controls, for tests and callers that fill the dialog.
    QPlainTextEdit* TextBox() const { return m_pText; }
    QComboBox* PositionChoice() const { return m_pPosition; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    void accept() override;
    void done(int r) override;

    // A multiplication: the entries the typed text would add, shown under
    // the text as it changes.
    void SetOutputEstimate(std::function<CListEstimate(const QString& text)> estimate);
    QLabel* OutputSizeLabel() const { return m_pOutputSize; }

private:
    void UpdateOutputSize();
    std::function<CListEstimate(const QString&)> m_fnEstimate;
    QLabel* m_pOutputSize = nullptr;
    void ApplyPositionPreset();
    void OnContentsChange(int from, int removed, int added);

    QLabel* m_pPrompt;
    QPlainTextEdit* m_pText;
    QLabel* m_pPositionLabel;
    QComboBox* m_pPosition;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;

    int m_nStoredPosition;
    int m_nPreset = -1;
    bool m_bSettingText = false;
    QString m_strText;
    int m_nPosition = 0;
};
