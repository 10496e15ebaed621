// The request queue and its pump: queue lines, the connection limit, the
// per-host pause, completions, Stop All and shutdown.
#include "FetchTestUtil.h"

#include "core/app/CSettingsStore.h"
#include "support/CFixtureWebServer.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// Each test gets its own harness and fixture server; the harness supplies the queue, the clock
// m_Now that completions record, the random draw, and the collected results and statuses that the
// tests read back.
class RequestQueue : public ::testing::Test {
protected:
    CQueueHarness h;
    CFixtureWebServer server; // after the harness: gone before its settings home

    // The body runs before any member is destroyed, so the queue and its workers are gone while
    // the server they talk to is still up; the server then goes before the harness.
    ~RequestQueue() override { h.DestroyQueue(); }

    // Runs the event loop meanwhile: workers report to this thread.
    bool WaitForHeld(const QString& gate, int n) {
        // Returns false if RunEventsUntil gives up before the server holds n requests at that
        // gate, which is why callers wrap it in ASSERT_TRUE.
        return TestSupport::RunEventsUntil([&] { return server.HeldCount(gate) >= n; });
    }

    // Writes the per-host pause in whole seconds under the host's own profile section. A failed
    // write ends only this helper, not the calling test, since gtest's fatal assertions return
    // from the function they are in.
    void SetHostWait(const QString& host, int minWait, int maxWait) {
        ASSERT_TRUE(CSettingsStore::WriteProfileInt(host, u"Connection Min Wait", minWait));
        ASSERT_TRUE(CSettingsStore::WriteProfileInt(host, u"Connection Max Wait", maxWait));
    }
};

// A transfer that does no networking: it answers with what the test chose.
struct FakeAnswer {
    QString text, error, headers;
};
// The lambda holds its own copy of the answer. It stays valid after the caller's FakeAnswer is
// gone, and every request it runs gets the same text, error and headers.
CRequestQueue::TransferProc FakeTransfer(FakeAnswer answer) {
    return [answer](CHttpGet& request) {
        request.m_strText = answer.text;
        request.m_strError = answer.error;
        request.m_strResponseHeaders = answer.headers;
    };
}

} // namespace

TEST_F(RequestQueue, QueueKeepsOneLineIgnoringCaseAndItsPlace) {
    CRequestQueue& q = h.Queue();
    EXPECT_FALSE(q.CanStopAll());
    EXPECT_TRUE(q.QueueRequest(u"google"_s, u"red shoes"_s, u"http://a/1"_s, false));
    EXPECT_TRUE(q.QueueRequest(u"ebay"_s, u"red shoes"_s, u"http://a/2"_s, false));
    EXPECT_TRUE(q.QueueRequest(u"news"_s, u"x"_s, u"http://a/0"_s, true));
    // Already queued in another letter case: not added, the first stays put.
    EXPECT_TRUE(q.QueueRequest(u"GOOGLE"_s, u"Red Shoes"_s, u"HTTP://A/1"_s, true));
    EXPECT_TRUE(q.QueueRequest(u"ebay"_s, u"red shoes"_s, u"http://a/2"_s, false));
    // The line form is URL::tag::kind, the same text PendingRequests returns. Written in upper
    // case, it still matches the ebay request that is already queued.
    EXPECT_FALSE(q.QueueRequestLine(u"HTTP://A/2::RED SHOES::EBAY"_s, true));
    EXPECT_EQ(q.PendingRequests(), QStringList({u"http://a/0::x::news"_s, u"http://a/1::red shoes::google"_s,
                                                u"http://a/2::red shoes::ebay"_s}));
    EXPECT_TRUE(q.CanStopAll());
    q.StopAll();
    EXPECT_TRUE(q.PendingRequests().isEmpty());
    EXPECT_FALSE(q.CanStopAll());
    // With nothing pending, the queue reports NothingToDo rather than MustWait.
    EXPECT_EQ(q.TryStartNextRequest(), CRequestQueue::NothingToDo);
    // After Stop All the same line can be queued again.
    q.QueueRequest(u"google"_s, u"red shoes"_s, u"http://a/1"_s, false);
    EXPECT_EQ(q.PendingRequests(), QStringList({u"http://a/1::red shoes::google"_s}));
}

