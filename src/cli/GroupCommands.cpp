// lexo list group / text group: keyword groups by shared words or, for a
// project's list, by shared search results; lexo list negatives: the
// entries the project's negative keywords would block.
#include "cli/CliSupport.h"
#include "cli/LineFiles.h"

#include "core/text/TextHelpers.h"
#include "core/kwdb/CKeywordDatabase.h"
#include "core/kwdb/ImportText.h"
#include "core/lists/KeywordGroups.h"
#include "core/lists/ListEditing.h"
#include "core/lists/ListOpCatalogue.h"
#include "core/lists/NegativeCheck.h"
#include "core/project/COrmondDoc.h"
#include "core/research/ResultGroups.h"

#include <QCommandLineParser>

namespace {

// Names and help lines of the positional arguments, shown in --help. Whether an argument may be
// left out is decided by the counts passed to Parse, not by the brackets.
const QPair<QString, QString> kFileArg{QStringLiteral("FILE"), QStringLiteral("The project file (.LXWB).")};
const QPair<QString, QString> kListArg{
    QStringLiteral("LIST"), QStringLiteral("A list: 0 to 4 or its name, e.g. \"My Primary Keywords\".")};
const QPair<QString, QString> kInputArg{
    QStringLiteral("[INPUT|-]"),
    QStringLiteral("The list, one entry per line (UTF-8, or UTF-16 with a byte-order mark); standard input "
                   "when left out or \"-\".")};

// Serves both "list group" (onProject true: a project file and a list) and "text group" (a text
// file or standard input). The result-grouping options are added only for a project, so on text
// group they are unknown options and parsing fails with a usage error.
int RunGroup(bool onProject, const QStringList& args) {
    const QString command = onProject ? QStringLiteral("list group") : QStringLiteral("text group");
    QCommandLineParser p;
    const QCommandLineOption min(QStringLiteral("min"),
                                 QStringLiteral("Entries that must share a word for it to form a group (default 3)."),
                                 QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption base(QStringLiteral("base"),
                                  QStringLiteral("The base keyword: its words form no group."), QStringLiteral("TEXT"));
    const QCommandLineOption summary(QStringLiteral("summary"),
                                     QStringLiteral("Print each group's name and size (TSV) instead of its entries."));
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("Write to this file (replaced only once complete) instead of "
                                                "standard output."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("No progress bar."));
    const QCommandLineOption raw(QStringLiteral("raw"), Cli::kRawCsvHelp);
    p.addOptions({min, base, summary, out, quiet, raw});
    const QCommandLineOption by(QStringLiteral("by"),
                                QStringLiteral("words (the default), or results: keywords whose researched search "
                                               "results share addresses."),
                                QStringLiteral("words|results"), QStringLiteral("words"));
    const QCommandLineOption minShared(
        QStringLiteral("min-shared"),
        QStringLiteral("With --by results: addresses two keywords must share (default 3)."), QStringLiteral("N"),
        QStringLiteral("3"));
    const QCommandLineOption depth(QStringLiteral("depth"),
                                   QStringLiteral("With --by results: the top D results of each engine count "
                                                  "(default 10; a research keeps the top 20)."),
                                   QStringLiteral("D"), QStringLiteral("10"));
    const QCommandLineOption mode(QStringLiteral("mode"),
                                  QStringLiteral("With --by results: soft (each keyword joins the strongest group "
                                                 "leader it shares with; the default) or hard (every pair of a group "
                                                 "shares)."),
                                  QStringLiteral("soft|hard"), QStringLiteral("soft"));
    const QCommandLineOption engine(QStringLiteral("engine"),
                                    QStringLiteral("With --by results: use this engine's results (Google, Yahoo, Bing, "
                                                   "DuckDuckGo; repeatable); default every engine that answered."),
                                    QStringLiteral("E"));
    const QCommandLineOption missing(QStringLiteral("missing"),
                                     QStringLiteral("With --by results: print the entries without research, one a "
                                                    "line, instead of the groups."));
    const QCommandLineOption kwdb(QStringLiteral("kwdb"),
                                  QStringLiteral("With --by results: the keyword database (a file or a server "
                                                 "address) whose search volumes decide the strongest keyword; "
                                                 "without it the first in the list is."),
                                  QStringLiteral("DATABASE"));
    if (onProject)
        p.addOptions({by, minShared, depth, mode, engine, missing, kwdb});
    const QList<QPair<QString, QString>> positional =
        onProject ? QList<QPair<QString, QString>>{kFileArg, kListArg} : QList<QPair<QString, QString>>{kInputArg};
    QString description = QStringLiteral(
        "Groups the entries by the words they share: a word (not a stop word, not a word of the base keyword) in "
        "at least --min entries forms a group, and each entry joins the group of its rarest such word; the rest "
        "are \"(ungrouped)\". Prints CSV lines \"group,keyword\".");
    if (onProject)
        description += QStringLiteral(
            " With --by results, the entries are grouped by the result addresses their research kept: a group is "
            "named by its strongest keyword (highest volume in --kwdb, else the first in the list), the entries "
            "sharing with nobody are \"(ungrouped)\" and those without research \"(not researched)\".");
    // A project needs exactly FILE and LIST (2 to 2); text takes 0 or 1 inputs.
    if (int rc = Cli::Parse(p, command, description, args, positional, onProject ? 2 : 0, int(positional.size()));
        rc >= 0)
        return rc;
    bool ok = false;
    // --min defaults to "3"; anything that is not an integer of at least 1, such as "0" or "x", is
    // a usage error.
    const int minShare = p.value(min).toInt(&ok);
    if (!ok || minShare < 1)
        return Cli::Usage(QStringLiteral("--min needs a number of 1 or more"));
    // --by is read only for a project; byResults stays false for text group.
    const bool byResults = onProject && p.value(by) == u"results";
    if (onProject && !byResults && p.value(by) != u"words")
        return Cli::Usage(QStringLiteral("--by takes words or results"));
    CResultGroupOptions resultOptions;
    if (byResults) {
        resultOptions.m_nMinShared = p.value(minShared).toInt(&ok);
        if (!ok || resultOptions.m_nMinShared < 1)
            return Cli::Usage(QStringLiteral("--min-shared needs a number of 1 or more"));
        resultOptions.m_nDepth = p.value(depth).toInt(&ok);
        if (!ok || resultOptions.m_nDepth < 1)
            return Cli::Usage(QStringLiteral("--depth needs a number of 1 or more"));
        if (p.value(mode) != u"soft" && p.value(mode) != u"hard")
            return Cli::Usage(QStringLiteral("--mode takes soft or hard"));
        resultOptions.m_Mode = p.value(mode) == u"hard" ? ResultGroupMode::Hard : ResultGroupMode::Soft;
        // values returns every --engine given, in order, so the option can repeat.
        resultOptions.m_Engines = p.values(engine);
    } else if (onProject) {
        // Without --by results, a result-only option is rejected rather than ignored: "--depth 5"
        // gives "--depth goes with --by results", the name being the option's first name.
        for (const QCommandLineOption* o : {&minShared, &depth, &mode, &engine, &missing, &kwdb})
            if (p.isSet(*o))
                return Cli::Usage(QStringLiteral("--%1 goes with --by results").arg(o->names().first()));
    }

    const QStringList a = p.positionalArguments();
    COrmondDoc doc;
    QString inputText;
    QStringList list;
    if (onProject) {
        // OpenProject and ResolveList have already printed their errors, so only the status is
        // returned.
        if (!Cli::OpenProject(doc, a[0]))
            return ExitFailed;
        const CUndoStringArray* projectList = Cli::ResolveList(doc, a[1]);
        if (!projectList)
            return ExitUsage;
        list = *projectList;
    } else {
        // No INPUT argument means standard input, the same as "-".
        if (!Cli::ReadListText(a.isEmpty() ? QStringLiteral("-") : a[0], inputText))
            return ExitFailed;
        list = Cli::SplitSharedLines(inputText);
    }
    CKeywordGrouping grouping;
    if (byResults) {
        // Stays empty without --kwdb. With it, it holds one value per list entry in list order, -1
        // where the database gives no usable volume.
        QList<qint64> volumes;
        if (p.isSet(kwdb)) {
            CKeywordDatabase db;
            if (!Cli::OpenKeywordDatabase(db, p.value(kwdb)))
                return ExitFailed;
            volumes.reserve(list.size());
            for (const QString& keyword : std::as_const(list)) {
                bool known = false;
                // A value that does not convert to a number, or a negative one, becomes -1.
                const qint64 v = db.GetKeywordValue(keyword, KwdbColumns::AvgSearchVolume).toLongLong(&known);
                volumes << (known && v >= 0 ? v : -1);
            }
        }
        CResultGrouping byAddress;
        {
            CTerminalProgress progress(p.isSet(quiet));
            byAddress =
                GroupByResults(list, ResultCellsOf(list, doc.m_ResearchTable), volumes, resultOptions, &progress);
        }
        // --missing writes only the entries without research and skips the grouping output
        // entirely.
        if (p.isSet(missing))
            return Cli::WriteLines(byAddress.m_NotResearched, nullptr, p.value(out)) ? ExitOk : ExitFailed;
        grouping = std::move(byAddress.m_Grouping);
    } else {
        CTerminalProgress progress(p.isSet(quiet));
        // The bar lives only inside this else block, so it too is erased before the output. The
        // base keyword is empty when --base is left out.
        grouping = GroupKeywords(list, p.value(base), minShare, SplitTerms(StopWordList), &progress);
    }
    QStringList lines;
    // --summary gives a header and then one name-tab-size row per group, e.g. "shoes\t12".
    if (p.isSet(summary)) {
        lines << QStringLiteral("group\tsize");
        for (const CKeywordGroup& g : grouping.m_Groups)
            lines << g.m_strName + u'\t' + QString::number(g.m_Entries.size());
    } else {
        // Without --raw, cells are guarded as the --raw help describes. The CSV text is split into
        // lines so WriteLines can write them like any other line list.
        lines = GroupingCsv(grouping, p.isSet(raw) ? CsvText::Cells::Raw : CsvText::Cells::Guarded).split(u'\n');
        // split yields one more piece than the text has line breaks; the last piece is dropped,
        // which is empty when the CSV ends with a line break.
        lines.removeLast();
    }
    // p.value(out) is empty when --out is not given.
    return Cli::WriteLines(lines, nullptr, p.value(out)) ? ExitOk : ExitFailed;
}

// Prints the entries of LIST blocked by the project's negative keywords. With --remove it then
// takes them out through ApplyListOutcome and saves the project; without --remove no save is made.
int RunNegatives(const QStringList& args) {
    QCommandLineParser p;
    const QCommandLineOption remove(QStringLiteral("remove"),
                                    QStringLiteral("Also remove the blocked entries from the list and save."));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("No progress bar."));
    p.addOptions({remove, quiet});
    if (int rc = Cli::Parse(p, QStringLiteral("list negatives"),
                            QStringLiteral("Prints the entries of LIST that the entries of \"My Negative "
                                           "Keywords\" would block, as TSV lines \"keyword<TAB>negative\" "
                                           "after a header: \"phrase\" blocks the words together in order, "
                                           "[exact] exactly those words, anything else all its words in any "
                                           "order (A-Z case ignored)."),
                            args, {kFileArg, kListArg}, 2, 2);
        rc >= 0)
        return rc;
    const QStringList a = p.positionalArguments();
    COrmondDoc doc;
    if (!Cli::OpenProject(doc, a[0]))
        return ExitFailed;
    CUndoStringArray* list = Cli::ResolveList(doc, a[1]);
    if (!list)
        return ExitUsage;
    // In each blocked entry, m_nNegative indexes this list and m_nEntry indexes LIST, as the
    // printing below reads them.
    const QStringList negatives = *doc.GetKeywordList(QStringLiteral("My Negative Keywords"));
    CNegativeCheck check;
    {
        CTerminalProgress progress(p.isSet(quiet));
        check = FindBlockedEntries(*list, negatives, &progress);
    }
    // A header comes first, then one row per blocked entry. TsvField turns tabs and line breaks
    // inside entries into spaces, so each row keeps exactly two fields.
    Cli::OutLine(QStringLiteral("keyword\tnegative"));
    for (const CBlockedEntry& b : check.m_Blocked)
        Cli::OutLine(Cli::TsvField(list->at(b.m_nEntry)) + u'\t' + Cli::TsvField(negatives.at(b.m_nNegative)));
    // The report is flushed before the save, so it is out even when saving fails.
    Cli::FlushOut();
    // Saves only when --remove is set and something was blocked, so an unchanged project is not
    // rewritten.
    if (p.isSet(remove) && !check.m_Blocked.isEmpty()) {
        ApplyListOutcome(doc, *list, RemoveBlockedEntries(*list, check));
        if (!Cli::SaveProject(doc))
            return ExitFailed;
    }
    return ExitOk;
}

} // namespace

// The first two entries share RunGroup and differ only in its onProject flag.
QList<CliCommand> GroupCommands() {
    return {
        {QStringLiteral("list group"), QStringLiteral("Group a project list's entries by shared words."),
         [](const QStringList& args) { return RunGroup(true, args); }},
        {QStringLiteral("text group"), QStringLiteral("Group the lines of a list by shared words."),
         [](const QStringList& args) { return RunGroup(false, args); }},
        {QStringLiteral("list negatives"),
         QStringLiteral("Entries of a list that the negative keywords would block."), RunNegatives},
    };
}
