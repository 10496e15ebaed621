/*
 * Tests how a project document is saved, opened and changed, working on real files in a temporary
 * settings home that the fixture provides. Hand-built byte strings (Str, kEmptyTable,
 * ProjectBytes) spell out the file layout so that tests can write files directly, or compare saved
 * files with them byte for byte. Most tests either save a document and open it into a second one,
 * or damage a saved file and check what opening it gives: the result flag, the message, the rows
 * kept, whether the file on disk is untouched, and whether a copy of the damaged file is kept. The
 * remaining tests cover keyword-list lookup, research and trends rows, undo snapshots, the market
 * region and the signals the document emits.
 */
#include "core/app/CSettingsStore.h"
#include "core/project/COrmondDoc.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Fixture whose settings home lives for one test, so files and profile settings written by one
// test never reach the next.
class DocumentTest : public ::testing::Test {
protected:
    // Constructed before any test body runs, so PathOf and every CSettingsStore call in a test
    // already point into this home.
    TestSupport::ScopedSettingsHome home;
    // Gives an absolute path inside the home folder; the tests pass these paths to OpenDocument
    // and SaveDocument and then compare the messages, which include the full path.
    QString PathOf(const QString& name) const { return QDir(home.Path()).filePath(name); }
};

// Encodes a string the way the project file stores it: a fixed three-byte marker, then a one-byte
// count of UTF-16 code units, then the raw code units. Because the count is a single char, it only
// holds strings shorter than 256 units, and every string this file passes fits.
QByteArray Str(const QString& s) {
    QByteArray b = QByteArray::fromHex("fffeff");
    b.append(char(s.size()));
    // Two bytes for each code unit, so "de" gives four data bytes after its marker and count.
    b.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    return b;
}

// An empty pivoted table: empty key, no headings, no rows.
const QByteArray kEmptyTable = QByteArray::fromHex("fffeff00"
                                                   "0000"
                                                   "00000000");

// Builds a whole project file: the version tag, the region "de", keyword list 0 holding the one
// entry "alpha", four more empty lists, an empty research table, and then whatever the caller
// appends, which is the two trends caches when the tag is one that reads them.
QByteArray ProjectBytes(const QString& tag, const QByteArray& afterResearch = QByteArray()) {
    QByteArray b = Str(tag) + Str("de");
    // A count of one and then its entry; opening the file yields exactly {"alpha"} in list 0.
    b += QByteArray::fromHex("01000000") + Str("alpha");
    // Four zero counts leave lists 1 to 4 empty, which makes five lists in all.
    for (int i = 0; i < 4; ++i)
        b += QByteArray::fromHex("00000000");
    return b + kEmptyTable + afterResearch;
}

// Writes one "Region" cell per row, so a cache of rows rows ends up with texts prefix0 up to
// prefix(rows-1); TrendsCachesKeepTheirLastHundredRows uses these texts to tell which rows were
// dropped.
void FillCache(CPivotedTableData& cache, int rows, const QString& prefix) {
    for (int i = 0; i < rows; ++i)
        cache.SetCellText(i, "Region", prefix + QString::number(i));
}

} // namespace

// A fresh document saves as the version tag, the default region "us", five empty keyword lists and
// three empty tables: the research table followed by the two trends caches.
TEST_F(DocumentTest, NewProjectFileLayout) {
    COrmondDoc doc;
    const QString path = PathOf("new.LXWB");
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    QByteArray expected = Str("HYPF.V.FF.02") + Str("us");
    for (int i = 0; i < 5; ++i)
        expected += QByteArray::fromHex("00000000");
    expected += kEmptyTable + kEmptyTable + kEmptyTable;
    EXPECT_EQ(TestSupport::ReadAll(path).toHex().toStdString(), expected.toHex().toStdString());
    // Saving clears the modified flag, and the title becomes the saved file's name without its
    // folder.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "new.LXWB");
}

