#include "app/CMainFrame.h"
#include "app/COrmondApp.h"
#include "app/CScreenshotRunner.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lexo"));
    QApplication::setApplicationName(QStringLiteral("Lexo Workbench Pro"));
    QApplication::setDesktopFileName(QStringLiteral("lexo-workbench"));
    // Outside a desktop that names one, use the icon theme we install.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("breeze"));

    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/lexo-workbench.svg")));

    COrmondApp workbench;
    if (!workbench.InitInstance(QApplication::arguments().mid(1)))
        return 1;

    const QString shots = qEnvironmentVariable("LEXO_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        (new CScreenshotRunner(workbench.Frame(), shots))->Start();
    return app.exec();
}
