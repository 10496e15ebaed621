/*
 * A dialog for editing keyword phrases before export. The caller supplies the text and an export
 * callback. The Export button passes the box's current text to the callback, and the dialog closes
 * as accepted only when the callback returns true. Close rejects the dialog, and the edited text
 * is not read.
 */
#include "gui/dialogs/CKwEditDlg.h"

#include "gui/dialogs/DialogLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DialogLayout;

CKwEditDlg::CKwEditDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CKwEditDlg"));
    setWindowTitle(QStringLiteral("Edit Keywords"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    SetDialogSpacing(this, layout);

    auto* explanation = new QLabel(
        QStringLiteral(
            "Please edit the keyword phrases (one entry per line) and then use the 'Export to Library' "
            "button to transfer the modified keywords to the keyword library.  You may also add new "
            "keyword phrases."),
        this);
    explanation->setObjectName(QStringLiteral("explanation"));
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    m_pEdit = new QPlainTextEdit(this);
    m_pEdit->setObjectName(QStringLiteral("text"));
    // With no wrapping, each phrase stays on one visible line, and Tab moves focus to the buttons
    // instead of typing a tab.
    m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pEdit->setTabChangesFocus(true);
    m_pEdit->setMinimumSize(DluSize(this, 80, 40));
    layout->addWidget(m_pEdit, 1);

    auto* row = new QHBoxLayout;
    m_pExport = MakeButton(this, QStringLiteral("Export To Library..."), "export");
    // Export is the default button, and Close is kept from taking that role when it gets focus.
    m_pExport->setDefault(true);
    connect(m_pExport, &QPushButton::clicked, this, &CKwEditDlg::OnExport);
    m_pClose = MakeButton(this, QStringLiteral("Close"), "close");
    m_pClose->setAutoDefault(false);
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(m_pExport);
    row->addStretch(1);
    row->addWidget(m_pClose);
    layout->addLayout(row);

    // The minimum size is the larger of the layout's need and 160 by 100 dialog units; the dialog
    // opens larger, and the size grip lets it grow.
    setMinimumSize(minimumSizeHint().expandedTo(DluSize(this, 160, 100)));
    resize(DluSize(this, 260, 200));
}

void CKwEditDlg::SetText(const QString& strText) {
    QString text = strText;
    // Only CR LF pairs become LF, so "a\r\nb" shows as two lines; a lone CR is left as it is.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_pEdit->setPlainText(text);
}

void CKwEditDlg::SetExportHandler(ExportHandler handler) {
    m_Export = std::move(handler);
}

QString CKwEditDlg::GetText() const {
    return m_pEdit->toPlainText();
}

void CKwEditDlg::OnExport() {
    // A cancelled list chooser keeps the dialog open with the text as edited.
    if (m_Export && m_Export(GetText()))
        accept();
}
