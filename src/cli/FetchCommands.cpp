/*
 * Fetches one URL through a CRequestQueue and prints the text it returns. The queue reports status
 * texts, which CStatusLine writes to standard error, and one result, which stores the outcome and
 * quits a local event loop. Meanwhile a timer calls the queue's heartbeat every 100 ms, and one
 * heartbeat is made directly at the start. On failure, the returned text is printed as the error
 * and the status is 1.
 */
#include "cli/CliSupport.h"

#include "core/fetch/CRequestQueue.h"

#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// The pump's beat on the command line. The workbench beats every 3 seconds;
// here one request should not wait for it, so the first beat comes at once
// and the next ones soon after.
constexpr int kHeartbeatMs = 100;

// Status texts on standard error: one line each, or on a terminal one line
// that each text overwrites.
class CStatusLine {
public:
    // On a terminal each text overwrites the last on one line; otherwise each text gets its own
    // line.
    CStatusLine() : m_bTerminal(isatty(STDERR_FILENO) == 1) {}
    ~CStatusLine() { End(); }
    void Show(const QString& text) {
        const QByteArray bytes = text.toUtf8();
        if (m_bTerminal) {
            // \r returns to the first column and ESC[K clears what remains of a longer earlier
            // text.
            std::fprintf(stderr, "\r%s\x1b[K", bytes.constData());
            m_bOpen = true;
        } else {
            std::fprintf(stderr, "%s\n", bytes.constData());
        }
    }
    // Ends an overwritten line with a line break so later output starts fresh. Calling it again
    // does nothing, so the destructor may call it after Fetch has.
    void End() {
        if (m_bOpen)
            std::fputs("\n", stderr);
        m_bOpen = false;
    }

private:
    bool m_bTerminal;
    bool m_bOpen = false;
};

int Fetch(const QStringList& args) {
    QCommandLineParser p;
    const QCommandLineOption kind(QStringLiteral("kind"),
                                  QStringLiteral("The request's kind. \"_NOREDIR\" in it refuses redirects, "
                                                 "\"_NOHCW\" skips the host's pause."),
                                  QStringLiteral("K"));
    const QCommandLineOption tag(QStringLiteral("tag"), QStringLiteral("The request's tag."),
                                 QStringLiteral("T"));
    p.addOptions({kind, tag});
    // Exactly one positional argument, the URL.
    if (int rc = Cli::Parse(
            p, QStringLiteral("fetch"),
            QStringLiteral("Fetches a web page through the fetch engine, as the lookups do, and "
                           "prints its decoded text. Connection stages and progress go to "
                           "standard error; a failed request prints its error and exits with 1."),
            args, {{QStringLiteral("URL"), QStringLiteral("The address to fetch (http or https).")}}, 1, 1);
        rc >= 0)
        return rc;

    CStatusLine status;
    // Set by the result handler; done lets the loop be skipped when the result arrives during the
    // first, direct heartbeat.
    bool done = false;
    bool success = false;
    QString text;
    QEventLoop loop;
    CRequestQueue queue;
    // status, done, success, text and loop are declared before queue, so they outlive it and the
    // handlers that refer to them.
    queue.SetStatusHandler([&status](const QString& s, const QString&, const QString&) { status.Show(s); });
    queue.SetResultHandler([&](const QString&, const QString&, const QString& t, const QString&, bool ok) {
        done = true;
        success = ok;
        text = t;
        loop.quit();
    });
    // The kind and tag options give empty strings when not given.
    queue.QueueRequest(p.value(kind), p.value(tag), p.positionalArguments().first(), false,
                       RequestPriority::User);

    QTimer heartbeat;
    heartbeat.setInterval(kHeartbeatMs);
    // queue is the connection's context object; heartbeat is declared after queue, so it is
    // destroyed first and cannot fire on a destroyed queue.
    QObject::connect(&heartbeat, &QTimer::timeout, &queue, [&queue] { queue.OnHeartbeat(); });
    heartbeat.start();
    // A direct beat starts the request at once instead of after the first 100 ms.
    queue.OnHeartbeat();
    // A quit issued before exec does not end a later exec, so the loop is entered only while no
    // result has come.
    if (!done)
        loop.exec();
    // Closes the overwritten status line before the page or the error is printed.
    status.End();

    if (!success)
        return Cli::Fail(text);
    Cli::Out(text);
    // A line break is added only after non-empty text, so an empty page prints nothing.
    if (!text.isEmpty())
        Cli::Out(QStringLiteral("\n"));
    return ExitOk;
}

} // namespace

QList<CliCommand> FetchCommands() {
    return {
        {QStringLiteral("fetch"), QStringLiteral("Fetch a web page and print its text."), Fetch},
    };
}
