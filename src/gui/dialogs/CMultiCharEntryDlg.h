#pragma once

#include <QDialog>

class CPersistentComboBox;
class QCheckBox;
class QComboBox;
class QPushButton;

// Asks for a set of characters to act on and where they must stand. The box
// remembers typed sets ("Cleanup Char"); the set choice fills it with a
// ready-made set, and typing in it switches the choice to "Custom".
//
// The caller may preset the position, shows the dialog with
// CModalSeam::Exec and on OK reads GetCharacters() (tab, CR and LF appended
// as ticked) and GetPosition() (a position code).
class CMultiCharEntryDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHistoryLimit = 100;
    enum { SetCustom = 6 };

    // Reads the stored set, options and position.
    explicit CMultiCharEntryDlg(QWidget* parent = nullptr);

    // Input: 0..4 fixes the position; -1 leaves it to the user.
    void SetPositionPreset(int nPreset);

    // Results, valid after OK.
    const QString& GetCharacters() const { return m_strCharacters; }
    int GetPosition() const { return m_nPosition; }

    // The characters an item of the set choice puts into the box (none for "Custom").
    static QString SetCharacters(int nSet);

    CPersistentComboBox* CharBox() const { return m_pChars; }
    QComboBox* SetChoice() const { return m_pSet; }
    QComboBox* PositionChoice() const { return m_pPosition; }
    QCheckBox* TabBox() const { return m_pTab; }
    QCheckBox* CarriageReturnBox() const { return m_pCR; }
    QCheckBox* LineFeedBox() const { return m_pLF; }
    QPushButton* OkButton() const { return m_pOk; }

    void accept() override;
    void done(int r) override;

private:
    void ApplySet();

    CPersistentComboBox* m_pChars;
    QComboBox* m_pSet;
    QCheckBox* m_pTab;
    QCheckBox* m_pCR;
    QCheckBox* m_pLF;
    QComboBox* m_pPosition;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;

    QString m_strCharacters;
    int m_nPosition;
};
