#include "CliRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

class CliListOps : public ::testing::Test {
protected:
    QTemporaryDir home;
    QString File(const QString& name) const { return QDir(home.path()).filePath(name); }
    CliResult Run(const QStringList& args, const QByteArray& input = QByteArray()) {
        return RunLexo(home.path(), args, input);
    }
    static QByteArray ReadBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void WriteBytes(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Utf16File(const char16_t* text) {
        QByteArray b("\xff\xfe");
        for (const char16_t* p = text; *p; ++p)
            b.append(char(*p & 0xff)).append(char(*p >> 8));
        return b;
    }
    // A project whose list 0 holds the lines given.
    QString Project(const QByteArray& lines) {
        const QString f = File("p.LXWB");
        EXPECT_EQ(Run({"project", "new", f, "--force"}).exitCode, 0);
        EXPECT_EQ(Run({"list", "add", f, "0", "-"}, lines).exitCode, 0);
        return f;
    }
};

} // namespace

// Each operation on a small list through `lexo text`: standard input in,
// standard output out, with the option names of the command line.
TEST_F(CliListOps, TextOperations) {
    const struct {
        QStringList args;
        QByteArray input;
        QByteArray out;
    } cases[] = {
        {{"dedupe"}, "Red Shoes\r\nred  shoes \n\nblue shoes\n", "blue shoes\nRed Shoes\n"},
        {{"delete-all"}, "a\nb\n", ""},
        {{"remove-words", "--compare", "less", "--count", "2"},
         "one\ntwo  words\n three words here \n",
         "two  words\n three words here \n"},
        {{"remove-words", "--compare", "more", "--count", "1"}, "one\ntwo words\n", "one\n"},
        {{"remove-containing", "--position", "start", "--term", "car"},
         "carpet cleaner\ncar wash\nred car\nCar\n",
         "red car\nCar\n"},
        {{"remove-containing", "--position", "start-or-end", "--term", "red"},
         "red shoes red\nblue\n",
         "blue\n"},
        {{"remove-containing", "--position", "end", "--term", "red"},
         "red shoes red\nblue red\n",
         "red shoes red\n"},
        {{"remove-containing", "--position", "anywhere", "--term", "x", "--term", "z"}, "ax\nb\nzz\n", "b\n"},
        {{"remove-substrings", "--position", "start", "--term", "ab"}, "ababc\nxab\n", "c\nxab\n"},
        {{"remove-substrings", "--position", "anywhere", "--term", "s"}, "shoes\n", "hoe\n"},
        {{"remove-chars", "--chars", "-", "--position", "middle"}, "-a-b-\n", "-ab-\n"},
        {{"remove-chars", "--chars", "0123456789", "--position", "anywhere"}, "123\na1\n", "\na\n"},
        {{"remove-repeated-chars"}, "accommodate\nAa\n", "acomodate\nAa\n"},
        {{"collapse-spaces"}, "a   b  c\n", "a b c\n"},
        // Lines end at CR, LF or both; empty lines are skipped; long lines are whole.
        {{"collapse-spaces"},
         "a first long  line\rthe second  long line\r\n\r\n\nlast",
         "a first long line\nthe second long line\nlast\n"},
        // Every letter changes case (upper case of \xc3\x9f is SS).
        {{"lowercase"}, "ABC \xc3\x89t\xc3\xa9\n", "abc \xc3\xa9t\xc3\xa9\n"},
        {{"uppercase"}, "abc\xc3\xa9 stra\xc3\x9f" "e\n", "ABC\xc3\x89 STRASSE\n"},
        {{"first-letter"}, "ubicaci\xc3\xb3n \xc3\xa1rbol\n", "Ubicaci\xc3\xb3n \xc3\x81rbol\n"},
        {{"misspell", "--swapped"}, "aab\n", "aab\naba\n"},
        {{"first-letter"}, "rED sHOES\n", "Red Shoes\n"},
        {{"phrase"}, "[shoes];\n", "\"shoes\"\n"},
        {{"exact"}, " shoes \n", "[shoes]\n"},
        {{"broad"}, "[a] [b]\n\"c\"\n", "a] [b\nc\n"},
        {{"replace", "--find", "shoes", "--with", "boots"},
         "red shoes shoes\nhat\n",
         "red boots boots\nhat\n"},
        {{"replace", "--find", "a", "--with", "aa"}, "banana\n", "baanaanaa\n"},
        {{"replace", "--find", "aa", "--with", "b"}, "aaaaa\n", "bba\n"},
        {{"sort", "--by", "alpha"}, "b\nA\nc\n", "A\nb\nc\n"},
        {{"sort", "--by", "words", "--desc"},
         "one\none two three\none two\n",
         "one two three\none two\none\n"},
        {{"sort", "--by", "length"}, "ccc\na\nbb\n", "a\nbb\nccc\n"},
        {{"append", "--at", "start", "--word", "x", "--word", "y"}, "A\nB\n", "xB\nyB\nxA\nyA\n"},
        {{"append", "--at", "end", "--word", " buy"}, "shoes\n", "shoes buy\n"},
        {{"multiply-phrase"}, "shoes\n", "\"shoes\"\nshoes\n"},
        {{"multiply-exact"}, "shoes\n", "[shoes]\nshoes\n"},
        {{"multiply-broad"}, "[shoes]\n", "[shoes]\nshoes\n"},
        {{"multiply-append", "--at", "start", "--word", "buy "}, "a\nb\n", "a\nb\nbuy b\nbuy a\n"},
        {{"multiply-replace", "--find", "a", "--with", "o"}, "cat\ndog\nbat\n", "cat\ndog\nbat\ncot\nbot\n"},
        {{"multiply-replace", "--find", "ab", "--with", "x"}, "abab\nb\n", "abab\nb\nxx\n"},
        {{"misspell", "--missing"}, "ab\n", "ab\nb\na\n"},
        {{"misspell"}, "x\n", "x\nxx\nz\nc\ns\nd\n"},
        {{"recombine"}, "red shoes\na.b\n", "a b\nb a\nred shoes\nshoes red\n"},
        {{"select-words", "--compare", "equal", "--count", "2"}, "  two  words \none\n", "  two  words \n"},
        {{"select-containing", "--position", "start", "--term", "CAR"},
         "car wash\nCarpet\nred car\n",
         "car wash\nCarpet\n"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(QStringList{"text"} + c.args + QStringList{"--quiet"}, c.input);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, 0) << what << ": " << r.err.constData();
        EXPECT_EQ(r.out, c.out) << what;
        EXPECT_EQ(r.err, "") << what;
    }
}

