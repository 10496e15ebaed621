/*
 * Tests for the generic and pivoted table types and for the archive reader and writer that save
 * and load them. Written runs a callback against a writer on an in-memory buffer and returns the
 * bytes once the writer has flushed. Reader wraps a byte array in a read-only buffer with a reader
 * on top, so a test can parse what Written produced or hand-built hex. Column turns one column
 * into strings for easy comparison. The table tests check cell setting, case-insensitive headings,
 * lookups, removal and sorting, and the archive tests check exact bytes, round trips, rejection of
 * malformed or truncated input, and memory use.
 */
#include "core/tables/CArchiveReader.h"
#include "core/tables/CArchiveWriter.h"
#include "core/tables/CPivotedTableData.h"

#include <QBuffer>
#include <sys/resource.h>
#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// The flush result is checked here, so a failing flush fails whichever test called this. The
// buffer is read only after flushing, so bytes the writer still held are included.
template <class Fn> QByteArray Written(Fn fn) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CArchiveWriter ar(&buf);
    fn(ar);
    EXPECT_TRUE(ar.Flush());
    return buf.data();
}

// The buffer is declared before the reader pointer, so it is built first and destroyed last, and
// the reader never outlives the device it reads. The reader is created in the constructor body
// because the buffer must already hold the bytes and be open.
struct Reader {
    explicit Reader(const QByteArray& bytes) : buf(), ar(nullptr) {
        buf.setData(bytes);
        buf.open(QIODevice::ReadOnly);
        ar = std::make_unique<CArchiveReader>(&buf);
    }
    QBuffer buf;
    std::unique_ptr<CArchiveReader> ar;
};

// A cell with no value shows as "<empty>", which keeps it apart from a text cell and lets sort
// tests check where missing values land.
QStringList Column(const CGenericTableData& t, const QString& col) {
    QStringList out;
    for (int i = 0; i < t.GetRowCount(); ++i)
        out << (t.GetCell(i, col).IsEmpty() ? QStringLiteral("<empty>") : t.GetCellText(i, col));
    return out;
}

} // namespace

// Row 0 of an empty table is the next row, so writing to it appends a row, while row 1 is refused.
// The refused call still adds the heading, which is why the heading count is 1 with no rows.
TEST(GenericTable, SetCellCreatesColumnAndOnlyTheNextRow) {
    CGenericTableData t;
    EXPECT_FALSE(t.SetCellText(1, "Keyword", "x")); // beyond the row count
    EXPECT_EQ(t.GetHeadingCount(), 1);
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_TRUE(t.SetCellText(0, "Keyword", "x"));
    EXPECT_EQ(t.GetRowCount(), 1);
    EXPECT_FALSE(t.SetCellText(-1, "Keyword", "x"));
}

// Rows keep the cell count they had when made or last written, and reading past a row's end yields
// an empty cell. AddRow pads a new row to the current heading count, and a write to a short row
// grows it.
TEST(GenericTable, ShortRowsReadEmptyAndGrowOnWrite) {
    CGenericTableData t;
    t.SetCellText(0, "A", "a0");
    t.SetCellShort(0, "B", 7);
    t.AddHeading("C");
    // A row made before "C" existed, then a row padded to three headings.
    EXPECT_EQ(t.GetRow(0)->CellCount(), 2);
    EXPECT_TRUE(t.GetCell(0, "C").IsEmpty());
    EXPECT_EQ(t.AddRow().CellCount(), 3);
    EXPECT_TRUE(t.SetCellDouble(0, "C", 2.5));
    EXPECT_EQ(t.GetRow(0)->CellCount(), 3);
    EXPECT_EQ(t.GetCell(0, "c").AsReal(), 2.5);
    EXPECT_TRUE(t.GetCell(5, "A").IsEmpty());
    EXPECT_TRUE(t.GetCell(0, "Missing").IsEmpty());
}

