// Small pages through the fetch engine's queue and pump, as the lookups send
// them: all to one host, the host's pause set to nothing and the heartbeat
// shortened. Prints the requests per second and the peak memory.
//
//   bench_fetch_queue URL [--requests N] [--heartbeat-ms MS]
//
// URL is a page of the fixture server (bench_fetch_server); each request
// adds "?N" so no two are the same line. Settings go to a temporary folder.
#include "core/app/CSettingsStore.h"
#include "core/fetch/CRequestQueue.h"
#include "core/text/TextHelpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

double PeakMemoryMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: bench_fetch_queue URL [--requests N] [--heartbeat-ms MS]\n");
        return 2;
    }
    const QString url = args.first();
    const int requests = args.contains(QStringLiteral("--requests"))
                             ? args.value(args.indexOf(QStringLiteral("--requests")) + 1).toInt()
                             : 200;
    const int heartbeatMs = args.contains(QStringLiteral("--heartbeat-ms"))
                                ? args.value(args.indexOf(QStringLiteral("--heartbeat-ms")) + 1).toInt()
                                : 1;

    QString host = url;
    HostFromUrl(host);
    CSettingsStore::WriteProfileInt(host, u"Connection Min Wait", 0);
    CSettingsStore::WriteProfileInt(host, u"Connection Max Wait", 0);
    // Settings in use were written long before: the store reads a file
    // changed in the last 2 s again on every look, as its time stamp may not
    // yet tell a second change from the first.
    QThread::msleep(2100);

    CRequestQueue queue;
    int done = 0, failed = 0;
    qsizetype maxRunning = 0;
    qint64 chars = 0;
    queue.SetResultHandler([&](const QString&, const QString&, const QString& text, const QString&, bool ok) {
        ++done;
        failed += ok ? 0 : 1;
        chars += text.size();
        if (done == requests)
            app.quit();
    });
    for (int i = 0; i < requests; ++i)
        queue.QueueRequest(QStringLiteral("bench"), QString::number(i), url + QStringLiteral("?%1").arg(i),
                           false);

    QElapsedTimer clock;
    clock.start();
    QTimer heartbeat;
    heartbeat.setInterval(heartbeatMs);
    QObject::connect(&heartbeat, &QTimer::timeout, &queue, [&] {
        queue.OnHeartbeat();
        maxRunning = qMax(maxRunning, queue.GetRequestCount());
    });
    heartbeat.start();
    if (requests > 0)
        app.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    std::printf("%d requests (%d failed, %lld characters) in %.3f s: %.1f requests/s; heartbeat %d ms, host "
                "pause 0 s, "
                "at most %lld running; peak memory %.1f MB\n",
                done, failed, static_cast<long long>(chars), seconds, done / seconds, heartbeatMs,
                static_cast<long long>(maxRunning), PeakMemoryMb());
    return failed == 0 ? 0 : 1;
}
