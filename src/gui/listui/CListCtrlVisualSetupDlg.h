#pragma once

#include "gui/listui/CListColors.h"
#include "gui/listui/CListFont.h"

#include <QDialog>
#include <QFont>

class QGroupBox;
class QPushButton;
class QTableWidget;

// "Colors and Font": the six row colours and the font of one list, with a
// preview that shows them as they are picked. Reads the list's settings when
// made; OK writes the colours, the font and "Font Color" (the odd rows' text
// colour) under the list's profile name; Cancel writes nothing.
class CListCtrlVisualSetupDlg : public QDialog {
    Q_OBJECT
public:
    // The colours in the order of the settings entries.
    enum ColorSlot {
        RowTextOdd,
        RowTextEven,
        RowBackOdd,
        RowBackEven,
        RowBackSpecial,
        RowTextSpecial,
        kSlots
    };
    static constexpr int kPreviewRows = 40;

    // `profileName` is the list's settings section ("List Ctrls" when empty).
    explicit CListCtrlVisualSetupDlg(const QString& profileName, bool specialRows = false,
                                     QWidget* parent = nullptr);

    const QString& GetProfileName() const { return m_strProfile; }
    qint32 GetColor(ColorSlot slot) const { return m_Colors[slot]; }
    // What picking a colour on its button does: the member and the preview change.
    void SetColor(ColorSlot slot, qint32 colorRef);
    const CListFont& GetLogicalFont() const { return m_Font; }
    // What the font dialog's OK does: the font and the preview change.
    void SetLogicalFont(const CListFont& font);

    QTableWidget* PreviewList() const { return m_pPreview; }
    QPushButton* ColorButton(ColorSlot slot) const { return m_pButtons[slot]; }
    QPushButton* FontButton() const { return m_pFontButton; }
    QGroupBox* SpecialGroup() const { return m_pSpecialGroup; }
    QPushButton* OkButton() const { return m_pOk; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PickColor(ColorSlot slot);
    void ChooseFont();
    void PaintButton(ColorSlot slot);
    void PaintPreview(bool withFont);
    void SizePreviewColumns();

    QString m_strProfile;
    bool m_bSpecialRows;
    qint32 m_Colors[kSlots];
    CListFont m_Font;

    QTableWidget* m_pPreview;
    QPushButton* m_pButtons[kSlots] = {};
    QPushButton* m_pFontButton;
    QGroupBox* m_pSpecialGroup;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};

// The colours dialog as the lists' hook runs it: true on OK, the settings
// written.
bool RunListColorsDialog(QWidget* parent, const QString& profileName, bool specialRows);
