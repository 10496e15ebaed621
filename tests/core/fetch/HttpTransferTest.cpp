// The HTTP transfer through the queue against the fixture server: statuses,
// redirects, charsets, limits, time-outs, progress and stage reports.
#include "FetchTestUtil.h"

#include "core/app/CSettingsStore.h"
#include "core/fetch/CHttpGet.h"
#include "core/fetch/HttpTransfer.h"
#include "core/text/TextHelpers.h"
#include "support/CFixtureWebServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Reply = CFixtureWebServer::Reply;

namespace {

class HttpTransfer : public ::testing::Test {
protected:
    CQueueHarness h;
    CFixtureWebServer server;

    HttpTransfer() {
        // Every request to the server starts at once.
        CSettingsStore::WriteProfileInt(server.Host(), u"Connection Min Wait", 0);
        CSettingsStore::WriteProfileInt(server.Host(), u"Connection Max Wait", 0);
    }
    ~HttpTransfer() override { h.DestroyQueue(); }

    CQueueHarness::Result Fetch(const QString& target, const QString& kind = QString()) {
        return h.Fetch(server.Url(target), kind, u"tag"_s);
    }
};

} // namespace

TEST_F(HttpTransfer, PageTextHeadersAndRequestLines) {
    server.Serve(u"/page"_s, Reply(CFixtureWebServer::Page("\r\n  <p>hello</p>\t\n")).Header("X-Extra", "1"));
    const CQueueHarness::Result r = h.Fetch(server.Url(u"/page?q=a+b"_s), u"google"_s, u"red shoes"_s);
    ASSERT_TRUE(r.success) << r.text.toStdString();
    EXPECT_EQ(r.text, u"<p>hello</p>"_s);
    EXPECT_EQ(r.tag, u"red shoes"_s);
    EXPECT_EQ(r.kind, u"google"_s);
    EXPECT_TRUE(r.headers.startsWith(u"HTTP/1.1 200 OK\r\n"_s)) << r.headers.toStdString();
    EXPECT_TRUE(r.headers.contains(u"\r\nContent-Type: text/html\r\nX-Extra: 1\r\n"_s))
        << r.headers.toStdString();
    EXPECT_TRUE(r.headers.endsWith(u"\r\n\r\n"_s)) << r.headers.toStdString();

    const QList<CFixtureWebServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/page?q=a+b");
    EXPECT_EQ(requests[0].Header("Accept"), "*/*");
    EXPECT_EQ(requests[0].Header("User-Agent"), CHttpGet::kUserAgent.toUtf8());
}

TEST_F(HttpTransfer, StatusesOtherThan200) {
    // A refusal's page (it may be a challenge) follows its header block; no
    // other failure's page is read.
    const struct {
        int status;
        const char* error;
        bool pageFollows;
    } cases[] = {
        {401, "Access Denied", false}, {407, "Access Denied", false}, {404, "Error: 404", false},
        {307, "Error: 307", false},    {500, "Error: 500", false},    {204, "Error: 204", false},
        {403, "Error: 403", true},     {429, "Error: 429", true},     {503, "Error: 503", true},
    };
    for (const auto& c : cases) {
        Reply reply = CFixtureWebServer::Page("<p>the page</p>");
        reply.status = c.status;
        const QString target = u"/status/%1"_s.arg(c.status);
        server.Serve(target, reply);
        const CQueueHarness::Result r = Fetch(target);
        EXPECT_FALSE(r.success) << c.status;
        EXPECT_EQ(r.text, QString::fromLatin1(c.error)) << c.status;
        // The response headers come along when there were any.
        EXPECT_TRUE(r.headers.startsWith(u"HTTP/1.1 %1 "_s.arg(c.status))) << r.headers.toStdString();
        EXPECT_EQ(StatusOfHeaders(r.headers), c.status);
        EXPECT_EQ(PageAfterHeaders(r.headers), c.pageFollows ? u"<p>the page</p>"_s : QString()) << c.status;
    }
    // Of a long refusal only its first part is read, and it still fails by its status.
    Reply flood = CFixtureWebServer::Page(QByteArray(HttpTransferLimits::kMaxRefusalBodyBytes * 4, 'x'));
    flood.status = 503;
    server.Serve(u"/flood"_s, flood);
    const CQueueHarness::Result cut = Fetch(u"/flood"_s);
    EXPECT_FALSE(cut.success);
    EXPECT_EQ(cut.text, u"Error: 503"_s);
    EXPECT_LE(PageAfterHeaders(cut.headers).size(), HttpTransferLimits::kMaxRefusalBodyBytes);
    // An empty 200 body is a success with empty text.
    server.Serve(u"/empty"_s, CFixtureWebServer::Page(""));
    const CQueueHarness::Result r = Fetch(u"/empty"_s);
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.text, u""_s);
}

