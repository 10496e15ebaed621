/*
 * Runs blocking server work behind a progress window, and asks for a server password in a small
 * modal dialog.
 */
#include "gui/kwdb/ServerQueryRunner.h"

#include "gui/command/CModalSeam.h"
#include "gui/dialogs/CProgressDlg.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

// Off the main thread the work goes through RunStoppable with the cancel callback. On the main
// thread a progress window runs it, and a false from Run returns false whatever the work gave.
bool RunServerQuery(QWidget* parent, const std::function<bool()>& work, const std::function<void()>& cancel) {
    bool result = false;
    // Asked by work that already runs behind a progress window: its window
    // stops the statement too.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        CProgressDlg::RunStoppable([&] { result = work(); }, cancel);
        return result;
    }
    // Shown only when the query takes a while; meanwhile no other command
    // starts on the same connection.
    CProgressDlg progress(parent);
    // A single-shot timer sets the querying text after 300 ms. The timer is local and destroyed on
    // return, so a query that ends sooner never shows that text.
    QTimer slow;
    slow.setSingleShot(true);
    QObject::connect(&slow, &QTimer::timeout, &progress,
                     [&progress] { progress.SetStatusText(ServerTexts::Querying); });
    slow.start(300);
    if (!progress.Run([&](IProgressSink&) { result = work(); }, cancel))
        return false;
    return result;
}

bool AskServerPassword(QWidget* parent, const QString& server, QString& password) {
    QDialog dlg(parent);
    dlg.setWindowTitle(QStringLiteral("Connect to Server"));
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(new QLabel(ServerTexts::PasswordPrompt.arg(server), &dlg));
    auto* edit = new QLineEdit(&dlg);
    edit->setEchoMode(QLineEdit::Password);
    edit->setObjectName(QStringLiteral("password"));
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (!CModalSeam::Exec(&dlg))
        return false;
    // The field is cleared once its text has been copied out.
    password = edit->text();
    edit->clear();
    return true;
}