TEST_F(DocumentTest, SaveLoadSaveIsByteIdentical) {
    COrmondDoc doc;
    // Covers non-ASCII text, a character outside the BMP that needs a surrogate pair, and an empty
    // entry.
    doc.m_KeywordLists[0] << "red shoes" << QString::fromUtf16(u"gr\u00f6\u00dfe \U0001F45F") << "";
    // A 300-unit entry is longer than a one-byte count such as Str's can hold.
    doc.m_KeywordLists[4] << QString(300, QChar(u'x'));
    int row;
    doc.FindOrAddKeywordRow("red shoes", row);
    doc.m_ResearchTable.SetCellText(row, "Product", "a\nb");
    doc.m_ResearchTable.SetCellDate(row, "Amazon-Last Check At", 46000.5);
    doc.m_ResearchTable.SetCurrentKey("red shoes");
    // Adds a row to the GHS cache, while the next line writes row 0 of the other cache, so both
    // caches hold data at the time of the save.
    doc.FindOrAddTrendsRow(doc.m_GhsTrendsCache, "us-2026-12-01", row);
    doc.m_TrendsCache.SetCellText(0, "RawData", "x|y");
    const QString a = PathOf("a.LXWB"), b = PathOf("b.LXWB");
    ASSERT_TRUE(doc.SaveDocument(a).ok);

    COrmondDoc back;
    ASSERT_TRUE(back.OpenDocument(a).ok);
    EXPECT_EQ(back.m_KeywordLists[0], doc.m_KeywordLists[0]);
    EXPECT_EQ(back.m_ResearchTable.GetCellText(0, "Product"), "a\nb");
    EXPECT_EQ(back.m_ResearchTable.GetCurrentKey(), "red shoes");
    EXPECT_EQ(back.m_nCurrentRow, 0);
    ASSERT_TRUE(back.SaveDocument(b).ok);
    // Compares the two saves directly; the date cell, the newline in the text cell and the entries
    // of list 4 are checked only through this comparison.
    EXPECT_EQ(TestSupport::ReadAll(a), TestSupport::ReadAll(b));
}

// A loaded list's entries share a few blocks of memory, yet each behaves as a
// string of its own: one changed in place leaves its neighbours as they were,
// each ends in a zero, and one taken out outlives the document (the sanitizer
// build would see a block freed under it).
TEST_F(DocumentTest, LoadedEntriesShareBlocksYetStandAlone) {
    COrmondDoc doc;
    // Even i go to list 0 and odd i to list 1, so each list holds 150000 entries, and list 0's
    // entry at index k is "entry 2k é".
    for (int i = 0; i < 300000; ++i)
        doc.m_KeywordLists[size_t(i % 2)] << QStringLiteral("entry %1 \u00e9").arg(i);
    // Adds one very long entry and one empty entry to check the edge sizes when they are loaded
    // from shared blocks.
    doc.m_KeywordLists[2] << QString(100000, QChar(u'w')) << "";
    const QString path = PathOf("many.LXWB");
    ASSERT_TRUE(doc.SaveDocument(path).ok);

    QString kept, last;
    {
        COrmondDoc back;
        ASSERT_TRUE(back.OpenDocument(path).ok);
        for (int l = 0; l < 3; ++l)
            ASSERT_EQ(back.m_KeywordLists[size_t(l)], doc.m_KeywordLists[size_t(l)]);
        QStringList& list = back.m_KeywordLists[0];
        // Checks the first entry, the second entry, the middle entry and the last entry; for each
        // one, the code unit just past its end must be zero.
        for (qsizetype i : {qsizetype(0), qsizetype(1), list.size() / 2, list.size() - 1})
            EXPECT_EQ(list[i].utf16()[list[i].size()], u'\0') << i;
        list[1].append(QStringLiteral(" grown"));
        // list[2] is "entry 4 é"; replacing its first five units gives "E 4 é".
        list[2].replace(0, 5, QStringLiteral("E"));
        EXPECT_EQ(list[0], doc.m_KeywordLists[0][0]);
        EXPECT_EQ(list[1], doc.m_KeywordLists[0][1] + " grown");
        EXPECT_EQ(list[2], "E" + doc.m_KeywordLists[0][2].mid(5));
        EXPECT_EQ(list[3], doc.m_KeywordLists[0][3]);
        kept = list[list.size() / 2];
        last = back.m_KeywordLists[1].last();
        // Takes the last entry out, then keeps it as the only element of the list, so it no longer
        // shares storage with its former neighbours before it is grown.
        list = QStringList{list.takeLast()};
        list[0].append(QString(50, QChar(u'z')));
        EXPECT_EQ(list[0], doc.m_KeywordLists[0].last() + QString(50, QChar(u'z')));
    }
    // kept and last were copied inside the scope, and back is destroyed at the closing brace; they
    // must still read correctly after that.
    EXPECT_EQ(kept, doc.m_KeywordLists[0][doc.m_KeywordLists[0].size() / 2]);
    EXPECT_EQ(last, doc.m_KeywordLists[1].last());
}

