#include "cli/CliSupport.h"

#include "core/fetch/CRequestQueue.h"
#include "core/lookup/CLookupDriver.h"
#include "core/lookup/CompetitionSources.h"
#include "core/lookup/ResearchSources.h"
#include "core/project/COrmondDoc.h"
#include "core/research/CSearchResultTableData.h"
#include "core/research/IRequestQueue.h"
#include "core/research/SearchQueries.h"
#include "core/util/CaseFold.h"

#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// The pump's beat: requests start without waiting for the workbench's
// 3-second heartbeat; each host's own pause still applies.
constexpr int kHeartbeatMs = 100;

const QPair<QString, QString> kKeywordArg{QStringLiteral("KEYWORD"), QStringLiteral("The base keyword.")};

qsizetype CountIdeas(const COrmondDoc& doc, int row, QStringView column) {
    return doc.m_ResearchTable.GetCellText(row, column.toString()).split(u'\n', Qt::SkipEmptyParts).size();
}

// "us", "de" or "it" ("en" stands for "us"); empty for anything else.
QString RegionCode(const QString& code) {
    if (AsciiCase::Equal(code, u"en"))
        return QStringLiteral("us");
    for (QStringView r : {u"us", u"de", u"it"})
        if (AsciiCase::Equal(code, r))
            return r.toString();
    return QString();
}