TEST_F(HttpTransfer, Redirects) {
    server.Serve(u"/final"_s, CFixtureWebServer::Page("final page"));
    server.Serve(u"/r3/dir/final"_s, CFixtureWebServer::Page("dir page"));
    server.Serve(u"/r4/final"_s, CFixtureWebServer::Page("parent page"));
    server.Serve(u"/r5/start?x=1"_s, CFixtureWebServer::Page("query page"));
    const QByteArray base = server.Url(QString()).toUtf8();
    const struct {
        const char* start;
        Reply reply;
        QString kind;
        bool success;
        QString text;
    } cases[] = {
        {"/r1/start", CFixtureWebServer::Redirect(301, "/final"), {}, true, u"final page"_s},
        {"/r2/start", CFixtureWebServer::Redirect(302, base + "/final"), {}, true, u"final page"_s},
        {"/r3/dir/start", CFixtureWebServer::Redirect(303, "final"), {}, true, u"dir page"_s},
        {"/r4/dir/start", CFixtureWebServer::Redirect(302, "../final"), {}, true, u"parent page"_s},
        {"/r5/start", CFixtureWebServer::Redirect(302, "?x=1"), {}, true, u"query page"_s},
        {"/r6/start",
         CFixtureWebServer::Redirect(302, base.toUpper() + "/R6/START"),
         {},
         false,
         u"Site redirects to same location"_s},
        {"/r7/start",
         CFixtureWebServer::Redirect(302, "start"),
         {},
         false,
         u"Site redirects to same location"_s},
        {"/r8/start",
         CFixtureWebServer::Redirect(302, QByteArray()),
         {},
         false,
         u"Site redirects with no new location"_s},
        {"/r9/start",
         Reply(CFixtureWebServer::Redirect(302, QByteArray())).Header("LOCATION", base + "/final"),
         {},
         false,
         u"Site redirects with no new location"_s},
        // Only a header named Location counts.
        {"/r10/start",
         Reply(CFixtureWebServer::Redirect(302, QByteArray()))
             .Header("Content-Location", "/elsewhere")
             .Header("Location", "/final"),
         {},
         true,
         u"final page"_s},
        {"/r11/start", CFixtureWebServer::Redirect(301, "/final"), u"google_NOREDIR"_s, false,
         u"Site Redirects"_s},
    };
    for (const auto& c : cases) {
        server.Serve(QString::fromLatin1(c.start), c.reply);
        const CQueueHarness::Result r = Fetch(QString::fromLatin1(c.start), c.kind);
        EXPECT_EQ(r.success, c.success) << c.start << ": " << r.text.toStdString();
        EXPECT_EQ(r.text, c.text) << c.start;
    }
    EXPECT_EQ(server.RequestCount(u"/elsewhere"_s), 0);
}

TEST_F(HttpTransfer, RedirectLimit) {
    // /hop/N redirects to /hop/N+1 ... until /hop/LAST, which is a page.
    const auto chain = [&](const QString& name, int redirects) {
        for (int i = 0; i < redirects; ++i)
            server.Serve(u"/%1/%2"_s.arg(name).arg(i),
                         CFixtureWebServer::Redirect(302, u"/%1/%2"_s.arg(name).arg(i + 1).toUtf8()));
        server.Serve(u"/%1/%2"_s.arg(name).arg(redirects), CFixtureWebServer::Page("end of chain"));
        return Fetch(u"/%1/0"_s.arg(name));
    };
    const CQueueHarness::Result twenty = chain(u"twenty"_s, 20);
    EXPECT_TRUE(twenty.success) << twenty.text.toStdString();
    EXPECT_EQ(twenty.text, u"end of chain"_s);
    const CQueueHarness::Result more = chain(u"more"_s, 21);
    EXPECT_FALSE(more.success);
    EXPECT_EQ(more.text, u"Too many redirects"_s);
    EXPECT_EQ(server.RequestCount(u"/more/21"_s), 0);
    // The answer asked for is the one the host's pause counts on.
    EXPECT_NE(h.Queue().FindThrottle(server.Host()), nullptr);
}

