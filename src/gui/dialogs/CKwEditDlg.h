#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Shows keyword phrases, one per line, for editing before they go to a
// keyword list. "Export To Library..." hands the edited text to the caller's
// handler, which asks for the target list (CMenuListDlg::ChooseExportTarget)
// and adds the phrases; the dialog closes as accepted when the handler says
// so. "Close" discards the text.
//
// The caller sets the text and the handler and shows the dialog with
// CModalSeam::Exec, which is true when an export closed it.
class CKwEditDlg : public QDialog {
    Q_OBJECT
public:
    // Gets the edited text; true closes the dialog.
    using ExportHandler = std::function<bool(const QString& strText)>;

    explicit CKwEditDlg(QWidget* parent = nullptr);

    // Inputs. CR LF line ends are shown as lines.
    void SetText(const QString& strText);
    void SetExportHandler(ExportHandler handler);

    // The text in the box, lines ending in "\n" between them.
    QString GetText() const;

    QPlainTextEdit* EditBox() const { return m_pEdit; }
    QPushButton* ExportButton() const { return m_pExport; }
    QPushButton* CloseButton() const { return m_pClose; }

private:
    void OnExport();

    QPlainTextEdit* m_pEdit;
    QPushButton* m_pExport;
    QPushButton* m_pClose;
    ExportHandler m_Export;
};