// A heading that differs only in case counts as a duplicate, so AddHeading refuses it and cell
// writes reuse the existing column. An empty name finds nothing, and an out-of-range index gives a
// null string.
TEST(GenericTable, HeadingsIgnoreCase) {
    CGenericTableData t;
    EXPECT_TRUE(t.AddHeading("Keyword"));
    EXPECT_FALSE(t.AddHeading("keyword"));
    t.SetCellText(0, "KEYWORD", "x");
    EXPECT_EQ(t.GetHeadingCount(), 1);
    EXPECT_EQ(t.GetCellText(0, "Keyword"), "x");
    EXPECT_EQ(t.FindHeading(""), -1);
    EXPECT_EQ(t.GetHeadingName(3), QString());
}

// There are three lookup forms. FindRowByText matches text cells exactly, FindRowNoCase compares a
// cell's text form ignoring case, so the short 12 matches "12", and FindRow needs both the same
// value type and the same value. An empty value or empty text matches no row.
TEST(GenericTable, FindRowForms) {
    CGenericTableData t;
    t.SetCellText(0, "Title", "ABC");
    t.SetCellShort(1, "Title", 12);
    t.AddRow(); // an empty cell under "Title"
    EXPECT_EQ(t.FindRowByText("Title", "abc"), -1);
    EXPECT_EQ(t.FindRowByText("Title", "ABC"), 0);
    EXPECT_EQ(t.FindRowNoCase("Title", "abc"), 0);
    EXPECT_EQ(t.FindRowNoCase("Title", "12"), 1);  // by its text
    EXPECT_EQ(t.FindRowByText("Title", "12"), -1); // only text cells match
    EXPECT_EQ(t.FindRow("Title", CVariant::Short(12)), 1);
    EXPECT_EQ(t.FindRow("Title", CVariant::Byte(12)), -1); // another type
    EXPECT_EQ(t.FindRow("Title", CVariant()), -1);
    EXPECT_EQ(t.FindRowNoCase("Nope", "abc"), -1);
    EXPECT_EQ(t.FindRowNoCase("Title", ""), -1);
}

TEST(GenericTable, RemoveRows) {
    CGenericTableData t;
    for (int i = 0; i < 3; ++i)
        t.SetCellShort(i, "N", i);
    EXPECT_FALSE(t.RemoveRow(3));
    EXPECT_TRUE(t.RemoveRow(1));
    EXPECT_EQ(Column(t, "N"), QStringList({"0", "2"}));
    t.RemoveAllRows(false);
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_EQ(t.GetHeadingCount(), 1);
    t.RemoveAllRows(true);
    EXPECT_EQ(t.GetHeadingCount(), 0);
}

// Every case builds the same four rows. A negative number or a null text pointer leaves that row
// without a cell, and row 1 has neither cell. With the flag set, numbers run 10, 7, 3 and text
// runs A, b, c, with empty cells last. With the flag clear, each column comes out in exactly the
// reverse order.
TEST(GenericTable, SortByHeading) {
    struct Case {
        const char* name;
        bool flag;
        QStringList expected;
    };
    const Case cases[] = {
        {"N", true, {"10", "7", "3", "<empty>"}},
        {"N", false, {"<empty>", "3", "7", "10"}},
        {"T", true, {"A", "b", "c", "<empty>"}},
        {"T", false, {"<empty>", "c", "b", "A"}},
    };
    for (const Case& c : cases) {
        CGenericTableData t;
        const double nums[] = {3, -1, 10, 7};
        const char* texts[] = {"b", nullptr, "A", "c"};
        for (int i = 0; i < 4; ++i) {
            t.AddRow();
            if (nums[i] >= 0)
                t.SetCellDouble(i, "N", nums[i]);
        }
        for (int i = 0; i < 4; ++i)
            if (texts[i])
                t.SetCellText(i, "T", texts[i]);
        t.SortByHeading(c.name, c.flag);
        EXPECT_EQ(Column(t, c.name), c.expected) << c.name << " " << c.flag;
    }
}