// The version tag, compared without regard to case, decides whether the two trends caches are
// read. The file carries the cache bytes only in the cases that read them, so a reader that
// ignored the tag would run off the end of the file or leave bytes unread.
TEST_F(DocumentTest, VersionTagDecidesAboutTheCaches) {
    struct Case {
        QString tag;
        bool readsCaches;
    };
    const QByteArray caches = kEmptyTable + kEmptyTable;
    // Only the current tag, in any letter case, reads the caches; an older tag or an unknown tag
    // skips them.
    for (const Case& c : {Case{"HYPF.V.FF.02", true}, Case{"hypf.v.ff.02", true}, Case{"HYPF.V.FF.01", false},
                          Case{"something else", false}}) {
        COrmondDoc doc;
        // Three "old" rows that the test watches: when the caches are read from the file they
        // become empty, and when they are skipped these rows stay.
        FillCache(doc.m_GhsTrendsCache, 3, "old");
        const QString path = PathOf("v.LXWB");
        ASSERT_TRUE(TestSupport::WriteAll(path, ProjectBytes(c.tag, c.readsCaches ? caches : QByteArray())));
        ASSERT_TRUE(doc.OpenDocument(path).ok) << c.tag.toStdString();
        EXPECT_EQ(doc.m_GhsTrendsCache.GetRowCount(), c.readsCaches ? 0 : 3) << c.tag.toStdString();
        EXPECT_EQ(doc.GetMarketRegion(), "de"); // taken from the file unchanged
        EXPECT_EQ(doc.m_KeywordLists[0], QStringList{"alpha"});
        EXPECT_EQ(doc.m_nCurrentRow, 0);
        EXPECT_FALSE(doc.IsModified());
    }
}

// The GHS cache is saved with 150 rows; after reloading it holds 100 rows and its first row is
// "r50", which means rows 50 to 149 were kept and the oldest 50 were dropped. A cache that has
// exactly 100 rows loses none.
TEST_F(DocumentTest, TrendsCachesKeepTheirLastHundredRows) {
    COrmondDoc doc;
    FillCache(doc.m_GhsTrendsCache, 150, "r");
    FillCache(doc.m_TrendsCache, 100, "t");
    const QString path = PathOf("c.LXWB");
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    COrmondDoc back;
    ASSERT_TRUE(back.OpenDocument(path).ok);
    ASSERT_EQ(back.m_GhsTrendsCache.GetRowCount(), 100);
    EXPECT_EQ(back.m_GhsTrendsCache.GetCellText(0, "Region"), "r50");
    EXPECT_EQ(back.m_TrendsCache.GetRowCount(), 100);
}

TEST_F(DocumentTest, DamagedFilesFailWithoutTouchingTheFile) {
    COrmondDoc doc;
    doc.m_KeywordLists[1] << "one"
                          << "two";
    int row;
    doc.FindOrAddKeywordRow("kw", row);
    doc.m_ResearchTable.SetCellDouble(row, "V", 2);
    const QString path = PathOf("d.LXWB");
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    const QByteArray whole = TestSupport::ReadAll(path);
    // n takes the values 0, 3, 6 and so on, always below the file's size, so every attempt opens a
    // strictly shorter prefix, starting with an empty file.
    for (qsizetype n = 0; n < whole.size(); n += 3) {
        const QByteArray cut = whole.left(n);
        ASSERT_TRUE(TestSupport::WriteAll(path, cut));
        COrmondDoc target;
        // Gives the target content that does not come from the file, so the test can see which
        // parts a failed open resets.
        target.m_KeywordLists[2] << "kept?";
        FillCache(target.m_TrendsCache, 2, "t");
        const COrmondDoc::Result r = target.OpenDocument(path);
        EXPECT_FALSE(r.ok) << n;
        EXPECT_EQ(r.message, "Unexpected file format.") << n;
        // The failed open must not write to the damaged file.
        EXPECT_EQ(TestSupport::ReadAll(path), cut) << n;
        // Reset as by New: lists and research go, the caches stay.
        EXPECT_TRUE(target.m_KeywordLists[2].isEmpty()) << n;
        EXPECT_EQ(target.m_TrendsCache.GetRowCount(), 2) << n;
        EXPECT_EQ(target.GetTitle(), "Untitled");
    }
}

