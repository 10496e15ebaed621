#include "CliSupport.h"

#include "fetch/CRequestQueue.h"
#include "pages/TrendsClient.h"
#include "pages/TrendsPage.h"
#include "project/COrmondDoc.h"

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
    const QCommandLineOption date(QStringLiteral("date"), QStringLiteral("The day, as YYYY-MM-DD."),
                                  QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption project(QStringLiteral("project"),
                                     QStringLiteral("Also store the answer in this project's trends cache."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("No status texts on standard error."));
    p.addOptions({source, region, date, project, quiet});
    if (int rc = Cli::Parse(p, QStringLiteral("trends"),
                            QStringLiteral("Asks the trends service (the \"Trends Service\" setting of "
                                           "\"Service Addresses\") for the top trends or top searches of a "
                                           "region and day, and prints the phrases, one per line."),
                            args, {}, 0, 0);
        rc >= 0)
        return rc;

    int sourceIndex;
    if (p.value(source) == QLatin1String("trends"))
        sourceIndex = kTopTrendsSource;
    else if (p.value(source) == QLatin1String("searches"))
        sourceIndex = kTopSearchesSource;
    else
        return Cli::Usage(
            QStringLiteral("unknown source \"%1\": use trends or searches").arg(p.value(source)));
    if (!p.isSet(region) || p.value(region).trimmed().isEmpty())
        return Cli::Usage(QStringLiteral("trends: --region is required"));
    const QDate day = QDate::fromString(p.value(date), Qt::ISODate);
    if (!day.isValid())
        return Cli::Usage(QStringLiteral("trends: --date YYYY-MM-DD is required"));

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
    queue.SetStatusHandler([showStatus](const QString& s, const QString&, const QString&) {
        if (showStatus)
            std::fprintf(stderr, "%s\n", s.toUtf8().constData());
    });
    queue.SetResultHandler(
        [&](const QString& t, const QString& k, const QString& answer, const QString&, bool ok) {
            success = ok;
            tag = t;
            kind = k;
            text = answer;
            loop.quit();
        });
    if (RequestTrends(queue, selection) == TrendsRequestResult::NoServiceAddress)
        return Cli::Fail(NoTrendsServiceMessage());

    QTimer heartbeat;
    heartbeat.setInterval(kHeartbeatMs);
    QObject::connect(&heartbeat, &QTimer::timeout, &queue, [&queue] { queue.OnHeartbeat(); });
    heartbeat.start();
    queue.OnHeartbeat();
    loop.exec();

    if (!success)
        return Cli::Fail(text);
    if (p.isSet(project)) {
        StoreTrendsResponse(doc, tag, kind, text);
        if (!Cli::SaveProject(doc))
            return ExitFailed;
    }
    // The list is what the answer's <pre> holds; the page may go on after it.
    QString list = TrendsListFromAnswer(text);
    const qsizetype end = list.indexOf(QLatin1String("</pre>"), 0, Qt::CaseInsensitive);
    if (end >= 0)
        list.truncate(end);
    QStringList phrases;
    ExtractTrendPhrases(list, phrases);
    for (const QString& phrase : phrases)
        Cli::OutLine(phrase);
    Cli::FlushOut();
    return ExitOk;
}

} // namespace

QList<CliCommand> TrendsCommands() {
    return {
        {QStringLiteral("trends"), QStringLiteral("Print the top trends or searches of a region and day."),
         Trends},
    };
}
