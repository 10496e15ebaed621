/*
 * Builds a dialog that asks which characters to remove from keyword phrases and where they must
 * occur. The constructor reads the stored set choice, the position and the tab, CR and LF flags,
 * and builds the controls. It then loads the box's remembered text and lets a ready-made set
 * overwrite it. Picking a set rewrites the box, and typing in the box switches the choice to
 * Custom. accept commits the typed text, writes every option back and appends the ticked control
 * characters; done saves the history on every close.
 */
#include "gui/dialogs/CMultiCharEntryDlg.h"

#include "core/app/CSettingsStore.h"
#include "gui/dialogs/CPersistentComboBox.h"
#include "gui/dialogs/DialogLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DialogLayout;

namespace {

// Seven set choices with Custom last, so valid stored values are 0..6.
constexpr int kSetCount = 7;
constexpr int kPositionCount = 5;

// Gives the value when it lies in 0..count-1, else the fallback: with count 7, 6 stays 6 while 9
// or -1 become the fallback.
int InRange(int value, int count, int fallback) {
    return value >= 0 && value < count ? value : fallback;
}

} // namespace

// Indexes 0..5 match the first six items of the set choice; SetCustom and any other index give an
// empty string.
QString CMultiCharEntryDlg::SetCharacters(int nSet) {
    switch (nSet) {
    case 0:
        return QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    case 1:
        return QStringLiteral("0123456789");
    case 2:
        return QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    case 3:
        return QStringLiteral("`~,.<>/;:'\"[]}{|\\()_*^&%#@$!+=-?");
    case 4:
        return QStringLiteral(".?!:;-()[]'`/,");
    case 5:
        return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    default:
        return QString();
    }
}

CMultiCharEntryDlg::CMultiCharEntryDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CMultiCharEntryDlg"));
    // A hand-edited value outside the choices starts at the default.
    const int storedSet =
        InRange(CSettingsStore::Get(SettingsKeys::PreselectChar), kSetCount, SettingsKeys::PreselectChar.def);
    // Also the position SetPositionPreset returns to when no preset locks it.
    m_nPosition = InRange(CSettingsStore::Get(SettingsKeys::CharPosition), kPositionCount,
                          SettingsKeys::CharPosition.def);
    // Any non-zero stored value ticks the box.
    const bool tab = CSettingsStore::Get(SettingsKeys::AddTabChar) != 0;
    const bool cr = CSettingsStore::Get(SettingsKeys::AddCRChar) != 0;
    const bool lf = CSettingsStore::Get(SettingsKeys::AddLFChar) != 0;

    setWindowTitle(QStringLiteral("Remove Characters From Keywords"));
    auto* layout = new QVBoxLayout(this);
    SetDialogSpacing(this, layout);

    auto* prompt = new QLabel(
        QStringLiteral("Please type in the characters you want to remove from the keyword phrases"), this);
    prompt->setObjectName(QStringLiteral("prompt"));
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    m_pChars = new CPersistentComboBox(this);
    m_pChars->setObjectName(QStringLiteral("chars"));
    layout->addWidget(m_pChars);

    auto* frame = new QGroupBox(QStringLiteral("Preselected Sets && Other Options"), this);
    auto* fl = new QVBoxLayout(frame);
    fl->setSpacing(DluY(this, 3));
    m_pSet = new QComboBox(frame);
    m_pSet->setObjectName(QStringLiteral("set"));
    m_pSet->addItems({QStringLiteral("All Alphabets"), QStringLiteral("All Digits"),
                      QStringLiteral("All Alphabets & Digits"), QStringLiteral("Special Characters"),
                      QStringLiteral("Punctuations"), QStringLiteral("All Uppercase Alphabets"),
                      QStringLiteral("Custom")});
    m_pSet->setCurrentIndex(storedSet);
    fl->addWidget(m_pSet);
    auto box = [&](const QString& text, const char* name, bool on) {
        auto* b = new QCheckBox(text, frame);
        b->setObjectName(QLatin1String(name));
        b->setChecked(on);
        fl->addWidget(b);
        return b;
    };
    m_pTab = box(QStringLiteral("Include <Tab>"), "tab", tab);
    m_pCR = box(QStringLiteral("Include <Carriage Return>"), "cr", cr);
    m_pLF = box(QStringLiteral("Include <Line Feed>"), "lf", lf);
    fl->addSpacing(DluY(this, 2));
    fl->addWidget(new QLabel(QStringLiteral("Remove these characters only if they occur"), frame));
    m_pPosition = new QComboBox(frame);
    m_pPosition->setObjectName(QStringLiteral("position"));
    m_pPosition->addItems({QStringLiteral("At Start"), QStringLiteral("At End"), QStringLiteral("In Middle"),
                           QStringLiteral("Anywhere"), QStringLiteral("At Start or End")});
    m_pPosition->setCurrentIndex(m_nPosition);
    fl->addWidget(m_pPosition);
    layout->addWidget(frame);
    layout->addStretch(1);

    AddOkCancelRow(this, layout, &m_pOk, &m_pCancel);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The remembered text first; a ready-made set then replaces it.
    m_pChars->InitHistory(QStringLiteral("Cleanup Char"), kHistoryLimit, false);
    // With a stored choice of Custom, ApplySet leaves the loaded text alone; in the other order,
    // loading the history would replace the ready-made set.
    ApplySet();
    // activated fires only on a choice the user makes, so the setCurrentIndex call below does not
    // re-apply a set.
    connect(m_pSet, &QComboBox::activated, this, [this] { ApplySet(); });
    // Only the user's typing makes the set a custom one; picking a
    // remembered entry from the list does not.
    connect(m_pChars->lineEdit(), &QLineEdit::textEdited, this, [this] {
        // setEditText from ApplySet does not emit textEdited, so filling the box with a set leaves
        // the choice unchanged.
        if (m_pSet->currentIndex() != SetCustom)
            m_pSet->setCurrentIndex(SetCustom);
    });
    FixSize(this, 186, 197);
}