// A cell whose type code cannot be read is taken as empty, and the rest of the file still loads.
// Because the replaced code has no payload after it, reading resumes at the next cell and a save
// rewrites the file exactly as it was.
TEST_F(DocumentTest, DamagedCellValueIsReadAsEmptyAndTheRestOpens) {
    COrmondDoc doc;
    doc.m_KeywordLists[0] << "alpha";
    int row;
    doc.FindOrAddKeywordRow("kw", row);
    // Adding "Gap" after the keyword row exists, and then setting "After", puts the Gap cell
    // directly after the keyword cell in the saved file.
    doc.m_ResearchTable.AddHeading("Gap");
    doc.m_ResearchTable.SetCellText(row, "After", "after"); // leaves an empty cell under "Gap"
    FillCache(doc.m_TrendsCache, 2, "t");
    const QString path = PathOf("cell.LXWB");
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    const QByteArray whole = TestSupport::ReadAll(path);
    // After the text "kw": the empty cell's record tag, then its type code.
    const qsizetype at = whole.indexOf(QByteArray("k\0w\0", 4)) + 4 + 2;
    // Steps over the four bytes of "kw" in UTF-16, then over the two bytes of the record tag; an
    // empty cell's type code reads 0000 here.
    ASSERT_EQ(whole.mid(at, 2).toHex(), "0000");
    const struct {
        const char* code;
        const char* what;
    } cases[] = {
        {"0e00", "a decimal, which no table holds"},
        {"0900", "an object pointer"},
        {"2400", "a record of unknown layout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray damaged = whole;
        // Replaces only the two bytes of the type code, so the file's length and every later byte
        // stay the same.
        damaged.replace(at, 2, QByteArray::fromHex(c.code));
        ASSERT_TRUE(TestSupport::WriteAll(path, damaged));
        COrmondDoc back;
        const COrmondDoc::Result r = back.OpenDocument(path);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.message, path + " holds a damaged value; that cell was read as empty.");
        EXPECT_EQ(back.m_KeywordLists[0], QStringList{"alpha"});
        EXPECT_EQ(back.m_ResearchTable.GetCellText(0, "Keyword"), "kw");
        EXPECT_TRUE(back.m_ResearchTable.GetCell(0, "Gap").IsEmpty());
        EXPECT_EQ(back.m_ResearchTable.GetCellText(0, "After"), "after");
        EXPECT_EQ(back.m_TrendsCache.GetRowCount(), 2);
        // The open counts as successful: the title comes from the file, and the document is not
        // marked as modified even though one cell was read differently.
        EXPECT_EQ(back.GetTitle(), "cell.LXWB");
        EXPECT_FALSE(back.IsModified());
        // Saved again, the cell is an ordinary empty one.
        ASSERT_TRUE(back.SaveDocument(path).ok);
        EXPECT_EQ(TestSupport::ReadAll(path), whole);
    }
}

