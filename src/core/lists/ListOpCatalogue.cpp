/*
 * A static table of list operations and the few functions that look rows up and run them. Each row
 * pairs an id and command name with short and long help text, a kind, its required and optional
 * parameters, and a rewrite or select function; some rows add a streaming mode, a flag (set on the
 * multiplying rows) and an estimate function. ListOp finds a row by id, and SelectedByParams picks
 * rows for export and copy through the selection helpers. ApplyListOp runs a rewrite row's
 * function on the list, directly or through a caller's runner, and passes the outcome to
 * ApplyListOutcome, which notifies the document, may save an undo state and builds the summary
 * text.
 */
#include "core/lists/ListOpCatalogue.h"

#include "core/lists/CUndoStringArray.h"
#include "core/lists/IListDocument.h"
#include "core/lists/ListCleaning.h"
#include "core/lists/ListEditing.h"
#include "core/lists/ListOutcomeText.h"
#include "core/lists/ListSelecting.h"

#include <algorithm>

namespace {

// Adapts SelectByWordCount to the select-function signature so the table row and SelectedByParams
// share one path; only the count and the comparison are read from the parameters.
RowList SelectWordsFn(const QStringList& list, const CListOpParams& p) {
    return SelectByWordCount(list, p.m_nCount, p.m_nComparison);
}

// Same adapter for SelectContaining; only the terms and the position are read. Unlike the
// remove-containing row, this match ignores A-Z case.
RowList SelectTermsFn(const QStringList& list, const CListOpParams& p) {
    return SelectContaining(list, p.m_strTerms, p.m_nPosition);
}

// Optional parameters of the export and copy-to rows: the selection way first, then the parameters
// of both ways. SelectedByParams reads only those that match the chosen way.
const QList<ListOpParam> kSelectionOptions{ParamSelectedBy, ParamCompare, ParamCount, ParamPosition,
                                           ParamTerms};

} // namespace