// The line is cut at its first two "::" wherever they fall, so the bracketed IPv6 host splits
// inside its brackets.
TEST(RequestLines, SplitLinesAndKeys) {
    const struct {
        QString line, url, tag, kind;
    } lines[] = {
        {u"http://h/p?q=1::red shoes::google"_s, u"http://h/p?q=1"_s, u"red shoes"_s, u"google"_s},
        {u"http://h/::::"_s, u"http://h/"_s, u""_s, u""_s},
        // A tag holding "::" is cut there; the rest goes to the kind.
        {u"http://h/::a::b::c"_s, u"http://h/"_s, u"a"_s, u"b::c"_s},
        {u"http://[::1]/x::t::k"_s, u"http://["_s, u"1]/x"_s, u"t::k"_s},
    };
    for (const auto& c : lines) {
        QString url, tag, kind;
        CRequestQueue::SplitRequestLine(c.line, url, tag, kind);
        EXPECT_EQ(url, c.url) << c.line.toStdString();
        EXPECT_EQ(tag, c.tag) << c.line.toStdString();
        EXPECT_EQ(kind, c.kind) << c.line.toStdString();
    }
    // A key joins tag and kind with "::::" only when both are non-empty; otherwise it is whichever
    // one is non-empty. A tag without a kind therefore cannot be recovered from its key.
    const struct {
        QString tag, kind, key, splitTag, splitKind;
    } keys[] = {
        {u"red"_s, u"google"_s, u"red::::google"_s, u"red"_s, u"google"_s},
        {u"red"_s, u""_s, u"red"_s, u""_s, u""_s}, // no "::::": both come back empty
        {u""_s, u"google"_s, u"google"_s, u""_s, u""_s},
        {u""_s, u""_s, u""_s, u""_s, u""_s},
    };
    for (const auto& c : keys) {
        EXPECT_EQ(CRequestQueue::MakeRequestKey(c.tag, c.kind), c.key);
        // Both outputs start as "old" to show that the split overwrites them even when it finds
        // nothing.
        QString tag = u"old"_s, kind = u"old"_s;
        CRequestQueue::SplitRequestKey(c.key, tag, kind);
        EXPECT_EQ(tag, c.splitTag) << c.key.toStdString();
        EXPECT_EQ(kind, c.splitKind) << c.key.toStdString();
    }
}

// A success keeps the transfer's text trimmed of surrounding whitespace but keeps the inner
// no-break space. An error's text is the error up to its first CR LF, and its headers are the
// response headers or, if none came, the whole error. Tag and kind come from splitting the request
// key, so a tag with an empty kind yields empty tag and kind.
TEST_F(RequestQueue, CompletionDeliversTrimmedTextOrFirstErrorLine) {
    const struct {
        const char* name;
        FakeAnswer answer;
        QString tag, kind;
        bool success;
        QString text, headers, wantTag, wantKind;
    } cases[] = {
        {"success",
         {u" \r\n\tpage \u00A0text\n "_s, {}, u"HTTP/1.1 200 OK\r\n\r\n"_s},
         u"red"_s,
         u"google"_s,
         true,
         u"page \u00A0text"_s,
         u"HTTP/1.1 200 OK\r\n\r\n"_s,
         u"red"_s,
         u"google"_s},
        {"error without headers",
         {u"part"_s, u"x\r\ny"_s, {}},
         u"red"_s,
         u"google"_s,
         false,
         u"x"_s,
         u"x\r\ny"_s,
         u"red"_s,
         u"google"_s},
        {"error with headers",
         {{}, u"Error: 500"_s, u"HTTP/1.1 500 Oops\r\n\r\n"_s},
         u"red"_s,
         u"news"_s,
         false,
         u"Error: 500"_s,
         u"HTTP/1.1 500 Oops\r\n\r\n"_s,
         u"red"_s,
         u"news"_s},
        {"lone line feed is not a line end",
         {{}, u"a\nb"_s, {}},
         u"t"_s,
         u"k"_s,
         false,
         u"a\nb"_s,
         u"a\nb"_s,
         u"t"_s,
         u"k"_s},
        {"key without tag and kind separator",
         {u"p"_s, {}, {}},
         u"only tag"_s,
         u""_s,
         true,
         u"p"_s,
         u""_s,
         u""_s,
         u""_s},
    };
    // No pause for the fake host, so the five fetches run back to back without moving the clock.
    SetHostWait(u"fake.invalid"_s, 0, 0);
    for (const auto& c : cases) {
        // The transfer is replaced before each fetch, so the next request runs this case's fake
        // answer.
        h.Queue().SetTransfer(FakeTransfer(c.answer));
        // Fetch takes URL, kind and tag in that order; the case name in the path gives each case
        // its own URL.
        const CQueueHarness::Result r =
            h.Fetch(u"http://fake.invalid/"_s + QLatin1StringView(c.name), c.kind, c.tag);
        EXPECT_EQ(r.success, c.success) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.headers, c.headers) << c.name;
        EXPECT_EQ(r.tag, c.wantTag) << c.name;
        EXPECT_EQ(r.kind, c.wantKind) << c.name;
        EXPECT_FALSE(h.Queue().IsLookupActive()) << c.name;
    }
    // Every completion, failed or not, recorded the host's time.
    const CHttpThrottle* t = h.Queue().FindThrottle(u"FAKE.invalid"_s);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_strHost, u"fake.invalid"_s);
    EXPECT_EQ(t->m_LastCompleted, h.m_Now);
}

