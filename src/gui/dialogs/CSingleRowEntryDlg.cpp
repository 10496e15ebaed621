/*
 * Asks for one line of text in a combo box whose history is bound to the window title and the trim
 * setting. The constructor builds the prompt, the box and the OK/Cancel row, then InitBox loads
 * the history for the default caption. SetCaption and SetTrim reload the history when their value
 * changes, and InitBox puts the caller's initial text back after each reload. accept lets the box
 * decide whether the text is acceptable, and done saves the history whether the dialog ends with
 * OK or Cancel.
 */
#include "gui/dialogs/CSingleRowEntryDlg.h"

#include "gui/dialogs/CPersistentComboBox.h"
#include "gui/dialogs/DialogLayout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DialogLayout;

CSingleRowEntryDlg::CSingleRowEntryDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CSingleRowEntryDlg"));
    setWindowTitle(QStringLiteral("Enter the name"));
    auto* layout = new QVBoxLayout(this);
    SetDialogSpacing(this, layout);

    m_pPrompt = new QLabel(QStringLiteral("Please type in, into the box below and click OK"), this);
    m_pPrompt->setObjectName(QStringLiteral("prompt"));
    m_pPrompt->setWordWrap(true);
    layout->addWidget(m_pPrompt);
    m_pBox = new CPersistentComboBox(this);
    m_pBox->setObjectName(QStringLiteral("text"));
    layout->addWidget(m_pBox);
    layout->addStretch(1);

    AddOkCancelRow(this, layout, &m_pOk, &m_pCancel);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);

    // InitBox runs after the box exists and while the title is still "Enter the name" with trim
    // on, so a caller that never sets a caption gets that title's history.
    InitBox();
    FixSize(this, 221, 81);
}

void CSingleRowEntryDlg::InitBox() {
    // The history belongs to the caption shown.
    m_pBox->InitHistory(windowTitle(), kHistoryLimit, m_bTrim);
    // Each history reload, whether from SetCaption or SetTrim, is followed by restoring a
    // non-empty initial text, so the text the caller set survives it.
    if (!m_strInitialText.isEmpty())
        m_pBox->setEditText(m_strInitialText);
}

void CSingleRowEntryDlg::SetCaption(const QString& strCaption) {
    // An empty or unchanged caption returns before InitBox, so the loaded history is not reloaded
    // for nothing.
    if (strCaption.isEmpty() || strCaption == windowTitle())
        return;
    setWindowTitle(strCaption);
    InitBox();
}

void CSingleRowEntryDlg::SetPrompt(const QString& strPrompt) {
    m_pPrompt->setText(strPrompt);
    // The prompt wraps, so a new text can change the height the layout needs; FixSize recomputes
    // it.
    FixSize(this, 221, 81);
}

void CSingleRowEntryDlg::SetInitialText(const QString& strText) {
    m_strInitialText = strText;
    if (!m_strInitialText.isEmpty())
        m_pBox->setEditText(m_strInitialText);
}

void CSingleRowEntryDlg::SetTrim(bool bTrim) {
    if (bTrim == m_bTrim)
        return;
    m_bTrim = bTrim;
    InitBox();
}

void CSingleRowEntryDlg::accept() {
    QString text = m_pBox->currentText();
    // When CommitText refuses the text, the dialog stays open and m_strText keeps its previous
    // value.
    if (!m_pBox->CommitText(text))
        return; // empty or "<clear>": stay open
    m_strText = text;
    QDialog::accept();
}

void CSingleRowEntryDlg::done(int r) {
    // accept reaches this through QDialog::accept and reject through QDialog::reject, so the
    // history is saved on OK and on Cancel alike.
    m_pBox->SaveHistory();
    QDialog::done(r);
}
