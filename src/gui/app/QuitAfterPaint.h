#pragma once

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QList>
#include <QObject>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>

// For the start-up benchmark, in the workbench and in the bare window it is
// measured against: once the watched window has painted and the paint has
// reached the window system, reports the peak memory so far and ends the
// process at once, so that the time measured is the time to the first paint.
class CQuitAfterPaint : public QObject {
public:
    // `beforeExit` runs after the figures are out, before the process ends.
    explicit CQuitAfterPaint(std::function<void()> beforeExit = {}) : m_beforeExit(std::move(beforeExit)) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !m_bDone) {
            m_bDone = true;
            // After the paint event has been handled and flushed.
            QMetaObject::invokeMethod(
                qApp,
                [this] {
                    QFile status(QStringLiteral("/proc/self/status"));
                    if (status.open(QIODevice::ReadOnly))
                        for (const QByteArray& line : status.readAll().split('\n'))
                            if (line.startsWith("VmHWM:"))
                                std::fprintf(stderr, "peak memory: %s\n", line.mid(6).trimmed().constData());
                    // The window's own thread: its time does not count
                    // what other threads or programs do meanwhile.
                    rusage usage{};
                    if (getrusage(RUSAGE_THREAD, &usage) == 0)
                        std::fprintf(stderr, "main thread cpu: %ld us\n",
                                     long(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L +
                                         long(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec));
                    std::fflush(stderr);
                    if (m_beforeExit)
                        m_beforeExit();
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> m_beforeExit;
    bool m_bDone = false;
};
