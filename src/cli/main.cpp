#include "cli/CliSupport.h"

#include <QCoreApplication>
#ifdef LEXO_CHARTS
#include <QApplication>
#endif
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> application;
#ifdef LEXO_CHARTS
    // Charts are drawn by widgets' scene, with no display needed.
    if (argc >= 3 && std::strcmp(argv[1], "kwdb") == 0 && std::strcmp(argv[2], "chart") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
    }
#endif
    if (!application)
        application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lexo"));
    QCoreApplication::setApplicationName(QStringLiteral("Lexo Workbench Pro"));
    return Cli::Run(application->arguments().mid(1));
}