// Sorting by a heading the table lacks leaves the rows as inserted. Using the row count as the row
// index appends a row on each pass.
TEST(GenericTable, SortByAbsentColumnKeepsOrder) {
    CGenericTableData t;
    for (int i : {5, 1, 3})
        t.SetCellShort(t.GetRowCount(), "N", i);
    t.SortByHeading("Other", true);
    EXPECT_EQ(Column(t, "N"), QStringList({"5", "1", "3"}));
}

// An empty value sorts before any value and equals another empty one. Per these expectations, a
// NaN double compares as less than 2. Text comparison ignores case and has its sign flipped, so
// "a" against "B" gives 1 rather than -1.
TEST(GenericData, CompareRules) {
    auto cmp = [](CVariant a, CVariant b) { return CGenericData(a).Compare(CGenericData(b)); };
    EXPECT_EQ(cmp(CVariant(), CVariant::Short(1)), -1);
    EXPECT_EQ(cmp(CVariant::Short(1), CVariant()), 1);
    EXPECT_EQ(cmp(CVariant(), CVariant()), 0);
    EXPECT_EQ(cmp(CVariant::Short(2), CVariant::Short(1)), 1);
    EXPECT_EQ(cmp(CVariant::Double(1), CVariant::Double(2)), -1);
    EXPECT_EQ(cmp(CVariant::Double(std::nan("")), CVariant::Double(2)), -1);
    EXPECT_EQ(cmp(CVariant::Date(5), CVariant::Date(5)), 0);
    // Text runs the other way: the other text against this one.
    EXPECT_EQ(cmp(CVariant::Text("a"), CVariant::Text("B")), 1);
    EXPECT_EQ(cmp(CVariant::Text("b"), CVariant::Text("A")), -1);
    EXPECT_EQ(cmp(CVariant::Text("abc"), CVariant::Text("ABC")), 0);
}

// Each entry pairs a length with the exact prefix the writer must emit. The prefix grows from four
// to six bytes between lengths 254 and 255, and from six to ten between 0xFFFD and 0xFFFE. The
// size check confirms the text follows as two bytes per character, and reading the bytes back must
// give the same string.
TEST(Archive, StringEncodings) {
    EXPECT_EQ(Written([](CArchiveWriter& a) { a.WriteString(""); }), Hex("fffeff00"));
    EXPECT_EQ(Written([](CArchiveWriter& a) { a.WriteString("us"); }), Hex("fffeff0275007300"));
    const struct {
        qsizetype len;
        const char* prefix;
    } lengths[] = {
        {254, "fffefffe"},
        {255, "fffeffffff00"},
        {0xFFFD, "fffeffff fdff"},
        {0xFFFE, "fffeffff ffff feff0000"},
    };
    for (const auto& l : lengths) {
        const QString s(l.len, QChar(u'x'));
        const QByteArray bytes = Written([&](CArchiveWriter& a) { a.WriteString(s); });
        // The prefix literals hold spaces only for readability, and these are removed before the
        // hex is converted.
        const QByteArray prefix = Hex(QByteArray(l.prefix).replace(" ", "").constData());
        EXPECT_TRUE(bytes.startsWith(prefix)) << l.len;
        EXPECT_EQ(bytes.size(), prefix.size() + l.len * 2) << l.len;
        Reader r(bytes);
        QString back;
        EXPECT_TRUE(r.ar->ReadString(back));
        EXPECT_EQ(back, s);
    }
}

