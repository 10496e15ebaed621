/*
 * A dialog with four checkboxes that choose which kinds of misspelling to generate. The ticks
 * start from four stored integer settings and are written back only on OK. The live estimate
 * builds its flags from the boxes as they stand. GetKinds builds the same flags from the saved
 * booleans, so it reflects the boxes only after OK.
 */
#include "gui/dialogs/CMisspellGenDlg.h"

#include "core/app/CSettingsStore.h"
#include "core/lists/ListModifying.h"
#include "gui/dialogs/DialogLayout.h"

#include <QCheckBox>
#include <QLabel>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DialogLayout;

CMisspellGenDlg::CMisspellGenDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CMisspellGenDlg"));
    // Any nonzero stored value counts as ticked.
    m_bDuplicate = CSettingsStore::Get(SettingsKeys::DuplicateChars) != 0;
    m_bSwapped = CSettingsStore::Get(SettingsKeys::SwappedChars) != 0;
    m_bMissing = CSettingsStore::Get(SettingsKeys::MissingChars) != 0;
    m_bQwerty = CSettingsStore::Get(SettingsKeys::QwertyErrors) != 0;

    setWindowTitle(QStringLiteral("Misspelling Generator"));
    auto* layout = new QVBoxLayout(this);
    SetDialogSpacing(this, layout);

    auto* frame = new QGroupBox(this);
    auto* fl = new QVBoxLayout(frame);
    fl->setSpacing(DluY(this, 3));
    auto box = [&](const QString& text, const char* name, bool on) {
        auto* b = new QCheckBox(text, frame);
        b->setObjectName(QLatin1String(name));
        b->setChecked(on);
        // A stretch before each box, plus the final one after the last box, spreads the four boxes
        // evenly through the frame's height.
        fl->addStretch(1);
        fl->addWidget(b);
        return b;
    };
    m_pDuplicate = box(QStringLiteral("Duplicate Characters"), "duplicate", m_bDuplicate);
    m_pSwapped = box(QStringLiteral("Swapped Characters"), "swapped", m_bSwapped);
    m_pMissing = box(QStringLiteral("Missing Characters"), "missing", m_bMissing);
    m_pQwerty = box(QStringLiteral("QWERTY Keyboard Errors"), "qwerty", m_bQwerty);
    fl->addStretch(1);
    layout->addWidget(frame, 1);
    m_pOutputSize = AddOutputSizeLabel(this, layout);

    AddOkCancelRow(this, layout, &m_pOk, &m_pCancel);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    FixSize(this, 186, 118);
}

void CMisspellGenDlg::SetOutputEstimate(std::function<CListEstimate(int kinds)> estimate) {
    m_fnEstimate = std::move(estimate);
    m_pOutputSize->setVisible(bool(m_fnEstimate));
    // The fixed size grows by the lines that say it.
    setFixedSize(width(), height() + m_pOutputSize->sizeHint().height() * 2);
    // UniqueConnection stops repeated calls from wiring the same box twice; each toggle recomputes
    // from all four boxes.
    for (QCheckBox* b : {m_pDuplicate, m_pSwapped, m_pMissing, m_pQwerty})
        connect(b, &QCheckBox::toggled, this, &CMisspellGenDlg::UpdateOutputSize, Qt::UniqueConnection);
    UpdateOutputSize();
}

void CMisspellGenDlg::UpdateOutputSize() {
    if (!m_fnEstimate)
        return;
    // Built from the boxes, not the members, since the members change only on OK; with Duplicate
    // and Missing ticked, kinds is MisspellDuplicate | MisspellMissing.
    const int kinds = (m_pDuplicate->isChecked() ? MisspellDuplicate : 0) |
                      (m_pSwapped->isChecked() ? MisspellSwapped : 0) |
                      (m_pMissing->isChecked() ? MisspellMissing : 0) | (m_pQwerty->isChecked() ? MisspellQwerty : 0);
    // The text that Describe returns replaces whatever the label showed before.
    m_pOutputSize->setText(m_fnEstimate(kinds).Describe());
}

int CMisspellGenDlg::GetKinds() const {
    // Uses the members, so before OK this reflects the stored settings rather than the boxes.
    return (m_bDuplicate ? MisspellDuplicate : 0) | (m_bSwapped ? MisspellSwapped : 0) |
           (m_bMissing ? MisspellMissing : 0) | (m_bQwerty ? MisspellQwerty : 0);
}

void CMisspellGenDlg::accept() {
    m_bDuplicate = m_pDuplicate->isChecked();
    m_bSwapped = m_pSwapped->isChecked();
    m_bMissing = m_pMissing->isChecked();
    m_bQwerty = m_pQwerty->isChecked();
    // Settings are written as 1 or 0 only on OK; Cancel leaves both the members and the stored
    // values unchanged.
    CSettingsStore::Set(SettingsKeys::DuplicateChars, m_bDuplicate ? 1 : 0);
    CSettingsStore::Set(SettingsKeys::SwappedChars, m_bSwapped ? 1 : 0);
    CSettingsStore::Set(SettingsKeys::MissingChars, m_bMissing ? 1 : 0);
    CSettingsStore::Set(SettingsKeys::QwertyErrors, m_bQwerty ? 1 : 0);
    QDialog::accept();
}