// Ids are compared to quint16(i), so start 65536 must carry id 0 and start 65537 id 1; after 65538
// starts, the next number is 2.
TEST_F(RequestQueue, RequestNumbersWrapAfter65536) {
    // A transfer that writes nothing completes at once with empty fields; only the ids matter
    // here.
    h.Queue().SetTransfer([](CHttpGet&) {});
    EXPECT_EQ(h.Queue().NextRequestNumber(), 0);
    const int total = 65536 + 2;
    int wrong = 0;
    for (int i = 0; i < total; ++i) {
        const CHttpGet* request = h.Queue().StartRequest(u"http://h/"_s, u"t"_s, u"k"_s);
        wrong += request->m_nId == quint16(i) ? 0 : 1;
        // Every 256 starts the test waits for all results so far, so no more than 256 requests are
        // outstanding at once.
        if (i % 256 == 255) {
            ASSERT_TRUE(h.WaitForResults(i + 1));
        }
    }
    ASSERT_TRUE(h.WaitForResults(total));
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(h.Queue().NextRequestNumber(), 2);
}

TEST_F(RequestQueue, ConnectionLimitCountsRunningRequests) {
    // Requests to /held stay at gate g until the server opens it, so the running count stays put
    // while the test checks it.
    CFixtureWebServer::Reply held = CFixtureWebServer::Page("held");
    held.gate = u"g"_s;
    server.Serve(u"/held"_s, held);
    // A host without a pause may use every free connection.
    SetHostWait(server.Host(), 0, 0);
    CRequestQueue& q = h.Queue();
    // Seven requests with distinct tags and URLs, so none is taken as a duplicate.
    for (int i = 0; i < 7; ++i)
        q.QueueRequest(u"k"_s, QString::number(i), server.Url(u"/held?%1"_s.arg(i)), false);
    // Default limit 4: a start is allowed while at most 4 run, so 5 run.
    EXPECT_EQ(q.Pump(), 5);
    EXPECT_EQ(q.GetRequestCount(), 5);
    EXPECT_EQ(q.WaitingCount(), 2);
    EXPECT_TRUE(q.IsLookupActive());
    // Clearing the statuses first shows that this one heartbeat, with two requests waiting on the
    // limit, reports the connection wait.
    h.m_Statuses.clear();
    q.OnHeartbeat();
    EXPECT_EQ(h.m_Statuses, QStringList({u"Http Connection Wait"_s}));

    // The limit is read at each use.
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Max Simul Http Connections", 5));
    // Raising the limit to 5 lets exactly one more start, making 6 running, after which the last
    // request must wait.
    EXPECT_EQ(q.TryStartNextRequest(), CRequestQueue::Started);
    EXPECT_EQ(q.TryStartNextRequest(), CRequestQueue::MustWait);
    EXPECT_EQ(q.PendingRequests().size(), 1);

    // Each completion starts what waits, without a beat.
    ASSERT_TRUE(WaitForHeld(u"g"_s, 6));
    // All six running requests must reach the gate before it opens. The seventh then starts when
    // one of them completes, and all seven succeed.
    server.OpenGate(u"g"_s);
    ASSERT_TRUE(h.WaitForResults(7));
    for (const auto& r : h.m_Results)
        EXPECT_TRUE(r.success) << r.text.toStdString();
    EXPECT_FALSE(q.IsLookupActive());
    EXPECT_EQ(q.TryStartNextRequest(), CRequestQueue::NothingToDo);
}

