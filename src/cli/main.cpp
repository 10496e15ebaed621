#include "cli/CliSupport.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lexo"));
    QCoreApplication::setApplicationName(QStringLiteral("Lexo Workbench Pro"));
    return Cli::Run(app.arguments().mid(1));
}
