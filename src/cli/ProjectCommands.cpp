/*
 * Defines four subcommands that create, describe, print and extend project files, and returns them
 * with their one-line help from ProjectCommands. Each handler builds its own QCommandLineParser
 * and lets Cli::Parse deal with help and argument counts. It then creates or opens a COrmondDoc
 * and reports through the Cli helpers. The reading commands print and return. List add changes one
 * list in memory and only then writes the whole project back.
 */
#include "cli/CliSupport.h"

#include "core/lists/ListEditing.h"
#include "core/lists/ListOpCatalogue.h"
#include "core/project/COrmondDoc.h"
#include "core/util/CaseFold.h"

#include <QFileInfo>

namespace {

// Positional-argument descriptions as name and help-text pairs, shared by the commands so FILE and
// LIST read the same in every command's help.
const QPair<QString, QString> kFileArg{QStringLiteral("FILE"), QStringLiteral("The project file (.LXWB).")};
const QPair<QString, QString> kListArg{
    QStringLiteral("LIST"), QStringLiteral("A list: 0 to 4 or its name, e.g. \"My Primary Keywords\".")};

// The existence check comes before the region check, so an existing file without --force is
// reported even when the region is also bad.
int ProjectNew(const QStringList& args) {
    QCommandLineParser p;
    const QCommandLineOption region(QStringLiteral("region"),
                                    QStringLiteral("Market region of the project: us, de or it."),
                                    QStringLiteral("CODE"));
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Replace an existing file."));
    p.addOptions({region, force});
    // A non-negative rc is an exit code to return at once; a negative one means parsing succeeded.
    // The two numbers are the fewest and most positional arguments, here exactly one FILE.
    if (int rc = Cli::Parse(p, QStringLiteral("project new"),
                            QStringLiteral("Creates an empty project file."), args, {kFileArg}, 1, 1);
        rc >= 0)
        return rc;
    const QString path = p.positionalArguments().first();
    if (QFileInfo::exists(path) && !p.isSet(force))
        return Cli::Fail(QStringLiteral("%1: file exists (use --force to replace it)").arg(path));
    COrmondDoc doc;
    if (p.isSet(region)) {
        const QString code = p.value(region);
        bool known = false;
        // The match ignores ASCII case, so "DE" is accepted. The code is then stored as typed, not
        // lowered.
        for (const char16_t* r : {u"us", u"de", u"it"})
            known = known || AsciiCase::Equal(code, QStringView(r));
        if (!known)
            return Cli::Usage(QStringLiteral("unknown region \"%1\": use us, de or it").arg(code));
        doc.SetMarketRegion(code);
    }
    // Saving is the only write to disk. When no region is given, the document keeps whatever
    // region a new COrmondDoc starts with.
    const COrmondDoc::Result r = doc.SaveDocument(path);
    if (!r.ok)
        return Cli::Fail(QStringLiteral("%1: %2").arg(path, r.message));
    return ExitOk;
}

int ProjectInfo(const QStringList& args) {
    QCommandLineParser p;
    if (int rc = Cli::Parse(p, QStringLiteral("project info"),
                            QStringLiteral("Shows the region, the lists, the research table and the trends "
                                           "caches of a project."),
                            args, {kFileArg}, 1, 1);
        rc >= 0)
        return rc;
    // The document comes from Cli::CCommandDoc through operator*, and the handler works on a
    // reference to it.
    const Cli::CCommandDoc opened;
    COrmondDoc& doc = *opened;
    if (!Cli::OpenProject(doc, p.positionalArguments().first()))
        return ExitFailed;
    Cli::OutLine(QStringLiteral("Region: %1").arg(doc.GetMarketRegion()));
    // Prints every list slot from 0 to kListCount - 1 as its index, its fixed name from ListNames
    // and its entry count.
    for (int i = 0; i < COrmondDoc::kListCount; ++i)
        Cli::OutLine(QStringLiteral("List %1: %2: %3")
                         .arg(i)
                         .arg(COrmondDoc::ListNames()[size_t(i)])
                         .arg(doc.GetKeywordList(i)->size()));
    // Only counts are shown: the research table's rows and headings, then the row counts of the
    // two trends caches.
    Cli::OutLine(QStringLiteral("Research table: %1 rows, %2 columns")
                     .arg(doc.m_ResearchTable.GetRowCount())
                     .arg(doc.m_ResearchTable.GetHeadingCount()));
    Cli::OutLine(QStringLiteral("Top searches cache: %1 rows").arg(doc.m_GhsTrendsCache.GetRowCount()));
    Cli::OutLine(QStringLiteral("Top trends cache: %1 rows").arg(doc.m_TrendsCache.GetRowCount()));
    // Called once after the last OutLine of the command, before the exit code is returned.
    Cli::FlushOut();
    return ExitOk;
}

int ListShow(const QStringList& args) {
    QCommandLineParser p;
    if (int rc = Cli::Parse(p, QStringLiteral("list show"),
                            QStringLiteral("Prints the entries of a list, one per line."), args,
                            {kFileArg, kListArg}, 2, 2);
        rc >= 0)
        return rc;
    const Cli::CCommandDoc opened;
    COrmondDoc& doc = *opened;
    if (!Cli::OpenProject(doc, p.positionalArguments()[0]))
        return ExitFailed;
    // ResolveList takes an index or a list name. A null result ends with ExitUsage, and nothing is
    // printed here.
    const CUndoStringArray* list = Cli::ResolveList(doc, p.positionalArguments()[1]);
    if (!list)
        return ExitUsage;
    // Entries print in stored order, one per line, empty ones included.
    for (const QString& s : *list)
        Cli::OutLine(s);
    Cli::FlushOut();
    return ExitOk;
}

int ListAdd(const QStringList& args) {
    QCommandLineParser p;
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Show no progress bar."));
    p.addOption(quiet);
    if (int rc =
            Cli::Parse(p, QStringLiteral("list add"),
                       QStringLiteral("Adds the lines of a text file (UTF-8, or UTF-16 with a byte-order "
                                      "mark) to a list, as the Add command does, and saves the project."),
                       args,
                       {kFileArg,
                        kListArg,
                        {QStringLiteral("[TEXTFILE|-]"), QStringLiteral("The text; standard input when "
                                                                        "left out or \"-\".")}},
                       2, 3);
        rc >= 0)
        return rc;
    // a[0] is the project file, a[1] the list, and a[2], when given, the text source.
    const QStringList a = p.positionalArguments();
    const Cli::CCommandDoc opened;
    COrmondDoc& doc = *opened;
    if (!Cli::OpenProject(doc, a[0]))
        return ExitFailed;
    CUndoStringArray* list = Cli::ResolveList(doc, a[1]);
    if (!list)
        return ExitUsage;
    QString text;
    // With no third argument the text comes from standard input, the same as an explicit "-". A
    // failed read returns before the document changes.
    if (!Cli::ReadTextInput(a.size() > 2 ? a[2] : QStringLiteral("-"), text))
        return ExitFailed;
    // The --quiet flag goes to the progress display, and the add itself runs either way.
    CTerminalProgress progress(p.isSet(quiet));
    // The text is split on ListTexts::kKeywordDelimiters and matched against the chosen list, and
    // ApplyListOutcome applies the outcome to the document. Nothing is written before this point,
    // so an unknown list or a failed read leaves the file untouched.
    ApplyListOutcome(doc, *list, AddKeywordsFromText(text, *list, ListTexts::kKeywordDelimiters, &progress));
    return Cli::SaveProject(doc) ? ExitOk : ExitFailed;
}

} // namespace

// Each entry pairs the command words as typed, the summary for general help and the handler.
QList<CliCommand> ProjectCommands() {
    return {
        {QStringLiteral("project new"), QStringLiteral("Create an empty project file."), ProjectNew},
        {QStringLiteral("project info"), QStringLiteral("Show what a project holds."), ProjectInfo},
        {QStringLiteral("list show"), QStringLiteral("Print the entries of a list."), ListShow},
        {QStringLiteral("list add"), QStringLiteral("Add lines of text to a list."), ListAdd},
    };
}
