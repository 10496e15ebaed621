#include "app/CHalyardAppCore.h"
#include "app/CMainFrame.h"
#include "project/COrmondDoc.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lexo"));
    QApplication::setApplicationName(QStringLiteral("Lexo Workbench Pro"));

    CHalyardAppCore core;
    core.ParseCommandLine(QApplication::arguments().mid(1));

    COrmondDoc doc;
    if (core.m_cmdInfo.m_nShellCommand == CHYCommandLineInfo::FileOpen) {
        const COrmondDoc::Result r = doc.OpenDocument(core.m_cmdInfo.m_strFileName);
        if (!r.ok) {
            QMessageBox::critical(nullptr, QApplication::applicationName(), r.message);
            return 1;
        }
    }

    CMainFrame frame;
    frame.show();

    const QString last = core.AutoLoadLastDocument();
    if (!last.isEmpty()) {
        const COrmondDoc::Result r = doc.OpenDocument(last);
        if (!r.ok)
            QMessageBox::warning(&frame, QApplication::applicationName(), r.message);
    }
    core.CountRun();
    return app.exec();
}