// Custom, or no current item (-1), leaves the box text untouched.
void CMultiCharEntryDlg::ApplySet() {
    const int set = m_pSet->currentIndex();
    if (set >= 0 && set < SetCustom)
        m_pChars->setEditText(SetCharacters(set));
}

// A preset of 0..4 selects and locks that position; any other value restores m_nPosition and
// unlocks the list.
void CMultiCharEntryDlg::SetPositionPreset(int nPreset) {
    const bool fixed = nPreset >= 0 && nPreset < kPositionCount;
    m_pPosition->setCurrentIndex(fixed ? nPreset : m_nPosition);
    m_pPosition->setEnabled(!fixed);
}

void CMultiCharEntryDlg::accept() {
    QString text = m_pChars->currentText();
    // Remembers the text, or clears the history on "<clear>"; either way
    // the text typed is the set.
    QString committed = text;
    m_pChars->CommitText(committed);
    // Read from the control, so a position that a preset locked is also returned and stored.
    m_nPosition = m_pPosition->currentIndex();
    CSettingsStore::Set(SettingsKeys::AddTabChar, m_pTab->isChecked() ? 1 : 0);
    CSettingsStore::Set(SettingsKeys::AddCRChar, m_pCR->isChecked() ? 1 : 0);
    CSettingsStore::Set(SettingsKeys::AddLFChar, m_pLF->isChecked() ? 1 : 0);
    // Stores the set index, Custom included, so the next dialog starts with the same choice.
    CSettingsStore::Set(SettingsKeys::PreselectChar, m_pSet->currentIndex());
    CSettingsStore::Set(SettingsKeys::CharPosition, m_nPosition);
    // Appended after CommitText, so the history keeps only the typed text; "ab" with Tab and Line
    // Feed ticked gives "ab\t\n".
    if (m_pTab->isChecked())
        text += QLatin1Char('\t');
    if (m_pCR->isChecked())
        text += QLatin1Char('\r');
    if (m_pLF->isChecked())
        text += QLatin1Char('\n');
    m_strCharacters = text;
    QDialog::accept();
}

// Runs for OK and Cancel alike, so the list and the box text are written even when the dialog is
// cancelled.
void CMultiCharEntryDlg::done(int r) {
    m_pChars->SaveHistory();
    QDialog::done(r);
}
