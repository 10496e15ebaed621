#pragma once

#include "core/app/SettingsKeys.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// Asks for a comparison ("Less Than", "Equal To", "More Than") and a number
// from 1 to 10. Both start at the stored "CompareMode" and "Number".
//
// The caller sets the inputs, shows the dialog with CModalSeam::Exec and on
// OK reads GetComparison() (a comparison code) and GetNumber().
class CNumberSelectDlg : public QDialog {
    Q_OBJECT
public:
    // Deleting and selecting by word count remember their choices apart.
    enum Use { Removal, Selection };
    // Reads the stored comparison and number of that use.
    explicit CNumberSelectDlg(QWidget* parent = nullptr, Use use = Removal);

    // Inputs. Empty caption or prompt keep the defaults. A preset of 0..2
    // fixes the comparison; -1 leaves it to the user.
    void SetCaption(const QString& strCaption);
    void SetPrompt(const QString& strPrompt);
    void SetComparisonPreset(int nPreset);

    // Results, valid after OK.
    int GetComparison() const { return m_nComparison; }
    // 0..9, standing for 1..10.
    int GetNumberIndex() const { return m_nNumberIndex; }
    int GetNumber() const { return m_nNumberIndex + 1; }

    QComboBox* ComparisonChoice() const { return m_pComparison; }
    QComboBox* NumberChoice() const { return m_pNumber; }
    QPushButton* OkButton() const { return m_pOk; }

    void accept() override;

private:
    QLabel* m_pPrompt;
    QComboBox* m_pComparison;
    QComboBox* m_pNumber;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;

    const SettingsKeys::IntKey& m_CompareKey;
    const SettingsKeys::IntKey& m_NumberKey;
    int m_nStoredComparison;
    int m_nStoredNumber;
    int m_nComparison = 0;
    int m_nNumberIndex = 1;
};
