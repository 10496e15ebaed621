/*
 * Makes sure a QCoreApplication exists and runs the current thread's event loop for tests.
 */
#include "support/QtEventLoop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace TestSupport {

QCoreApplication& CoreApplication() {
    if (QCoreApplication* app = QCoreApplication::instance())
        return *app;
    static int argc = 1;
    static char name[] = "lexo-test";
    static char* argv[] = {name, nullptr};
    // argc and argv are static because QCoreApplication keeps references to them; the application
    // is never deleted.
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

void ProcessPostedEvents(int rounds) {
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}

bool RunEventsUntil(const std::function<bool()>& done, int limitMs) {
    CoreApplication();
    if (done())
        return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(2);
    // Every 2 ms the timer checks done() and the limit; the last done() call decides the result.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > limitMs)
            loop.quit();
    });
    tick.start();
    loop.exec();
    return done();
}

} // namespace TestSupport
