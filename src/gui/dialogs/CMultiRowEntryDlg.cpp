/*
 * Shows a resizable dialog that takes several lines of text and, unless hidden, a word position.
 * The constructor reads the stored position, builds the controls, fills the position list for the
 * default preset and restores the saved placement. Callers then set the caption, prompt, text,
 * preset, hiding and read-only mode before showing it. Typed or pasted text is cut back to
 * kMaxChars as it arrives, and m_bSettingText lets text set by code pass that check. accept stores
 * the text and position, and done saves the placement on any close.
 */
#include "gui/dialogs/CMultiRowEntryDlg.h"

#include "core/app/CSettingsStore.h"
#include "gui/dialogs/DialogLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace DialogLayout;

namespace {

// The order follows position codes 0..4, and the start-or-end modes show only the first two.
const QStringList& PositionItems() {
    static const QStringList items = {
        QStringLiteral("Word At Start"),           QStringLiteral("Word At End"),
        QStringLiteral("Word in The Middle"),      QStringLiteral("Word Anywhere"),
        QStringLiteral("Word At Start or At End"),
    };
    return items;
}

constexpr QStringView kPlacement = SettingsKeys::kMultiRowEntryDlg;

} // namespace

CMultiRowEntryDlg::CMultiRowEntryDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CMultiRowEntryDlg"));
    // Not range-checked here; ApplyPositionPreset falls back to the first item for an out-of-range
    // value.
    m_nStoredPosition = CSettingsStore::Get(SettingsKeys::WordPosition);

    setWindowTitle(QStringLiteral("Multiple Row Entry"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    SetDialogSpacing(this, layout);

    m_pPrompt =
        new QLabel(QStringLiteral("Please type in the words to search for (one entry per row)"), this);
    m_pPrompt->setObjectName(QStringLiteral("prompt"));
    m_pPrompt->setWordWrap(true);
    layout->addWidget(m_pPrompt);

    m_pText = new QPlainTextEdit(this);
    m_pText->setObjectName(QStringLiteral("text"));
    m_pText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves the focus instead of typing a tab character.
    m_pText->setTabChangesFocus(true);
    m_pText->setMinimumSize(DluSize(this, 60, 30));
    // contentsChange reports where an edit happened and how much it added, which the length cap
    // needs.
    connect(m_pText->document(), &QTextDocument::contentsChange, this, &CMultiRowEntryDlg::OnContentsChange);
    layout->addWidget(m_pText, 1);

    m_pPositionLabel = new QLabel(QStringLiteral("Please specify the word location"), this);
    m_pPositionLabel->setObjectName(QStringLiteral("positionLabel"));
    layout->addWidget(m_pPositionLabel);
    m_pPosition = new QComboBox(this);
    m_pPosition->setObjectName(QStringLiteral("position"));
    layout->addWidget(m_pPosition);

    m_pOutputSize = AddOutputSizeLabel(this, layout);

    AddOkCancelRow(this, layout, &m_pOk, &m_pCancel);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Fills the list for preset -1, so the dialog works even when SetPositionPreset is never
    // called.
    ApplyPositionPreset();
    // The minimum is the larger of the layout's hint and DluSize(120, 100) in each direction.
    setMinimumSize(minimumSizeHint().expandedTo(DluSize(this, 120, 100)));
    resize(DluSize(this, 187, 187).expandedTo(minimumSize()));
    // Runs after the resize, so the resize does not undo what it restores.
    RestorePlacement(this, kPlacement);
}

// An empty function hides the label. UniqueConnection stops repeated calls from connecting twice,
// and the first update shows the estimate for any text already set.
void CMultiRowEntryDlg::SetOutputEstimate(std::function<CListEstimate(const QString& text)> estimate) {
    m_fnEstimate = std::move(estimate);
    m_pOutputSize->setVisible(bool(m_fnEstimate));
    connect(m_pText, &QPlainTextEdit::textChanged, this, &CMultiRowEntryDlg::UpdateOutputSize,
            Qt::UniqueConnection);
    UpdateOutputSize();
}

// The estimate is run again over the whole text on every change.
void CMultiRowEntryDlg::UpdateOutputSize() {
    if (m_fnEstimate)
        m_pOutputSize->setText(m_fnEstimate(m_pText->toPlainText()).Describe());
}

void CMultiRowEntryDlg::SetCaption(const QString& strCaption) {
    if (!strCaption.isEmpty())
        setWindowTitle(strCaption);
}

void CMultiRowEntryDlg::SetPrompt(const QString& strPrompt) {
    if (!strPrompt.isEmpty())
        m_pPrompt->setText(strPrompt);
}

// "a\r\nb" becomes "a\nb"; a lone CR is kept.
void CMultiRowEntryDlg::SetInitialText(const QString& strText) {
    // Lines typed here end with "\n"; callers split at CR and LF alike.
    QString text = strText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The length limit holds for typing, not for the text given.
    m_bSettingText = true;
    m_pText->setPlainText(text);
    m_bSettingText = false;
    // No selection; the caret after the last character.
    m_pText->moveCursor(QTextCursor::End);
}

void CMultiRowEntryDlg::SetPositionPreset(int nPreset) {
    m_nPreset = nPreset;
    ApplyPositionPreset();
}

void CMultiRowEntryDlg::SetHidePosition(bool bHide) {
    // The layout gives the text box the room the two leave.
    m_pPositionLabel->setHidden(bHide);
    m_pPosition->setHidden(bHide);
}

void CMultiRowEntryDlg::SetReadOnly(bool bReadOnly) {
    // Read-only rather than disabled, so a long report can still be scrolled
    // and copied.
    m_pText->setReadOnly(bReadOnly);
    // With OK hidden, Cancel becomes the default button, so Enter closes the dialog.
    m_pOk->setHidden(bReadOnly);
    m_pOk->setDefault(!bReadOnly);
    m_pCancel->setDefault(bReadOnly);
    m_pCancel->setText(bReadOnly ? QStringLiteral("Close") : QStringLiteral("Cancel"));
}

// Rebuilds the list on each call. Preset -3 shows two items and locks "Word At End"; -4 with
// stored position 4 starts unlocked at "Word At Start"; 7 falls to the last branch.
void CMultiRowEntryDlg::ApplyPositionPreset() {
    const QStringList& items = PositionItems();
    const bool startOrEndOnly = m_nPreset <= -2 && m_nPreset >= -4;
    m_pPosition->clear();
    m_pPosition->addItems(startOrEndOnly ? items.mid(0, 2) : items);

    int index;
    bool locked;
    if (m_nPreset >= 0 && m_nPreset < items.size()) {
        index = m_nPreset;
        locked = true;
    } else if (m_nPreset == -2 || m_nPreset == -3) {
        index = m_nPreset == -2 ? 0 : 1;
        locked = true;
    } else if (m_nPreset == -4) {
        index = m_nStoredPosition == 1 ? 1 : 0;
        locked = false;
    } else {
        // -1, or a preset no caller uses: the user chooses. A stored value
        // outside the choices starts at the first.
        index = m_nStoredPosition >= 0 && m_nStoredPosition < items.size() ? m_nStoredPosition : 0;
        locked = false;
    }
    m_pPosition->setCurrentIndex(index);
    m_pPosition->setEnabled(!locked);
}

void CMultiRowEntryDlg::OnContentsChange(int from, int removed, int added) {
    if (m_bSettingText)
        return;
    QTextDocument* doc = m_pText->document();
    // characterCount() counts the final paragraph separator.
    const int excess = doc->characterCount() - 1 - kMaxChars;
    // Pure deletions return here; when text set by code already exceeds the limit, qMin below
    // removes only what this edit added.
    if (excess <= 0 || added <= 0)
        return;
    // Cut what was just typed or pasted back to the limit.
    const int cut = qMin(excess, added);
    QTextCursor c(doc);
    c.setPosition(from + added - cut);
    c.setPosition(from + added, QTextCursor::KeepAnchor);
    // The removal fires contentsChange again; the flag makes that call return at once.
    m_bSettingText = true;
    c.removeSelectedText();
    m_bSettingText = false;
}

void CMultiRowEntryDlg::accept() {
    m_strText = m_pText->toPlainText();
    m_nPosition = m_pPosition->currentIndex();
    // Also when a preset fixed it: the next free choice starts there.
    CSettingsStore::Set(SettingsKeys::WordPosition, m_nPosition);
    QDialog::accept();
}

// Runs for OK and Cancel alike, so a moved or resized dialog is remembered either way.
void CMultiRowEntryDlg::done(int r) {
    SavePlacement(this, kPlacement);
    QDialog::done(r);
}
