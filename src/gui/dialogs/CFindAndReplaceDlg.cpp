/*
 * A find-and-replace dialog that serves two commands. Its Form chooses the settings keys and
 * history names, so each command remembers its own texts. The constructor loads the stored texts,
 * builds two history boxes and an estimate line. SetOutputEstimate attaches a live count of what
 * would be added. accept captures, commits and stores both texts, and done saves both histories
 * whether the dialog was accepted or rejected.
 */
#include "gui/dialogs/CFindAndReplaceDlg.h"

#include "core/app/CSettingsStore.h"
#include "gui/dialogs/CPersistentComboBox.h"
#include "gui/dialogs/DialogLayout.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DialogLayout;

namespace {

const SettingsKeys::StringKey& FindKey(CFindAndReplaceDlg::Form form) {
    // AddCopies uses the Multiply keys; EditInPlace uses the plain Find key.
    return form == CFindAndReplaceDlg::AddCopies ? SettingsKeys::MultiplyFind : SettingsKeys::Find;
}

const SettingsKeys::StringKey& ReplaceKey(CFindAndReplaceDlg::Form form) {
    return form == CFindAndReplaceDlg::AddCopies ? SettingsKeys::MultiplyReplaceWith
                                                 : SettingsKeys::ReplaceWith;
}

} // namespace

CFindAndReplaceDlg::CFindAndReplaceDlg(QWidget* parent, Form use) : QDialog(parent), m_Form(use) {
    setObjectName(QStringLiteral("CFindAndReplaceDlg"));
    // The stored texts go only into the members; the boxes get their contents from InitHistory at
    // the end of the constructor.
    m_strFind = CSettingsStore::Get(FindKey(use));
    m_strReplace = CSettingsStore::Get(ReplaceKey(use));

    setWindowTitle(use == AddCopies ? kAddCopiesTitle.toString() : QStringLiteral("Search and Replace"));
    auto* layout = new QVBoxLayout(this);
    SetDialogSpacing(this, layout);

    auto* frame = new QGroupBox(this);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setVerticalSpacing(DluY(this, 5));
    m_pFind = new CPersistentComboBox(frame);
    m_pFind->setObjectName(QStringLiteral("find"));
    m_pReplace = new CPersistentComboBox(frame);
    m_pReplace->setObjectName(QStringLiteral("replace"));
    form->addRow(QStringLiteral("Find: "), m_pFind);
    form->addRow(QStringLiteral("Replace with: "), m_pReplace);
    // The two rows stand in the middle of the frame.
    auto* centred = new QVBoxLayout;
    centred->addStretch(1);
    centred->addLayout(form);
    centred->addStretch(1);
    frame->setLayout(centred);
    layout->addWidget(frame, 1);
    // The label's visibility is set later by SetOutputEstimate, according to whether an estimate
    // was given.
    m_pOutputSize = AddOutputSizeLabel(this, layout);

    AddOkCancelRow(this, layout, &m_pOk, &m_pCancel);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The history names are the settings key names, so the two forms keep separate histories.
    m_pFind->InitHistory(FindKey(use).key.toString(), kHistoryLimit, false);
    m_pReplace->InitHistory(ReplaceKey(use).key.toString(), kHistoryLimit, false);
    // The size is fixed in dialog units; SetOutputEstimate later adds height for the estimate
    // line.
    FixSize(this, 201, 94);
}

void CFindAndReplaceDlg::SetOutputEstimate(
    std::function<CListEstimate(const QString& find, const QString& with)> estimate) {
    m_fnEstimate = std::move(estimate);
    m_pOutputSize->setVisible(bool(m_fnEstimate));
    // The fixed size grows by the line that says it.
    setFixedSize(width(), height() + m_pOutputSize->sizeHint().height() * 2);
    // UniqueConnection stops a repeated SetOutputEstimate call from wiring the update twice.
    connect(m_pFind, &QComboBox::currentTextChanged, this, &CFindAndReplaceDlg::UpdateOutputSize,
            Qt::UniqueConnection);
    connect(m_pReplace, &QComboBox::currentTextChanged, this, &CFindAndReplaceDlg::UpdateOutputSize,
            Qt::UniqueConnection);
    // Fills the label for the starting texts at once, instead of waiting for the first edit.
    UpdateOutputSize();
}

void CFindAndReplaceDlg::UpdateOutputSize() {
    // Called on every change of either box's current text; without an estimate the label keeps
    // whatever text it had.
    if (m_fnEstimate)
        m_pOutputSize->setText(m_fnEstimate(m_pFind->currentText(), m_pReplace->currentText()).Describe());
}

void CFindAndReplaceDlg::accept() {
    m_strFind = m_pFind->currentText();
    m_strReplace = m_pReplace->currentText();
    // Remembers both (or clears a history on "<clear>"); the texts are
    // returned as typed whatever the boxes make of them.
    QString find = m_strFind;
    QString replace = m_strReplace;
    m_pFind->CommitText(find);
    m_pReplace->CommitText(replace);
    // A null QString is written as an empty literal rather than as null.
    CSettingsStore::Set(FindKey(m_Form), m_strFind.isNull() ? QStringLiteral("") : m_strFind);
    CSettingsStore::Set(ReplaceKey(m_Form), m_strReplace.isNull() ? QStringLiteral("") : m_strReplace);
    QDialog::accept();
}

void CFindAndReplaceDlg::done(int r) {
    // done runs on OK and on Cancel alike, so the histories are saved either way, and on OK this
    // comes after accept has committed both texts.
    m_pFind->SaveHistory();
    m_pReplace->SaveHistory();
    QDialog::done(r);
}