// BytesLeft being zero shows each read consumed its whole record and nothing more. The two
// WriteCount checks show 0xFFFE fits in two bytes while 0xFFFF needs six.
TEST(Archive, ReadsEightBitStringsAndCounts) {
    const struct {
        const char* hex;
        QString text;
    } cases[] = {
        {"03616263", "abc"},
        {"ff0300616263", "abc"},         // 16-bit length, 8-bit text
        {"ffffff03000000616263", "abc"}, // 32-bit length
        {"fffeff02e900ff00", QString::fromUtf16(u"\u00e9\u00ff")},
        {"01e9", QString::fromUtf16(u"\u00e9")}, // 8-bit text read as Latin-1
    };
    for (const auto& c : cases) {
        Reader r(Hex(c.hex));
        QString s;
        EXPECT_TRUE(r.ar->ReadString(s)) << c.hex;
        EXPECT_EQ(s, c.text) << c.hex;
        EXPECT_EQ(r.ar->BytesLeft(), 0) << c.hex;
    }
    EXPECT_EQ(Written([](CArchiveWriter& a) { a.WriteCount(0xFFFE); }), Hex("feff"));
    EXPECT_EQ(Written([](CArchiveWriter& a) { a.WriteCount(0xFFFF); }), Hex("ffffffff0000"));
}

// The first entry is a single string built from adjacent literals. Each input declares a text
// longer than the bytes that follow it, so the read must fail and leave the reader marked as
// failed.
TEST(Archive, LengthsBeyondTheFileFailWithoutAllocating) {
    for (const char* hex : {"fffeff"
                            "ff"
                            "ffff"
                            "ffffffff"
                            "ffffffffffffff7f",
                            "ffffffffffff7f", "fffeff05410042"}) {
        Reader r(Hex(hex));
        QString s;
        EXPECT_FALSE(r.ar->ReadString(s)) << hex;
        EXPECT_TRUE(r.ar->Failed());
    }
}

// The expected stream is assembled piece by piece in write order: key, headings, row count, then
// row and cell records.
TEST(Archive, TableBytesAreExact) {
    CPivotedTableData t;
    t.SetCurrentKey("k");
    t.SetCellText(0, "Keyword", "a");
    t.SetCellByte(0, "N", 0x1FF); // low 8 bits
    t.SetCellShort(1, "Keyword", -2);
    const QByteArray bytes = Written([&](CArchiveWriter& a) { t.Write(a); });
    // Classes and objects share one numbering: row class 1, row 2, cell
    // class 3, cell 4, ...
    QByteArray e = Hex("fffeff016b00"
                       "0200"
                       "fffeff074b006500790077006f0072006400"
                       "fffeff014e00"
                       "02000000");
    e += Hex("ffff01000f00") + QByteArray("CGenericDataRow") + Hex("02000000");
    e += Hex("ffff01000c00") + QByteArray("CGenericData") +
         Hex("0800"
             "02000000"
             "6100");
    e += Hex("0380"
             "1100"
             "ff"); // cell class 3 again; byte value 0xFF
    e += Hex("0180"
             "02000000"); // row class 1 again; padded to both headings
    e += Hex("0380"
             "0200"
             "feff"
             "0380"
             "0000");
    // Comparing hex strings makes a mismatch print as readable hex rather than raw bytes.
    EXPECT_EQ(bytes.toHex().toStdString(), e.toHex().toStdString());
}

// The values cover a character outside the 16-bit range, a date, a negative double, a byte and a
// short. Matching cells alone could hide a difference in order, so the bytes rewritten from the
// loaded table must also equal the originals.
TEST(Archive, TableRoundTripKeepsTypesAndText) {
    CPivotedTableData t;
    t.SetCurrentKey("current");
    t.SetCellText(0, "Keyword", QString::fromUtf16(u"red \U0001F600 shoes"));
    t.SetCellDate(0, "Added At", 45000.25);
    t.SetCellDouble(0, "Score", -1.5);
    t.SetCellByte(1, "Keyword", 3);
    t.SetCellShort(2, "Score", -300);
    QByteArray bytes = Written([&](CArchiveWriter& a) { t.Write(a); });
    Reader r(bytes);
    CPivotedTableData back;
    ASSERT_TRUE(back.Read(*r.ar));
    EXPECT_EQ(back.GetCurrentKey(), "current");
    EXPECT_EQ(back.Headings(), t.Headings());
    ASSERT_EQ(back.GetRowCount(), 3);
    for (int row = 0; row < 3; ++row)
        for (const QString& h : t.Headings())
            EXPECT_EQ(back.GetCell(row, h), t.GetCell(row, h)) << row << h.toStdString();
    EXPECT_EQ(Written([&](CArchiveWriter& a) { back.Write(a); }), bytes);
}

