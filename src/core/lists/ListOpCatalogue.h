#pragma once

#include "core/lists/ListModifying.h"
#include "core/lists/ListTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CUndoStringArray;
class IListDocument;
class IProgressSink;

// Every named list operation: what it is called, which parameters it takes,
// what kind of work it does and the function that does it. The command line
// makes its `list OP` and `text OP` commands from these rows and the list
// views run the same rows once their dialogs have gathered the parameters.
// A new operation is one row, its id and its function.

// The parameters an operation takes, as a dialog or the command line gathers them.
enum ListOpParam : int {
    ParamCompare,
    ParamCount,
    ParamPosition,
    ParamTerms,
    ParamChars,
    ParamFind,
    ParamWith,
    ParamSortBy,
    ParamDescending,
    ParamAt,
    ParamWords,
    ParamDuplicate,
    ParamSwapped,
    ParamMissing,
    ParamQwerty,
    ParamFormat,
    ParamSelectedBy,
};

// Which entries an export or a copy takes.
enum ListSelection : int { SelectNone = -1, SelectWords = 0, SelectTerms = 1 };

// The gathered parameters; each operation reads its own.
struct CListOpParams {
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

enum ListOpKind : int {
    ListOpRewrite, // changes the list
    ListOpSelect,  // chooses entries
    ListOpExport,  // writes a file in an export form
    ListOpCopy,    // appends to another list of the project
};

// A rewrite whose result is the list (or nothing of it) followed by what each
// entry alone gives, in entry order or from the last entry to the first, can
// run on the entries a block at a time and write each block's part at once:
// the output is the same, and only a block's new entries are ever held.
// StreamEachEntry: each entry alone decides whether it stays and what it
// becomes, in its place and without a message.
enum ListOpStream : int { StreamNone, StreamForward, StreamBackward, StreamEachEntry };

enum class ListOpId : int {
    Dedupe,
    DeleteAll,
    RemoveWords,
    RemoveContaining,
    RemoveSubstrings,
    RemoveChars,
    RemoveRepeatedChars,
    CollapseSpaces,
    Lowercase,
    Uppercase,
    FirstLetter,
    Phrase,
    Exact,
    Broad,
    Replace,
    Sort,
    Append,
    MultiplyPhrase,
    MultiplyExact,
    MultiplyBroad,
    MultiplyAppend,
    MultiplyReplace,
    Misspell,
    Recombine,
    SelectWords,
    SelectContaining,
    Export,
    CopyTo,
};

using ListRewriteFn = CListOutcome (*)(QStringList& list, const CListOpParams& p, IProgressSink* sink);
using ListSelectFn = RowList (*)(const QStringList& list, const CListOpParams& p);
using ListEstimateFn = CListEstimate (*)(const QStringList& list, const CListOpParams& p);

struct CListOp {
    ListOpId m_eId;
    const char* m_pszName;
    const char* m_pszSummary;
    const char* m_pszDetails;
    ListOpKind m_eKind;
    QList<ListOpParam> m_Required;
    QList<ListOpParam> m_Optional;
    ListRewriteFn m_pfnRewrite = nullptr;
    ListSelectFn m_pfnSelect = nullptr;
    ListOpStream m_eStream = StreamNone;
    bool m_bKeepsEntries = true; // streamed: the entries themselves come first
    // Multiplications: what the entries would give, counted before the
    // operation starts. A streamed one checks every block before anything is
    // written; a view asks before a large one.
    ListEstimateFn m_pfnEstimate = nullptr;
};

// The rows, in the order the command line lists them.
const QList<CListOp>& ListOps();
const CListOp& ListOp(ListOpId id);

// The entries the selection of the parameters (SelectWords, SelectTerms) picks.
RowList SelectedByParams(const QStringList& list, const CListOpParams& p);

// What a list operation did to a document's list, and the line that says so
// on the status bar (empty when the list was not touched).
struct CListOpResult {
    CListOutcome m_Outcome;
    QString m_strStatus;
};

// One walk of an operation over a list, reporting to `sink`.
using ListWalk = std::function<CListOutcome(QStringList& list, IProgressSink* sink)>;
// Runs a walk somewhere (a worker thread behind a progress window) and
// returns its outcome once the list holds the result.
using ListWalkRunner = std::function<CListOutcome(QStringList& list, const ListWalk& walk)>;

// Runs a rewriting operation on one list of the document, then keeps the
// books as the outcome asks: when it notifies, the document hears that the
// list changed (it is modified from then on) and, with a snapshot, the list
// saves an undo state. Other kinds leave the list alone and return nothing.
// The walk reports to `progress` (may be null), or runs through `run`; the
// books are kept on the caller's thread either way.
CListOpResult ApplyListOp(IListDocument& doc, CUndoStringArray& list, const CListOp& op,
                          const CListOpParams& params, IProgressSink* progress = nullptr);
CListOpResult ApplyListOp(IListDocument& doc, CUndoStringArray& list, const CListOp& op,
                          const CListOpParams& params, const ListWalkRunner& run);
// The same books for an edit made outside the catalogue (adding, undo, the
// selected rows, another list's entries appended).
CListOpResult ApplyListOutcome(IListDocument& doc, CUndoStringArray& list, const CListOutcome& outcome);
