/*
 * Checks the table of list operations and ApplyListOp, which runs one operation on a document's
 * list and reports the result as an undo snapshot, a modified flag and a status line. CProjectList
 * sets up a document whose first keyword list starts with one undo state and counts
 * ModifiedChanged signals. Small helpers fill only the CListOpParams fields a case needs.
 * ApplyListOutcome is checked for undo, which steps back without saving a new snapshot.
 */
#include "core/lists/ListOpCatalogue.h"
#include "core/lists/ListEditing.h"
#include "core/project/COrmondDoc.h"
#include "support/TestSupport.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// A project whose first list holds `entries` as its only undo state, with a
// count of the modified flag's changes.
struct CProjectList {
    COrmondDoc doc;
    // A reference into the document's own first list, so changes made through it are the ones
    // ApplyListOp sees.
    CUndoStringArray& list = *doc.GetKeywordList(0);
    int modifiedChanges = 0;

    explicit CProjectList(const QStringList& entries) {
        list.Strings() = entries;
        // After the reset the given entries are the only undo state, so UndoDepth starts at 1.
        list.ResetUndo();
        QObject::connect(&doc, &COrmondDoc::ModifiedChanged, [this] { ++modifiedChanges; });
    }
};

CListOpParams WordCount(int comparison, int n) {
    CListOpParams p;
    p.m_nComparison = comparison;
    p.m_nCount = n;
    return p;
}

CListOpParams FindWith(const QString& find, const QString& with) {
    CListOpParams p;
    p.m_strFind = find;
    p.m_strWith = with;
    return p;
}

CListOpParams SortBy(int column) {
    CListOpParams p;
    p.m_nSortColumn = column;
    return p;
}

// Names must be unique, ListOp(id) must return the very same row, a row has a rewrite or select
// function exactly when its kind says so, and a streamed row must carry an estimate.
TEST(ListOpCatalogue, EveryOperationHasOneRowWithItsFunction) {
    QSet<QString> names;
    for (const CListOp& op : ListOps()) {
        const QString name = QLatin1String(op.m_pszName);
        EXPECT_FALSE(names.contains(name)) << op.m_pszName;
        names.insert(name);
        EXPECT_EQ(&ListOp(op.m_eId), &op) << op.m_pszName;
        EXPECT_EQ(op.m_pfnRewrite != nullptr, op.m_eKind == ListOpRewrite) << op.m_pszName;
        EXPECT_EQ(op.m_pfnSelect != nullptr, op.m_eKind == ListOpSelect) << op.m_pszName;
        // A streamed multiplication checks its blocks first.
        if (op.m_eStream == StreamForward || op.m_eStream == StreamBackward) {
            EXPECT_TRUE(op.m_pfnEstimate) << op.m_pszName;
        }
    }
    // Every id from Dedupe to CopyTo maps to a row carrying that same id.
    for (int id = int(ListOpId::Dedupe); id <= int(ListOpId::CopyTo); ++id)
        EXPECT_EQ(int(ListOp(ListOpId(id)).m_eId), id);
}

