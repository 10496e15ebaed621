/*
 * Sends every message box, file dialog and custom dialog through one place that a test can steer.
 * Process-wide SeamState holds queues of prepared answers, file names and dialog fillers, each
 * used first in, first out, plus records of the messages and file dialogs asked for. A queued item
 * is used first, test mode gives a fixed refusal, and only otherwise does a real dialog open.
 * Reset empties the queues and records but leaves test mode as it is.
 */
#include "gui/command/CModalSeam.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

namespace {

struct SeamState {
    bool testMode = false;
    QList<CModalSeam::Answer> answers;
    QList<QStringList> fileNames;
    QList<std::function<bool(QDialog*)>> dialogs;
    QStringList messages;
    QStringList fileDialogs;
};

SeamState& State() {
    static SeamState s;
    return s;
}

QString Title() {
    return QApplication::applicationName();
}

// After a modal window closes, the window under it is active again and the
// keyboard focus is back where it was, so shortcuts (Ctrl+Z after a message
// box) work at once, also where no window manager hands the focus back.
class CFocusReturn {
public:
    // The QPointer members become null if the focused widget or the window is destroyed while the
    // modal runs. The window is taken at construction, before the modal opens, falling back to the
    // active window when there is no parent.
    explicit CFocusReturn(QWidget* parent)
        : m_pFocus(QApplication::focusWidget()),
          m_pWindow(parent ? parent->window() : QApplication::activeWindow()) {}
    ~CFocusReturn() {
        // Hidden or destroyed windows are left alone, and focus goes back only to a visible widget
        // in that same window.
        if (!m_pWindow || !m_pWindow->isVisible())
            return;
        m_pWindow->activateWindow();
        if (m_pFocus && m_pFocus->isVisible() && m_pFocus->window() == m_pWindow)
            m_pFocus->setFocus(Qt::ActiveWindowFocusReason);
    }
    CFocusReturn(const CFocusReturn&) = delete;
    CFocusReturn& operator=(const CFocusReturn&) = delete;

private:
    QPointer<QWidget> m_pFocus;
    QPointer<QWidget> m_pWindow;
};

} // namespace

CModalSeam::Answer CModalSeam::Message(QWidget* parent, const QString& text, Buttons buttons, Icon icon) {
    SeamState& s = State();
    // The text is recorded even when a queued answer or test mode settles the call, so tests can
    // check every message.
    s.messages << text;
    if (!s.answers.isEmpty())
        return s.answers.takeFirst();
    // In test mode with nothing queued, an OkOnly box answers Ok and any other box Cancel.
    if (s.testMode)
        return buttons == OkOnly ? Ok : Cancel;

    // Declared before the box, so it is destroyed after the box and hands focus back once the box
    // is gone.
    CFocusReturn focusReturn(parent);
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
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Ok;
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    // Any other result of the box reads as Cancel.
    default:
        return Cancel;
    }
}

namespace {

// A file dialog of a size to read long names in, opening in `dir` (a folder,
// or a file whose folder it opens with the name filled in).
QStringList RunFileDialog(QWidget* parent, const QString& title, const QString& dir, const QString& filter,
                          QFileDialog::FileMode mode) {
    CFocusReturn focusReturn(parent);
    QFileDialog dialog(parent, title, dir, filter);
    dialog.setFileMode(mode);
    // Only AnyFile opens a save dialog; the other modes open an open dialog.
    dialog.setAcceptMode(mode == QFileDialog::AnyFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // The size grows to 60% of a 1600x1000 window, giving 960x600, and is then capped at 90% of a
    // 1000x600 screen area, giving 900x540; the screen cap comes last, so it wins.
    QSize size(820, 520);
    if (parent && parent->window())
        size = size.expandedTo(parent->window()->size() * 0.6);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    dialog.resize(size);
    // A cancelled dialog gives an empty list, which the callers' value(0) turns into an empty
    // string.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

// Records the dialog, then answers from the test's queue, with nothing in
// test mode, or from the user.
QStringList AskFiles(QWidget* parent, const QString& title, const QString& dir, const QString& filter,
                     QFileDialog::FileMode mode) {
    SeamState& s = State();
    // The dialog is recorded as "title: dir" before any answer is chosen.
    s.fileDialogs << title + QStringLiteral(": ") + dir;
    if (!s.fileNames.isEmpty())
        return s.fileNames.takeFirst();
    if (s.testMode)
        return {};
    return RunFileDialog(parent, title, dir, filter, mode);
}

} // namespace

QString CModalSeam::OpenFileName(QWidget* parent, const QString& title, const QString& dir,
                                 const QString& filter) {
    return AskFiles(parent, title, dir, filter, QFileDialog::ExistingFile).value(0);
}

QStringList CModalSeam::OpenFileNames(QWidget* parent, const QString& title, const QString& dir,
                                      const QString& filter) {
    return AskFiles(parent, title, dir, filter, QFileDialog::ExistingFiles);
}

QString CModalSeam::SaveFileName(QWidget* parent, const QString& title, const QString& dir,
                                 const QString& filter) {
    return AskFiles(parent, title, dir, filter, QFileDialog::AnyFile).value(0);
}

QString CModalSeam::ExistingDirectory(QWidget* parent, const QString& title, const QString& dir) {
    return AskFiles(parent, title, dir, QString(), QFileDialog::Directory).value(0);
}

bool CModalSeam::Exec(QDialog* dialog) {
    SeamState& s = State();
    if (!s.dialogs.isEmpty()) {
        // The dialog's own accept() may refuse OK (an empty entry, say).
        dialog->setResult(QDialog::Rejected);
        if (s.dialogs.takeFirst()(dialog))
            dialog->accept();
        else
            dialog->reject();
        return dialog->result() == QDialog::Accepted;
    }
    // Test mode rejects the dialog, so the dialog sees the same close as a user's Cancel.
    if (s.testMode) {
        dialog->reject();
        return false;
    }
    CFocusReturn focusReturn(dialog->parentWidget());
    return dialog->exec() == QDialog::Accepted;
}

void CModalSeam::SetTestMode(bool on) {
    State().testMode = on;
}
void CModalSeam::PushAnswer(Answer a) {
    State().answers << a;
}
void CModalSeam::PushFileNames(const QStringList& paths) {
    State().fileNames << paths;
}
void CModalSeam::PushFileName(const QString& path) {
    State().fileNames << QStringList{path};
}
void CModalSeam::PushDialog(std::function<bool(QDialog*)> fill) {
    State().dialogs << std::move(fill);
}
const QStringList& CModalSeam::FileDialogs() {
    return State().fileDialogs;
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
    s.fileDialogs.clear();
}