TEST_F(HttpTransfer, Charsets) {
    const QByteArray filler(2100, 'a');
    const struct {
        const char* name;
        QByteArray contentType;
        QByteArray body;
        QString text;
    } cases[] = {
        {"from the header", "text/html; charset=ISO-8859-15", "<p>5 \xA4</p>", u"<p>5 \u20AC</p>"_s},
        {"header wins over the page", "text/html; charset=iso-8859-1",
         "<meta charset=\"utf-8\"><p>caf\xE9</p>", u"<meta charset=\"utf-8\"><p>caf\u00E9</p>"_s},
        {"meta in the first chunk", "text/html",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\"><p>caf\xE9</p>",
         u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\"><p>caf\u00E9</p>"_s},
        {"xml declaration", "text/xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><t>gr\xC3\xB6\xC3\x9F"
         "e</t>",
         u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><t>gr\u00F6\u00DFe</t>"_s},
        {"no declaration is UTF-8", "text/html",
         "<p>gr\xC3\xB6\xC3\x9F"
         "e</p>",
         u"<p>gr\u00F6\u00DFe</p>"_s},
        // Only the first 2048 bytes are searched for a declaration.
        {"declaration after the first chunk", "text/html", filler + "charset=iso-8859-1 \xC3\xA9",
         QString::fromLatin1(filler) + u"charset=iso-8859-1 \u00E9"_s},
        // A character across the 2048-byte boundary of two reads stays whole.
        {"character split between reads", "text/html; charset=utf-8",
         QByteArray(2047, 'b') + "\xC3\xA9" + QByteArray(2046, 'c') + "\xE2\x82\xAC" + "d",
         QString(2047, u'b') + u"\u00E9"_s + QString(2046, u'c') + u"\u20AC"_s + u"d"_s},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString target = u"/charset/%1"_s.arg(++n);
        server.Serve(target, CFixtureWebServer::Page(c.body, c.contentType));
        const CQueueHarness::Result r = Fetch(target);
        EXPECT_TRUE(r.success) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
    }
}

TEST_F(HttpTransfer, SplitCharacterAcrossServerPiecesAndChunkedTransfer) {
    // The server sends one byte of the character, then the rest in a later
    // piece, chunked; whatever the client library hands over, the text is
    // whole.
    const QByteArray body = QByteArray(2047, 'x') + "\xF0\x9F\x98\x80" + QByteArray(3000, 'y');
    Reply reply = CFixtureWebServer::Page(body, "text/plain; charset=UTF-8");
    reply.chunked = true;
    reply.pieceSize = 2048;
    reply.pieceDelayMs = 5;
    server.Serve(u"/emoji"_s, reply);
    const CQueueHarness::Result r = Fetch(u"/emoji"_s);
    ASSERT_TRUE(r.success);
    EXPECT_EQ(r.text, QString(2047, u'x') + QString::fromUtf8("\xF0\x9F\x98\x80") + QString(3000, u'y'));
    EXPECT_FALSE(r.text.contains(QChar::ReplacementCharacter));
}

TEST_F(HttpTransfer, UrlChecks) {
    server.Serve(u"/long"_s, CFixtureWebServer::Page("long enough"));
    const QString prefix = server.Url(u"/long?q="_s);
    const CQueueHarness::Result fetched = h.Fetch(prefix + QString(2095 - prefix.size(), u'a'));
    EXPECT_TRUE(fetched.success) << fetched.text.toStdString();
    EXPECT_EQ(fetched.text, u"long enough"_s);

    server.Serve(u"/q"_s, CFixtureWebServer::Page("plain http"));
    const struct {
        QString url;
        bool success;
        QString text;
    } cases[] = {
        {prefix + QString(2096 - prefix.size(), u'b'), false, u"URL is too long"_s},
        {u"ftp://127.0.0.1/file"_s, false, u"Not an http request"_s},
        {u"http://"_s, false, u"Error Parsing URL"_s},
        {u"127.0.0.1/no-scheme"_s, false, u"Error Parsing URL"_s},
        // "https://" inside the query does not make it a TLS request.
        {server.Url(u"/q?next=https://127.0.0.1/"_s), true, u"plain http"_s},
    };
    for (const auto& c : cases) {
        const CQueueHarness::Result r = h.Fetch(c.url);
        EXPECT_EQ(r.success, c.success) << c.url.toStdString();
        EXPECT_EQ(r.text, c.text) << c.url.toStdString();
    }
    EXPECT_EQ(server.Requests().size(), 2);
}

TEST_F(HttpTransfer, TimeOutsPerPhaseAndNetworkErrors) {
    // 9 seconds make 3 seconds per phase, and 9 for the whole request: room
    // for a loaded machine on both sides.
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"HTTP Timeout", 9));
    Reply slowHeaders = CFixtureWebServer::Page("late");
    slowHeaders.headerDelayMs = 20000;
    server.Serve(u"/slow-headers"_s, slowHeaders);
    Reply stalled = CFixtureWebServer::Page(QByteArray(10000, 's'));
    stalled.stallAfter = 4000;
    server.Serve(u"/stalled-body"_s, stalled);
    // A slow body that keeps moving is not a time-out: gaps of a tenth of
    // the phase, under a fifth of the whole request in all.
    Reply trickle = CFixtureWebServer::Page(QByteArray(3000, 't'));
    trickle.pieceSize = 500;
    trickle.pieceDelayMs = 300;
    server.Serve(u"/trickle"_s, trickle);

    const CQueueHarness::Result headers = Fetch(u"/slow-headers"_s);
    EXPECT_FALSE(headers.success);
    EXPECT_TRUE(headers.text.startsWith(u"Receive timed out after "_s)) << headers.text.toStdString();

    const CQueueHarness::Result body = Fetch(u"/stalled-body"_s);
    EXPECT_FALSE(body.success);
    EXPECT_TRUE(body.text.startsWith(u"Receive timed out after "_s)) << body.text.toStdString();
    EXPECT_TRUE(body.headers.startsWith(u"HTTP/1.1 200 OK"_s)) << body.headers.toStdString();

    const CQueueHarness::Result slow = Fetch(u"/trickle"_s);
    EXPECT_TRUE(slow.success) << slow.text.toStdString();
    EXPECT_EQ(slow.text, QString(3000, u't'));

    const QString unconnectable = server.UnconnectableUrl();
    ASSERT_FALSE(unconnectable.isEmpty());
    const CQueueHarness::Result connect = h.Fetch(unconnectable);
    EXPECT_FALSE(connect.success);
    EXPECT_TRUE(connect.text.contains(u"Timeout was reached"_s) || connect.text.contains(u"timed out"_s))
        << connect.text.toStdString();
    // Without headers the whole error text comes as the fourth argument.
    EXPECT_EQ(connect.headers, connect.text);

    // A port where nothing listens: the client's own message. The port stays
    // bound (without listening) meanwhile, so no other program can take it.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const CQueueHarness::Result refused = h.Fetch(u"http://127.0.0.1:%1/"_s.arg(ntohs(addr.sin_port)));
    close(fd);
    EXPECT_FALSE(refused.success);
    EXPECT_TRUE(refused.text.contains(u"connect"_s, Qt::CaseInsensitive)) << refused.text.toStdString();
}