TEST(ListOpCatalogue, ApplyListOpKeepsTheUndoSnapshotTheModifiedFlagAndTheStatusLine) {
    struct Case {
        const char* what;
        ListOpId op;
        CListOpParams params;
        QStringList before;
        QStringList after;
        bool modified; // the document hears of the change
        bool snapshot; // Undo brings `before` back
        QString status;
    };
    const QStringList shoes{"red shoes", "Blue Shoes", "red shoes"};
    // clang-format off
    const std::vector<Case> cases = {
        {"duplicates removed", ListOpId::Dedupe, {}, shoes, {"Blue Shoes", "red shoes"}, true, true,
         "1 entry removed; 2 entries in the list."},
        {"nothing to remove", ListOpId::RemoveWords, WordCount(CompareMore, 5), shoes, shoes,
         false, false, ""},
        {"entries removed", ListOpId::RemoveWords, WordCount(CompareEqual, 2), shoes, {}, true,
         true, "3 entries removed; 0 entries in the list."},
        {"entries rewritten", ListOpId::Lowercase, {}, shoes, {"red shoes", "blue shoes", "red shoes"}, true, true,
         "1 entry changed; 3 entries in the list."},
        {"a rewrite that changes nothing still notifies", ListOpId::Replace,
         FindWith("boots", "hats"), shoes, shoes, true, true,
         "No entry changed; 3 entries in the list."},
        {"a new order", ListOpId::Sort, SortBy(SortAlphabetical), shoes,
         {"Blue Shoes", "red shoes", "red shoes"}, true, true, "Order changed; 3 entries in the list."},
        {"the same order takes no snapshot", ListOpId::Sort, SortBy(SortByWordCount), shoes, shoes, true,
         false, "No entry changed; 3 entries in the list."},
        {"entries added", ListOpId::MultiplyReplace, FindWith("red", "pink"), shoes,
         shoes + QStringList{"pink shoes", "pink shoes"}, true, true, "2 entries added; 5 entries in the list."},
        {"every entry deleted", ListOpId::DeleteAll, {}, shoes, {}, true, true,
         "3 entries removed; 0 entries in the list."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new project for each case, so the modified count and undo depth start fresh.
        CProjectList p(c.before);
        CStubProgress progress;
        const CListOpResult r = ApplyListOp(p.doc, p.list, ListOp(c.op), c.params, &progress);
        EXPECT_EQ(p.list.Strings(), c.after);
        EXPECT_EQ(r.m_Outcome.m_nSize, c.after.size());
        EXPECT_EQ(p.doc.IsModified(), c.modified);
        // The document must hear of a change exactly once, or not at all.
        EXPECT_EQ(p.modifiedChanges, c.modified ? 1 : 0);
        EXPECT_EQ(r.m_strStatus, c.status);
        // A snapshot adds one undo state to the initial one, giving depth 2. Undo then returns
        // `before`, and Redo brings back `after`.
        EXPECT_EQ(p.list.UndoDepth(), c.snapshot ? 2 : 1);
        EXPECT_EQ(p.list.Undo(), c.snapshot);
        EXPECT_EQ(p.list.Strings(), c.snapshot ? c.before : c.after);
        if (c.snapshot) {
            ASSERT_TRUE(p.list.Redo());
            EXPECT_EQ(p.list.Strings(), c.after);
        }
    }
}

TEST(ListOpCatalogue, ACancelledWalkKeepsWhatItDidAndSaysTheRestIsAsItWas) {
    CProjectList p({"A", "B", "C", "D"});
    // A limit of 1 lets two entries be walked: "A" and "B" are lowered, and "C" and "D" stay as
    // they were.
    CStubProgress progress(1); // two entries walked
    const CListOpResult r = ApplyListOp(p.doc, p.list, ListOp(ListOpId::Lowercase), {}, &progress);
    EXPECT_TRUE(r.m_Outcome.m_bCancelled);
    EXPECT_EQ(p.list.Strings(), (QStringList{"a", "b", "C", "D"}));
    EXPECT_TRUE(p.doc.IsModified());
    EXPECT_EQ(r.m_strStatus, "Cancelled: 2 entries changed; 4 entries in the list (the rest is as it was).");
    // The partial result is still one snapshot, so a single Undo restores all four entries.
    ASSERT_TRUE(p.list.Undo());
    EXPECT_EQ(p.list.Strings(), (QStringList{"A", "B", "C", "D"}));
}

TEST(ListOpCatalogue, OperationsThatDoNotRewriteLeaveTheListAndTheDocumentAlone) {
    // Select, export and copy do not rewrite, so no status, no modified flag and no extra undo
    // state.
    for (ListOpId id :
         {ListOpId::SelectWords, ListOpId::SelectContaining, ListOpId::Export, ListOpId::CopyTo}) {
        CProjectList p({"red shoes", "blue"});
        const CListOpResult r = ApplyListOp(p.doc, p.list, ListOp(id), {});
        EXPECT_FALSE(r.m_Outcome.m_bNotify) << ListOp(id).m_pszName;
        EXPECT_TRUE(r.m_strStatus.isEmpty()) << ListOp(id).m_pszName;
        EXPECT_EQ(p.list.Strings(), (QStringList{"red shoes", "blue"}));
        EXPECT_FALSE(p.doc.IsModified());
        EXPECT_EQ(p.list.UndoDepth(), 1);
    }
}

TEST(ListOpCatalogue, UndoThroughApplyListOutcomeStepsBackWithoutANewSnapshot) {
    CProjectList p({"b", "a"});
    ApplyListOp(p.doc, p.list, ListOp(ListOpId::Uppercase), {});
    p.doc.SetModifiedFlag(false); // saved
    // After uppercasing to {"B","A"} and marking the document saved, undo restores {"b","a"} and
    // marks it modified again. The undo outcome is worded as an order change, and the depth falls
    // back to 1 without a new snapshot, leaving Redo available.
    const CListOpResult undo = ApplyListOutcome(p.doc, p.list, UndoList(p.list));
    EXPECT_EQ(p.list.Strings(), (QStringList{"b", "a"}));
    EXPECT_TRUE(p.doc.IsModified());
    EXPECT_EQ(undo.m_strStatus, "Order changed; 2 entries in the list.");
    EXPECT_EQ(p.list.UndoDepth(), 1);
    EXPECT_TRUE(p.list.CanRedo());
    // Nothing left to undo: nothing changes and nothing is said.
    p.doc.SetModifiedFlag(false);
    // With only the initial state left, undo does nothing: the flag stays clear, no status is
    // shown, and the earlier Redo is kept.
    const CListOpResult none = ApplyListOutcome(p.doc, p.list, UndoList(p.list));
    EXPECT_FALSE(p.doc.IsModified());
    EXPECT_TRUE(none.m_strStatus.isEmpty());
    EXPECT_TRUE(p.list.CanRedo());
}

} // namespace
