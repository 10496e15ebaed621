#pragma once

#include "core/lists/ListModifying.h"

#include <QDialog>

#include <functional>

class QLabel;

class QCheckBox;
class QPushButton;

// Asks which kinds of misspelling to generate. The four boxes start at
// their stored settings; OK with all four cleared is accepted.
//
// The caller shows the dialog with CModalSeam::Exec and on OK reads the four
// options, or GetKinds() as MisspellKind flags for GenerateMisspellings.
class CMisspellGenDlg : public QDialog {
    Q_OBJECT
public:
    // Reads the four stored options.
    explicit CMisspellGenDlg(QWidget* parent = nullptr);

    // Results, valid after OK.
    bool GetDuplicateChars() const { return m_bDuplicate; }
    bool GetSwappedChars() const { return m_bSwapped; }
    bool GetMissingChars() const { return m_bMissing; }
    bool GetQwertyErrors() const { return m_bQwerty; }
    int GetKinds() const;

    QCheckBox* DuplicateBox() const { return m_pDuplicate; }
    QCheckBox* SwappedBox() const { return m_pSwapped; }
    QCheckBox* MissingBox() const { return m_pMissing; }
    QCheckBox* QwertyBox() const { return m_pQwerty; }
    QPushButton* OkButton() const { return m_pOk; }

    void accept() override;

    // The entries the ticked kinds would add, shown as the boxes change.
    void SetOutputEstimate(std::function<CListEstimate(int kinds)> estimate);
    QLabel* OutputSizeLabel() const { return m_pOutputSize; }

private:
    void UpdateOutputSize();
    std::function<CListEstimate(int)> m_fnEstimate;
    QLabel* m_pOutputSize = nullptr;
    QCheckBox* m_pDuplicate;
    QCheckBox* m_pSwapped;
    QCheckBox* m_pMissing;
    QCheckBox* m_pQwerty;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;

    bool m_bDuplicate;
    bool m_bSwapped;
    bool m_bMissing;
    bool m_bQwerty;
};