// Each value record is placed as the single cell of a one-row table with no headings. A load must
// consume the whole buffer, and saving again must reproduce the input byte for byte.
TEST(Archive, OtherValueTypesRoundTrip) {
    // Types the system never writes but must carry through a load and save.
    const char* values[] = {"0100",
                            "0300feffffff",
                            "0400 0000c03f",
                            "0600 1027000000000000",
                            "0a00 05000000",
                            "0b00 ffff",
                            "1000 80",
                            "1200 ffff",
                            "1300 ffffffff",
                            "1400 0100000000000080",
                            "1500 ffffffffffffffff",
                            "0340"};
    for (const char* v : values) {
        QByteArray body = Hex("0000"
                              "01000000"
                              "ffff01000f00") +
                          QByteArray("CGenericDataRow") +
                          Hex("01000000"
                              "ffff01000c00") +
                          QByteArray("CGenericData") + Hex(QByteArray(v).replace(" ", "").constData());
        Reader r(body);
        CGenericTableData t;
        ASSERT_TRUE(t.Read(*r.ar)) << v;
        EXPECT_EQ(r.ar->BytesLeft(), 0) << v;
        EXPECT_EQ(Written([&](CArchiveWriter& a) { t.Write(a); }).toHex(), body.toHex()) << v;
    }
}

// Every row is written as an object, so 0x8100 cell-less rows come before the first cell. By the
// time a cell appears, its class number needs the long form, and the later cell refers back to it
// in that form.
TEST(Archive, BigClassNumbersRoundTrip) {
    // Rows without cells push the numbering past 0x7FFF before the cell
    // class first appears, so later cells need the long class form.
    CGenericTableData t;
    for (int i = 0; i < 0x8100; ++i)
        t.AddRow();
    t.SetCellText(0x80FF, "K", "x");
    t.SetCellText(0x80FE, "K", "y");
    const QByteArray bytes = Written([&](CArchiveWriter& a) { t.Write(a); });
    EXPECT_TRUE(bytes.contains(Hex("ff7f")));
    Reader r(bytes);
    CGenericTableData back;
    ASSERT_TRUE(back.Read(*r.ar));
    EXPECT_EQ(back.GetCellText(0x80FF, "K"), "x");
    EXPECT_EQ(back.GetCellText(0x80FE, "K"), "y");
}

// In both inputs the read still succeeds. In the first, reading the next byte proves the reader
// stopped right after the null and did not skip ahead to the announced row count. In the second,
// the row announces two cells, one is read and then a null follows, and the row keeps no cells at
// all.
TEST(Archive, NullObjectsEndTheTableOrRowSilently) {
    const QByteArray row = Hex("ffff01000f00") + QByteArray("CGenericDataRow");
    const QByteArray cell = Hex("ffff01000c00") + QByteArray("CGenericData");
    // Three rows announced; the second record is null: all rows go, and the
    // next item of the file follows right after the null.
    QByteArray bytes = Hex("0000"
                           "03000000") +
                       row +
                       Hex("00000000"
                           "0000") +
                       Hex("aa");
    {
        Reader r(bytes);
        CGenericTableData t;
        ASSERT_TRUE(t.Read(*r.ar));
        EXPECT_EQ(t.GetRowCount(), 0);
        quint8 next;
        ASSERT_TRUE(r.ar->ReadU8(next));
        EXPECT_EQ(next, 0xaa);
    }
    // A null where the second cell is expected empties that row.
    bytes = Hex("0100"
                "fffeff014100"
                "01000000") +
            row + Hex("02000000") + cell + Hex("0800 02000000 6100 0000");
    {
        Reader r(bytes);
        CGenericTableData t;
        ASSERT_TRUE(t.Read(*r.ar));
        ASSERT_EQ(t.GetRowCount(), 1);
        EXPECT_EQ(t.GetRow(0)->CellCount(), 0);
    }
}