// A function-local static, so the table is built on the first call and every later call returns
// the same object. References into it stay valid for the rest of the program. The row order is the
// order callers see, and ListOp searches in that order.
const QList<CListOp>& ListOps() {
    static const QList<CListOp> ops{
        {ListOpId::Dedupe,
         "dedupe",
         "Trim entries, collapse spaces, remove duplicates.",
         "Trims tabs, line breaks and spaces from both ends of every entry, collapses runs of spaces, sorts "
         "the list ignoring case (A-Z only) and keeps the first of each group of equal entries. Says how "
         "many "
         "were removed.",
         ListOpRewrite,
         {},
         {},
         [](QStringList& l, const CListOpParams&, IProgressSink* s) {
             // The rewrite lambdas take the shared signature (list, parameters, sink) and drop
             // whatever their function does not use. Here that is the parameters.
             return RemoveDuplicateKeywords(l, s);
         }},
        {ListOpId::DeleteAll,
         "delete-all",
         "Delete every entry.",
         "No question is asked: running the command is the confirmation.",
         ListOpRewrite,
         {},
         {},
         [](QStringList& l, const CListOpParams&, IProgressSink*) { return DeleteAll(l, true); }},
        {ListOpId::RemoveWords,
         "remove-words",
         "Delete entries by word count.",
         "Deletes the entries whose word count (ends trimmed of white space) is less than, equal to or more "
         "than N.",
         ListOpRewrite,
         {ParamCompare, ParamCount},
         {},
         [](QStringList& l, const CListOpParams& p, IProgressSink* s) {
             // The comparison decides whether "less than", "equal to" or "more than" m_nCount
             // deletes the entry. The count is compared with the word count taken after the ends
             // are trimmed.
             return RemoveByWordCount(l, p.m_nCount, p.m_nComparison, s);
         }},
        {ListOpId::RemoveContaining,
         "remove-containing",
         "Delete entries holding a term at a position.",
         "Deletes the entries in which some term stands at the position (exact, case-sensitive; only a "
         "term's first occurrence counts).",
         ListOpRewrite,
         {ParamPosition, ParamTerms},
         {},
         [](QStringList& l, const CListOpParams& p, IProgressSink* s) {
             // After the rewrite function comes a null select function, then StreamEachEntry, the
             // streaming mode this row also gives the replace row.
             return RemoveEntriesContaining(l, p.m_strTerms, p.m_nPosition, s);
         },
         nullptr,
         StreamEachEntry},
        {ListOpId::RemoveSubstrings,
         "remove-substrings",
         "Cut terms out of entries at a position.",
         "Cuts each term, in order, out of every entry where it stands at the position (exact, "
         "case-sensitive). Entries that become empty stay.",
         ListOpRewrite,
         {ParamPosition, ParamTerms},
         {},
         [](QStringList& l, const CListOpParams& p, IProgressSink* s) {
             // Terms are cut one after another, so a cut made by an earlier term can change where
             // a later one stands.
             return RemoveSubstrings(l, p.m_strTerms, p.m_nPosition, s);
         }},
        {ListOpId::RemoveChars,
         "remove-chars",
         "Remove characters from entries at a position.",
         "Removes the given characters from the start, the end, the middle (between the leading and trailing "
         "ones), anywhere, or the start and the end of every entry.",
         ListOpRewrite,
         {ParamChars, ParamPosition},
         {},
         [](QStringList& l, const CListOpParams& p, IProgressSink* s) {
             // m_strChars is a set of characters, not a sequence: each character in it is removed
             // wherever the position allows.
             return RemoveCharacters(l, p.m_strChars, p.m_nPosition, s);
         }},
        {ListOpId::RemoveRepeatedChars,
         "remove-repeated-chars",
         "Collapse runs of an equal character.",
         "Every run of one repeated character within the first 256 characters of an entry becomes a single "
         "character: 'accommodate' becomes 'acomodate'. No question is asked: running the command is the "
         "confirmation.",
         ListOpRewrite,
         {},
         {},
         [](QStringList& l, const CListOpParams&, IProgressSink* s) {
             // The example in the help text follows from this: in "accommodate" the runs "cc" and
             // "mm" each become one letter, giving "acomodate".
             return RemoveRepeatedCharacters(l, s);
         }},
        {ListOpId::CollapseSpaces,
         "collapse-spaces",
         "Collapse runs of spaces to one.",
         "Every run of spaces within the first 256 characters of an entry becomes a single space.",
         ListOpRewrite,
         {},
         {},
         [](QStringList& l, const CListOpParams&, IProgressSink* s) { return CollapseRepeatedSpaces(l, s); }},
        {ListOpId::Lowercase,
         "lowercase",
         "Lower case (A-Z only).",
         "Turns A-Z into a-z; other characters stay as they are.",
         ListOpRewrite,
         {},
         {},
         [](QStringList& l, const CListOpParams&, IProgressSink* s) { return ChangeCase(l, CaseLower, s); }},
        {ListOpId::Uppercase,
         "uppercase",
         "Upper case (a-z only).",
         "Turns a-z into A-Z; other characters stay as they are.",
         ListOpRewrite,
         {},
         {},
         [](QStringList& l, const CListOpParams&, IProgressSink* s) { return ChangeCase(l, CaseUpper, s); }},
        {ListOpId::FirstLetter,
         "first-letter",
         "Upper case first letters, lower case the rest.",
         "Within the first 256 characters, a letter at the start or after a space becomes upper case and "
         "every other letter lower case (A-Z only).",
         ListOpRewrite,
         {},
         {},
         [](QStringList& l, const CListOpParams&, IProgressSink* s) {
             // Title case applies only within the first 256 characters, so later characters keep
             // their case.
             return ChangeCase(l, CaseFirstLetters, s);
         }},
        {ListOpId::Phrase,
         "phrase",
         "Phrase match: \"entry\".",
         "Trims line breaks, tabs, spaces, quotes, brackets, ; ' and ` from both ends of every entry and "
         "puts "
         "it between double quotes.",
         ListOpRewrite,
         {},
         {},
         [](QStringList& l, const CListOpParams&, IProgressSink* s) {
             // Phrase, exact and broad share ApplyMatchType. Only the MatchType value differs:
             // phrase wraps in double quotes.
             return ApplyMatchType(l, MatchPhrase, s);
         }},
        {ListOpId::Exact,
         "exact",
         "Exact match: [entry].",
         "Trims line breaks, tabs, spaces, quotes, brackets, ; ' and ` from both ends of every entry and "
         "puts "
         "it between square brackets.",
         ListOpRewrite,
         {},
         {},
         [](QStringList& l, const CListOpParams&, IProgressSink* s) {
             // Exact wraps the entry in square brackets after the same trimming.
             return ApplyMatchType(l, MatchExact, s);
         }},
        {ListOpId::Broad,
         "broad",
         "Broad match: quotes and brackets trimmed.",
         "Trims double quotes and square brackets from both ends of every entry.",
         ListOpRewrite,
         {},
         {},
         [](QStringList& l, const CListOpParams&, IProgressSink* s) {
             // Broad only trims double quotes and square brackets from the ends; it does not wrap.
             return ApplyMatchType(l, MatchBroad, s);
         }},
        {ListOpId::Replace,
         "replace",
         "Replace text in every entry.",
         "Replaces every occurrence of the search text, left to right, exact and case-sensitive.",
         ListOpRewrite,
         {ParamFind, ParamWith},
         {},
         [](QStringList& l, const CListOpParams& p, IProgressSink* s) {
             // An empty find or with text leaves the list as it is. That follows from
             // ReplaceInEntries, not from a check here.
             return ReplaceInEntries(l, p.m_strFind, p.m_strWith, s);
         },
         nullptr,
         StreamEachEntry},
        {ListOpId::Sort,
         "sort",
         "Sort alphabetically, by word count or by length.",
         "Entries with equal keys keep their order.",
         ListOpRewrite,
         {ParamSortBy},
         {ParamDescending},
         [](QStringList& l, const CListOpParams& p, IProgressSink*) {
             // SortList takes no sink, so this lambda drops it: a sort reports no progress and
             // cannot be cancelled. The descending option is turned into m_bAscending.
             return SortList(l, p.m_nSortColumn, p.m_bAscending);
         }},
        {ListOpId::Append,
         "append",
         "Put words before or after every entry.",
         "Every entry gives way to one entry per word: the word directly followed by the entry (start) or "
         "the entry directly followed by the word (end). The new entries come from the last entry to the "
         "first, each entry's in word order.",
         ListOpRewrite,
         {ParamAt, ParamWords},
         {},
         [](QStringList& l, const CListOpParams& p, IProgressSink* s) {
             // true selects the modifying append: each entry is removed after its variants are
             // added. StreamBackward matches AppendWords walking from the last entry.
             return AppendWords(l, p.m_strWords, p.m_nAt, true, s);
         },
         nullptr,
         StreamBackward,
         false,
         [](const QStringList& l, const CListOpParams& p) {
             // The estimate is asked for the modifying case so m_fReplaced counts the entries that
             // give way. With 3 entries and the words "a b", 6 entries are made and 3 replaced, so
             // Added() is 3.
             return EstimateAppendWords(l, p.m_strWords, true);
         }},
        {ListOpId::MultiplyPhrase,
         "multiply-phrase",
         "Add phrase-match copies.",
         "Adds a phrase-match copy of every entry, then removes duplicates ignoring case, which sorts the "
         "list.",
         ListOpRewrite,
         {},
         {},
         [](QStringList& l, const CListOpParams&, IProgressSink* s) {
             // Appends a phrase copy of every entry, then RemoveDuplicates sorts the list. That is
             // why this row has no streaming mode (StreamNone).
             return MultiplyMatchType(l, MatchPhrase, s);
         },
         nullptr,
         StreamNone,
         true,
         [](const QStringList& l, const CListOpParams&) { return EstimateMatchType(l, MatchPhrase); }},
        {ListOpId::MultiplyExact,
         "multiply-exact",
         "Add exact-match copies.",
         "Adds an exact-match copy of every entry, then removes duplicates ignoring case, which sorts the "
         "list.",
         ListOpRewrite,
         {},
         {},
         [](QStringList& l, const CListOpParams&, IProgressSink* s) {
             // Same path as the phrase row, with square brackets. The estimate counts a copy of
             // every entry before repeats are removed, so it is an upper bound.
             return MultiplyMatchType(l, MatchExact, s);
         },
         nullptr,
         StreamNone,
         true,
         [](const QStringList& l, const CListOpParams&) { return EstimateMatchType(l, MatchExact); }},
        {ListOpId::MultiplyBroad,
         "multiply-broad",
         "Add broad-match copies.",
         "Adds a copy of every entry trimmed of brackets, quotes, white space, ; ' and `, then removes "
         "duplicates ignoring case, which sorts the list.",
         ListOpRewrite,
         {},
         {},
         [](QStringList& l, const CListOpParams&, IProgressSink* s) {
             // The broad copy trims more characters than the broad rewrite row does, so the two
             // rows can give different text for one entry.
             return MultiplyMatchType(l, MatchBroad, s);
         },
         nullptr,
         StreamNone,
         true,
         [](const QStringList& l, const CListOpParams&) { return EstimateMatchType(l, MatchBroad); }},
        {ListOpId::MultiplyAppend,
         "multiply-append",
         "Add entries with words before or after each.",
         "Keeps the entries and adds, from the last entry to the first, one entry per word: the word "
         "directly followed by the entry (start) or the entry directly followed by the word (end).",
         ListOpRewrite,
         {ParamAt, ParamWords},
         {},
         [](QStringList& l, const CListOpParams& p, IProgressSink* s) {
             // false keeps every entry, so the list only grows. The estimate uses the default
             // non-modifying mode, where nothing is replaced.
             return AppendWords(l, p.m_strWords, p.m_nAt, false, s);
         },
         nullptr,
         StreamBackward,
         true,
         [](const QStringList& l, const CListOpParams& p) { return EstimateAppendWords(l, p.m_strWords); }},
        {ListOpId::MultiplyReplace,
         "multiply-replace",
         "Add copies of entries with text replaced.",
         "Adds, in entry order, every entry holding the search text with its occurrences replaced.",
         ListOpRewrite,
         {ParamFind, ParamWith},
         {},
         [](QStringList& l, const CListOpParams& p, IProgressSink* s) {
             // Only entries holding the find text gain a copy, appended in entry order after the
             // whole list, so StreamForward fits.
             return MultiplyByReplace(l, p.m_strFind, p.m_strWith, s);
         },
         nullptr,
         StreamForward,
         true,
         [](const QStringList& l, const CListOpParams& p) {
             // The estimate is computed from the current list before the run, so a result too
             // large for memory can be refused without building it.
             return EstimateMultiplyByReplace(l, p.m_strFind, p.m_strWith);
         }},
        {ListOpId::Misspell,
         "misspell",
         "Add misspellings of every entry.",
         "Adds the chosen misspellings of every entry, in entry order; all four kinds when none is chosen.",
         ListOpRewrite,
         {},
         {ParamDuplicate, ParamSwapped, ParamMissing, ParamQwerty},
         [](QStringList& l, const CListOpParams& p, IProgressSink* s) {
             // m_nMisspellKinds is a set of MisspellKind flags. For example 2 | 8 asks for swapped
             // letters and QWERTY neighbours only.
             return GenerateMisspellings(l, p.m_nMisspellKinds, s);
         },
         nullptr,
         StreamForward,
         true,
         [](const QStringList& l, const CListOpParams& p) {
             // The estimate uses the same flag set, so a refusal message reports the figure for
             // exactly the kinds chosen.
             return EstimateMisspellings(l, p.m_nMisspellKinds);
         }},
        {ListOpId::Recombine,
         "recombine",
         "Replace entries by every ordering of their words.",
         "Every entry of at most 7 words (split at space . : ;) gives way to all orderings of its words, "
         "added at the end of the list; longer entries stay.",
         ListOpRewrite,
         {},
         {},
         [](QStringList& l, const CListOpParams&, IProgressSink* s) { return RecombineWords(l, s); },
         nullptr,
         StreamNone,
         true,
         [](const QStringList& l, const CListOpParams&) { return EstimateRecombine(l); }},
        {ListOpId::SelectWords,
         "select-words",
         "Print the entries with a given word count.",
         "Prints the entries whose word count (ends trimmed of white space) is less than, equal to or more "
         "than N. The list does not change.",
         ListOpSelect,
         {ParamCompare, ParamCount},
         {},
         nullptr,
         SelectWordsFn},
        {ListOpId::SelectContaining,
         "select-containing",
         "Print the entries holding a term at a position.",
         "Prints the entries in which some term stands at the position, ignoring case (A-Z only). The list "
         "does not change.",
         ListOpSelect,
         {ParamPosition, ParamTerms},
         {},
         nullptr,
         SelectTermsFn},
        {ListOpId::Export,
         "export",
         "Write the list to a UTF-16 text file.",
         "Writes every entry, or the selected ones, each followed by the separator of the format, as "
         "UTF-16LE text after a byte-order mark. An empty text writes no file.",
         ListOpExport,
         {ParamFormat},
         kSelectionOptions},
        {ListOpId::CopyTo,
         "copy-to",
         "Append the entries to another list of the project.",
         "Appends every entry, or the selected ones, to LIST2; no duplicate check is made.",
         ListOpCopy,
         {},
         kSelectionOptions},
    };
    // A reference to the static table, so callers must not expect a copy.
    return ops;
}