int Research(const QStringList& args) {
    QCommandLineParser p;
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("The project file (.LXWB)."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Look every source up again, however fresh its answer."));
    const QCommandLineOption region(QStringLiteral("region"),
                                    QStringLiteral("Set the project's market region first: us, de or it."),
                                    QStringLiteral("CODE"));
    p.addOptions({project, force, region});
    if (int rc = Cli::Parse(
            p, QStringLiteral("research"),
            QStringLiteral("Looks a base keyword up on every source whose answer is older than a day, as the "
                           "research keyword box does, waits for the answers, saves the project and prints "
                           "the number of ideas stored per source."),
            args, {kKeywordArg}, 1, 1);
        rc >= 0)
        return rc;
    if (!p.isSet(project))
        return Cli::Usage(QStringLiteral("research: --project FILE is required"));
    QString code;
    if (p.isSet(region)) {
        code = RegionCode(p.value(region));
        if (code.isEmpty())
            return Cli::Usage(QStringLiteral("unknown region \"%1\": use us, de or it").arg(p.value(region)));
    }

    COrmondDoc doc;
    if (!Cli::OpenProject(doc, p.value(project)))
        return ExitFailed;
    if (!code.isEmpty() && code != doc.m_strMarketRegion) {
        doc.m_strMarketRegion = code;
        doc.SetModifiedFlag(true);
    }
    // Tokens such as "{de}" choose the region here as in the box.
    const QString keyword = ApplyRegionTokens(doc, p.positionalArguments().first());
    if (keyword.isEmpty())
        return Cli::Usage(QStringLiteral("research: the keyword is empty"));
    int row = -1;
    doc.FindOrAddKeywordRow(keyword, row);

    QEventLoop loop;
    CRequestQueue requests;
    CRequestQueueRef<CRequestQueue> queue(requests);
    CLookupDriver driver(&doc, queue);
    const auto stamp = [&](size_t source) {
        return doc.m_ResearchTable.GetCell(row, LastCheckColumn(CLookupDriver::SourceNames()[source]));
    };
    constexpr size_t kSources = CLookupDriver::kSourceCount;
    bool due[kSources];
    for (size_t i = 0; i < kSources; ++i)
        due[i] = driver.NeedsSourceLookup(keyword, CLookupDriver::SourceNames()[i],
                                          p.isSet(force) ? 0 : CLookupDriver::kMaxAgeMinutes);
    const bool terminal = isatty(STDERR_FILENO) == 1;
    requests.SetStatusHandler([terminal](const QString& text, const QString&, const QString&) {
        if (terminal)
            std::fprintf(stderr, "\r%s\x1b[K", text.toUtf8().constData());
    });
    const auto finished = [&requests] {
        return requests.PendingRequests().isEmpty() && !requests.IsLookupActive();
    };
    // A source answered when handling a result wrote its stamp. Stamps of
    // two lookups may fall in the same second, so the stamps are marked
    // before each result and the ones still marked afterwards put back.
    bool answered[kSources] = {};
    const CVariant mark = CVariant::Text(QStringLiteral("\x01 not stamped"));
    requests.SetResultHandler([&](const QString& tag, const QString& kind, const QString& text,
                                  const QString& headers, bool success) {
        CGenericTableData& table = doc.m_ResearchTable;
        CVariant kept[kSources];
        bool hadColumn[kSources];
        for (size_t i = 0; i < kSources; ++i) {
            const QString column = LastCheckColumn(CLookupDriver::SourceNames()[i]);
            hadColumn[i] = table.FindHeading(column) >= 0;
            kept[i] = stamp(i);
            if (hadColumn[i])
                table.SetCell(row, column, mark);
        }
        driver.ParseRequestResult(tag, kind, text, headers, success);
        for (size_t i = 0; i < kSources; ++i) {
            const QString column = LastCheckColumn(CLookupDriver::SourceNames()[i]);
            if (!hadColumn[i])
                answered[i] = answered[i] || table.FindHeading(column) >= 0;
            else if (stamp(i) == mark)
                table.SetCell(row, column, kept[i]);
            else
                answered[i] = true;
        }
        if (finished())
            loop.quit();
    });
    driver.StartLookups(keyword, QStringLiteral("all"), p.isSet(force));

    QTimer heartbeat;
    heartbeat.setInterval(kHeartbeatMs);
    QObject::connect(&heartbeat, &QTimer::timeout, &requests, [&] {
        requests.OnHeartbeat();
        if (finished())
            loop.quit();
    });
    heartbeat.start();
    requests.OnHeartbeat();
    if (!finished())
        loop.exec();
    heartbeat.stop();
    if (terminal)
        std::fputs("\r\x1b[K", stderr);

    if (doc.IsModified() && !Cli::SaveProject(doc))
        return ExitFailed;

    // One line per source, in the order they are looked up; a source that
    // answered with a challenge page says so instead.
    const QStringList& blocked = driver.BlockedSources();
    const auto line = [&](size_t source, const QString& ideas) {
        const QString name = CLookupDriver::SourceNames()[source].toString();
        if (blocked.contains(name)) {
            Cli::OutLine(CLookupDriver::BlockedMessage(name));
            return;
        }
        QString text = name + QStringLiteral(": ") + ideas;
        if (!due[source])
            text += QStringLiteral(" (fresh, not looked up)");
        else if (!answered[source] && ResearchSourceTable[source].leftTo.isEmpty())
            text += QStringLiteral(" (no answer stored)");
        Cli::OutLine(text);
    };
    const auto counts = [&](const ResearchSourceRow& source) {
        QStringList parts;
        for (const ResearchIdeaColumn& c : source.columns)
            if (!c.column.isEmpty())
                parts << QStringLiteral("%1 %2").arg(CountIdeas(doc, row, c.column)).arg(c.noun);
        return parts.join(QStringLiteral(", "));
    };
    for (size_t i = 0; i < ResearchSourceTable.size(); ++i) {
        const ResearchSourceRow& source = ResearchSourceTable[i];
        QString ideas = counts(source);
        if (!source.leftTo.isEmpty() && due[i])
            ideas += QStringLiteral(" (left to %1)").arg(source.leftTo);
        if (source.detail)
            ideas += source.detail(doc);
        line(i, ideas);
    }
    // Blocked answers of a source's own parts (the engines, in the table's
    // order), then any other (the suggestion services).
    QStringList said;
    for (const ResearchSourceRow& source : ResearchSourceTable)
        for (const ResearchReader& reader : source.readers)
            if (!reader.label.isEmpty() && blocked.contains(reader.label) && !said.contains(reader.label)) {
                said << reader.label.toString();
                Cli::OutLine(CLookupDriver::BlockedMessage(reader.label.toString()));
            }
    for (const QString& source : blocked)
        if (!said.contains(source) && !FindResearchSource(source))
            Cli::OutLine(CLookupDriver::BlockedMessage(source));
    for (const QString& notice : driver.Notices())
        std::fprintf(stderr, "%s\n", notice.toUtf8().constData());
    return ExitOk;
}

int Ideas(const QStringList& args) {
    QCommandLineParser p;
    const QCommandLineOption source(
        QStringLiteral("source"),
        QStringLiteral("Which ideas (news by default): ") + IdeaColumnNames() + u'.',
        QStringLiteral("NAME"), QStringLiteral("news"));
    p.addOption(source);
    if (int rc = Cli::Parse(
            p, QStringLiteral("ideas"),
            QStringLiteral("Prints the keyword ideas a base keyword's research stored for "
                           "one source, one per line."),
            args, {{QStringLiteral("FILE"), QStringLiteral("The project file (.LXWB).")}, kKeywordArg}, 2, 2);
        rc >= 0)
        return rc;
    const ResearchIdeaColumn* chosen = FindIdeaColumn(p.value(source));
    if (!chosen)
        return Cli::Usage(
            QStringLiteral("unknown source \"%1\": use %2").arg(p.value(source), IdeaColumnNames()));
    COrmondDoc doc;
    if (!Cli::OpenProject(doc, p.positionalArguments()[0]))
        return ExitFailed;
    const QString keyword = p.positionalArguments()[1];
    const int row = doc.m_ResearchTable.FindRowByText(ResearchColumns::kKeyword.toString(), keyword);
    if (row < 0)
        return Cli::Fail(
            QStringLiteral("no base keyword \"%1\" in %2").arg(keyword, p.positionalArguments()[0]));
    for (const QString& idea :
         doc.m_ResearchTable.GetCellText(row, chosen->column.toString()).split(u'\n', Qt::SkipEmptyParts))
        Cli::OutLine(idea);
    return ExitOk;
}

} // namespace

QList<CliCommand> ResearchCommands() {
    return {
        {QStringLiteral("research"), QStringLiteral("Look a base keyword up on the research sources."),
         Research},
        {QStringLiteral("ideas"), QStringLiteral("Print the keyword ideas of a base keyword."), Ideas},
    };
}
