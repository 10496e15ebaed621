/*
 * Shows a dialog that picks a comparison and a number from 1 to 10 for acting on keywords by word
 * count. The Use argument chooses which pair of settings keys the constructor reads and accept
 * writes, so the two uses remember their choices apart. Stored values outside the choices fall
 * back to the keys' defaults, and a comparison preset can lock the first list.
 */
#include "gui/dialogs/CNumberSelectDlg.h"

#include "core/app/CSettingsStore.h"
#include "gui/dialogs/DialogLayout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DialogLayout;

namespace {

constexpr int kComparisons = 3;
constexpr int kNumbers = 10;

// Keeps the value when it lies in 0..count-1, else the fallback: a stored 12 for ten numbers gives
// the default.
int InRange(int value, int count, int fallback) {
    return value >= 0 && value < count ? value : fallback;
}

} // namespace

CNumberSelectDlg::CNumberSelectDlg(QWidget* parent, Use use)
    : QDialog(parent),
      m_CompareKey(use == Selection ? SettingsKeys::SelectCompareMode : SettingsKeys::CompareMode),
      m_NumberKey(use == Selection ? SettingsKeys::SelectNumber : SettingsKeys::Number) {
    setObjectName(QStringLiteral("CNumberSelectDlg"));
    // A hand-edited value outside the choices starts at the default.
    m_nStoredComparison = InRange(CSettingsStore::Get(m_CompareKey), kComparisons, m_CompareKey.def);
    m_nStoredNumber = InRange(CSettingsStore::Get(m_NumberKey), kNumbers, m_NumberKey.def);
    // The results start at the stored values, so the getters return those even before OK.
    m_nComparison = m_nStoredComparison;
    m_nNumberIndex = m_nStoredNumber;

    setWindowTitle(QStringLiteral("Number Selection"));
    auto* layout = new QVBoxLayout(this);
    SetDialogSpacing(this, layout);

    auto* frame = new QGroupBox(this);
    auto* fl = new QVBoxLayout(frame);
    fl->setSpacing(DluY(this, 4));
    fl->addStretch(1);
    m_pPrompt = new QLabel(QStringLiteral("Delete keywords based on number of words"), frame);
    m_pPrompt->setObjectName(QStringLiteral("prompt"));
    m_pPrompt->setWordWrap(true);
    fl->addWidget(m_pPrompt);

    auto* row = new QHBoxLayout;
    row->setSpacing(DluX(this, 6));
    m_pComparison = new QComboBox(frame);
    m_pComparison->setObjectName(QStringLiteral("comparison"));
    m_pComparison->addItems(
        {QStringLiteral("Less Than"), QStringLiteral("Equal To"), QStringLiteral("More Than")});
    m_pComparison->setCurrentIndex(m_nStoredComparison);
    m_pNumber = new QComboBox(frame);
    m_pNumber->setObjectName(QStringLiteral("number"));
    // Item i reads i + 1, so a stored index of 3 shows "4" and GetNumber gives 4.
    for (int n = 1; n <= kNumbers; ++n)
        m_pNumber->addItem(QString::number(n));
    m_pNumber->setCurrentIndex(m_nStoredNumber);
    row->addWidget(m_pComparison, 3);
    row->addWidget(m_pNumber, 2);
    fl->addLayout(row);
    fl->addStretch(1);
    layout->addWidget(frame, 1);

    AddOkCancelRow(this, layout, &m_pOk, &m_pCancel);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    FixSize(this, 190, 94);
}

void CNumberSelectDlg::SetCaption(const QString& strCaption) {
    if (!strCaption.isEmpty())
        setWindowTitle(strCaption);
}

void CNumberSelectDlg::SetPrompt(const QString& strPrompt) {
    if (!strPrompt.isEmpty()) {
        m_pPrompt->setText(strPrompt);
        FixSize(this, 190, 94);
    }
}

// Any value outside 0..2, such as -1, restores the stored comparison and unlocks the list.
void CNumberSelectDlg::SetComparisonPreset(int nPreset) {
    const bool fixed = nPreset >= 0 && nPreset < kComparisons;
    m_pComparison->setCurrentIndex(fixed ? nPreset : m_nStoredComparison);
    m_pComparison->setEnabled(!fixed);
}

void CNumberSelectDlg::accept() {
    m_nComparison = m_pComparison->currentIndex();
    m_nNumberIndex = m_pNumber->currentIndex();
    // The comparison is stored even when a preset locked it; the number is stored as its index
    // 0..9.
    CSettingsStore::Set(m_CompareKey, m_nComparison);
    CSettingsStore::Set(m_NumberKey, m_nNumberIndex);
    QDialog::accept();
}
