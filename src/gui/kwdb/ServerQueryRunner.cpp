#include "gui/kwdb/ServerQueryRunner.h"

#include "gui/command/CModalSeam.h"
#include "gui/dialogs/CProgressDlg.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

bool RunServerQuery(QWidget* parent, const std::function<bool()>& work, const std::function<void()>& cancel) {
    std::atomic<bool> done{false};
    bool result = false;
    std::thread worker([&] {
        result = work();
        done = true;
    });
    {
        // Shown only when the query takes a while; it keeps the main window
        // from starting another command on the same connection meanwhile.
        CProgressDlg progress(parent);
        QElapsedTimer clock;
        clock.start();
        bool shown = false;
        bool cancelled = false;
        while (!done) {
            if (!shown && clock.elapsed() > 300) {
                progress.SetStatusText(ServerTexts::Querying);
                progress.Start();
                shown = true;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (shown && !cancelled && progress.IsCancelled()) {
                cancelled = true;
                cancel();
            }
            if (!done)
                QThread::msleep(5);
        }
    }
    worker.join();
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
    password = edit->text();
    edit->clear();
    return true;
}