// A damaged value whose payload is still in the file: reading goes on at
// the next cell or row that can be read, so no row after it is lost, and a
// save writes every row back.
TEST_F(DocumentTest, DamagedValueWithItsPayloadKeepsTheRowsAfterIt) {
    // Each keyword row is added before its "After" cell is set; "Gap" is added only once, for row
    // 0, and so it is a column of both rows.
    COrmondDoc doc;
    for (const char* k : {"kw1", "kw2"}) {
        int row;
        doc.FindOrAddKeywordRow(k, row);
        if (row == 0)
            doc.m_ResearchTable.AddHeading("Gap");
        doc.m_ResearchTable.SetCellText(row, "After", QStringLiteral("after %1").arg(row));
    }
    FillCache(doc.m_TrendsCache, 2, "t");
    const QString path = PathOf("rows.LXWB");
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    const QByteArray whole = TestSupport::ReadAll(path);
    // A decimal (type 14) and its 16 bytes: scale 2, the value 12345.
    const QByteArray decimal = QByteArray::fromHex("0e00" "0000" "0200" "00000000" "3930000000000000");
    // The doubled zeros inside the literals are the octal escape \000 followed by the digit, which
    // makes six bytes: "kw1" or "kw2" in UTF-16.
    const struct {
        const char* keyword; // the row whose empty "Gap" cell becomes the decimal
        const char* what;
    } cases[] = {
        {"k\0w\0001\0", "the first of two rows"},
        {"k\0w\0002\0", "the last row, the caches after it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same offset rule as in the test above, applied to the Gap cell of the chosen row.
        const qsizetype at = whole.indexOf(QByteArray(c.keyword, 6)) + 6 + 2;
        ASSERT_EQ(whole.mid(at, 2).toHex(), "0000");
        QByteArray damaged = whole;
        // Inserts the whole 18-byte decimal in place of the two-byte empty code, so the file grows
        // by 16 bytes and the reader has to step over the payload to reach the "After" cell.
        damaged.replace(at, 2, decimal);
        ASSERT_TRUE(TestSupport::WriteAll(path, damaged));
        COrmondDoc back;
        const COrmondDoc::Result r = back.OpenDocument(path);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.message, path + " holds a damaged value; that cell was read as empty.");
        // Both rows survive whichever row held the decimal, including the case where kw2 is
        // damaged and the caches follow it.
        ASSERT_EQ(back.m_ResearchTable.GetRowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(back.m_ResearchTable.GetCellText(row, "Keyword"), QStringLiteral("kw%1").arg(row + 1));
            EXPECT_TRUE(back.m_ResearchTable.GetCell(row, "Gap").IsEmpty());
            EXPECT_EQ(back.m_ResearchTable.GetCellText(row, "After"), QStringLiteral("after %1").arg(row));
        }
        EXPECT_EQ(back.m_TrendsCache.GetRowCount(), 2);
        ASSERT_TRUE(back.SaveDocument(path).ok);
        // Nothing was lost, so the save writes the original bytes again and no copy of the damaged
        // file is made.
        EXPECT_EQ(TestSupport::ReadAll(path), whole);
        EXPECT_FALSE(QFileInfo::exists(path + ".damaged"));
    }
}

// Nothing readable after a damaged value: the rows read so far stay, the
// message counts what was lost, and the first save keeps the file as it was.
TEST_F(DocumentTest, DamagedValueWithNothingReadableAfterItKeepsTheFile) {
    // Three rows, so that losing everything after kw1's Gap cell loses a counted number of rows as
    // well as the caches.
    COrmondDoc doc;
    for (const char* k : {"kw1", "kw2", "kw3"}) {
        int row;
        doc.FindOrAddKeywordRow(k, row);
        if (row == 0)
            doc.m_ResearchTable.AddHeading("Gap");
        doc.m_ResearchTable.SetCellText(row, "After", "x");
    }
    FillCache(doc.m_TrendsCache, 2, "t");
    const QString path = PathOf("lost.LXWB");
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    QByteArray damaged = TestSupport::ReadAll(path);
    // Cuts the file at the type code of kw1's Gap cell, removing kw2, kw3 and the caches.
    const qsizetype at = damaged.indexOf(QByteArray("k\0w\0001\0", 6)) + 6 + 2;
    damaged.truncate(at);
    // A decimal code followed by 40 bytes that do not form the rest of a file, so nothing after
    // the damaged value can be read.
    damaged += QByteArray::fromHex("0e00") + QByteArray(40, '\x01');
    ASSERT_TRUE(TestSupport::WriteAll(path, damaged));
    COrmondDoc back;
    const COrmondDoc::Result r = back.OpenDocument(path);
    EXPECT_TRUE(r.ok);
    // The message counts the two lost rows, mentions the caches, and names the file into which the
    // first save will copy the damaged bytes.
    EXPECT_EQ(r.message, path + " holds a damaged value; that cell was read as empty. 2 rows after it could not "
                                "be read. The trends caches after it could not be read. Saving keeps the file as "
                                "it was in lost.LXWB.damaged.");
    ASSERT_EQ(back.m_ResearchTable.GetRowCount(), 1);
    EXPECT_EQ(back.m_ResearchTable.GetCellText(0, "Keyword"), "kw1");
    ASSERT_TRUE(back.SaveDocument(path).ok);
    // The first save keeps the damaged file under the name with ".damaged" added before it writes
    // the new content to path.
    EXPECT_EQ(TestSupport::ReadAll(path + ".damaged"), damaged);
    // Once kept, later saves leave the kept file alone.
    back.m_KeywordLists[0] << "new";
    ASSERT_TRUE(back.SaveDocument(path).ok);
    EXPECT_EQ(TestSupport::ReadAll(path + ".damaged"), damaged);
}

