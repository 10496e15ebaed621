// The peer of the workbench's start-up (startup_bench.sh): a bare Qt Widgets
// main window of the size the workbench takes on its first run, ended at its
// first paint as the workbench is with LEXO_QUIT_AFTER_PAINT. With --text it
// shows one line in its status bar, so that it also pays what any window
// with text pays first: reading the font configuration and loading a font.
#include "gui/app/QuitAfterPaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window.resize(qMin(screen.width() - 40, 1280), qMin(screen.height() - 40, 860));
    window.move(screen.center() - window.rect().center());
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        window.statusBar()->showMessage(QStringLiteral("Ready"));
    CQuitAfterPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return app.exec();
}