// The pause after a completion is minWait seconds plus, only when maxWait is above zero, the drawn
// value modulo maxWait in milliseconds. For example, 0, 1 and 12345 give 0 + 12345 % 1000 = 345
// ms.
TEST_F(RequestQueue, HostPauseAfterCompletion) {
    server.Serve(u"/p"_s, CFixtureWebServer::Page("p"));
    CRequestQueue& q = h.Queue();
    const struct {
        int minWait, maxWait; // seconds keys
        quint32 random;       // drawn at the completion
        qint64 waitMs;        // after the completion
    } cases[] = {
        {5, 20, 7007, 5000 + 7007},  // 5 s + 7007 % 20000 ms
        {5, 20, 47000, 5000 + 7000}, // 5 s + 47000 % 20000 ms
        {5, 0, 99, 5000},            // no random part
        {5, -3, 99, 5000},           // no random part
        {0, 1, 12345, 345},
    };
    for (const auto& c : cases) {
        SetHostWait(server.Host(), c.minWait, c.maxWait);
        // m_nRandom is the value the harness returns for the draw; m_nRandomCalls counts the
        // draws.
        h.m_nRandom = c.random;
        h.m_nRandomCalls = 0;
        // A host that never finished a request, or has rested, starts at once.
        ASSERT_TRUE(h.Fetch(server.Url(u"/p?first"_s)).success);
        // There is one draw per completion when maxWait is positive, and none when it is zero or
        // negative.
        EXPECT_EQ(h.m_nRandomCalls, c.maxWait > 0 ? 1 : 0) << c.minWait << " " << c.maxWait;
        const QDateTime done = h.m_Now;
        ASSERT_NE(q.FindThrottle(server.Host()), nullptr);
        EXPECT_EQ(q.FindThrottle(server.Host())->m_LastCompleted, done);

        q.QueueRequest(u"k"_s, u"t"_s, server.Url(u"/p?again"_s), false);
        // One millisecond before the pause ends, the heartbeat reports the wait, nextInMs is 1 and
        // the request stays queued; at the exact end, Pump starts it.
        h.m_Now = done.addMSecs(c.waitMs - 1);
        h.m_Statuses.clear();
        q.OnHeartbeat();
        EXPECT_EQ(h.m_Statuses, QStringList({u"Http Connection Wait"_s})) << c.minWait << " " << c.maxWait;
        EXPECT_EQ(q.Waiting().nextInMs, 1);
        EXPECT_EQ(q.PendingRequests().size(), 1);
        h.m_Now = done.addMSecs(c.waitMs);
        ASSERT_EQ(q.Pump(), 1) << c.minWait << " " << c.maxWait;
        ASSERT_TRUE(h.WaitForResults(h.m_Results.size() + 1));
        // An hour later every pause in these cases, at most 25 s, has run out, so the next case's
        // first fetch starts at once.
        h.m_Now = h.m_Now.addSecs(3600);
    }
    // The millisecond keys win over the seconds keys.
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(server.Host(), u"Connection Min Wait Ms", 250));
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(server.Host(), u"Connection Max Wait Ms", 0));
    ASSERT_TRUE(h.Fetch(server.Url(u"/p?ms"_s)).success);
    q.QueueRequest(u"k"_s, u"t"_s, server.Url(u"/p?ms2"_s), false);
    // 250 ms comes from the ms key with no random part; it is exactly 250 because the clock has
    // not moved since that completion.
    EXPECT_EQ(q.Waiting().nextInMs, 250);
    // Drops the queued /p?ms2 request so nothing is left pending.
    q.StopAll();
}