TEST_F(CliListOps, TextReadsFilesAndWritesOut) {
    // A UTF-16 input with a byte-order mark, terms from a file, the result to --out.
    WriteBytes(File("in.txt"), Utf16File(u"red shoes\r\nblue shoes\r\ngr\u00fcne schuhe\r\n"));
    WriteBytes(File("terms.txt"), "blue\r\n\r\n");
    CliResult r = Run({"text", "remove-containing", "--position", "anywhere", "--term-file",
                       File("terms.txt"), "--out", File("out.txt"), File("in.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadBytes(File("out.txt")), "red shoes\ngr\xc3\xbcne schuhe\n");

    // Bytes that are not UTF-8 are Windows-1252; after a UTF-8 byte-order mark
    // they are replacement characters. From a file and from standard input alike.
    WriteBytes(File("cp1252.txt"), "ABC\nd\x80"
                                   "e\n");
    WriteBytes(File("bom.txt"), "\xef\xbb\xbf"
                                "ABC\nd\x80"
                                "e\n");
    EXPECT_EQ(Run({"text", "lowercase", File("cp1252.txt")}).out, "abc\nd\xe2\x82\xac"
                                                                  "e\n");
    EXPECT_EQ(Run({"text", "lowercase"}, ReadBytes(File("cp1252.txt"))).out, "abc\nd\xe2\x82\xac"
                                                                             "e\n");
    EXPECT_EQ(Run({"text", "lowercase", File("bom.txt")}).out, "abc\nd\xef\xbf\xbd"
                                                               "e\n");
    EXPECT_EQ(Run({"text", "lowercase", File("empty.txt")}, "").exitCode, 1);
    WriteBytes(File("empty.txt"), "");
    r = Run({"text", "lowercase", File("empty.txt")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");

    // The message the workbench shows goes to standard error; --quiet drops it.
    r = Run({"text", "dedupe"}, "a\nA\nb\n");
    EXPECT_EQ(r.out, "a\nb\n");
    EXPECT_EQ(r.err, "1 duplicate entries removed.\n");
    EXPECT_EQ(Run({"text", "dedupe"}, "a\nb\n").err, "No duplicates found\n");
    EXPECT_EQ(Run({"text", "dedupe", "--quiet"}, "a\nA\n").err, "");
}

TEST_F(CliListOps, ListOperationsChangeTheSavedProject) {
    const QString f = Project("Red Shoes\nred shoes\nblue shoes\n");
    CliResult r = Run({"list", "dedupe", f, "My Primary Keywords"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.err, "1 duplicate entries removed.\n");
    EXPECT_EQ(Run({"list", "show", f, "0"}).out, "blue shoes\nRed Shoes\n");

    ASSERT_EQ(Run({"list", "append", f, "0", "--at", "end", "--word", " sale"}).exitCode, 0);
    ASSERT_EQ(Run({"list", "sort", f, "0", "--by", "alpha", "--desc"}).exitCode, 0);
    EXPECT_EQ(Run({"list", "show", f, "0"}).out, "Red Shoes sale\nblue shoes sale\n");

    // select-* print without changing the list.
    r = Run({"list", "select-containing", f, "0", "--position", "start", "--term", "red"});
    EXPECT_EQ(r.out, "Red Shoes sale\n");
    EXPECT_EQ(Run({"list", "show", f, "0"}).out, "Red Shoes sale\nblue shoes sale\n");

    // copy-to appends to another list, all or the selected entries, twice if asked.
    ASSERT_EQ(Run({"list", "copy-to", f, "0", "My Negative Keywords"}).exitCode, 0);
    ASSERT_EQ(
        Run({"list", "copy-to", f, "0", "3", "--selected-by", "words", "--compare", "equal", "--count", "3"})
            .exitCode,
        0);
    EXPECT_EQ(Run({"list", "show", f, "3"}).out,
              "Red Shoes sale\nblue shoes sale\nRed Shoes sale\nblue shoes sale\n");
    EXPECT_EQ(Run({"list", "show", f, "0"}).out, "Red Shoes sale\nblue shoes sale\n");

    // delete-all asks nothing.
    ASSERT_EQ(Run({"list", "delete-all", f, "3"}).exitCode, 0);
    EXPECT_EQ(Run({"list", "show", f, "3"}).out, "");
}

// Operations that `lexo text` runs on a block of entries at a time give the
// same list as on a whole project list, across block boundaries too.
TEST_F(CliListOps, TextAndProjectListAgreeOnLargeLists) {
    QByteArray lines;
    for (int i = 0; i < 9000; ++i)
        lines += "k" + QByteArray::number(i % 997) + (i % 3 ? " red" : " Blue") + "\n";
    const QList<QStringList> ops{
        {"misspell", "--missing", "--swapped"},
        {"multiply-replace", "--find", "1", "--with", "one"},
        {"multiply-append", "--at", "end", "--word", " a", "--word", " b"},
        {"append", "--at", "start", "--word", "z "},
        {"dedupe"},
    };
    for (const QStringList& op : ops) {
        const QString f = Project(lines);
        ASSERT_EQ(Run(QStringList{"list", op[0], f, "0"} + op.mid(1) + QStringList{"--quiet"}).exitCode, 0);
        const CliResult text = Run(QStringList{"text"} + op + QStringList{"--quiet"}, lines);
        ASSERT_EQ(text.exitCode, 0) << text.err.constData();
        const QByteArray project = Run({"list", "show", f, "0"}).out;
        EXPECT_GT(project.count('\n'), 1000) << op.join(' ').toStdString();
        EXPECT_TRUE(text.out == project) << op.join(' ').toStdString();
    }
}

TEST_F(CliListOps, ExportWritesTheFileFormsByteForByte) {
    const QString f = Project("a\nb\n");
    const struct {
        QStringList options;
        QByteArray bytes;
    } cases[] = {
        {{"--format", "lines"}, Utf16File(u"a\r\nb\r\n")},
        {{"--format", "csv"}, Utf16File(u"a, b, ")},
        {{"--format", "tsv"}, Utf16File(u"a\tb\t")},
        {{"--format", "csv", "--selected-by", "containing", "--position", "anywhere", "--term", "A", "--term",
          "b"},
         Utf16File(u"a,b,")},
        {{"--format", "lines", "--selected-by", "words", "--compare", "equal", "--count", "1"},
         Utf16File(u"a\r\nb\r\n")},
    };
    for (const auto& c : cases) {
        const QString out = File("export.txt");
        QFile::remove(out);
        const CliResult r = Run(QStringList{"list", "export", f, "0", "--out", out} + c.options);
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(ReadBytes(out), c.bytes) << c.options.join(' ').toStdString();
    }
    // The same forms from a plain list.
    ASSERT_EQ(Run({"text", "export", "--format", "csv", "--out", File("t.txt")}, "x\ny\n").exitCode, 0);
    EXPECT_EQ(ReadBytes(File("t.txt")), Utf16File(u"x, y, "));
    // Nothing selected: no file, and a note.
    const CliResult r = Run({"list", "export", f, "0", "--format", "lines", "--out", File("none.txt"),
                             "--selected-by", "containing", "--position", "start", "--term", "zzz"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(QFile::exists(File("none.txt")));
    EXPECT_FALSE(r.err.isEmpty());
}

TEST_F(CliListOps, BadUsageAndFailures) {
    const QString f = Project("a\n");
    const QByteArray before = ReadBytes(f);
    const struct {
        QStringList args;
        int code;
        const char* err;
    } cases[] = {
        {{"text", "remove-words", "--count", "2"}, 2, "--compare is required"},
        {{"text", "remove-words", "--compare", "fewer", "--count", "2"}, 2, "unknown value \"fewer\""},
        {{"text", "remove-words", "--compare", "less", "--count", "-1"}, 2, "--count"},
        {{"text", "remove-containing", "--position", "anywhere"}, 2, "--term is required"},
        {{"text", "remove-containing", "--position", "anywhere", "--term", ""}, 2, "no term given"},
        {{"text", "replace", "--find", "a", "--with", ""}, 2, "--with"},
        {{"text", "sort", "--desc"}, 2, "--by is required"},
        {{"text", "export", "--format", "csv"}, 2, "--out is required"},
        {{"text", "export", "--format", "csv", "--out", File("x"), "--count", "2"}, 2, "--selected-by words"},
        {{"text", "copy-to"}, 2, "subcommand"},
        {{"text", "dedupe", "--bogus"}, 2, "Unknown option"},
        {{"text", "dedupe", "a", "b"}, 2, "too many arguments"},
        {{"list", "dedupe", f}, 2, "missing arguments"},
        {{"list", "dedupe", f, "9"}, 2, "no list"},
        {{"list", "copy-to", f, "0", "My Primary Keywords"}, 2, "the list itself"},
        {{"text", "dedupe", File("missing.txt")}, 1, "missing.txt"},
        {{"text", "lowercase", "--out", File("no/such/dir/out.txt")}, 1, "out.txt"},
        {{"text", "remove-containing", "--position", "start", "--term-file", File("missing.txt")},
         1,
         "missing.txt"},
        {{"list", "lowercase", File("missing.LXWB"), "0"}, 1, "was not found."},
        {{"list", "export", f, "0", "--format", "lines", "--out", File("no/such/dir/e.txt")},
         1,
         "could not be written"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args, "a\n");
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, c.code) << what;
        EXPECT_TRUE(r.err.contains(c.err)) << what << ": " << r.err.constData();
        EXPECT_EQ(r.err.count('\n'), 1) << what << ": " << r.err.constData();
    }
    EXPECT_EQ(ReadBytes(f), before);
}

// Every operation, on a project and on a plain list, answers --help with its
// own usage line.
TEST_F(CliListOps, HelpOnEveryCommand) {
    const char* const ops[] = {"dedupe",
                               "delete-all",
                               "remove-words",
                               "remove-containing",
                               "remove-substrings",
                               "remove-chars",
                               "remove-repeated-chars",
                               "collapse-spaces",
                               "lowercase",
                               "uppercase",
                               "first-letter",
                               "phrase",
                               "exact",
                               "broad",
                               "replace",
                               "sort",
                               "append",
                               "multiply-phrase",
                               "multiply-exact",
                               "multiply-broad",
                               "multiply-append",
                               "multiply-replace",
                               "misspell",
                               "recombine",
                               "select-words",
                               "select-containing",
                               "export",
                               "copy-to"};
    for (const char* op : ops) {
        for (const char* where : {"list", "text"}) {
            if (QByteArray(where) == "text" && QByteArray(op) == "copy-to")
                continue;
            const CliResult r = Run({where, op, "--help"});
            EXPECT_EQ(r.exitCode, 0) << where << ' ' << op;
            EXPECT_TRUE(r.out.startsWith(QByteArray("Usage: lexo ") + where + ' ' + op)) << r.out.constData();
        }
    }
    EXPECT_TRUE(Run({"list", "delete-all", "--help"}).out.contains("confirmation"));
}

// A write that fails part-way (the disk is full) names the file and the
// system's reason, and leaves no file behind.
// replace and remove-containing read a list file a block of lines at a time;
// the result is byte for byte the one of the whole list (read from standard
// input): across a CR LF split by a block's end, a U+FEFF that begins the
// next block, a line longer than a block, a leading byte-order mark, and in a
// file that is not UTF-8 throughout (read whole as Windows-1252).
TEST_F(CliListOps, ListFilesReadInBlocksGiveTheWholeListsResult) {
    constexpr qsizetype kBlock = 1 << 20;
    QByteArray text("\xef\xbb\xbf");
    for (int i = 0; text.size() < kBlock - 64; ++i)
        text += (i % 2 ? "kayak gr\xc3\xbcn " : "\xf0\x9f\x98\x80 ski ") + QByteArray::number(i) +
                (i % 5 ? "\r\n" : "\n\n");
    text += QByteArray(kBlock - 1 - text.size(), 'x') + "\r\n"; // the block ends between CR and LF
    text += "\xef\xbb\xbfkarma inside a block\n";
    for (int i = 0; text.size() < 2 * kBlock - 64; ++i)
        text += "ski " + QByteArray::number(i) + "\n";
    text += QByteArray(2 * kBlock - 1 - text.size(), 'y') + "\n";
    text += "\xef\xbb\xbfkarma starts the next block\n";
    text += QByteArray(kBlock + 5000, 'k') + "a long line\n";
    for (int i = 0; i < 20000; ++i)
        text += "skate park " + QByteArray::number(i) + "\n";
    text += "no line break at the end ka";
    WriteBytes(File("utf8.txt"), text);
    WriteBytes(File("cp1252.txt"), text + "\n\x80 kana\n");

    const QString bom(QChar(0xFEFF)); // not from UTF-8 bytes, whose reading would skip it
    const QList<QStringList> ops{
        {"replace", "--find", "ka", "--with", "ko"},
        {"replace", "--find", bom, "--with", "[bom]"},
        {"remove-containing", "--position", "anywhere", "--term", "ka"},
        {"remove-containing", "--position", "start", "--term", "\xf0\x9f\x98\x80", "--term", "skate"},
    };
    for (const QString& name : {QStringLiteral("utf8.txt"), QStringLiteral("cp1252.txt")}) {
        for (const QStringList& op : ops) {
            const QString what = name + QLatin1Char(' ') + op.join(' ');
            const CliResult whole = Run(QStringList{"text"} + op + QStringList{"--quiet"}, ReadBytes(File(name)));
            ASSERT_EQ(whole.exitCode, 0) << whole.err.constData();
            EXPECT_GT(whole.out.count('\n'), 10000) << what.toStdString();
            const CliResult blocks = Run(QStringList{"text"} + op + QStringList{"--quiet", File(name)});
            ASSERT_EQ(blocks.exitCode, 0) << blocks.err.constData();
            EXPECT_TRUE(blocks.out == whole.out) << what.toStdString();
            ASSERT_EQ(Run(QStringList{"text"} + op + QStringList{"--quiet", File(name), "--out", File("out.txt")})
                          .exitCode,
                      0);
            EXPECT_TRUE(ReadBytes(File("out.txt")) == whole.out) << what.toStdString();
        }
    }
    // The byte-order mark inside the file stays a character; the leading one does not.
    const QByteArray marked = Run({"text", "replace", "--find", bom, "--with", "[bom]", File("utf8.txt")}).out;
    EXPECT_TRUE(marked.contains("\n[bom]karma inside a block\n"));
    EXPECT_TRUE(marked.contains("\n[bom]karma starts the next block\n"));
    EXPECT_TRUE(marked.startsWith("\xf0\x9f\x98\x80 ski 0\n"));
}

// replace, and remove-containing --position anywhere with up to four terms,
// search a UTF-8 file's bytes in blocks of 256 KB and hand the lines between
// on where they stand. The result is the whole list's: with a block ending
// right after an entry that goes and the next one beginning with one, a term
// in a line that a block's end cuts, a term that is a whole line, blocks with
// carriage returns or empty lines beside plain ones, a last line without a
// line feed (with the text looked for at its very end), and terms that meet
// in one line.
TEST_F(CliListOps, ListFilesWorkedOnAsBytesGiveTheWholeListsResult) {
    constexpr qsizetype kBlock = 1 << 18;
    QByteArray text;
    auto fillTo = [&](qsizetype size, const char* line) {
        while (text.size() + qsizetype(std::strlen(line)) + 1 < size)
            text += line, text += '\n';
    };
    fillTo(kBlock - 40, "plain entry kept");
    text += QByteArray(kBlock - 3 - text.size(), 'x') + "ka\n"; // the block's last entry goes
    text += "kayak starts the next block\n";
    fillTo(2 * kBlock - 60, "keep me \xc3\xbc");
    text += QByteArray(2 * kBlock - 20 - text.size(), 'y') + QByteArray(40, 'k') + "a cut by the end\n";
    text += "ka\n";
    fillTo(3 * kBlock, "crlf\r\nka in crlf\r\n\r\n");
    text += "\n\n";
    fillTo(4 * kBlock, "both skate and \xf0\x9f\x98\x80 here\nonly \xf0\x9f\x98\x80 here\nneither\n");
    fillTo(5 * kBlock, "neither"); // the last block plain
    text += "last line ka then none";
    WriteBytes(File("bytes.txt"), text);
    WriteBytes(File("tail.txt"), text + "\nlast line kept");

    auto removing = [](const QStringList& terms) {
        QStringList op{"remove-containing", "--position", "anywhere"};
        for (const QString& term : terms)
            op << "--term" << term;
        return op;
    };
    const QList<QStringList> ops{
        removing({"ka"}),
        removing({"\xf0\x9f\x98\x80"}),
        removing({"ka", "\xf0\x9f\x98\x80", "skate", "here"}),
        removing({"ka", "\xf0\x9f\x98\x80", "skate", "here", "neither"}), // more terms than the byte search takes
        removing({"kayak starts the next block"}),
        {"replace", "--find", "ka", "--with", "ko"},
        {"replace", "--find", "a", "--with", "aa"},
        {"replace", "--find", "\xf0\x9f\x98\x80", "--with", "\n"}, // a line feed put in stays as it is
        {"replace", "--find", "none", "--with", "x"},
    };
    for (const QString& name : {QStringLiteral("bytes.txt"), QStringLiteral("tail.txt")}) {
        for (const QStringList& o : ops) {
            const QStringList op = QStringList{"text"} + o + QStringList{"--quiet"};
            const QString what = name + QLatin1Char(' ') + o.join(' ');
            const CliResult whole = Run(op, ReadBytes(File(name)));
            ASSERT_EQ(whole.exitCode, 0) << whole.err.constData();
            const CliResult bytes = Run(op + QStringList{File(name)});
            ASSERT_EQ(bytes.exitCode, 0) << bytes.err.constData();
            EXPECT_TRUE(bytes.out == whole.out) << what.toStdString();
            EXPECT_TRUE(bytes.out.endsWith('\n')) << what.toStdString();
        }
    }
    EXPECT_TRUE(Run({"text", "replace", "--find", "none", "--with", "ka", File("bytes.txt")})
                    .out.endsWith("\nlast line ka then ka\n"));
    const QByteArray kept =
        Run({"text", "remove-containing", "--position", "anywhere", "--term", "ka", File("tail.txt")}).out;
    EXPECT_FALSE(kept.contains("ka"));
    EXPECT_FALSE(kept.contains('\r'));
    EXPECT_FALSE(kept.contains("\n\n"));
    EXPECT_TRUE(kept.contains("\nplain entry kept\nkeep me \xc3\xbc\n"));
    EXPECT_TRUE(kept.endsWith("\nneither\nlast line kept\n"));
}

TEST_F(CliListOps, AFailedWriteNamesTheFileAndTheReason) {
    QByteArray lines;
    for (int i = 0; i < 2000; ++i)
        lines += "entry number " + QByteArray::number(i) + "\n";
    WriteBytes(File("in.txt"), lines);
    CliRunOptions full;
    full.fileSizeLimit = 4096;
    const CliResult r =
        RunLexo(home.path(), {"text", "dedupe", File("in.txt"), "--out", File("out.txt")}, QByteArray(), full);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ("lexo: " + File("out.txt") + ": File too large\n").toUtf8());
    EXPECT_FALSE(QFile::exists(File("out.txt")));
    EXPECT_EQ(QDir(home.path()).entryList({"out.txt*"}, QDir::Files), QStringList());
}

// An operation whose result would not fit in memory is refused at once with
// the size it would have, and the list stays as it was.
TEST_F(CliListOps, MultiplicationsTooLargeForMemoryAreRefused) {
    const QByteArray line(20000, 'a');
    for (const QStringList& op : {QStringList{"misspell"}, QStringList{"recombine"}}) {
        const QByteArray input = op.first() == "recombine"
                                     ? QByteArrayList(7, QByteArray(100000, 'w')).join(' ') + "\n"
                                     : "x\n" + line + "\n";
        CliResult r = Run(QStringList{"text"} + op, input);
        EXPECT_EQ(r.exitCode, 1) << op.first().toStdString();
        EXPECT_TRUE(r.err.startsWith("lexo: This would add ")) << r.err.constData();
        EXPECT_TRUE(r.err.contains("nothing was changed")) << r.err.constData();
        EXPECT_EQ(r.out, "") << op.first().toStdString();
    }
    // On a project's list too, which stays as it was.
    const QString f = File("p.LXWB");
    ASSERT_EQ(Run({"project", "new", f}).exitCode, 0);
    ASSERT_EQ(Run({"list", "add", f, "0", "-"}, line + "\n").exitCode, 0);
    const QByteArray before = ReadBytes(f);
    const CliResult r = Run({"list", "misspell", f, "0"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("lexo: This would add 80002 entries")) << r.err.constData();
    EXPECT_EQ(ReadBytes(f), before);
}

// Groups by shared words as CSV or as a summary, on plain lines and on a
// project's list; the negative check names each blocked entry's negative.
TEST_F(CliListOps, GroupsAndNegatives) {
    const QByteArray lines = "red shoes\nred boots\nblue shoes\nred shoes sale\nblue boots\ngreen shoes\nhat\n";
    CliResult r = Run({"text", "group", "--min", "2"}, lines);
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, "group,keyword\nblue,blue shoes\nblue,blue boots\nred,red shoes\nred,red shoes sale\n"
                     "boots,red boots\nshoes,green shoes\n(ungrouped),hat\n");
    r = Run({"text", "group", "--summary"}, lines);
    EXPECT_EQ(r.out, "group\tsize\nred\t3\nshoes\t2\n(ungrouped)\t2\n");
    EXPECT_EQ(Run({"text", "group", "--min", "0"}, lines).exitCode, 2);

    const QString f = Project(lines);
    r = Run({"list", "group", f, "0", "--base", "shoes", "--min", "2", "--summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, "group\tsize\nblue\t2\nred\t2\nboots\t1\n(ungrouped)\t2\n");

    ASSERT_EQ(Run({"list", "add", f, "My Negative Keywords", "-"}, "[hat]\n\"red shoes\"\nboots\n").exitCode, 0);
    r = Run({"list", "negatives", f, "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, "keyword\tnegative\nred shoes\t\"red shoes\"\nred boots\tboots\n"
                     "red shoes sale\t\"red shoes\"\nblue boots\tboots\nhat\t[hat]\n");
    ASSERT_EQ(Run({"list", "negatives", f, "0", "--remove"}).exitCode, 0);
    r = Run({"list", "show", f, "0"});
    EXPECT_EQ(r.out, "blue shoes\ngreen shoes\n") << r.err.constData();
}