TEST_F(HttpTransfer, ProgressAfterEachReadAndStagesInOrder) {
    // 5000 bytes in 1000-byte pieces: the reads are at most 2048 bytes, so
    // at least three progress reports, plus one at the end.
    Reply reply = CFixtureWebServer::Page(QByteArray(5000, 'p'));
    reply.chunked = true;
    reply.pieceSize = 1000;
    reply.pieceDelayMs = 10;
    server.Serve(u"/progress"_s, reply);
    const CQueueHarness::Result r = Fetch(u"/progress"_s);
    ASSERT_TRUE(r.success);

    QList<int> received;
    QStringList stages;
    for (const QString& s : h.m_Statuses) {
        if (s.endsWith(u" bytes received"_s))
            received << s.section(u' ', 0, 0).toInt();
        else
            stages << s;
    }
    ASSERT_GE(received.size(), 4);
    for (qsizetype i = 1; i < received.size(); ++i)
        EXPECT_LE(received[i - 1], received[i]);
    EXPECT_EQ(received.last(), 5000);
    EXPECT_EQ(received[received.size() - 2], 5000); // once more at the end
    EXPECT_EQ(stages,
              QStringList({u"Looking up server"_s, u"Server located"_s, u"Connecting to server"_s,
                           u"Connected to server"_s, u"Sending request to server"_s,
                           u"Request sent to server"_s}));

    // The connection stays open for the host's next request.
    h.m_Statuses.clear();
    ASSERT_TRUE(Fetch(u"/progress"_s).success);
    stages.clear();
    for (const QString& s : h.m_Statuses)
        if (!s.endsWith(u" bytes received"_s))
            stages << s;
    EXPECT_EQ(stages, QStringList({u"Sending request to server"_s, u"Request sent to server"_s}));

    // A server that ends the connection: it closes with its stages.
    Reply closing = CFixtureWebServer::Page("bye");
    closing.headers.append(QPair<QByteArray, QByteArray>("Connection", "close"));
    server.Serve(u"/closing"_s, closing);
    h.m_Statuses.clear();
    ASSERT_TRUE(Fetch(u"/closing"_s).success);
    EXPECT_TRUE(h.m_Statuses.contains(u"Connection closed"_s)) << h.m_Statuses.join(u'|').toStdString();
}

