#pragma once

#include "core/lists/ListModifying.h"

#include <QDialog>

#include <functional>

class QLabel;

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

    // Replacing in the entries and adding replaced copies are two commands
    // with their own title, remembered texts and histories.
    enum Form { EditInPlace, AddCopies };
    static constexpr QStringView kAddCopiesTitle = u"Replace and Add Copies";

    // Reads the stored "Find" and "Replace With" (for added copies "Multiply
    // Find" and "Multiply Replace With"); the boxes show their histories'
    // last texts.
    explicit CFindAndReplaceDlg(QWidget* parent = nullptr, Form form = EditInPlace);

    // Results, valid after OK.
    const QString& GetFindText() const { return m_strFind; }
    const QString& GetReplaceText() const { return m_strReplace; }

    CPersistentComboBox* FindBox() const { return m_pFind; }
    CPersistentComboBox* ReplaceBox() const { return m_pReplace; }
    QPushButton* OkButton() const { return m_pOk; }

    void accept() override;
    void done(int r) override;

    // Adding copies: the entries the two texts would add, shown as they change.
    void SetOutputEstimate(std::function<CListEstimate(const QString& find, const QString& with)> estimate);
    QLabel* OutputSizeLabel() const { return m_pOutputSize; }

private:
    void UpdateOutputSize();
    std::function<CListEstimate(const QString&, const QString&)> m_fnEstimate;
    QLabel* m_pOutputSize = nullptr;
    CPersistentComboBox* m_pFind;
    CPersistentComboBox* m_pReplace;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;

    Form m_Form;
    QString m_strFind;
    QString m_strReplace;
};
