// Page bytes decoded read by read: a character cut between two reads.
#include "core/text/TextHelpers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Decodes the chunks one after another, carrying cut characters over, and
// ends the response.
QString DecodeChunks(int codePage, const QList<QByteArray>& chunks, QByteArray* pendingAtEnd = nullptr) {
    QString text;
    QByteArray pending;
    for (const QByteArray& chunk : chunks)
        EXPECT_TRUE(AppendDecodedChunk(codePage, chunk, text, &pending));
    if (pendingAtEnd)
        *pendingAtEnd = pending;
    EXPECT_TRUE(FlushPendingBytes(codePage, pending, text));
    EXPECT_TRUE(pending.isEmpty());
    return text;
}

} // namespace

TEST(ChunkDecoding, CharacterSplitAtTheReadBoundaryStaysWhole) {
    const QByteArray head(2047, 'a');
    // 2048 bytes end in the first byte of U+00E9; the second read starts with
    // its second byte.
    const QByteArray first = head + "\xC3";
    const QByteArray second = "\xA9 caf\xC3\xA9";
    ASSERT_EQ(first.size(), 2048);

    QByteArray pending;
    ASSERT_EQ(DecodeChunks(65001, {first, second}, &pending),
              QString::fromLatin1(head) + u"\u00E9 caf\u00E9"_s);
    EXPECT_TRUE(pending.isEmpty());

    // Without the carried bytes both halves are broken, as before.
    int codePage = 65001;
    QString halves;
    ASSERT_TRUE(AppendDecodedChunk(codePage, first, halves));
    ASSERT_TRUE(AppendDecodedChunk(codePage, second, halves));
    EXPECT_EQ(halves, QString::fromLatin1(head) + u"\uFFFD\uFFFD caf\u00E9"_s);
}

TEST(ChunkDecoding, CutCharactersInEveryPosition) {
    const struct {
        const char* name;
        int codePage;
        QList<QByteArray> chunks;
        QString text;
    } cases[] = {
        {"4 bytes, 1 + 3", 65001, {"x\xF0", "\x9F\x98\x80y"}, u"x\U0001F600y"_s},
        {"4 bytes, 2 + 2", 65001, {"x\xF0\x9F", "\x98\x80y"}, u"x\U0001F600y"_s},
        {"4 bytes, 3 + 1", 65001, {"x\xF0\x9F\x98", "\x80y"}, u"x\U0001F600y"_s},
        {"4 bytes over three reads", 65001, {"x\xF0", "\x9F", "\x98\x80y"}, u"x\U0001F600y"_s},
        {"whole character at the end is not held", 65001, {"x\xE2\x82\xAC", "y"}, u"x\u20ACy"_s},
        {"undeclared page resolves to UTF-8 and carries", 0, {"<p>\xE2\x82", "\xAC</p>"}, u"<p>\u20AC</p>"_s},
        {"two-byte code page",
         20936,
         {"a\xD6", "\xD0"
                   "b"},
         u"a\u4E2Db"_s},
        {"single-byte code page holds nothing", 28605, {"a\xA4", "b"}, u"a\u20ACb"_s},
        // A NUL ends the chunk's text: nothing after it is carried.
        {"NUL ends the chunk", 65001, {QByteArray("ab\0c\xC3", 5), "\xA9z"}, u"ab\uFFFDz"_s},
        {"a byte-order mark at the start goes", 65001, {"\xEF\xBB", "\xBFx", "y"}, u"xy"_s},
        {"bytes that start no character", 65001, {"a\xFF", "b\x80"}, u"a\uFFFDb\uFFFD"_s},
        // A cut character that the next read does not complete stays broken.
        {"next read does not complete it", 65001, {"x\xC3", "z"}, u"x\uFFFDz"_s},
        // The response ends inside a character: its bytes are decoded as they are.
        {"response ends inside a character", 65001, {"x\xE2\x82"}, u"x"_s + QString::fromUtf8("\xE2\x82")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeChunks(c.codePage, c.chunks), c.text) << c.name;
}

TEST(ChunkDecoding, EverySplitDecodesAsTheWholePage) {
    const QByteArray page = "\xEF\xBB\xBF<p>gr\xC3\xB6\xC3\x9F"
                            "e \xE2\x82\xAC 9 \xF0\x9F\x98\x80 \xFF end</p>\n";
    const QString whole = QString::fromUtf8(page);
    for (qsizetype cut = 0; cut <= page.size(); ++cut)
        EXPECT_EQ(DecodeChunks(65001, {page.first(cut), page.sliced(cut)}), whole) << "cut at " << cut;
}