// A kind containing _NOHCW, at its end or in its middle, ignores the host's 60 s pause yet still
// counts against the connection limit.
TEST_F(RequestQueue, NoHostWaitKindSkipsThePauseButNotTheLimit) {
    server.Serve(u"/p"_s, CFixtureWebServer::Page("p"));
    CFixtureWebServer::Reply held = CFixtureWebServer::Page("held");
    held.gate = u"g"_s;
    server.Serve(u"/held"_s, held);
    SetHostWait(server.Host(), 60, 0);
    CRequestQueue& q = h.Queue();
    ASSERT_TRUE(h.Fetch(server.Url(u"/p"_s)).success);
    q.QueueRequest(u"google"_s, u"t"_s, server.Url(u"/p?2"_s), false);
    // A plain kind right after a completion must wait out the 60 s pause; StopAll then drops it.
    EXPECT_EQ(q.TryStartNextRequest(), CRequestQueue::MustWait);
    q.StopAll();

    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Max Simul Http Connections", 0));
    q.QueueRequest(u"google_NOHCW"_s, u"t"_s, server.Url(u"/held?1"_s), false);
    q.QueueRequest(u"x_NOHCW_y"_s, u"t"_s, server.Url(u"/held?2"_s), false);
    // This request starts while the 60 s pause is still running, because its kind carries _NOHCW.
    EXPECT_EQ(q.TryStartNextRequest(), CRequestQueue::Started);
    EXPECT_EQ(q.TryStartNextRequest(), CRequestQueue::MustWait); // limit 0: one runs
    server.OpenGate(u"g"_s);
    // The second starts on the first one's completion, pause or not.
    ASSERT_TRUE(h.WaitForResults(3));
    // Result 0 is the first /p fetch, so index 2 is the second _NOHCW request.
    EXPECT_EQ(h.m_Results[2].kind, u"x_NOHCW_y"_s);
}

// The second server is another host with no pause set, so its request is not held back by the one
// waiting on the paused host.
TEST_F(RequestQueue, AWaitingHostNeverHoldsUpAnother) {
    CFixtureWebServer other;
    server.Serve(u"/p"_s, CFixtureWebServer::Page("p"));
    other.Serve(u"/p"_s, CFixtureWebServer::Page("other"));
    SetHostWait(server.Host(), 30, 0);
    CRequestQueue& q = h.Queue();
    ASSERT_TRUE(h.Fetch(server.Url(u"/p"_s)).success);
    q.QueueRequest(u"k"_s, u"t"_s, server.Url(u"/p?2"_s), false);
    q.QueueRequest(u"k"_s, u"t"_s, other.Url(u"/p"_s), false);
    // Queued behind a paused host, the other host's request runs at once.
    ASSERT_TRUE(h.WaitForResults(2));
    EXPECT_EQ(h.m_Results[1].text, u"other"_s);
    EXPECT_EQ(q.PendingRequests(), QStringList({server.Url(u"/p?2"_s) + u"::t::k"_s}));
    // One request waits on one host, with the full 30 s left because the clock has not moved since
    // the first fetch completed.
    const CRequestQueue::WaitState w = q.Waiting();
    EXPECT_EQ(w.requests, 1);
    EXPECT_EQ(w.hosts, 1);
    EXPECT_EQ(w.nextInMs, 30000);
    EXPECT_EQ(CRequestQueue::WaitingText(w), u"1 request waiting for 1 host, next in 30 s"_s);
    // Once the clock reaches the end of the pause, Pump starts the held request.
    h.m_Now = h.m_Now.addSecs(30);
    EXPECT_EQ(q.Pump(), 1);
    ASSERT_TRUE(h.WaitForResults(3));
    EXPECT_EQ(h.m_Results[2].text, u"p"_s);
}

