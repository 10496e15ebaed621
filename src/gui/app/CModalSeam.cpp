/*
 * Routes each modal interaction (message boxes, file and folder pickers, dialogs) through one
 * process-wide state so tests can script it. Each call first takes the next queued answer, file
 * name or dialog filler. In test mode it returns a fixed cancel-like result without showing
 * anything, and only otherwise runs the real Qt dialog. Message texts are always recorded so a
 * test can check what was shown. Reset empties the queues and that record but leaves test mode as
 * it is.
 */
#include "app/CModalSeam.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {

struct SeamState {
    bool testMode = false;
    QList<CModalSeam::Answer> answers;
    QStringList fileNames;
    QList<std::function<bool(QDialog*)>> dialogs;
    QStringList messages;
};

// A function-local static, built on first use and shared by all the functions below.
SeamState& State() {
    static SeamState s;
    return s;
}

QString Title() {
    return QApplication::applicationName();
}

} // namespace

// In test mode with nothing queued, OkOnly answers Ok and every other button set answers Cancel,
// even YesNo, so callers see an unscripted question as cancelled.
CModalSeam::Answer CModalSeam::Message(QWidget* parent, const QString& text, Buttons buttons, Icon icon) {
    SeamState& s = State();
    s.messages << text;
    if (!s.answers.isEmpty())
        return s.answers.takeFirst();
    if (s.testMode)
        return buttons == OkOnly ? Ok : Cancel;

    QMessageBox box(parent);
    box.setWindowTitle(Title());
    // Texts may come from fetched pages: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(icon == Warning    ? QMessageBox::Warning
                : icon == Critical ? QMessageBox::Critical
                : icon == Question ? QMessageBox::Question
                                   : QMessageBox::Information);
    switch (buttons) {
    case OkOnly:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    }
    // Any result other than Ok, Yes or No, including Cancel, maps to Cancel.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Ok;
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    default:
        return Cancel;
    }
}

QString CModalSeam::OpenFileName(QWidget* parent, const QString& title, const QString& dir,
                                 const QString& filter) {
    SeamState& s = State();
    if (!s.fileNames.isEmpty())
        return s.fileNames.takeFirst();
    if (s.testMode)
        return QString();
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QStringList CModalSeam::OpenFileNames(QWidget* parent, const QString& title, const QString& dir,
                                      const QString& filter) {
    SeamState& s = State();
    // Each queued name answers one call, here as a one-item list. The four file functions share
    // this one queue and take names in call order.
    if (!s.fileNames.isEmpty())
        return {s.fileNames.takeFirst()};
    if (s.testMode)
        return {};
    return QFileDialog::getOpenFileNames(parent, title, dir, filter);
}

QString CModalSeam::SaveFileName(QWidget* parent, const QString& title, const QString& dir,
                                 const QString& filter) {
    SeamState& s = State();
    if (!s.fileNames.isEmpty())
        return s.fileNames.takeFirst();
    if (s.testMode)
        return QString();
    return QFileDialog::getSaveFileName(parent, title, dir, filter);
}

QString CModalSeam::ExistingDirectory(QWidget* parent, const QString& title, const QString& dir) {
    SeamState& s = State();
    if (!s.fileNames.isEmpty())
        return s.fileNames.takeFirst();
    if (s.testMode)
        return QString();
    return QFileDialog::getExistingDirectory(parent, title, dir);
}

bool CModalSeam::Exec(QDialog* dialog) {
    SeamState& s = State();
    // The filler sets the dialog's fields and returns whether to press OK. The result is reset
    // first, so an accept() that refuses leaves Rejected and Exec returns false.
    if (!s.dialogs.isEmpty()) {
        // The dialog's own accept() may refuse OK (an empty entry, say).
        dialog->setResult(QDialog::Rejected);
        if (s.dialogs.takeFirst()(dialog))
            dialog->accept();
        else
            dialog->reject();
        return dialog->result() == QDialog::Accepted;
    }
    // In test mode with no filler queued, the dialog is rejected without being shown.
    if (s.testMode) {
        dialog->reject();
        return false;
    }
    return dialog->exec() == QDialog::Accepted;
}

void CModalSeam::SetTestMode(bool on) {
    State().testMode = on;
}
void CModalSeam::PushAnswer(Answer a) {
    State().answers << a;
}
void CModalSeam::PushFileName(const QString& path) {
    State().fileNames << path;
}
void CModalSeam::PushDialog(std::function<bool(QDialog*)> fill) {
    State().dialogs << std::move(fill);
}
const QStringList& CModalSeam::Messages() {
    return State().messages;
}

void CModalSeam::Reset() {
    SeamState& s = State();
    s.answers.clear();
    s.fileNames.clear();
    s.dialogs.clear();
    s.messages.clear();
}