// Each case is a table body that Read must reject. The spaces in the hex are removed before
// parsing.
TEST(Archive, MalformedObjectRecordsFail) {
    const QByteArray row = Hex("ffff01000f00") + QByteArray("CGenericDataRow");
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"unknown class", Hex("0000 01000000 ffff01000700") + QByteArray("CObject")},
        {"cell class where a row belongs", Hex("0000 01000000 ffff01000c00") + QByteArray("CGenericData")},
        {"class number not seen", Hex("0000 01000000 0580")},
        {"class number naming an object", Hex("0000 02000000") + row + Hex("00000000 0280")},
        {"reference to an earlier object", Hex("0000 02000000") + row + Hex("00000000 0200")},
        {"row count beyond the file", Hex("0000 ffffff7f") + row + Hex("00000000")},
        {"cell count beyond the file", Hex("0000 01000000") + row + Hex("ffffffff")},
        {"text longer than the file", Hex("0000 01000000") + row + Hex("01000000 ffff01000c00") +
                                          QByteArray("CGenericData") + Hex("0800 ffffff7f 6100")},
    };
    for (const auto& c : cases) {
        QByteArray b = c.bytes;
        b.replace(" ", "");
        Reader r(b);
        CGenericTableData t;
        EXPECT_FALSE(t.Read(*r.ar)) << c.what;
    }
}

// Every proper prefix of a valid save, including the empty one, must make Read return false. The
// full buffer itself is never tried here.
TEST(Archive, EveryTruncationFailsCleanly) {
    CPivotedTableData t;
    t.SetCellText(0, "Keyword", "alpha");
    t.SetCellDouble(0, "V", 1.0);
    t.SetCellText(1, "Keyword", "beta");
    const QByteArray bytes = Written([&](CArchiveWriter& a) { t.Write(a); });
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        Reader r(bytes.left(n));
        CPivotedTableData back;
        EXPECT_FALSE(back.Read(*r.ar)) << n;
    }
}

namespace {
// ru_maxrss is a peak value, so it only ever rises. The function name assumes it is reported in
// kilobytes, as on Linux.
long PeakRssKb() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}
} // namespace

// A 16 MB table of 8-byte rows that each announce billions of cells and end at
// a null cell: the reader must not reserve for what the counts claim.
TEST(Archive, CountsInTheFileDoNotDecideTheMemory) {
    const QByteArray row = Hex("ffff01000f00") + QByteArray("CGenericDataRow");
    const QByteArray cell = Hex("ffff01000c00") + QByteArray("CGenericData");
    const int rows = 2 * 1024 * 1024;
    QByteArray bytes = Hex("0000") + Hex("00002000"); // no headings; 2 M rows
    bytes += row + Hex("01000000") + cell + Hex("0800 02000000 6100").replace(" ", "");
    // Reserving first avoids repeated reallocation while appending about 16 MB of row records.
    bytes.reserve(bytes.size() + qsizetype(rows) * 8);
    for (int i = 1; i < rows; ++i)
        bytes += Hex("0180ffffffff0000"); // row class again, huge count, null cell
    // Because the peak only rises, the difference taken after the block is the growth in peak
    // memory caused by the read. The bound of 1024 * 1024 kilobytes is 1 GB.
    const long before = PeakRssKb();
    {
        Reader r(bytes);
        CGenericTableData t;
        ASSERT_TRUE(t.Read(*r.ar));
        EXPECT_EQ(t.GetRowCount(), rows);
        EXPECT_EQ(t.GetRow(0)->CellCount(), 1);
        EXPECT_EQ(t.GetRow(1)->CellCount(), 0);
    }
    // The rows themselves take some tens of MB (more under the sanitizers);
    // a reservation per row took GBs and ended in bad_alloc.
    EXPECT_LT(PeakRssKb() - before, 1024 * 1024);
}
