/*
 * Checks that what KeyedBlobFile::Write produces reads back through Read with the same keys and
 * blobs, each blob starting at an offset from the file's start that divides by 4, and only under
 * the stamp it was written with. It also checks that cut-short files, files with trailing bytes
 * and files with one damaged header word make Read fail, and that for the damaged words the output
 * list is left empty.
 */
#include "core/util/KeyedBlobFile.h"

#include <gtest/gtest.h>

namespace {

// The records cover an empty key with an empty blob, a blob that is a single zero byte and a key
// holding '|'.
const QList<KeyedBlobFile::Record> kRecords = {
    {"a", "one"},
    {"picture|16x16", QByteArrayView("\x01\x02\x03\x04\x05", 5)},
    {"", ""},
    {"n", QByteArrayView("\0", 1)},
};

} // namespace

TEST(KeyedBlobFile, WhatIsWrittenReadsBackAlignedAndOnlyUnderItsStamp) {
    const QByteArray file = KeyedBlobFile::Write("stamp 1", kRecords);
    QList<KeyedBlobFile::Record> read;
    ASSERT_TRUE(KeyedBlobFile::Read(file, "stamp 1", read));
    ASSERT_EQ(read.size(), kRecords.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].key, kRecords[i].key);
        EXPECT_EQ(read[i].blob, kRecords[i].blob);
        // The blob's bytes are expected to lie inside file itself, so the pointer difference is an
        // offset into it.
        EXPECT_EQ((read[i].blob.data() - file.constData()) % 4, 0) << i;
    }
    // read still holds four records here, so the empty check shows that a failed Read clears it.
    EXPECT_FALSE(KeyedBlobFile::Read(file, "stamp 2", read));
    EXPECT_TRUE(read.isEmpty());
    // A file with no records round-trips to an empty list.
    ASSERT_TRUE(KeyedBlobFile::Read(KeyedBlobFile::Write("s", {}), "s", read));
    EXPECT_TRUE(read.isEmpty());
}

TEST(KeyedBlobFile, DamagedFilesGiveNothing) {
    const QByteArray file = KeyedBlobFile::Write("stamp", kRecords);
    QList<KeyedBlobFile::Record> read;
    // Every cut short file, and the whole file with bytes after it.
    for (qsizetype n = 0; n < file.size(); ++n)
        EXPECT_FALSE(KeyedBlobFile::Read(QByteArrayView(file).first(n), "stamp", read)) << n;
    // Four zero bytes after an intact file must also be refused.
    EXPECT_FALSE(KeyedBlobFile::Read(file + QByteArray(4, '\0'), "stamp", read));
    // Copies file and overwrites four bytes at offset at with value, lowest byte first.
    const auto withWord = [&file](qsizetype at, quint32 value) {
        QByteArray damaged = file;
        for (int i = 0; i < 4; ++i)
            damaged[at + i] = char((value >> (8 * i)) & 0xff);
        return damaged;
    };
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"magic", QByteArray("LXKC") + file.mid(4)},
        {"version", withWord(4, 2)},
        {"stamp length past the end", withWord(8, 0xfffffff0u)},
        {"record count past the end", withWord(20, 0x7fffffffu)},
        {"key length past the end", withWord(24, 0xffffffffu)},
        {"blob length past the end", withWord(28, 0x40000000u)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(KeyedBlobFile::Read(c.bytes, "stamp", read)) << c.what;
        EXPECT_TRUE(read.isEmpty()) << c.what;
    }
}