// Linear search by id. Every ListOpId is expected to have a row; Q_ASSERT checks this only in
// builds where it is not compiled out.
const CListOp& ListOp(ListOpId id) {
    const QList<CListOp>& ops = ListOps();
    const auto row = std::find_if(ops.begin(), ops.end(), [id](const CListOp& op) { return op.m_eId == id; });
    Q_ASSERT(row != ops.end());
    return *row;
}

// m_nSelection chooses the helper. Any value other than SelectWords or SelectTerms gives an empty
// RowList.
RowList SelectedByParams(const QStringList& list, const CListOpParams& p) {
    if (p.m_nSelection == SelectWords)
        return SelectWordsFn(list, p);
    if (p.m_nSelection == SelectTerms)
        return SelectTermsFn(list, p);
    return {};
}

// Wraps the single progress sink into a runner that only calls the walk with that sink. Both
// overloads therefore end in the runner version.
CListOpResult ApplyListOp(IListDocument& doc, CUndoStringArray& list, const CListOp& op,
                          const CListOpParams& params, IProgressSink* progress) {
    return ApplyListOp(doc, list, op, params,
                       [progress](QStringList& l, const ListWalk& walk) { return walk(l, progress); });
}

// Only rewrite rows with a rewrite function run. Select, export and copy rows, or a rewrite row
// without a function, give a default-constructed result and do not touch the list or the document.
CListOpResult ApplyListOp(IListDocument& doc, CUndoStringArray& list, const CListOp& op,
                          const CListOpParams& params, const ListWalkRunner& run) {
    if (op.m_eKind != ListOpRewrite || !op.m_pfnRewrite)
        return {};
    // The walk captures op and params by reference. It is called only inside this function, while
    // both are still alive.
    const ListWalk walk = [&op, &params](QStringList& l, IProgressSink* sink) {
        return op.m_pfnRewrite(l, params, sink);
    };
    // With an empty runner the walk runs at once with a null sink, so it reports no progress and
    // cannot be cancelled.
    return ApplyListOutcome(doc, list, run ? run(list, walk) : walk(list, nullptr));
}

// The outcome's flags decide what happens afterwards. Notifying comes first, and an undo snapshot
// is taken only when both m_bNotify and m_bSnapshot are set. Sort, for example, notifies without a
// snapshot.
CListOpResult ApplyListOutcome(IListDocument& doc, CUndoStringArray& list, const CListOutcome& outcome) {
    if (outcome.m_bNotify) {
        // The document hears of the change before any undo state is saved.
        doc.ListChanged(list);
        if (outcome.m_bSnapshot)
            list.SaveUndoState();
    }
    // The summary is worded with the list size after the operation, so it reflects the final entry
    // count.
    return {outcome, ListOutcomeSummary(outcome, list.size())};
}
