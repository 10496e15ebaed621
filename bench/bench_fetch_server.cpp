// The fixture web server as a program, for fetch_bench.sh: serves a large
// page and small pages on 127.0.0.1, prints its port, and runs until it gets
// SIGTERM or SIGINT.
//
//   bench_fetch_server [--big-mb N]     /big: N MB of UTF-8 text (default 20)
//                                       /page?ANY: a 4 KB HTML page
#include "support/CFixtureWebServer.h"

#include <QByteArray>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Lines of text with a few multi-byte characters, so decoding has work.
QByteArray TextOfSize(qsizetype size) {
    const QByteArray line = "red shoes, blue shoes, gr\xC3\xB6\xC3\x9F"
                            "e 42, caf\xC3\xA9 \xE2\x82\xAC 9.99 - "
                            "the quick brown fox jumps over the lazy dog\n";
    QByteArray out;
    out.reserve(size + line.size());
    while (out.size() < size)
        out += line;
    out.truncate(size);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    int bigMb = 20;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--big-mb") == 0 && i + 1 < argc) {
            bigMb = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--big-mb N]\n", argv[0]);
            return 2;
        }
    }
    // Block the signals before the server's threads start, so only sigwait
    // below takes them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    CFixtureWebServer server;
    if (!server.IsListening()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 1;
    }
    server.Serve(QStringLiteral("/big"), CFixtureWebServer::Page(TextOfSize(qsizetype(bigMb) * 1024 * 1024),
                                                                 "text/plain; charset=utf-8"));
    QByteArray page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>page</title></head><body>\n";
    page += TextOfSize(4096 - page.size() - 15) + "</body></html>\n";
    server.Serve(QStringLiteral("/page"), CFixtureWebServer::Page(page));
    std::printf("%u\n", unsigned(server.Port()));
    std::fflush(stdout);

    int sig = 0;
    sigwait(&stop, &sig);
    return 0;
}
