// lexo list OP FILE LIST and lexo text OP [INPUT]: every list operation, on a
// project's list or on a plain list of lines. Both command sets are made from
// the catalogue of list operations.
#include "cli/CLineFileReader.h"
#include "cli/CLineFileWriter.h"
#include "cli/CliSupport.h"
#include "cli/LineFiles.h"
#include "cli/Utf8LineFilter.h"

#include "core/lists/ListEditing.h"
#include "core/lists/ListExport.h"
#include "core/lists/ListOpCatalogue.h"
#include "core/project/COrmondDoc.h"
#include "core/util/CaseFold.h"

#include <QCommandLineParser>
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <malloc.h>

namespace {

// ---- Options -------------------------------------------------------------

struct CChoice {
    // A name view built from a u"" literal in the option table, compared ignoring ASCII case.
    QStringView m_strName;
    // The code stored in the target field when the name matches.
    int m_nCode;
};

// Reads a named choice; returns -1, or the usage exit code after saying why.
int ReadChoice(const char* option, const QString& value, std::initializer_list<CChoice> choices, int& code) {
    // Names are gathered only for the error message, so it lists every allowed value when nothing
    // matches.
    QStringList names;
    for (const CChoice& c : choices) {
        // For example, "--by Alpha" matches "alpha". "--by size" fails with: unknown value "size":
        // use alpha, words, length.
        if (AsciiCase::Equal(value, c.m_strName)) {
            code = c.m_nCode;
            return -1;
        }
        names << c.m_strName.toString();
    }
    return Cli::Usage(QStringLiteral("--%1: unknown value \"%2\": use %3")
                          .arg(QLatin1String(option), value, names.join(QStringLiteral(", "))));
}

// The texts of repeated options, then of the files named, one term a line.
int ReadTermTexts(const QStringList& values, QString& into, bool files) {
    // Appends each value, or the text of each named file, followed by a newline. For example,
    // "--term red --term blue" adds "red\nblue\n" to the terms text.
    for (const QString& v : values) {
        QString text;
        // An unreadable term file ends the command with ExitFailed; ReadTextInput has already
        // printed the reason.
        if (files && !Cli::ReadTextInput(v, text))
            return ExitFailed;
        into += files ? text : v;
        into += u'\n';
    }
    // -1 follows the table's convention for "stored, go on".
    return -1;
}

// One option: the parameter it fills, its name and help, and its reader.
struct COptionSpec {
    // Several options can fill one parameter (for example --term and --term-file). The first entry
    // in table order is that parameter's main option.
    ListOpParam m_eParam;
    const char* m_pszName;
    const char* m_pszValue; // null for a switch
    // Plain ASCII help text, wrapped in QLatin1String when the parser options are built.
    const char* m_pszHelp;
    // Stores the option's values; returns -1, or the exit code after saying why.
    int (*m_pfnRead)(const QStringList& values, CListOpParams& p);
};

// Options of one parameter follow each other, the main one first.
const COptionSpec kOptions[] = {
    {ParamCompare, "compare", "C", "less, equal or more: how the word count compares with --count.",
     [](const QStringList& v, CListOpParams& p) {
         // v.last(): when a single-value option is repeated, the last occurrence wins.
         return ReadChoice("compare", v.last(),
                           {{u"less", CompareLess}, {u"equal", CompareEqual}, {u"more", CompareMore}},
                           p.m_nComparison);
     }},
    {ParamCount, "count", "N",
     "The number of words (words are separated by spaces; the first 256 characters count).",
     [](const QStringList& v, CListOpParams& p) {
         bool ok = false;
         p.m_nCount = v.last().toInt(&ok);
         // Must parse as an int and be 0 or more. "-1" and "two" are both refused.
         return ok && p.m_nCount >= 0
                    ? -1
                    : Cli::Usage(
                          QStringLiteral("--count: \"%1\" is not a whole number of 0 or more").arg(v.last()));
     }},
    {ParamPosition, "position", "P",
     "start, end, middle, anywhere or start-or-end: where a term or character must stand.",
     [](const QStringList& v, CListOpParams& p) {
         return ReadChoice("position", v.last(),
                           {{u"start", PositionStart},
                            {u"end", PositionEnd},
                            {u"middle", PositionMiddle},
                            {u"anywhere", PositionAnywhere},
                            {u"start-or-end", PositionStartOrEnd}},
                           p.m_nPosition);
     }},
    {ParamTerms, "term", "T",
     "A term (repeat for more). A term is any run of characters, not only a whole word.",
     [](const QStringList& v, CListOpParams& p) { return ReadTermTexts(v, p.m_strTerms, false); }},
    {ParamTerms, "term-file", "FILE", "More terms from a text file, one per line.",
     [](const QStringList& v, CListOpParams& p) { return ReadTermTexts(v, p.m_strTerms, true); }},
    {ParamChars, "chars", "S", "The characters to remove (fewer than 1000).",
     [](const QStringList& v, CListOpParams& p) {
         p.m_strChars = v.last();
         // Accepts 1 to 999 characters: an empty value and a value of 1000 or more both fail.
         return !p.m_strChars.isEmpty() && p.m_strChars.size() < 1000
                    ? -1
                    : Cli::Usage(QStringLiteral("--chars: give 1 to 999 characters"));
     }},
    {ParamFind, "find", "F", "The text to look for (exact, case-sensitive).",
     [](const QStringList& v, CListOpParams& p) {
         p.m_strFind = v.last();
         // An empty search text is refused here.
         return p.m_strFind.isEmpty() ? Cli::Usage(QStringLiteral("--find: the text must not be empty")) : -1;
     }},
    {ParamWith, "with", "R", "The text to put in its place.",
     [](const QStringList& v, CListOpParams& p) {
         p.m_strWith = v.last();
         // An empty replacement is refused. The message points to remove-substrings for cutting
         // text out.
         return p.m_strWith.isEmpty()
                    ? Cli::Usage(QStringLiteral(
                          "--with: the text must not be empty (remove-substrings cuts text out)"))
                    : -1;
     }},
    {ParamSortBy, "by", "KEY",
     "alpha (alphabetical ignoring case, A-Z only), words (word count) or length (at most 256 counted).",
     [](const QStringList& v, CListOpParams& p) {
         return ReadChoice(
             "by", v.last(),
             {{u"alpha", SortAlphabetical}, {u"words", SortByWordCount}, {u"length", SortByLength}},
             p.m_nSortColumn);
     }},
    {ParamDescending, "desc", nullptr, "Descending order.",
     [](const QStringList&, CListOpParams& p) {
         // A switch: it only flips the order to descending and reads no value.
         p.m_bAscending = false;
         return -1;
     }},
    {ParamAt, "at", "WHERE", "start or end: where the words go.",
     [](const QStringList& v, CListOpParams& p) {
         return ReadChoice("at", v.last(), {{u"start", PositionStart}, {u"end", PositionEnd}}, p.m_nAt);
     }},
    {ParamWords, "word", "W",
     "A word to append (repeat for more). No space is put between word and entry: give the word its own "
     "space where it must stand apart.",
     [](const QStringList& v, CListOpParams& p) { return ReadTermTexts(v, p.m_strWords, false); }},
    {ParamWords, "word-file", "FILE", "More words from a text file, one per line.",
     [](const QStringList& v, CListOpParams& p) { return ReadTermTexts(v, p.m_strWords, true); }},
    {ParamDuplicate, "duplicate", nullptr, "Duplicate characters.",
     [](const QStringList&, CListOpParams& p) {
         // The misspelling switches add bits to one mask. When none is set, RunListOp later widens
         // the mask to MisspellAll.
         p.m_nMisspellKinds |= MisspellDuplicate;
         return -1;
     }},
    {ParamSwapped, "swapped", nullptr, "Swapped characters.",
     [](const QStringList&, CListOpParams& p) {
         p.m_nMisspellKinds |= MisspellSwapped;
         return -1;
     }},
    {ParamMissing, "missing", nullptr, "Missing characters.",
     [](const QStringList&, CListOpParams& p) {
         p.m_nMisspellKinds |= MisspellMissing;
         return -1;
     }},
    {ParamQwerty, "qwerty", nullptr, "QWERTY keyboard errors.",
     [](const QStringList&, CListOpParams& p) {
         p.m_nMisspellKinds |= MisspellQwerty;
         return -1;
     }},
    {ParamFormat, "format", "FORM",
     "lines: CR LF after each entry; csv: comma and space after each entry (a comma alone when exporting "
     "selected entries); tsv: a tab after each entry.",
     [](const QStringList& v, CListOpParams& p) {
         // The code stored here is the base export form. ExportToFile is later given this code
         // plus one when a selection is active.
         return ReadChoice("format", v.last(),
                           {{u"lines", ExportLinesAll}, {u"csv", ExportCommaAll}, {u"tsv", ExportTabAll}},
                           p.m_nFormat);
     }},
    {ParamSelectedBy, "selected-by", "HOW",
     "words or containing: only the entries that select-words (with --compare and --count) or "
     "select-containing (with --position and --term) picks.",
     [](const QStringList& v, CListOpParams& p) {
         // Choosing a selection makes RunListOp require that selection's own options: --compare
         // and --count for words, --position and --term for containing.
         return ReadChoice("selected-by", v.last(), {{u"words", SelectWords}, {u"containing", SelectTerms}},
                           p.m_nSelection);
     }},
};

// ---- Running one -----------------------------------------------------------

const QPair<QString, QString> kFileArg{QStringLiteral("FILE"), QStringLiteral("The project file (.LXWB).")};
// LIST accepts a list number or a list name; Cli::ResolveList interprets it.
const QPair<QString, QString> kListArg{
    QStringLiteral("LIST"), QStringLiteral("A list: 0 to 4 or its name, e.g. \"My Primary Keywords\".")};
const QPair<QString, QString> kTargetArg{QStringLiteral("LIST2"),
                                         QStringLiteral("The list to append to: 0 to 4 or its name.")};
// The square brackets make INPUT optional in the help text. RunListOp reads standard input when it
// is left out.
const QPair<QString, QString> kInputArg{
    QStringLiteral("[INPUT|-]"),
    QStringLiteral("The list, one entry per line (UTF-8, or UTF-16 with a byte-order mark); standard input "
                   "when left out or \"-\".")};

// Progress of one block of a walk over many, as part of the whole walk.
class CBlockProgress final : public IProgressSink {
public:
    // The total is clamped to at least 1, so SetPosition never divides by zero on an empty list or
    // file.
    CBlockProgress(IProgressSink* sink, qsizetype total)
        : m_pSink(sink), m_nTotal(std::max<qsizetype>(total, 1)) {}
    // Must be called before each block's rewrite: `done` is where the block starts and `size` is
    // its length, both in the total's unit.
    void Begin(qsizetype done, qsizetype size) {
        m_nDone = done;
        m_nSize = size;
    }
    void SetStatusText(const QString& text) override { m_pSink->SetStatusText(text); }
    // Maps a block's percentage onto the whole walk. With a total of 1000, a block at 512 of size
    // 256 and 50% done, the bar shows (512 + 128) * 100 / 1000 = 64.
    void SetPosition(int percent) override {
        m_pSink->SetPosition(int((m_nDone + m_nSize * percent / 100) * 100 / m_nTotal));
    }
    bool IsCancelled() override { return m_pSink->IsCancelled(); }

private:
    IProgressSink* m_pSink;
    qsizetype m_nTotal;
    qsizetype m_nDone = 0;
    qsizetype m_nSize = 0;
};

// Runs a streamed rewrite a block of entries at a time, writing as it goes.
bool RunStreamed(const CListOp& op, const QStringList& list, const CListOpParams& params, IProgressSink* sink,
                 const QString& outPath) {
    // Entries per block, for both the estimate pass and the rewrite pass.
    constexpr qsizetype kBlock = 256;
    // Each block frees what the one before allocated: keep that memory for
    // the next instead of handing it back to the system and faulting it in again.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // n is the entry count. The block arithmetic below runs from 0 to n in steps of kBlock.
    const qsizetype n = list.size();
    // A block whose result would not fit is refused before anything is written.
    if (op.m_pfnEstimate)
        for (qsizetype done = 0; done < n; done += kBlock) {
            // The estimate pass walks the same blocks in the same order as the rewrite pass. For a
            // backward stream with n = 600, those are mid(344, 256), mid(88, 256) and mid(0, 88).
            const qsizetype size = std::min(kBlock, n - done);
            const CListEstimate e = op.m_pfnEstimate(
                list.mid(op.m_eStream == StreamForward ? done : n - done - size, size), params);
            // One block that does not fit stops the command before the output is opened, so
            // nothing is written.
            if (!e.Fits()) {
                Cli::Fail(e.Describe());
                return false;
            }
        }
    // Opened only after every estimate has passed.
    CLineFileWriter out(outPath);
    if (!out.Open())
        return false;
    // For an operation that keeps its entries, the whole input goes out first. Each block then
    // contributes only what it added.
    if (op.m_bKeepsEntries)
        for (const QString& s : list)
            if (!out.Append(s))
                return false;
    CBlockProgress progress(sink, n);
    for (qsizetype done = 0; done < n; done += kBlock) {
        const qsizetype size = std::min(kBlock, n - done);
        // A copy of the block, which the rewrite changes in place.
        QStringList block = list.mid(op.m_eStream == StreamForward ? done : n - done - size, size);
        progress.Begin(done, size);
        const CListOutcome r = op.m_pfnRewrite(block, params, &progress);
        if (r.m_bFailed) {
            Cli::Fail(r.m_strMessage);
            return false;
        }
        // Only the block's last m_nAdded entries are written. For example, if a 256-entry block
        // grows to 300 with m_nAdded 44, entries 256 to 299 go out. For the whole block to be
        // written, m_nAdded must equal its size.
        for (qsizetype i = block.size() - r.m_nAdded; i < block.size(); ++i)
            if (!out.Append(block.at(i)))
                return false;
    }
    // Returns false when the last write or the completion of the output file fails.
    return out.Finish();
}

// Runs an operation that takes each entry alone on the blocks of a list file
// as they are read, writing each block's result before the next is read.
bool RunEachEntry(const CListOp& op, CLineFileReader& in, const CListOpParams& params, IProgressSink* sink,
                  const QString& outPath) {
    // The output is opened before the first block is read, so a bad --out path fails before any
    // work.
    CLineFileWriter out(outPath);
    if (!out.Open())
        return false;
    // Progress in bytes of the file.
    CBlockProgress progress(sink, in.Size());
    QStringList block;
    // `done` is the reader's byte position before Next, so each block's size for the progress bar
    // is the number of bytes that Next consumed.
    for (qint64 done = in.Position(); in.Next(block); done = in.Position()) {
        progress.Begin(done, in.Position() - done);
        const CListOutcome r = op.m_pfnRewrite(block, params, &progress);
        // Returning here skips Finish, so a failed run never completes the output.
        if (r.m_bFailed) {
            Cli::Fail(r.m_strMessage);
            return false;
        }
        // The rewrite changes the block in place, and the whole block is written.
        for (const QString& s : std::as_const(block))
            if (!out.Append(s))
                return false;
    }
    return out.Finish();
}

// remove-containing --position anywhere with a few terms on a UTF-8 list file
// works on the file's bytes; the terms in UTF-8, or none where that does not
// apply (a lone surrogate in a term matches half a character in UTF-16 only).
QByteArrayList InPlaceTerms(const CListOp& op, const CListOpParams& params) {
    // An empty result means the byte-level path does not apply and the caller takes the general
    // one.
    QByteArrayList terms;
    if (op.m_eId != ListOpId::RemoveContaining || params.m_nPosition != PositionAnywhere)
        return terms;
    const QStringList split = SplitTerms(params.m_strTerms);
    // More than Cli::kMaxInPlaceTerms terms also falls back to the general path.
    if (split.size() > Cli::kMaxInPlaceTerms)
        return terms;
    for (const QString& t : split) {
        // One term that is not valid UTF-16 abandons the whole byte path, not just that term.
        if (!t.isValidUtf16())
            return {};
        terms.append(t.toUtf8());
    }
    return terms;
}

// replace on a UTF-8 list file works on the file's bytes too, where the
// texts are whole characters and the text looked for holds no line break
// (which no entry holds).
bool InPlaceReplace(const CListOp& op, const CListOpParams& params) {
    // All conditions must hold: the operation is replace, the search text is non-empty, both texts
    // are valid UTF-16, and the search text holds neither CR nor LF.
    return op.m_eId == ListOpId::Replace && !params.m_strFind.isEmpty() && params.m_strFind.isValidUtf16() &&
           params.m_strWith.isValidUtf16() && !params.m_strFind.contains(u'\n') &&
           !params.m_strFind.contains(u'\r');
}

// The options of a parameter, as indices of kOptions: the main one first.
QList<qsizetype> OptionsFor(ListOpParam param) {
    // Indices come in table order, so the parameter's main option is always first.
    QList<qsizetype> found;
    for (qsizetype k = 0; k < qsizetype(std::size(kOptions)); ++k)
        if (kOptions[k].m_eParam == param)
            found.append(k);
    return found;
}

QString OptionName(qsizetype k) {
    return QLatin1String(kOptions[k].m_pszName);
}

// The main option of a parameter.
QString OptionName(ListOpParam param) {
    // Expects the parameter to have at least one option in kOptions.
    return OptionName(OptionsFor(param).constFirst());
}

// Standard output is flushed first, so the note follows any lines already printed.
void Note(const QString& text) {
    Cli::FlushOut();
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

// Builds the help text: the catalogue's summary and details, the required options (with the other
// options that can stand in for them), and a closing line by operation kind.
QString Description(const CListOp& op, bool onProject) {
    QString d = QStringLiteral("%1 %2").arg(QLatin1String(op.m_pszSummary), QLatin1String(op.m_pszDetails));
    QStringList names;
    QString standIns;
    for (ListOpParam param : op.m_Required) {
        const QList<qsizetype> forms = OptionsFor(param);
        // Only the main option is listed as required. For terms, the help reads "Required:
        // --term." followed by " --term-file may stand in for --term."
        names << QStringLiteral("--") + OptionName(forms.constFirst());
        for (qsizetype k : forms.sliced(1))
            standIns += QStringLiteral(" --%1 may stand in for --%2.")
                            .arg(OptionName(k), OptionName(forms.constFirst()));
    }
    // An export has no standard-output form, so --out is listed as required.
    if (op.m_eKind == ListOpExport)
        names << QStringLiteral("--out");
    if (!names.isEmpty())
        d += QStringLiteral("\nRequired: %1.").arg(names.join(QStringLiteral(", "))) + standIns;
    switch (op.m_eKind) {
    case ListOpRewrite:
        d += onProject ? QStringLiteral("\nSaves the project when the list changed.")
                       : QStringLiteral("\nReads the list (empty lines skipped) and writes the result, one "
                                        "entry per line as UTF-8, to standard output or --out.");
        break;
    case ListOpSelect:
        d += QStringLiteral("\nThe entries are written one per line as UTF-8, to standard output or --out.");
        break;
    case ListOpExport:
    case ListOpCopy:
        break;
    }
    return d;
}

// The options an operation takes: those of each of its parameters, in order.
QList<qsizetype> OptionsOf(const CListOp& op) {
    // The options of required parameters come first, then those of optional ones. This is the
    // order in which RunListOp declares and reads them.
    QList<qsizetype> ids;
    for (ListOpParam param : op.m_Required + op.m_Optional)
        ids += OptionsFor(param);
    return ids;
}

// Runs one operation as "list OP" on a project list or as "text OP" on a plain list. It parses the
// operation's options, checks what is required, then dispatches by kind (rewrite, select, export,
// copy), using streaming paths for large plain lists where the operation allows.
int RunListOp(const CListOp& op, bool onProject, const QStringList& args) {
    const QString command =
        (onProject ? QStringLiteral("list ") : QStringLiteral("text ")) + QLatin1String(op.m_pszName);
    QCommandLineParser parser;
    const QList<qsizetype> ids = OptionsOf(op);
    QList<QCommandLineOption> options;
    // `options` is built in step with `ids`: options[k] belongs to kOptions[ids[k]]. Both the
    // reading loop and `given` rely on that shared index.
    for (qsizetype id : ids) {
        const COptionSpec& s = kOptions[id];
        // An entry with a value name becomes an option that takes a value; one without becomes a
        // switch.
        options.append(s.m_pszValue ? QCommandLineOption(OptionName(id), QLatin1String(s.m_pszHelp),
                                                         QLatin1String(s.m_pszValue))
                                    : QCommandLineOption(OptionName(id), QLatin1String(s.m_pszHelp)));
        parser.addOption(options.last());
    }
    // Where entries are written as lines or as an export file.
    const bool writesFile = !onProject || op.m_eKind == ListOpSelect || op.m_eKind == ListOpExport;
    const QCommandLineOption out(QStringLiteral("out"),
                                 op.m_eKind == ListOpExport
                                     ? QStringLiteral("The file to write; replaced only once complete.")
                                     : QStringLiteral("Write to this file (replaced only once complete) "
                                                      "instead of standard output."),
                                 QStringLiteral("FILE"));
    if (writesFile)
        parser.addOption(out);
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("No progress bar and no messages."));
    parser.addOption(quiet);

    QList<QPair<QString, QString>> positional;
    if (onProject) {
        positional = {kFileArg, kListArg};
        if (op.m_eKind == ListOpCopy)
            positional.append(kTargetArg);
    } else {
        positional = {kInputArg};
    }
    // Project commands need every positional. Text commands need none and allow at most the single
    // INPUT.
    const int minArgs = onProject ? int(positional.size()) : 0;
    if (int rc = Cli::Parse(parser, command, Description(op, onProject), args, positional, minArgs,
                            int(positional.size()));
        rc >= 0)
        return rc;

    // The options, as the dialog would hand them over.
    CListOpParams params;
    // Options are read in declaration order, and the first error ends the command. Options that
    // share a parameter all feed it; for example, --term and --term-file append to the same terms
    // text.
    for (qsizetype k = 0; k < ids.size(); ++k) {
        if (!parser.isSet(options[k]))
            continue;
        if (int rc = kOptions[ids[k]].m_pfnRead(parser.values(options[k]), params); rc >= 0)
            return rc;
    }
    // Misspellings of no kind named are of every kind.
    if (params.m_nMisspellKinds == 0)
        params.m_nMisspellKinds = MisspellAll;
    // A parameter is given when any of its options is set.
    auto given = [&](ListOpParam param) {
        // True when any option of the parameter was given, so --term-file alone counts as giving
        // ParamTerms.
        for (qsizetype k = 0; k < ids.size(); ++k)
            if (kOptions[ids[k]].m_eParam == param && parser.isSet(options[k]))
                return true;
        return false;
    };
    // The chosen selection adds its own options to the required ones. For example, "--selected-by
    // words" requires --compare and --count.
    QList<ListOpParam> required = op.m_Required;
    if (params.m_nSelection == SelectWords)
        required += {ParamCompare, ParamCount};
    else if (params.m_nSelection == SelectTerms)
        required += {ParamPosition, ParamTerms};
    for (ListOpParam param : required)
        if (!given(param))
            return Cli::Usage(QStringLiteral("%1: --%2 is required").arg(command, OptionName(param)));
    // For example, --count given without "--selected-by words" is refused with "--count goes with
    // --selected-by words".
    if (op.m_Optional.contains(ParamSelectedBy)) {
        // Selection options belong to the --selected-by that uses them.
        for (ListOpParam param : {ParamCompare, ParamCount, ParamPosition, ParamTerms})
            if (given(param) && !required.contains(param))
                return Cli::Usage(QStringLiteral("%1: --%2 goes with --selected-by %3")
                                      .arg(command, OptionName(param),
                                           param == ParamCompare || param == ParamCount
                                               ? QStringLiteral("words")
                                               : QStringLiteral("containing")));
    }
    // An option can be present and still leave no term, for example when the only term file is
    // empty.
    if (required.contains(ParamTerms) && SplitTerms(params.m_strTerms).isEmpty())
        return Cli::Usage(QStringLiteral("%1: no term given").arg(command));
    if (required.contains(ParamWords) && SplitTerms(params.m_strWords).isEmpty())
        return Cli::Usage(QStringLiteral("%1: no word given").arg(command));
    // An empty path means standard output wherever lines are written.
    const QString outPath = writesFile ? parser.value(out) : QString();
    if (op.m_eKind == ListOpExport && outPath.isEmpty())
        return Cli::Usage(QStringLiteral("%1: --out is required").arg(command));
    const bool isQuiet = parser.isSet(quiet);

    // The list: a project's, or the lines of the input. Input entries share
    // the input text, which therefore lives as long as they do.
    const QStringList a = parser.positionalArguments();
    // Declared before the branch so that `doc` exists on both paths; only project commands open a
    // file into it.
    const Cli::CCommandDoc opened;
    COrmondDoc& doc = *opened;
    CUndoStringArray* projectList = nullptr;
    QString inputText;
    QStringList inputList;
    if (onProject) {
        if (!Cli::OpenProject(doc, a[0]))
            return ExitFailed;
        projectList = Cli::ResolveList(doc, a[1]);
        if (!projectList)
            return ExitUsage;
    } else {
        // When INPUT is left out, standard input ("-") is used.
        const QString inputPath = a.isEmpty() ? QStringLiteral("-") : a[0];
        // Only operations that handle each entry alone, and only when no selection is active, are
        // streamed from the reader. If the reader cannot open the input, control falls through to
        // reading the whole text below.
        if (op.m_eStream == StreamEachEntry && params.m_nSelection == SelectNone) {
            CLineFileReader reader(inputPath);
            if (reader.Open()) {
                CTerminalProgress progress(isQuiet);
                // The output written whole by `work`, or not at all.
                const auto writeWith = [&outPath](auto&& work) {
                    CLineFileWriter writer(outPath);
                    return writer.Open() && work(writer) && writer.Finish() ? ExitOk : ExitFailed;
                };
                // The byte-level paths take priority over the block-by-block rewrite whenever
                // their conditions hold.
                if (const QByteArrayList terms = InPlaceTerms(op, params); !terms.isEmpty())
                    return writeWith([&](CLineFileWriter& writer) {
                        return Cli::RemoveLinesContaining(reader.Text(), terms, writer, &progress);
                    });
                if (InPlaceReplace(op, params))
                    return writeWith([&](CLineFileWriter& writer) {
                        return Cli::ReplaceInLines(reader.Text(), params.m_strFind.toUtf8(), params.m_strWith.toUtf8(),
                                                   writer, &progress);
                    });
                // The general streamed path, which rewrites and writes each block as it is read.
                return RunEachEntry(op, reader, params, &progress, outPath) ? ExitOk : ExitFailed;
            }
        }
        // The whole input is read. On failure, the reason has already been printed.
        if (!Cli::ReadListText(inputPath, inputText))
            return ExitFailed;
        inputList = Cli::SplitSharedLines(inputText);
    }
    // From here on, `list` is either the project's list itself or the lines of the input.
    QStringList& list = onProject ? *projectList : inputList;
    // Computed before the switch. Export and copy use these rows when a selection is active.
    const RowList rows = SelectedByParams(list, params);
    const bool selected = params.m_nSelection != SelectNone;

    switch (op.m_eKind) {
    case ListOpRewrite: {
        // Forward and backward streaming applies only to plain lists; project lists are always
        // rewritten in one call.
        if (!onProject && (op.m_eStream == StreamForward || op.m_eStream == StreamBackward)) {
            CTerminalProgress progress(isQuiet);
            return RunStreamed(op, list, params, &progress, outPath) ? ExitOk : ExitFailed;
        }
        CListOutcome r;
        {
            CTerminalProgress progress(isQuiet);
            // A project list goes through ApplyListOp with the document. A plain list is rewritten
            // directly in memory.
            r = onProject ? ApplyListOp(doc, *projectList, op, params, &progress).m_Outcome
                          : op.m_pfnRewrite(list, params, &progress);
        }
        if (r.m_bFailed)
            return Cli::Fail(r.m_strMessage);
        // A project is saved only when the list changed. A plain list is always written, even when
        // nothing changed.
        if (onProject ? r.m_bChanged && !Cli::SaveProject(doc) : !Cli::WriteLines(list, nullptr, outPath))
            return ExitFailed;
        // The operation's own message is printed as a note unless --quiet is set; the exit status
        // stays ExitOk.
        if (!isQuiet && !r.m_strMessage.isEmpty())
            Note(r.m_strMessage);
        return ExitOk;
    }
    case ListOpSelect: {
        // Only the chosen rows are written, one per line, to --out or standard output.
        const RowList chosen = op.m_pfnSelect(list, params);
        return Cli::WriteLines(list, &chosen, outPath) ? ExitOk : ExitFailed;
    }
    case ListOpExport: {
        ExportResult r;
        {
            CTerminalProgress progress(isQuiet);
            // The bar's scope closes before any message below is printed.
            r = ExportToFile(list, params.m_nFormat + (selected ? 1 : 0), rows, outPath, &progress);
        }
        if (r == ExportFailed)
            return Cli::Fail(QStringLiteral("%1: the file could not be written").arg(outPath));
        // Writing nothing is not an error: the exit status is still ExitOk.
        if (r == ExportEmpty && !isQuiet)
            Note(QStringLiteral("Nothing to export: no file written."));
        return ExitOk;
    }
    case ListOpCopy: {
        // The third positional names the list that receives the entries.
        CUndoStringArray* target = Cli::ResolveList(doc, a[2]);
        if (!target)
            return ExitUsage;
        // Copying a list onto itself is refused as a usage error.
        if (target == projectList)
            return Cli::Usage(QStringLiteral("%1: LIST2 is the list itself").arg(command));
        const CListOutcome r =
            ApplyListOutcome(doc, *target, ExportToList(list, target, selected, rows)).m_Outcome;
        // When the target did not change, the project is not saved.
        if (!r.m_bChanged)
            return ExitOk;
        return Cli::SaveProject(doc) ? ExitOk : ExitFailed;
    }
    }
    // Reached only if the kind matches no case above.
    return ExitOk;
}

} // namespace

// Builds the project ("list") commands first, then the plain-list ("text") commands, from the same
// catalogue. Each op is captured by reference, so the catalogue entries must outlive the returned
// commands.
QList<CliCommand> ListOpCommands() {
    QList<CliCommand> commands;
    for (bool onProject : {true, false}) {
        for (const CListOp& op : ListOps()) {
            if (!onProject && op.m_eKind == ListOpCopy)
                continue; // a plain list has no other list to copy to
            commands.append({(onProject ? QStringLiteral("list ") : QStringLiteral("text ")) +
                                 QLatin1String(op.m_pszName),
                             QLatin1String(op.m_pszSummary), [&op, onProject](const QStringList& args) {
                                 return RunListOp(op, onProject, args);
                             }});
        }
    }
    return commands;
}