// One connection at a time, so the results come in the order of the starts.
TEST_F(RequestQueue, PriorityThenKeywordTurnsThenOrder) {
    // With limit 0, a start is allowed only while none run, so the order of results is the order
    // the queue chose.
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Max Simul Http Connections", 0));
    SetHostWait(u"a"_s, 0, 0);
    SetHostWait(u"b"_s, 0, 0);
    CRequestQueue& q = h.Queue();
    q.SetTransfer(FakeTransfer({u"ok"_s, QString(), QString()}));
    const struct {
        const char* url;
        const char* tag;
        RequestPriority priority;
    } queued[] = {
        {"http://a/e1", "red", RequestPriority::Expansion}, {"http://a/e2", "red", RequestPriority::Expansion},
        {"http://b/e1", "blue", RequestPriority::Expansion}, {"http://b/e2", "blue", RequestPriority::Expansion},
        {"http://a/l1", "red", RequestPriority::Lookup},     {"http://b/l1", "blue", RequestPriority::Lookup},
        {"http://a/l2", "red", RequestPriority::Lookup},     {"http://b/t", "trends", RequestPriority::User},
    };
    for (const auto& r : queued)
        q.QueueRequest(QString::fromLatin1(r.url).section(u'/', 3), QString::fromLatin1(r.tag),
                       QString::fromLatin1(r.url), false, r.priority);
    // After the user request and red l1, blue is the keyword served longest ago, so blue l1 comes
    // next. The lookups end with red l2, so blue again leads the expansions: blue e1, red e1, blue
    // e2, red e2.
    ASSERT_TRUE(h.WaitForResults(8));
    QStringList order;
    for (const auto& r : h.m_Results)
        order << r.tag + u' ' + r.kind;
    // The user's own first; then lookups before expansion, the keyword
    // served longest ago first.
    EXPECT_EQ(order, QStringList({u"trends t"_s, u"red l1"_s, u"blue l1"_s, u"red l2"_s, u"blue e1"_s,
                                  u"red e1"_s, u"blue e2"_s, u"red e2"_s}));
}

// A host with a pause is asked one request at a time; tags learn when their
// last request is handled.
TEST_F(RequestQueue, PausedHostRunsOneAtATimeAndTagsEnd) {
    // Host a has no pause. Host c gets a 1 ms pause from the millisecond keys, so its two requests
    // cannot run together.
    SetHostWait(u"a"_s, 0, 0);
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"c", u"Connection Min Wait Ms", 1));
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"c", u"Connection Max Wait Ms", 0));
    CRequestQueue& q = h.Queue();
    q.SetTransfer(FakeTransfer({u"ok"_s, QString(), QString()}));
    QStringList done;
    // The handler collects each tag as its last request is handled or dropped.
    q.SetTagDoneHandler([&](const QString& tag) { done << tag; });
    q.QueueRequest(u"k"_s, u"red"_s, u"http://c/1"_s, false);
    q.QueueRequest(u"k"_s, u"red"_s, u"http://c/2"_s, false);
    q.QueueRequest(u"k"_s, u"blue"_s, u"http://a/1"_s, false);
    q.QueueRequest(u"k"_s, u"blue"_s, u"http://a/2"_s, false);
    EXPECT_EQ(q.TagCount(u"red"_s), 2);
    EXPECT_EQ(q.Pump(), 3); // both of a, one of c
    ASSERT_TRUE(h.WaitForResults(3));
    // Blue's two requests both finished, so blue is done; red still has its second c request
    // waiting.
    EXPECT_EQ(done, QStringList({u"blue"_s}));
    EXPECT_EQ(q.TagCount(u"red"_s), 1);
    // After the 1 ms pause, the second c request starts and red ends.
    h.m_Now = h.m_Now.addMSecs(1);
    EXPECT_EQ(q.Pump(), 1);
    ASSERT_TRUE(h.WaitForResults(4));
    EXPECT_EQ(done, QStringList({u"blue"_s, u"red"_s}));
    // Stopping one tag drops its waiting requests only.
    q.QueueRequest(u"k"_s, u"red"_s, u"http://c/3"_s, false);
    q.QueueRequest(u"k"_s, u"green"_s, u"http://c/4"_s, false);
    // StopTag returns how many waiting requests it dropped, here one, and reports red as done.
    EXPECT_EQ(q.StopTag(u"red"_s), 1);
    EXPECT_EQ(done.last(), u"red"_s);
    EXPECT_EQ(q.PendingRequests(), QStringList({u"http://c/4::green::k"_s}));
    q.StopAll();
    EXPECT_EQ(done.last(), u"green"_s);
}