// A missing file fails without resetting the document, unlike a damaged file, which resets the
// lists; a save into a folder that does not exist fails with a fixed message.
TEST_F(DocumentTest, OpenAndSaveFailures) {
    COrmondDoc doc;
    doc.m_KeywordLists[0] << "keep";
    // The message is the full path followed by " was not found."
    const COrmondDoc::Result missing = doc.OpenDocument(PathOf("missing.LXWB"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message, PathOf("missing.LXWB") + " was not found.");
    EXPECT_EQ(doc.m_KeywordLists[0], QStringList{"keep"});

    const COrmondDoc::Result save = doc.SaveDocument(PathOf("no/such/folder/x.LXWB"));
    EXPECT_FALSE(save.ok);
    EXPECT_EQ(save.message, "Failed to save document.");

    // A device that fails part-way makes the archive report it.
    QBuffer small;
    small.open(QIODevice::ReadOnly); // refuses writes
    // The second argument asks for a write, so Serialize must report failure when the device
    // refuses it.
    EXPECT_FALSE(doc.Serialize(&small, true));
}

// Each case gives the list a name finds. Full names match regardless of letter case; a final
// capital letter A to E picks lists 0 to 4 even after other words; a lowercase letter, a letter
// past E, an empty name or a digit finds nothing.
TEST_F(DocumentTest, KeywordListByIndexAndName) {
    COrmondDoc doc;
    const struct {
        QString name;
        int index;
    } cases[] = {
        {"my negative keywords", 3},
        {"My Primary Keywords", 0},
        {"no such list C", 2},
        {"listA", 0},
        {"listE", 4},
        {"list c", -1},
        {"list F", -1},
        {"", -1},
        {"1", -1},
    };
    for (const auto& c : cases) {
        CUndoStringArray* expected = c.index < 0 ? nullptr : &doc.m_KeywordLists[size_t(c.index)];
        EXPECT_EQ(doc.GetKeywordList(c.name), expected) << c.name.toStdString();
    }
    // Only indices 0 to 4 name a list; anything outside that range gives nullptr.
    EXPECT_EQ(doc.GetKeywordList(5), nullptr);
    EXPECT_EQ(doc.GetKeywordList(-1), nullptr);
}

TEST_F(DocumentTest, ResearchRowsAreTrimmedAndFoundOnce) {
    COrmondDoc doc;
    int index = 7;
    // A keyword made only of whitespace is refused: the index is set to -1, no row is added, and
    // the modified flag stays clear.
    EXPECT_FALSE(doc.FindOrAddKeywordRow("   ", index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(doc.IsModified());
    // The keyword is trimmed before it is stored, and a new row sets the modified flag.
    EXPECT_TRUE(doc.FindOrAddKeywordRow("  red shoes \t", index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(doc.IsModified());
    // The keyword is found again after trimming, so the call returns false and still reports its
    // row.
    EXPECT_FALSE(doc.FindOrAddKeywordRow("red shoes", index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(doc.m_ResearchTable.GetRowCount(), 1);

    // A new trends row is stamped with its creation time as a date cell.
    EXPECT_TRUE(doc.FindOrAddTrendsRow(doc.m_TrendsCache, "us", index));
    EXPECT_EQ(doc.m_TrendsCache.GetCell(index, "Added At").Type(), VT_DATE);

    doc.SetModifiedFlag(false);
    // SelectKeywordRow returns true only when the current row changes; selecting the row that is
    // already current, or a row that does not exist, returns false. Neither case marks the
    // document as modified.
    EXPECT_TRUE(doc.SelectKeywordRow(0));
    EXPECT_EQ(doc.m_ResearchTable.GetCurrentKey(), "red shoes");
    EXPECT_FALSE(doc.SelectKeywordRow(0)); // already current
    EXPECT_FALSE(doc.SelectKeywordRow(1));
    EXPECT_FALSE(doc.IsModified());
}

// Each SaveUndoState records the current contents as a snapshot, and Undo goes back one snapshot.
TEST_F(DocumentTest, UndoKeepsSixteenSnapshots) {
    CUndoStringArray list;
    list << "a";
    list.SaveUndoState();
    // A single snapshot is the current state, so there is nothing to go back to.
    EXPECT_FALSE(list.Undo());
    list << "b";
    list.SaveUndoState();
    EXPECT_TRUE(list.Undo());
    EXPECT_EQ(list, QStringList{"a"});
    // After the earlier undo, twenty more saves would make 21 snapshots; the history holds 16, so
    // Undo can step back only 15 times.
    for (int i = 0; i < 20; ++i) {
        list << QString::number(i);
        list.SaveUndoState();
    }
    int undone = 0;
    while (list.Undo())
        ++undone;
    EXPECT_EQ(undone, 15);
}

// New and Open forget the other project's snapshots, and the first change
// after them can be undone back to the state they left.
TEST_F(DocumentTest, NewAndOpenStartTheUndoHistoryAtTheirState) {
    // New and Open both clear the history and take their resulting state as its base, so the first
    // change after them can be undone to that state but not any further.
    COrmondDoc doc;
    CUndoStringArray& list = doc.m_KeywordLists[0];
    list << "x";
    list.SaveUndoState();
    list << "y";
    list.SaveUndoState();
    // Snapshots "x" and "y" belong to the previous project and must not be reachable afterwards.
    doc.OnNewDocument();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.Undo());
    list << "a";
    list.SaveUndoState();
    EXPECT_TRUE(list.Undo());
    EXPECT_TRUE(list.isEmpty());

    list << "saved";
    const QString path = PathOf("undo.LXWB");
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    list << "later";
    list.SaveUndoState();
    // Opening replaces the "later" entry with the saved contents and drops its snapshot.
    ASSERT_TRUE(doc.OpenDocument(path).ok);
    EXPECT_EQ(list.Strings(), QStringList{"saved"});
    EXPECT_FALSE(list.CanUndo());
    list << "first change";
    list.SaveUndoState();
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(list.Strings(), QStringList{"saved"});
}

// A new document takes its region from the "Market Region" setting; an unknown value or an empty
// value falls back to "us", and the letter case is kept as stored.
TEST_F(DocumentTest, MarketRegion) {
    const struct {
        QString stored;
        QString expected;
    } cases[] = {{"UK", "us"}, {"DE", "DE"}, {"it", "it"}, {"", "us"}};
    for (const auto& c : cases) {
        CSettingsStore::WriteProfileString(u"Settings", u"Market Region", c.stored);
        EXPECT_EQ(COrmondDoc().GetMarketRegion(), c.expected) << c.stored.toStdString();
    }
    COrmondDoc doc;
    // SetMarketRegion applies the same fallback to an unknown code.
    doc.SetMarketRegion("xx");
    EXPECT_EQ(doc.GetMarketRegion(), "us");
    CSettingsStore::WriteProfileString(u"Settings", u"Market Region", "it");
    doc.SetMarketRegion("de");
    EXPECT_EQ(doc.GetMarketRegion(), "de");
    // The project's region is the project's: choosing one is saved as a
    // setting by whoever chose it, not by the project.
    EXPECT_EQ(CSettingsStore::GetProfileString(u"Settings", u"Market Region", "?"), "it");
    // Changing the region does not mark the project as modified.
    EXPECT_FALSE(doc.IsModified());
}

// The document says what changed, once per change, and only when it did.
TEST_F(DocumentTest, ChangesAreAnnounced) {
    COrmondDoc doc;
    // Sets a known region before the connections are made, so the "unknown region" case has a
    // definite value to fall back to.
    doc.SetMarketRegion("us");
    QStringList said;
    QObject::connect(&doc, &COrmondDoc::KeywordListChanged, [&](int list) { said << QStringLiteral("list %1").arg(list); });
    QObject::connect(&doc, &COrmondDoc::ResearchRowChanged, [&](const QString& keyword, const QString& source) {
        said << QStringLiteral("row %1/%2").arg(keyword, source);
    });
    QObject::connect(&doc, &COrmondDoc::RegionChanged, [&](const QString& region) { said << "region " + region; });
    QObject::connect(&doc, &COrmondDoc::ModifiedChanged,
                     [&](bool modified) { said << QStringLiteral("modified %1").arg(modified); });
    QObject::connect(&doc, &COrmondDoc::CurrentRowChanged, [&](int row) { said << QStringLiteral("current %1").arg(row); });
    QObject::connect(&doc, &COrmondDoc::Replaced, [&] { said << "replaced"; });
    QObject::connect(&doc, &COrmondDoc::Changed, [&] { said << "changed"; });

    // The cases run in order and share state: "row added" fills row before "current row" reads it,
    // and whether "modified 1" is emitted depends on the flag that earlier cases left behind.
    int row = -1;
    CUndoStringArray other;
    const struct {
        const char* what;
        std::function<void()> change;
        QStringList said;
    } cases[] = {
        {"region", [&] { doc.SetMarketRegion("DE"); }, {"region DE"}},
        {"same region", [&] { doc.SetMarketRegion("DE"); }, {}},
        {"unknown region", [&] { doc.SetMarketRegion("fr"); }, {"region us"}},
        {"list", [&] { doc.MarkListChanged(3); }, {"modified 1", "list 3"}},
        {"list again", [&] { doc.MarkListChanged(doc.IndexOfList(doc.GetKeywordList(4))); }, {"list 4"}},
        {"list operation", [&] { doc.ListChanged(*doc.GetKeywordList(2)); }, {"list 2"}},
        {"other list", [&] { doc.ListChanged(other); }, {}},
        {"saved", [&] { doc.SetModifiedFlag(false); }, {"modified 0"}},
        {"row added", [&] { doc.FindOrAddKeywordRow("red shoes", row); }, {"modified 1"}},
        {"row", [&] { doc.MarkResearchRowChanged("red shoes", "News"); }, {"row red shoes/News"}},
        {"current row", [&] { doc.SelectKeywordRow(row); }, {"current 0"}},
        {"same row", [&] { doc.SelectKeywordRow(row); }, {}},
        {"views", [&] { doc.UpdateAllViews(); }, {"changed"}},
        {"new", [&] { doc.OnNewDocument(); }, {"replaced"}},
        {"missing file", [&] { doc.OpenDocument(PathOf("none.LXWB")); }, {}},
    };
    // said is cleared before each case, so each expectation lists exactly the signals of one call,
    // in the order they were emitted; an empty list means the call emitted no signal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        said.clear();
        c.change();
        EXPECT_EQ(said, c.said);
    }

    // A file that opens replaces the project; a damaged one only changes it.
    QFile good(PathOf("good.LXWB"));
    // A well-formed project with both caches, built with the document's own version tag.
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write(ProjectBytes(COrmondDoc::kVersionTag, kEmptyTable + kEmptyTable));
    good.close();
    said.clear();
    // A successful open emits only Replaced.
    ASSERT_TRUE(doc.OpenDocument(good.fileName()).ok);
    EXPECT_EQ(said, QStringList{"replaced"});
    QFile bad(PathOf("bad.LXWB"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a project");
    bad.close();
    said.clear();
    // A damaged file resets the lists, as the test of damaged files shows, yet emits only Changed
    // and not Replaced.
    EXPECT_FALSE(doc.OpenDocument(bad.fileName()).ok);
    EXPECT_EQ(said, QStringList{"changed"});
}