TEST_F(HttpTransfer, HeaderBlockLinesEndInCrLf) {
    const struct {
        const char* name;
        QByteArray raw;
        QString headers;
    } cases[] = {
        {"bare line feeds", "HTTP/1.1 200 OK\nContent-Type: text/plain\nContent-Length: 2\n\nhi",
         u"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\n"_s},
        // An interim answer is not part of the block.
        {"after 100 Continue", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi",
         u"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n"_s},
    };
    int n = 0;
    for (const auto& c : cases) {
        Reply reply;
        reply.raw = c.raw;
        const QString target = u"/raw/%1"_s.arg(++n);
        server.Serve(target, reply);
        const CQueueHarness::Result r = Fetch(target);
        EXPECT_TRUE(r.success) << c.name << ": " << r.text.toStdString();
        EXPECT_EQ(r.text, u"hi"_s) << c.name;
        EXPECT_EQ(r.headers, c.headers) << c.name;
    }
}

namespace {

// A body beyond "Max Page Size" fails the request, announced or not; one at
// the cap passes.
TEST_F(HttpTransfer, BodiesBeyondThePageSizeCapFail) {
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Max Page Size", 1));
    const QByteArray mb(1 << 20, 'm');
    server.Serve(u"/at-cap"_s, CFixtureWebServer::Page(mb));
    server.Serve(u"/announced"_s, CFixtureWebServer::Page(mb + "x"));
    Reply chunked = CFixtureWebServer::Page(mb + mb);
    chunked.chunked = true;
    chunked.pieceSize = 64 * 1024;
    server.Serve(u"/chunked"_s, chunked);

    const CQueueHarness::Result fits = Fetch(u"/at-cap"_s);
    EXPECT_TRUE(fits.success) << fits.text.toStdString();
    EXPECT_EQ(fits.text.size(), mb.size());
    for (const QString& target : {u"/announced"_s, u"/chunked"_s}) {
        const CQueueHarness::Result r = Fetch(target);
        EXPECT_FALSE(r.success) << target.toStdString();
        EXPECT_EQ(r.text, u"Page too large"_s) << target.toStdString();
        EXPECT_TRUE(r.headers.startsWith(u"HTTP/1.1 200 OK"_s)) << r.headers.toStdString();
    }
}

// "HTTP Timeout" bounds the whole request: a body that keeps moving, but
// too slowly to end in time, fails once the time is up.
TEST_F(HttpTransfer, HttpTimeoutBoundsTheWholeRequest) {
    // 2 seconds per phase, 6 for the whole request.
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"HTTP Timeout", 6));
    Reply trickle = CFixtureWebServer::Page(QByteArray(200, 't'));
    trickle.pieceSize = 1;
    trickle.pieceDelayMs = 200; // 40 s in all, a piece well within each phase
    server.Serve(u"/trickle"_s, trickle);
    const CQueueHarness::Result r = Fetch(u"/trickle"_s);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.text, u"The request took longer than 6 seconds"_s);
}

} // namespace