// Limit 1 lets two start, since a start is allowed while at most one runs, and holds the other
// two.
TEST_F(RequestQueue, StopAllEmptiesTheQueueAndCancelsRunningRequests) {
    CFixtureWebServer::Reply held = CFixtureWebServer::Page("done");
    held.gate = u"g"_s;
    server.Serve(u"/held"_s, held);
    SetHostWait(server.Host(), 0, 0);
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Max Simul Http Connections", 1));
    CRequestQueue& q = h.Queue();
    for (int i = 0; i < 4; ++i)
        q.QueueRequest(u"k"_s, QString::number(i), server.Url(u"/held?%1"_s.arg(i)), false);
    EXPECT_EQ(q.TryStartNextRequest(), CRequestQueue::Started);
    EXPECT_EQ(q.TryStartNextRequest(), CRequestQueue::Started);
    EXPECT_EQ(q.TryStartNextRequest(), CRequestQueue::MustWait);
    // Both started requests must be held at the gate before StopAll, so they are in flight when
    // cancelled.
    ASSERT_TRUE(WaitForHeld(u"g"_s, 2));
    q.StopAll();
    EXPECT_TRUE(q.PendingRequests().isEmpty());
    EXPECT_EQ(q.TryStartNextRequest(), CRequestQueue::NothingToDo);
    // The held answers never come: the running requests end on their own,
    // as failures that still reach the result handler.
    ASSERT_TRUE(h.WaitForResults(2));
    QStringList tags;
    for (const auto& r : h.m_Results) {
        EXPECT_FALSE(r.success);
        EXPECT_EQ(r.text, u"The transfer was cancelled"_s);
        tags << r.tag;
    }
    // The two cancellations can arrive in either order, so the tags are sorted before comparing.
    tags.sort();
    EXPECT_EQ(tags, QStringList({u"0"_s, u"1"_s}));
    EXPECT_FALSE(q.IsLookupActive());
    EXPECT_FALSE(q.CanStopAll());
    // The server only saw the two started requests; the two that were waiting were never sent.
    EXPECT_EQ(server.Requests().size(), 2);
}

// At shutdown, four requests are running: two held at a gate that never opens, one streaming a
// slow body, and one stalled part-way. A fifth stays queued. Limit 3 lets four start.
TEST_F(RequestQueue, ShutdownJoinsRunningWorkersAndCallsNothing) {
    CFixtureWebServer::Reply held = CFixtureWebServer::Page("never");
    held.gate = u"closed"_s;
    server.Serve(u"/held"_s, held);
    // A body in small slow pieces keeps its worker reporting progress.
    CFixtureWebServer::Reply slow = CFixtureWebServer::Page(QByteArray(200000, 'x'));
    slow.pieceSize = 100;
    slow.pieceDelayMs = 1;
    server.Serve(u"/slow"_s, slow);
    // The reply is built by a lambda run on the spot; it sends 3000 of its 5000 bytes and then
    // stalls.
    server.Serve(u"/stall"_s, [] {
        CFixtureWebServer::Reply r = CFixtureWebServer::Page(QByteArray(5000, 'y'));
        r.stallAfter = 3000;
        return r;
    }());
    SetHostWait(server.Host(), 0, 0);
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Max Simul Http Connections", 3));
    CRequestQueue& q = h.Queue();
    q.QueueRequest(u"k"_s, u"1"_s, server.Url(u"/held?1"_s), false);
    q.QueueRequest(u"k"_s, u"2"_s, server.Url(u"/held?2"_s), false);
    q.QueueRequest(u"k"_s, u"3"_s, server.Url(u"/slow"_s), false);
    q.QueueRequest(u"k"_s, u"4"_s, server.Url(u"/stall"_s), false);
    q.QueueRequest(u"k"_s, u"5"_s, server.Url(u"/queued"_s), false);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(q.TryStartNextRequest(), CRequestQueue::Started);
    ASSERT_TRUE(WaitForHeld(u"closed"_s, 2));
    // Let the slow body get going so its worker is busy reporting.
    ASSERT_TRUE(TestSupport::RunEventsUntil([&] {
        // Looks for a status whose first word, read as a number, exceeds 5000 received bytes.
        for (const QString& s : h.m_Statuses)
            if (s.endsWith(u" bytes received"_s) && s.section(u' ', 0, 0).toInt() > 5000)
                return true;
        return false;
    }));
    // Counted before shutdown, so any status sent during DestroyQueue would show up as a change.
    const qsizetype statuses = h.m_Statuses.size();
    h.DestroyQueue();
    EXPECT_TRUE(h.m_Results.isEmpty());
    EXPECT_EQ(h.m_Statuses.size(), statuses);
    // The events the workers left behind reach nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(h.m_Results.isEmpty());
    // The fifth request was never started, so the server never saw /queued.
    EXPECT_EQ(server.RequestCount(u"/queued"_s), 0);
}
