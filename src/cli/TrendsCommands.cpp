/*
 * Implements the `trends` command. It validates the source, region and day, queues one request on
 * a CRequestQueue, and runs a local event loop until the queue's result handler quits it, with a
 * timer pumping the queue meanwhile. Status texts go to standard error unless --quiet is given. A
 * feed answer is first turned into the service's form, then optionally stored in the project, and
 * its phrases are printed one per line. Days the queue will not fetch fall back to what the
 * project stored.
 */
#include "cli/CliSupport.h"

#include "core/fetch/CRequestQueue.h"
#include "core/pages/TrendsClient.h"
#include "core/pages/TrendsPage.h"
#include "core/project/COrmondDoc.h"

#include <QDate>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

namespace {

// As for `lexo fetch`: the pump's first beat comes at once.
constexpr int kHeartbeatMs = 100;

int Trends(const QStringList& args) {
    QCommandLineParser p;
    const QCommandLineOption source(QStringLiteral("source"),
                                    QStringLiteral("Which list: \"trends\" (top trends) or \"searches\" (top "
                                                   "searches)."),
                                    QStringLiteral("trends|searches"), QStringLiteral("trends"));
    const QCommandLineOption region(QStringLiteral("region"),
                                    QStringLiteral("The region, as the trends tab lists it (e.g. USA)."),
                                    QStringLiteral("R"));
    const QCommandLineOption date(QStringLiteral("date"), QStringLiteral("The day, as YYYY-MM-DD, or TODAY."),
                                  QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption project(QStringLiteral("project"),
                                     QStringLiteral("Also store the answer in this project's trends cache."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("No status texts on standard error."));
    const QCommandLineOption listRegions(
        QStringLiteral("list-regions"),
        QStringLiteral("Print the region names the source takes, one per line: without a trends service every "
                       "country of the trending-searches feed."));
    p.addOptions({source, region, date, project, quiet, listRegions});
    if (int rc = Cli::Parse(p, QStringLiteral("trends"),
                            QStringLiteral("Asks the trends service (the \"Trends Service\" setting of "
                                           "\"Service Addresses\") for the top trends or top searches of a "
                                           "region and day, and prints the phrases, one per line. Without a "
                                           "trends service, today's top trends come from the trending-searches "
                                           "feed of the region's country (\"Trends Feed\"); other days print "
                                           "what the project stored."),
                            args, {}, 0, 0);
        rc >= 0)
        return rc;

    // Maps --source to a source index; its default is "trends", so only an explicitly given
    // unknown name reaches the usage error.
    int sourceIndex;
    if (p.value(source) == QLatin1String("trends"))
        sourceIndex = kTopTrendsSource;
    else if (p.value(source) == QLatin1String("searches"))
        sourceIndex = kTopSearchesSource;
    else
        return Cli::Usage(
            QStringLiteral("unknown source \"%1\": use trends or searches").arg(p.value(source)));
    // --list-regions returns before the region and date checks, so it needs neither.
    if (p.isSet(listRegions)) {
        for (const QString& name : TrendsRegions(sourceIndex))
            Cli::OutLine(name);
        return Cli::FinishOut(true) ? ExitOk : ExitFailed;
    }
    // A region of only spaces counts as missing; the trimmed name is what the selection later
    // holds.
    if (!p.isSet(region) || p.value(region).trimmed().isEmpty())
        return Cli::Usage(QStringLiteral("trends: --region is required"));
    if (!IsKnownTrendsRegion(sourceIndex, p.value(region)))
        return Cli::Usage(UnknownTrendsRegionMessage(sourceIndex, p.value(region)));
    // TODAY in any letter case means the local current date; otherwise ISO parsing is used, and an
    // absent or malformed --date yields an invalid date and the usage error below.
    const QDate day = p.value(date).compare(QLatin1String("TODAY"), Qt::CaseInsensitive) == 0
                          ? QDate::currentDate()
                          : QDate::fromString(p.value(date), Qt::ISODate);
    if (!day.isValid())
        return Cli::Usage(QStringLiteral("trends: --date YYYY-MM-DD is required"));

    // Without --project the document stays empty, but it is still passed to the stored-data lookup
    // below.
    COrmondDoc doc;
    if (p.isSet(project) && !Cli::OpenProject(doc, p.value(project)))
        return ExitFailed;

    TrendsSelection selection;
    selection.nSource = sourceIndex;
    selection.strRegion = p.value(region).trimmed();
    selection.date = CDateValue::FromYmd(day.year(), day.month(), day.day());

    bool success = false;
    QString text, tag, kind;
    QEventLoop loop;
    CRequestQueue queue;
    const bool showStatus = !p.isSet(quiet);
    // Only the first text of each status is printed.
    queue.SetStatusHandler([showStatus](const QString& s, const QString&, const QString&) {
        if (showStatus)
            std::fprintf(stderr, "%s\n", s.toUtf8().constData());
    });
    // The handler keeps the result's tag, kind, answer and success by reference and quits the
    // loop, which is what ends loop.exec() below.
    queue.SetResultHandler(
        [&](const QString& t, const QString& k, const QString& answer, const QString&, bool ok) {
            success = ok;
            tag = t;
            kind = k;
            text = answer;
            loop.quit();
        });
    // Shared by the live answer and the stored fallback, so both print their phrases the same way.
    const auto printPhrases = [](const QString& answer) {
        // The list is what the answer's <pre> holds; the page may go on after it.
        QString list = TrendsListFromAnswer(answer);
        const qsizetype end = list.indexOf(QLatin1String("</pre>"), 0, Qt::CaseInsensitive);
        if (end >= 0)
            list.truncate(end);
        QStringList phrases;
        ExtractTrendPhrases(list, phrases);
        for (const QString& phrase : phrases)
            Cli::OutLine(phrase);
        Cli::FlushOut();
    };
    switch (const TrendsRequestResult result = RequestTrends(queue, selection)) {
    case TrendsRequestResult::Queued:
    case TrendsRequestResult::AlreadyQueued:
        break;
    // The stored data is wrapped in a leading <pre> line so it goes through the same extraction as
    // a live answer; it is used only when a project was given.
    case TrendsRequestResult::OnlyToday: {
        // Another day shows what the project stored for it.
        const QString stored = GetCurrentTrendsData(&doc, selection);
        if (p.isSet(project) && !stored.isEmpty()) {
            printPhrases(QStringLiteral("<pre>\n") + stored);
            return ExitOk;
        }
        return Cli::Fail(TrendsRequestMessage(result));
    }
    // Every other result is a failure described by TrendsRequestMessage.
    default:
        return Cli::Fail(TrendsRequestMessage(result));
    }

    QTimer heartbeat;
    heartbeat.setInterval(kHeartbeatMs);
    // The queue is the connection's context, so the beats stop reaching it once it is destroyed.
    QObject::connect(&heartbeat, &QTimer::timeout, &queue, [&queue] { queue.OnHeartbeat(); });
    heartbeat.start();
    queue.OnHeartbeat();
    loop.exec();

    // On failure the answer text serves as the error message.
    if (!success)
        return Cli::Fail(text);
    // An empty conversion means the feed did not parse. After conversion the kind is relabelled as
    // the top-trends service kind, so the project stores the result as a service answer.
    if (kind == kTrendsFeedKind) {
        // The feed's items in the service's form.
        text = TrendsFeedToAnswer(text, selection.date);
        if (text.isEmpty())
            return Cli::Fail(QStringLiteral("the trends feed answered with something else than a feed (%1)")
                                 .arg(TrendsFeedUrl(TrendsCountryCode(selection.strRegion))));
        kind = TrendsSourceFor(kTopTrendsSource).kind.toString();
    }
    // The answer is stored only after it succeeded, and a failed save ends the command before
    // anything is printed.
    if (p.isSet(project)) {
        StoreTrendsResponse(doc, tag, kind, text);
        if (!Cli::SaveProject(doc))
            return ExitFailed;
    }
    printPhrases(text);
    return ExitOk;
}

} // namespace

// Registers the single trends command with its summary.
QList<CliCommand> TrendsCommands() {
    return {
        {QStringLiteral("trends"), QStringLiteral("Print the top trends or searches of a region and day."),
         Trends},
    };
}
