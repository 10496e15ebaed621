// lexo list OP FILE LIST and lexo text OP [INPUT]: every list operation, on a
// project's list or on a plain list of lines. Both command sets are made from
// one table of operations.
#include "cli/CLineFileReader.h"
#include "cli/CLineFileWriter.h"
#include "cli/CliSupport.h"
#include "cli/LineFiles.h"

#include "core/lists/ListCleaning.h"
#include "core/lists/ListEditing.h"
#include "core/lists/ListExport.h"
#include "core/lists/ListModifying.h"
#include "core/lists/ListSelecting.h"
#include "core/project/COrmondDoc.h"
#include "core/util/CaseFold.h"

#include <QCommandLineParser>
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <malloc.h>

namespace {

enum SelectionKind : int { SelectNone = -1, SelectWords = 0, SelectTerms = 1 };

// What a dialog would collect, gathered from the options.
struct COpParams {
    int m_nComparison = -1;
    int m_nCount = 0;
    int m_nPosition = -1;
    QString m_strTerms; // typed text: terms one per line
    QString m_strChars;
    QString m_strFind;
    QString m_strWith;
    int m_nSortColumn = -1;
    bool m_bAscending = true;
    int m_nAt = -1;
    QString m_strWords;
    int m_nMisspellKinds = 0;
    int m_nFormat = -1; // the "all" form of lines, csv or tsv
    int m_nSelection = SelectNone;
};

// ---- Options -------------------------------------------------------------

enum OptionId : int {
    OptCompare,
    OptCount,
    OptPosition,
    OptTerm,
    OptTermFile,
    OptChars,
    OptFind,
    OptWith,
    OptBy,
    OptDesc,
    OptAt,
    OptWord,
    OptWordFile,
    OptDuplicate,
    OptSwapped,
    OptMissing,
    OptQwerty,
    OptFormat,
    OptSelectedBy,
    kOptionCount
};

struct CChoice {
    QStringView m_strName;
    int m_nCode;
};

// Reads a named choice; returns -1, or the usage exit code after saying why.
int ReadChoice(const char* option, const QString& value, std::initializer_list<CChoice> choices, int& code) {
    QStringList names;
    for (const CChoice& c : choices) {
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
    for (const QString& v : values) {
        QString text;
        if (files && !Cli::ReadTextInput(v, text))
            return ExitFailed;
        into += files ? text : v;
        into += u'\n';
    }
    return -1;
}

struct COptionSpec {
    const char* m_pszName;
    const char* m_pszValue; // null for a switch
    const char* m_pszHelp;
    // Stores the option's values; returns -1, or the exit code after saying why.
    int (*m_pfnRead)(const QStringList& values, COpParams& p);
};

const COptionSpec kOptions[kOptionCount] = {
    {"compare", "C", "less, equal or more: how the word count compares with --count.",
     [](const QStringList& v, COpParams& p) {
         return ReadChoice("compare", v.last(),
                           {{u"less", CompareLess}, {u"equal", CompareEqual}, {u"more", CompareMore}},
                           p.m_nComparison);
     }},
    {"count", "N", "The number of words (words are separated by spaces; the first 256 characters count).",
     [](const QStringList& v, COpParams& p) {
         bool ok = false;
         p.m_nCount = v.last().toInt(&ok);
         return ok && p.m_nCount >= 0
                    ? -1
                    : Cli::Usage(
                          QStringLiteral("--count: \"%1\" is not a whole number of 0 or more").arg(v.last()));
     }},
    {"position", "P", "start, end, middle, anywhere or start-or-end: where a term or character must stand.",
     [](const QStringList& v, COpParams& p) {
         return ReadChoice("position", v.last(),
                           {{u"start", PositionStart},
                            {u"end", PositionEnd},
                            {u"middle", PositionMiddle},
                            {u"anywhere", PositionAnywhere},
                            {u"start-or-end", PositionStartOrEnd}},
                           p.m_nPosition);
     }},
    {"term", "T", "A term (repeat for more). A term is any run of characters, not only a whole word.",
     [](const QStringList& v, COpParams& p) { return ReadTermTexts(v, p.m_strTerms, false); }},
    {"term-file", "FILE", "More terms from a text file, one per line.",
     [](const QStringList& v, COpParams& p) { return ReadTermTexts(v, p.m_strTerms, true); }},
    {"chars", "S", "The characters to remove (fewer than 1000).",
     [](const QStringList& v, COpParams& p) {
         p.m_strChars = v.last();
         return !p.m_strChars.isEmpty() && p.m_strChars.size() < 1000
                    ? -1
                    : Cli::Usage(QStringLiteral("--chars: give 1 to 999 characters"));
     }},
    {"find", "F", "The text to look for (exact, case-sensitive).",
     [](const QStringList& v, COpParams& p) {
         p.m_strFind = v.last();
         return p.m_strFind.isEmpty() ? Cli::Usage(QStringLiteral("--find: the text must not be empty")) : -1;
     }},
    {"with", "R", "The text to put in its place.",
     [](const QStringList& v, COpParams& p) {
         p.m_strWith = v.last();
         return p.m_strWith.isEmpty()
                    ? Cli::Usage(QStringLiteral(
                          "--with: the text must not be empty (remove-substrings cuts text out)"))
                    : -1;
     }},
    {"by", "KEY",
     "alpha (alphabetical ignoring case, A-Z only), words (word count) or length (at most 256 counted).",
     [](const QStringList& v, COpParams& p) {
         return ReadChoice(
             "by", v.last(),
             {{u"alpha", SortAlphabetical}, {u"words", SortByWordCount}, {u"length", SortByLength}},
             p.m_nSortColumn);
     }},
    {"desc", nullptr, "Descending order.",
     [](const QStringList&, COpParams& p) {
         p.m_bAscending = false;
         return -1;
     }},
    {"at", "WHERE", "start or end: where the words go.",
     [](const QStringList& v, COpParams& p) {
         return ReadChoice("at", v.last(), {{u"start", PositionStart}, {u"end", PositionEnd}}, p.m_nAt);
     }},
    {"word", "W",
     "A word to append (repeat for more). No space is put between word and entry: give the word its own "
     "space where it must stand apart.",
     [](const QStringList& v, COpParams& p) { return ReadTermTexts(v, p.m_strWords, false); }},
    {"word-file", "FILE", "More words from a text file, one per line.",
     [](const QStringList& v, COpParams& p) { return ReadTermTexts(v, p.m_strWords, true); }},
    {"duplicate", nullptr, "Duplicate characters.",
     [](const QStringList&, COpParams& p) {
         p.m_nMisspellKinds |= MisspellDuplicate;
         return -1;
     }},
    {"swapped", nullptr, "Swapped characters.",
     [](const QStringList&, COpParams& p) {
         p.m_nMisspellKinds |= MisspellSwapped;
         return -1;
     }},
    {"missing", nullptr, "Missing characters.",
     [](const QStringList&, COpParams& p) {
         p.m_nMisspellKinds |= MisspellMissing;
         return -1;
     }},
    {"qwerty", nullptr, "QWERTY keyboard errors.",
     [](const QStringList&, COpParams& p) {
         p.m_nMisspellKinds |= MisspellQwerty;
         return -1;
     }},
    {"format", "FORM",
     "lines: CR LF after each entry; csv: comma and space after each entry (a comma alone when exporting "
     "selected entries); tsv: a tab after each entry.",
     [](const QStringList& v, COpParams& p) {
         return ReadChoice("format", v.last(),
                           {{u"lines", ExportLinesAll}, {u"csv", ExportCommaAll}, {u"tsv", ExportTabAll}},
                           p.m_nFormat);
     }},
    {"selected-by", "HOW",
     "words or containing: only the entries that select-words (with --compare and --count) or "
     "select-containing (with --position and --term) picks.",
     [](const QStringList& v, COpParams& p) {
         return ReadChoice("selected-by", v.last(), {{u"words", SelectWords}, {u"containing", SelectTerms}},
                           p.m_nSelection);
     }},
};

// ---- The operations --------------------------------------------------------

enum OpKind {
    KindRewrite, // changes the list
    KindSelect,  // prints the chosen entries
    KindExport,  // writes a file in an export form
    KindCopy,    // appends to another list of the project
};

using RewriteFn = CListOutcome (*)(QStringList& list, const COpParams& p, IProgressSink* sink);
using SelectFn = RowList (*)(const QStringList& list, const COpParams& p);
using EstimateFn = CListEstimate (*)(const QStringList& list, const COpParams& p);

// A rewrite whose result is the list (or nothing of it) followed by what each
// entry alone gives, in entry order or from the last entry to the first, can
// run on the entries a block at a time and write each block's part at once:
// the output is the same, and only a block's new entries are ever held.
// StreamEachEntry: each entry alone decides whether it stays and what it
// becomes, in its place and without a message, so `lexo text` reads, runs
// and writes a block of lines at a time and never holds the whole list.
enum StreamOrder { StreamNone, StreamForward, StreamBackward, StreamEachEntry };

struct CListOp {
    const char* m_pszName;
    const char* m_pszSummary;
    const char* m_pszDetails;
    OpKind m_eKind;
    QList<OptionId> m_Required;
    QList<OptionId> m_Optional;
    RewriteFn m_pfnRewrite = nullptr;
    SelectFn m_pfnSelect = nullptr;
    StreamOrder m_eStream = StreamNone;
    bool m_bKeepsEntries = true; // streamed: the entries themselves come first
    // Streamed multiplications: what a block would add, checked for every
    // block before anything is written.
    EstimateFn m_pfnEstimate = nullptr;
};

RowList SelectWordsFn(const QStringList& list, const COpParams& p) {
    return SelectByWordCount(list, p.m_nCount, p.m_nComparison);
}

RowList SelectTermsFn(const QStringList& list, const COpParams& p) {
    return SelectContaining(list, p.m_strTerms, p.m_nPosition);
}

const QList<OptionId> kSelectionOptions{OptSelectedBy, OptCompare, OptCount, OptPosition, OptTerm};

const QList<CListOp>& ListOps() {
    static const QList<CListOp> ops{
        {"dedupe",
         "Trim entries, collapse spaces, remove duplicates.",
         "Trims tabs, line breaks and spaces from both ends of every entry, collapses runs of spaces, sorts "
         "the list ignoring case (A-Z only) and keeps the first of each group of equal entries. Says how "
         "many "
         "were removed.",
         KindRewrite,
         {},
         {},
         [](QStringList& l, const COpParams&, IProgressSink* s) { return RemoveDuplicateKeywords(l, s); }},
        {"delete-all",
         "Delete every entry.",
         "No question is asked: running the command is the confirmation.",
         KindRewrite,
         {},
         {},
         [](QStringList& l, const COpParams&, IProgressSink*) { return DeleteAll(l, true); }},
        {"remove-words",
         "Delete entries by word count.",
         "Deletes the entries whose word count (ends trimmed of white space) is less than, equal to or more "
         "than N.",
         KindRewrite,
         {OptCompare, OptCount},
         {},
         [](QStringList& l, const COpParams& p, IProgressSink* s) {
             return RemoveByWordCount(l, p.m_nCount, p.m_nComparison, s);
         }},
        {"remove-containing",
         "Delete entries holding a term at a position.",
         "Deletes the entries in which some term stands at the position (exact, case-sensitive; only a "
         "term's first occurrence counts).",
         KindRewrite,
         {OptPosition, OptTerm},
         {},
         [](QStringList& l, const COpParams& p, IProgressSink* s) {
             return RemoveEntriesContaining(l, p.m_strTerms, p.m_nPosition, s);
         },
         nullptr,
         StreamEachEntry},
        {"remove-substrings",
         "Cut terms out of entries at a position.",
         "Cuts each term, in order, out of every entry where it stands at the position (exact, "
         "case-sensitive). Entries that become empty stay.",
         KindRewrite,
         {OptPosition, OptTerm},
         {},
         [](QStringList& l, const COpParams& p, IProgressSink* s) {
             return RemoveSubstrings(l, p.m_strTerms, p.m_nPosition, s);
         }},
        {"remove-chars",
         "Remove characters from entries at a position.",
         "Removes the given characters from the start, the end, the middle (between the leading and trailing "
         "ones), anywhere, or the start and the end of every entry.",
         KindRewrite,
         {OptChars, OptPosition},
         {},
         [](QStringList& l, const COpParams& p, IProgressSink* s) {
             return RemoveCharacters(l, p.m_strChars, p.m_nPosition, s);
         }},
        {"remove-repeated-chars",
         "Collapse runs of an equal character.",
         "Every run of one repeated character within the first 256 characters of an entry becomes a single "
         "character: 'accommodate' becomes 'acomodate'. No question is asked: running the command is the "
         "confirmation.",
         KindRewrite,
         {},
         {},
         [](QStringList& l, const COpParams&, IProgressSink* s) { return RemoveRepeatedCharacters(l, s); }},
        {"collapse-spaces",
         "Collapse runs of spaces to one.",
         "Every run of spaces within the first 256 characters of an entry becomes a single space.",
         KindRewrite,
         {},
         {},
         [](QStringList& l, const COpParams&, IProgressSink* s) { return CollapseRepeatedSpaces(l, s); }},
        {"lowercase",
         "Lower case (A-Z only).",
         "Turns A-Z into a-z; other characters stay as they are.",
         KindRewrite,
         {},
         {},
         [](QStringList& l, const COpParams&, IProgressSink* s) { return ChangeCase(l, CaseLower, s); }},
        {"uppercase",
         "Upper case (a-z only).",
         "Turns a-z into A-Z; other characters stay as they are.",
         KindRewrite,
         {},
         {},
         [](QStringList& l, const COpParams&, IProgressSink* s) { return ChangeCase(l, CaseUpper, s); }},
        {"first-letter",
         "Upper case first letters, lower case the rest.",
         "Within the first 256 characters, a letter at the start or after a space becomes upper case and "
         "every other letter lower case (A-Z only).",
         KindRewrite,
         {},
         {},
         [](QStringList& l, const COpParams&, IProgressSink* s) {
             return ChangeCase(l, CaseFirstLetters, s);
         }},
        {"phrase",
         "Phrase match: \"entry\".",
         "Trims line breaks, tabs, spaces, quotes, brackets, ; ' and ` from both ends of every entry and "
         "puts "
         "it between double quotes.",
         KindRewrite,
         {},
         {},
         [](QStringList& l, const COpParams&, IProgressSink* s) {
             return ApplyMatchType(l, MatchPhrase, s);
         }},
        {"exact",
         "Exact match: [entry].",
         "Trims line breaks, tabs, spaces, quotes, brackets, ; ' and ` from both ends of every entry and "
         "puts "
         "it between square brackets.",
         KindRewrite,
         {},
         {},
         [](QStringList& l, const COpParams&, IProgressSink* s) { return ApplyMatchType(l, MatchExact, s); }},
        {"broad",
         "Broad match: quotes and brackets trimmed.",
         "Trims double quotes and square brackets from both ends of every entry.",
         KindRewrite,
         {},
         {},
         [](QStringList& l, const COpParams&, IProgressSink* s) { return ApplyMatchType(l, MatchBroad, s); }},
        {"replace",
         "Replace text in every entry.",
         "Replaces every occurrence of the search text, left to right, exact and case-sensitive.",
         KindRewrite,
         {OptFind, OptWith},
         {},
         [](QStringList& l, const COpParams& p, IProgressSink* s) {
             return ReplaceInEntries(l, p.m_strFind, p.m_strWith, s);
         },
         nullptr,
         StreamEachEntry},
        {"sort",
         "Sort alphabetically, by word count or by length.",
         "Entries with equal keys keep their order.",
         KindRewrite,
         {OptBy},
         {OptDesc},
         [](QStringList& l, const COpParams& p, IProgressSink*) {
             return SortList(l, p.m_nSortColumn, p.m_bAscending);
         }},
        {"append",
         "Put words before or after every entry.",
         "Every entry gives way to one entry per word: the word directly followed by the entry (start) or "
         "the entry directly followed by the word (end). The new entries come from the last entry to the "
         "first, each entry's in word order.",
         KindRewrite,
         {OptAt, OptWord},
         {},
         [](QStringList& l, const COpParams& p, IProgressSink* s) {
             return AppendWords(l, p.m_strWords, p.m_nAt, true, s);
         },
         nullptr,
         StreamBackward,
         false,
         [](const QStringList& l, const COpParams& p) { return EstimateAppendWords(l, p.m_strWords, true); }},
        {"multiply-phrase",
         "Add phrase-match copies.",
         "Adds a phrase-match copy of every entry, then removes duplicates ignoring case, which sorts the "
         "list.",
         KindRewrite,
         {},
         {},
         [](QStringList& l, const COpParams&, IProgressSink* s) {
             return MultiplyMatchType(l, MatchPhrase, s);
         }},
        {"multiply-exact",
         "Add exact-match copies.",
         "Adds an exact-match copy of every entry, then removes duplicates ignoring case, which sorts the "
         "list.",
         KindRewrite,
         {},
         {},
         [](QStringList& l, const COpParams&, IProgressSink* s) {
             return MultiplyMatchType(l, MatchExact, s);
         }},
        {"multiply-broad",
         "Add broad-match copies.",
         "Adds a copy of every entry trimmed of brackets, quotes, white space, ; ' and `, then removes "
         "duplicates ignoring case, which sorts the list.",
         KindRewrite,
         {},
         {},
         [](QStringList& l, const COpParams&, IProgressSink* s) {
             return MultiplyMatchType(l, MatchBroad, s);
         }},
        {"multiply-append",
         "Add entries with words before or after each.",
         "Keeps the entries and adds, from the last entry to the first, one entry per word: the word "
         "directly followed by the entry (start) or the entry directly followed by the word (end).",
         KindRewrite,
         {OptAt, OptWord},
         {},
         [](QStringList& l, const COpParams& p, IProgressSink* s) {
             return AppendWords(l, p.m_strWords, p.m_nAt, false, s);
         },
         nullptr,
         StreamBackward,
         true,
         [](const QStringList& l, const COpParams& p) { return EstimateAppendWords(l, p.m_strWords); }},
        {"multiply-replace",
         "Add copies of entries with text replaced.",
         "Adds, in entry order, every entry holding the search text with its occurrences replaced.",
         KindRewrite,
         {OptFind, OptWith},
         {},
         [](QStringList& l, const COpParams& p, IProgressSink* s) {
             return MultiplyByReplace(l, p.m_strFind, p.m_strWith, s);
         },
         nullptr,
         StreamForward,
         true,
         [](const QStringList& l, const COpParams& p) {
             return EstimateMultiplyByReplace(l, p.m_strFind, p.m_strWith);
         }},
        {"misspell",
         "Add misspellings of every entry.",
         "Adds the chosen misspellings of every entry, in entry order; all four kinds when none is chosen.",
         KindRewrite,
         {},
         {OptDuplicate, OptSwapped, OptMissing, OptQwerty},
         [](QStringList& l, const COpParams& p, IProgressSink* s) {
             return GenerateMisspellings(l, p.m_nMisspellKinds ? p.m_nMisspellKinds : int(MisspellAll), s);
         },
         nullptr,
         StreamForward,
         true,
         [](const QStringList& l, const COpParams& p) {
             return EstimateMisspellings(l, p.m_nMisspellKinds ? p.m_nMisspellKinds : int(MisspellAll));
         }},
        {"recombine",
         "Replace entries by every ordering of their words.",
         "Every entry of at most 7 words (split at space . : ;) gives way to all orderings of its words, "
         "added at the end of the list; longer entries stay.",
         KindRewrite,
         {},
         {},
         [](QStringList& l, const COpParams&, IProgressSink* s) { return RecombineWords(l, s); }},
        {"select-words",
         "Print the entries with a given word count.",
         "Prints the entries whose word count (ends trimmed of white space) is less than, equal to or more "
         "than N. The list does not change.",
         KindSelect,
         {OptCompare, OptCount},
         {},
         nullptr,
         SelectWordsFn},
        {"select-containing",
         "Print the entries holding a term at a position.",
         "Prints the entries in which some term stands at the position, ignoring case (A-Z only). The list "
         "does not change.",
         KindSelect,
         {OptPosition, OptTerm},
         {},
         nullptr,
         SelectTermsFn},
        {"export",
         "Write the list to a UTF-16 text file.",
         "Writes every entry, or the selected ones, each followed by the separator of the format, as "
         "UTF-16LE text after a byte-order mark. An empty text writes no file.",
         KindExport,
         {OptFormat},
         kSelectionOptions},
        {"copy-to",
         "Append the entries to another list of the project.",
         "Appends every entry, or the selected ones, to LIST2; no duplicate check is made.",
         KindCopy,
         {},
         kSelectionOptions},
    };
    return ops;
}

// ---- Running one -----------------------------------------------------------

const QPair<QString, QString> kFileArg{QStringLiteral("FILE"), QStringLiteral("The project file (.LXWB).")};
const QPair<QString, QString> kListArg{
    QStringLiteral("LIST"), QStringLiteral("A list: 0 to 4 or its name, e.g. \"My Primary Keywords\".")};
const QPair<QString, QString> kTargetArg{QStringLiteral("LIST2"),
                                         QStringLiteral("The list to append to: 0 to 4 or its name.")};
const QPair<QString, QString> kInputArg{
    QStringLiteral("[INPUT|-]"),
    QStringLiteral("The list, one entry per line (UTF-8, or UTF-16 with a byte-order mark); standard input "
                   "when left out or \"-\".")};

// Progress of one block of a walk over many, as part of the whole walk.
class CBlockProgress final : public IProgressSink {
public:
    CBlockProgress(IProgressSink* sink, qsizetype total)
        : m_pSink(sink), m_nTotal(std::max<qsizetype>(total, 1)) {}
    void Begin(qsizetype done, qsizetype size) {
        m_nDone = done;
        m_nSize = size;
    }
    void SetStatusText(const QString& text) override { m_pSink->SetStatusText(text); }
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
bool RunStreamed(const CListOp& op, const QStringList& list, const COpParams& params, IProgressSink* sink,
                 const QString& outPath) {
    constexpr qsizetype kBlock = 256;
    // Each block frees what the one before allocated: keep that memory for
    // the next instead of handing it back to the system and faulting it in again.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    const qsizetype n = list.size();
    // A block whose result would not fit is refused before anything is written.
    if (op.m_pfnEstimate)
        for (qsizetype done = 0; done < n; done += kBlock) {
            const qsizetype size = std::min(kBlock, n - done);
            const CListEstimate e =
                op.m_pfnEstimate(list.mid(op.m_eStream == StreamForward ? done : n - done - size, size), params);
            if (!e.Fits()) {
                Cli::Fail(e.Describe());
                return false;
            }
        }
    CLineFileWriter out(outPath);
    if (!out.Open())
        return false;
    if (op.m_bKeepsEntries)
        for (const QString& s : list)
            if (!out.Append(s))
                return false;
    CBlockProgress progress(sink, n);
    for (qsizetype done = 0; done < n; done += kBlock) {
        const qsizetype size = std::min(kBlock, n - done);
        QStringList block = list.mid(op.m_eStream == StreamForward ? done : n - done - size, size);
        progress.Begin(done, size);
        const CListOutcome r = op.m_pfnRewrite(block, params, &progress);
        if (r.m_bFailed) {
            Cli::Fail(r.m_strMessage);
            return false;
        }
        for (qsizetype i = block.size() - r.m_nAdded; i < block.size(); ++i)
            if (!out.Append(block.at(i)))
                return false;
    }
    return out.Finish();
}

// Runs an operation that takes each entry alone on the blocks of a list file
// as they are read, writing each block's result before the next is read.
bool RunEachEntry(const CListOp& op, CLineFileReader& in, const COpParams& params, IProgressSink* sink,
                  const QString& outPath) {
    CLineFileWriter out(outPath);
    if (!out.Open())
        return false;
    // Progress in bytes of the file.
    CBlockProgress progress(sink, in.Size());
    QStringList block;
    for (qint64 done = in.Position(); in.Next(block); done = in.Position()) {
        progress.Begin(done, in.Position() - done);
        const CListOutcome r = op.m_pfnRewrite(block, params, &progress);
        if (r.m_bFailed) {
            Cli::Fail(r.m_strMessage);
            return false;
        }
        for (const QString& s : std::as_const(block))
            if (!out.Append(s))
                return false;
    }
    return out.Finish();
}

QString OptionName(OptionId id) {
    return QLatin1String(kOptions[id].m_pszName);
}

void Note(const QString& text) {
    Cli::FlushOut();
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

QString Description(const CListOp& op, bool onProject) {
    QString d = QStringLiteral("%1 %2").arg(QLatin1String(op.m_pszSummary), QLatin1String(op.m_pszDetails));
    QStringList names;
    for (OptionId id : op.m_Required)
        names << QStringLiteral("--") + OptionName(id);
    if (op.m_eKind == KindExport)
        names << QStringLiteral("--out");
    if (!names.isEmpty()) {
        d += QStringLiteral("\nRequired: %1.").arg(names.join(QStringLiteral(", ")));
        if (op.m_Required.contains(OptTerm))
            d += QStringLiteral(" --term-file may stand in for --term.");
        if (op.m_Required.contains(OptWord))
            d += QStringLiteral(" --word-file may stand in for --word.");
    }
    switch (op.m_eKind) {
    case KindRewrite:
        d += onProject ? QStringLiteral("\nSaves the project when the list changed.")
                       : QStringLiteral("\nReads the list (empty lines skipped) and writes the result, one "
                                        "entry per line as UTF-8, to standard output or --out.");
        break;
    case KindSelect:
        d += QStringLiteral("\nThe entries are written one per line as UTF-8, to standard output or --out.");
        break;
    case KindExport:
    case KindCopy:
        break;
    }
    return d;
}

// The options an operation takes: its own, and with a term or word option the
// file that may stand in for it.
QList<OptionId> OptionsOf(const CListOp& op) {
    QList<OptionId> ids = op.m_Required + op.m_Optional;
    if (ids.contains(OptTerm))
        ids.insert(ids.indexOf(OptTerm) + 1, OptTermFile);
    if (ids.contains(OptWord))
        ids.insert(ids.indexOf(OptWord) + 1, OptWordFile);
    return ids;
}

int RunListOp(const CListOp& op, bool onProject, const QStringList& args) {
    const QString command =
        (onProject ? QStringLiteral("list ") : QStringLiteral("text ")) + QLatin1String(op.m_pszName);
    QCommandLineParser parser;
    const QList<OptionId> ids = OptionsOf(op);
    QList<QCommandLineOption> options;
    for (OptionId id : ids) {
        const COptionSpec& s = kOptions[id];
        options.append(s.m_pszValue ? QCommandLineOption(OptionName(id), QLatin1String(s.m_pszHelp),
                                                         QLatin1String(s.m_pszValue))
                                    : QCommandLineOption(OptionName(id), QLatin1String(s.m_pszHelp)));
        parser.addOption(options.last());
    }
    // Where entries are written as lines or as an export file.
    const bool writesFile = !onProject || op.m_eKind == KindSelect || op.m_eKind == KindExport;
    const QCommandLineOption out(QStringLiteral("out"),
                                 op.m_eKind == KindExport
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
        if (op.m_eKind == KindCopy)
            positional.append(kTargetArg);
    } else {
        positional = {kInputArg};
    }
    const int minArgs = onProject ? int(positional.size()) : 0;
    if (int rc = Cli::Parse(parser, command, Description(op, onProject), args, positional, minArgs,
                            int(positional.size()));
        rc >= 0)
        return rc;

    // The options, as the dialog would hand them over.
    COpParams params;
    for (qsizetype k = 0; k < ids.size(); ++k) {
        if (!parser.isSet(options[k]))
            continue;
        if (int rc = kOptions[ids[k]].m_pfnRead(parser.values(options[k]), params); rc >= 0)
            return rc;
    }
    auto isSet = [&](OptionId id) {
        const qsizetype k = ids.indexOf(id);
        return k >= 0 && parser.isSet(options[k]);
    };
    auto given = [&](OptionId id) {
        return isSet(id) || (id == OptTerm && isSet(OptTermFile)) || (id == OptWord && isSet(OptWordFile));
    };
    QList<OptionId> required = op.m_Required;
    if (params.m_nSelection == SelectWords)
        required += {OptCompare, OptCount};
    else if (params.m_nSelection == SelectTerms)
        required += {OptPosition, OptTerm};
    for (OptionId id : required)
        if (!given(id))
            return Cli::Usage(QStringLiteral("%1: --%2 is required").arg(command, OptionName(id)));
    if (op.m_Optional.contains(OptSelectedBy)) {
        // Selection options belong to the --selected-by that uses them.
        for (OptionId id : {OptCompare, OptCount, OptPosition, OptTerm})
            if (given(id) && !required.contains(id))
                return Cli::Usage(QStringLiteral("%1: --%2 goes with --selected-by %3")
                                      .arg(command, OptionName(id),
                                           id == OptCompare || id == OptCount
                                               ? QStringLiteral("words")
                                               : QStringLiteral("containing")));
    }
    if (required.contains(OptTerm) && SplitTerms(params.m_strTerms).isEmpty())
        return Cli::Usage(QStringLiteral("%1: no term given").arg(command));
    if (required.contains(OptWord) && SplitTerms(params.m_strWords).isEmpty())
        return Cli::Usage(QStringLiteral("%1: no word given").arg(command));
    const QString outPath = writesFile ? parser.value(out) : QString();
    if (op.m_eKind == KindExport && outPath.isEmpty())
        return Cli::Usage(QStringLiteral("%1: --out is required").arg(command));
    const bool isQuiet = parser.isSet(quiet);

    // The list: a project's, or the lines of the input. Input entries share
    // the input text, which therefore lives as long as they do.
    const QStringList a = parser.positionalArguments();
    COrmondDoc doc;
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
        const QString inputPath = a.isEmpty() ? QStringLiteral("-") : a[0];
        if (op.m_eStream == StreamEachEntry && params.m_nSelection == SelectNone) {
            CLineFileReader reader(inputPath);
            if (reader.Open()) {
                CTerminalProgress progress(isQuiet);
                return RunEachEntry(op, reader, params, &progress, outPath) ? ExitOk : ExitFailed;
            }
        }
        if (!Cli::ReadListText(inputPath, inputText))
            return ExitFailed;
        inputList = Cli::SplitSharedLines(inputText);
    }
    QStringList& list = onProject ? *projectList : inputList;
    RowList rows;
    if (params.m_nSelection == SelectWords)
        rows = SelectWordsFn(list, params);
    else if (params.m_nSelection == SelectTerms)
        rows = SelectTermsFn(list, params);
    const bool selected = params.m_nSelection != SelectNone;

    switch (op.m_eKind) {
    case KindRewrite: {
        if (!onProject && (op.m_eStream == StreamForward || op.m_eStream == StreamBackward)) {
            CTerminalProgress progress(isQuiet);
            return RunStreamed(op, list, params, &progress, outPath) ? ExitOk : ExitFailed;
        }
        CListOutcome r;
        {
            CTerminalProgress progress(isQuiet);
            r = op.m_pfnRewrite(list, params, &progress);
        }
        if (r.m_bFailed)
            return Cli::Fail(r.m_strMessage);
        if (onProject) {
            if (r.m_bNotify) {
                doc.SetModifiedFlag(true);
                if (r.m_bSnapshot)
                    projectList->SaveUndoState();
            }
            if (r.m_bChanged && !Cli::SaveProject(doc))
                return ExitFailed;
        } else if (!Cli::WriteLines(list, nullptr, outPath)) {
            return ExitFailed;
        }
        if (!isQuiet && !r.m_strMessage.isEmpty())
            Note(r.m_strMessage);
        return ExitOk;
    }
    case KindSelect: {
        const RowList chosen = op.m_pfnSelect(list, params);
        return Cli::WriteLines(list, &chosen, outPath) ? ExitOk : ExitFailed;
    }
    case KindExport: {
        ExportResult r;
        {
            CTerminalProgress progress(isQuiet);
            r = ExportToFile(list, params.m_nFormat + (selected ? 1 : 0), rows, outPath, &progress);
        }
        if (r == ExportFailed)
            return Cli::Fail(QStringLiteral("%1: the file could not be written").arg(outPath));
        if (r == ExportEmpty && !isQuiet)
            Note(QStringLiteral("Nothing to export: no file written."));
        return ExitOk;
    }
    case KindCopy: {
        CUndoStringArray* target = Cli::ResolveList(doc, a[2]);
        if (!target)
            return ExitUsage;
        if (target == projectList)
            return Cli::Usage(QStringLiteral("%1: LIST2 is the list itself").arg(command));
        const CListOutcome r = ExportToList(list, target, selected, rows);
        if (r.m_bNotify) {
            doc.SetModifiedFlag(true);
            if (r.m_bSnapshot)
                target->SaveUndoState();
        }
        if (!r.m_bChanged)
            return ExitOk;
        return Cli::SaveProject(doc) ? ExitOk : ExitFailed;
    }
    }
    return ExitOk;
}

} // namespace

QList<CliCommand> ListOpCommands() {
    QList<CliCommand> commands;
    for (bool onProject : {true, false}) {
        for (const CListOp& op : ListOps()) {
            if (!onProject && op.m_eKind == KindCopy)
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
