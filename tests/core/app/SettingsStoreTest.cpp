#include "core/app/CSettingsStore.h"
#include "core/app/SettingsKeys.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Value = CSettingsStore::Value;

std::string Show(const Value& v) {
    if (const qint32* n = std::get_if<qint32>(&v))
        return "int " + std::to_string(*n);
    if (const QString* s = std::get_if<QString>(&v))
        return "string \"" + s->toStdString() + "\"";
    return "bytes " + std::get<QByteArray>(v).toHex().toStdString();
}

QStringList FolderEntries(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class SettingsStoreTest : public ::testing::Test {
protected:
    TestSupport::ScopedSettingsHome m_home;
    QString ConfigDir() const { return QFileInfo(CSettingsStore::FilePath()).absolutePath(); }
};

TEST_F(SettingsStoreTest, FileLivesUnderXdgConfigHome) {
    EXPECT_EQ(CSettingsStore::FilePath(), m_home.Path() + "/config/Lexo/Lexo Workbench Pro.ini");
}

// Every value comes back with its own type: strings that look like numbers
// or like the other forms stay strings, and no byte or character is lost.
TEST_F(SettingsStoreTest, TypedValuesRoundTrip) {
    QByteArray allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes.append(char(i));
    const QString loneHigh = QString(QChar(0xD800)) + "x";
    const QString loneLow = QString("x") + QChar(0xDC00);
    const std::vector<Value> values = {
        qint32(0),
        qint32(-1),
        qint32(INT_MIN),
        qint32(INT_MAX),
        qint32(0xD0FFD0),
        QStringLiteral(""),
        QStringLiteral("42"),
        QStringLiteral("-7"),
        QStringLiteral("hex:00ff"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("  lead and trail  "),
        QStringLiteral("a=b;c[d]#e"),
        QStringLiteral("line\nbreak\r\nand\ttab"),
        QStringLiteral("back\\slash \\u0041 \\n"),
        QString::fromUtf8("Grüße, 日本語, 😀"),
        loneHigh,
        loneLow,
        QString(QChar(0)) + "nul" + QChar(0x7F),
        QByteArray(),
        QByteArray("42"),
        allBytes,
    };
    const QString section = QStringLiteral("Round Trip");
    for (size_t i = 0; i < values.size(); ++i) {
        const QString key = QStringLiteral("Value %1").arg(i);
        bool ok = false;
        if (auto n = std::get_if<qint32>(&values[i]))
            ok = CSettingsStore::WriteProfileInt(section, key, *n);
        else if (auto s = std::get_if<QString>(&values[i]))
            ok = CSettingsStore::WriteProfileString(section, key, *s);
        else
            ok = CSettingsStore::WriteProfileBinary(section, key, std::get<QByteArray>(values[i]));
        ASSERT_TRUE(ok) << i;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        const auto got = CSettingsStore::GetProfileValue(section, QStringLiteral("Value %1").arg(i));
        ASSERT_TRUE(got.has_value()) << i;
        EXPECT_EQ(*got, values[i]) << i << ": " << Show(*got) << " vs " << Show(values[i]);
    }
    // An empty string stays a stored value: written back, it must not delete.
    const QString empty = CSettingsStore::GetProfileString(section, u"Value 5", QStringLiteral("default"));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
}

TEST_F(SettingsStoreTest, OddNamesRoundTrip) {
    const QStringList names = {
        QStringLiteral("a=b"),       QStringLiteral("[x]"),        QStringLiteral(" padded "),
        QStringLiteral(";comment"),  QStringLiteral("#hash"),      QStringLiteral("back\\slash"),
        QStringLiteral("new\nline"), QString::fromUtf8("Ärger 😀"), QStringLiteral("\\u0041")};
    for (const QString& n : names)
        ASSERT_TRUE(CSettingsStore::WriteProfileString(n, n, n)) << n.toStdString();
    const auto sections = CSettingsStore::ReadAll();
    ASSERT_EQ(sections.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_EQ(sections[i].name, names[i]);
        ASSERT_EQ(sections[i].entries.size(), 1);
        EXPECT_EQ(sections[i].entries[0].key, names[i]);
        EXPECT_EQ(sections[i].entries[0].value, Value(names[i]));
    }
}

// A write under another spelling updates the one entry and keeps the first
// spelling; only A-Z/a-z fold.
TEST_F(SettingsStoreTest, NamesIgnoreCaseAndKeepFirstSpelling) {
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Run Count", 1));
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"settings", u"run count", 2));
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"SETTINGS", u"RUN COUNT", 3));
    ASSERT_TRUE(CSettingsStore::WriteProfileString(u"Ünits", u"Ä", QStringLiteral("upper")));
    ASSERT_TRUE(CSettingsStore::WriteProfileString(u"ünits", u"ä", QStringLiteral("lower")));

    EXPECT_EQ(CSettingsStore::GetProfileInt(u"sEtTiNgS", u"rUn CoUnT", -1), 3);
    const auto sections = CSettingsStore::ReadAll();
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(sections[0].name, "Settings");
    ASSERT_EQ(sections[0].entries.size(), 1);
    EXPECT_EQ(sections[0].entries[0].key, "Run Count");
    EXPECT_EQ(sections[1].name, QString::fromUtf8("Ünits"));
    EXPECT_EQ(sections[2].name, QString::fromUtf8("ünits"));
    EXPECT_EQ(TestSupport::ReadAll(CSettingsStore::FilePath()).count("Run Count"), 1);
}

TEST_F(SettingsStoreTest, NullValueDeletesKeyAndNullKeyDeletesSection) {
    ASSERT_TRUE(CSettingsStore::WriteProfileString(u"List", u"1", QStringLiteral("one")));
    ASSERT_TRUE(CSettingsStore::WriteProfileString(u"List", u"2", QStringLiteral("two")));
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"List", u"Count", 2));
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Other", u"Keep", 7));

    EXPECT_TRUE(CSettingsStore::WriteProfileString(u"list", u"1", QString()));
    EXPECT_EQ(CSettingsStore::GetProfileValue(u"List", u"1"), std::nullopt);
    EXPECT_EQ(CSettingsStore::GetProfileString(u"List", u"2"), "two");
    EXPECT_FALSE(CSettingsStore::WriteProfileString(u"List", u"1", QString())) << "nothing left to delete";

    // An empty, non-null string is a value, not a deletion.
    EXPECT_TRUE(CSettingsStore::WriteProfileString(u"List", u"2", QStringLiteral("")));
    EXPECT_EQ(CSettingsStore::GetProfileValue(u"List", u"2"), Value(QString()));

    EXPECT_TRUE(CSettingsStore::WriteProfileString(u"LIST", QStringView(), QStringLiteral("ignored")));
    EXPECT_EQ(CSettingsStore::ReadSection(u"List"), std::nullopt);
    EXPECT_EQ(CSettingsStore::GetProfileInt(u"List", u"Count", -1), -1);
    EXPECT_EQ(CSettingsStore::GetProfileInt(u"Other", u"Keep", -1), 7);
    EXPECT_FALSE(CSettingsStore::DeleteProfileSection(u"List"));
}

TEST_F(SettingsStoreTest, ReadsWithoutStoreGiveDefaultsAndCreateNothing) {
    EXPECT_EQ(CSettingsStore::GetProfileInt(u"Settings", u"Run Count", 41), 41);
    EXPECT_EQ(CSettingsStore::GetProfileString(u"Settings", u"Market Region", "us"), "us");
    EXPECT_EQ(CSettingsStore::GetProfileBinary(u"Settings", u"Window Position"), std::nullopt);
    EXPECT_TRUE(CSettingsStore::ReadAll().isEmpty());
    EXPECT_FALSE(CSettingsStore::WriteProfileString(u"Settings", u"Find", QString()));
    EXPECT_FALSE(QFileInfo::exists(CSettingsStore::FilePath()));
}

TEST_F(SettingsStoreTest, EmptyNamesAreRefused) {
    EXPECT_FALSE(CSettingsStore::WriteProfileInt(u"", u"Key", 1));
    EXPECT_FALSE(CSettingsStore::WriteProfileInt(u"Section", u"", 1));
    EXPECT_FALSE(CSettingsStore::WriteProfileString(QStringView(), u"Key", QStringLiteral("v")));
    EXPECT_FALSE(CSettingsStore::ReplaceProfileSection(u"Section", {{QString(), qint32(1)}}));
    EXPECT_FALSE(QFileInfo::exists(CSettingsStore::FilePath()));
}

// Each typed read of a value stored under another type.
TEST_F(SettingsStoreTest, ReadsAcrossTypes) {
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"T", u"Int", -5));
    ASSERT_TRUE(CSettingsStore::WriteProfileString(u"T", u"Number Text", QStringLiteral("12")));
    ASSERT_TRUE(CSettingsStore::WriteProfileString(u"T", u"Text", QStringLiteral("12a")));
    ASSERT_TRUE(CSettingsStore::WriteProfileBinary(u"T", u"Bytes", QByteArray("12")));

    EXPECT_EQ(CSettingsStore::GetProfileString(u"T", u"Int", "d"), "-5");
    EXPECT_EQ(CSettingsStore::GetProfileInt(u"T", u"Number Text", 99), 12);
    EXPECT_EQ(CSettingsStore::GetProfileInt(u"T", u"Text", 99), 99);
    EXPECT_EQ(CSettingsStore::GetProfileInt(u"T", u"Bytes", 99), 99);
    EXPECT_EQ(CSettingsStore::GetProfileString(u"T", u"Bytes", "d"), "d");
    EXPECT_EQ(CSettingsStore::GetProfileBinary(u"T", u"Int"), std::nullopt);
    // A write replaces the type along with the value.
    ASSERT_TRUE(CSettingsStore::WriteProfileString(u"T", u"Int", QStringLiteral("now text")));
    EXPECT_EQ(CSettingsStore::GetProfileValue(u"T", u"Int"), Value(QStringLiteral("now text")));
}

// Damaged or hand-edited files: read what can be read, never fail.
TEST_F(SettingsStoreTest, DamagedFilesReadWhatTheyCan) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString section, key;
        std::optional<Value> expected;
    };
    const std::vector<Case> cases = {
        {"bare number is an integer", "[S]\nK=12\n", "S", "K", Value(qint32(12))},
        {"bare text is a string", "[S]\nK = plain text  \n", "S", "K", Value(QStringLiteral("plain text"))},
        {"too large for 32 bits is text", "[S]\nK=99999999999\n", "S", "K",
         Value(QStringLiteral("99999999999"))},
        {"upper 32-bit half wraps", "[S]\nK=4294967295\n", "S", "K", Value(qint32(-1))},
        {"bad hex is text", "[S]\nK=hex:0g\n", "S", "K", Value(QStringLiteral("hex:0g"))},
        {"odd hex is text", "[S]\nK=hex:abc\n", "S", "K", Value(QStringLiteral("hex:abc"))},
        {"unterminated quote", "[S]\nK=\"open \\\"end", "S", "K", Value(QStringLiteral("open \"end"))},
        {"text after closing quote", "[S]\nK=\"v\" junk\n", "S", "K", Value(QStringLiteral("v"))},
        {"bad unicode escape", "[S]\nK=\"\\u00\\q\\\"", "S", "K", Value(QStringLiteral("u00q\""))},
        {"CRLF and BOM", "\xEF\xBB\xBF[S]\r\nK=\"v\"\r\n", "S", "K", Value(QStringLiteral("v"))},
        {"header without bracket", "[S\nK=1\n", "S", "K", Value(qint32(1))},
        {"keys before any section", "K=1\n[S]\n", "S", "K", std::nullopt},
        {"line without equals skipped", "[S]\ngarbage\nK=2\n", "S", "K", Value(qint32(2))},
        {"later duplicate wins", "[S]\nK=1\n[s]\nk=2\n", "S", "K", Value(qint32(2))},
        {"invalid UTF-8", "[S]\nK=\"\xFF\xFE\x80\"\n", "S", "K", Value(QString(3, QChar(0xFFFD)))},
        {"embedded NULs", QByteArray("[S]\0\nK=1\n[T]\nK=\0\n", 17), "T", "K", Value(QString(QChar(0)))},
        {"empty file", "", "S", "K", std::nullopt},
    };
    ASSERT_TRUE(QDir().mkpath(ConfigDir()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TestSupport::WriteAll(CSettingsStore::FilePath(), c.bytes));
        EXPECT_EQ(CSettingsStore::GetProfileValue(c.section, c.key), c.expected);
    }

    // Noise of every byte value, in many cuts, must parse without harm.
    QByteArray noise;
    quint32 x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1103515245u + 12345u;
        const char pick[] = "[]=\"\\u\n\r;#hex:0123456789abcdef -";
        noise.append((x >> 16) % 3 == 0 ? char(x >> 24) : pick[(x >> 8) % (sizeof(pick) - 1)]);
    }
    for (int cut = 0; cut < noise.size(); cut += 997) {
        const auto sections = CSettingsStore::ParseIni(noise.left(cut));
        // Whatever was read survives a write and a read unchanged.
        const QByteArray again = CSettingsStore::FormatIni(sections);
        EXPECT_EQ(CSettingsStore::FormatIni(CSettingsStore::ParseIni(again)), again) << cut;
    }
}

// A damaged file is rewritten with the values it could read; the damaged
// lines are not kept.
TEST_F(SettingsStoreTest, WriteIntoDamagedFileKeepsReadableValues) {
    ASSERT_TRUE(QDir().mkpath(ConfigDir()));
    ASSERT_TRUE(TestSupport::WriteAll(CSettingsStore::FilePath(), "[Settings\nRun Count=3\n\x01\x02junk\n"
                                                                  "Market Region=de\n"));
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"HTTP Timeout", 60));
    EXPECT_EQ(CSettingsStore::GetProfileInt(u"Settings", u"Run Count", 0), 3);
    EXPECT_EQ(CSettingsStore::GetProfileString(u"Settings", u"Market Region", "us"), "de");
    EXPECT_EQ(CSettingsStore::GetProfileInt(u"Settings", u"HTTP Timeout", 180), 60);
    // The line that cannot be read is not the write's business: it stays.
    EXPECT_TRUE(TestSupport::ReadAll(CSettingsStore::FilePath()).contains("\x01\x02junk\n"));
}

// A write changes the lines of what it changes and nothing else: comments,
// hand-made spacing and bytes that are not UTF-8 stay as they were.
TEST_F(SettingsStoreTest, WritesKeepTheLinesTheyDoNotChange) {
    ASSERT_TRUE(QDir().mkpath(ConfigDir()));
    const QByteArray original = "; written by hand\r\n"
                                "[Settings]\r\n"
                                "Run Count = 3   ; three runs\r\n"
                                "Market Region=\"caf\xe9\"\r\n"
                                "# old=1\r\n"
                                "HTTP Timeout=10\r\n"
                                "\r\n"
                                "[Gone]\r\n"
                                "x=1\r\n"
                                "\r\n"
                                "[Service Addresses]\r\n"
                                "Bing=\"http://127.0.0.1:9\"\r\n";
    ASSERT_TRUE(TestSupport::WriteAll(CSettingsStore::FilePath(), original));
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"settings", u"http timeout", 60));
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Max Page Size", 8));
    ASSERT_TRUE(CSettingsStore::DeleteProfileSection(u"gone"));
    ASSERT_TRUE(CSettingsStore::WriteProfileString(u"Service Addresses", u"Bing", QString()));
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"New", u"One", 1));
    EXPECT_EQ(TestSupport::ReadAll(CSettingsStore::FilePath()),
              QByteArray("; written by hand\r\n"
                         "[Settings]\r\n"
                         "Run Count = 3   ; three runs\r\n"
                         "Market Region=\"caf\xe9\"\r\n"
                         "# old=1\r\n"
                         "HTTP Timeout=60\n"
                         "Max Page Size=8\n"
                         "\r\n"
                         "[Service Addresses]\r\n"
                         "\n"
                         "[New]\n"
                         "One=1\n"));
    EXPECT_EQ(CSettingsStore::GetProfileString(u"Settings", u"Market Region", ""), QString::fromUtf8("caf\xef\xbf\xbd"));
    // A file the store wrote itself comes out as the store writes it.
    const QByteArray own = CSettingsStore::FormatIni(CSettingsStore::ReadAll());
    ASSERT_TRUE(TestSupport::WriteAll(CSettingsStore::FilePath(), own));
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Run Count", 4));
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Service Addresses", u"Port", 5));
    EXPECT_EQ(TestSupport::ReadAll(CSettingsStore::FilePath()), CSettingsStore::FormatIni(CSettingsStore::ReadAll()));
}

TEST_F(SettingsStoreTest, WritesLeaveNoTemporaryFiles) {
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Run Count", i));
    ASSERT_TRUE(CSettingsStore::WriteProfileString(u"Settings", u"Run Count", QString()));
    EXPECT_EQ(FolderEntries(ConfigDir()), QStringList{"Lexo Workbench Pro.ini"});
}

// A store that exists but cannot be read must never be replaced by a
// rewrite that would lose it.
TEST_F(SettingsStoreTest, UnreadableStoreIsNotOverwritten) {
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Run Count", 9));
    const QString path = CSettingsStore::FilePath();
    const QByteArray before = TestSupport::ReadAll(path);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    QFile probe(path);
    if (probe.open(QIODevice::ReadOnly)) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        GTEST_SKIP() << "permissions do not apply to this user";
    }
    EXPECT_FALSE(CSettingsStore::WriteProfileInt(u"Settings", u"Other", 1));
    EXPECT_EQ(CSettingsStore::GetProfileInt(u"Settings", u"Run Count", -1), -1)
        << "unreadable reads as missing";
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(TestSupport::ReadAll(path), before);
    EXPECT_EQ(FolderEntries(ConfigDir()), QStringList{"Lexo Workbench Pro.ini"});
}

// The location is looked up at every call, so a changed environment takes
// effect at once.
TEST_F(SettingsStoreTest, StoreFollowsTheEnvironment) {
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Run Count", 5));
    {
        TestSupport::ScopedSettingsHome other;
        EXPECT_EQ(CSettingsStore::GetProfileInt(u"Settings", u"Run Count", 0), 0);
        ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Run Count", 8));
    }
    EXPECT_EQ(CSettingsStore::GetProfileInt(u"Settings", u"Run Count", 0), 5);
}

// Reads are served from memory while the file stays as it was; any change
// made beside the store is seen at the next read, even one that keeps the
// size and puts the modification time back.
TEST_F(SettingsStoreTest, EditsBesideTheStoreAreSeenAtTheNextRead) {
    const auto inPlaceSameSizeOldTime = [](const QString& path) {
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray text = f.readAll().replace("Run Count=1", "Run Count=2");
        ASSERT_TRUE(f.seek(0));
        ASSERT_EQ(f.write(text), text.size());
        f.close();
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    const auto renamedOver = [](const QString& path) {
        ASSERT_TRUE(TestSupport::WriteAll(path + ".new", "[Settings]\nRun Count=2\n"));
        ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()),
                  0);
    };
    const auto removed = [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); };
    const struct {
        const char* name;
        std::function<void(const QString&)> edit;
        qint32 expected;
    } cases[] = {
        {"rewritten in place, same size, old time", inPlaceSameSizeOldTime, 2},
        {"replaced by another file", renamedOver, 2},
        {"removed", removed, -1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Run Count", 1));
        const QString path = CSettingsStore::FilePath();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(CSettingsStore::GetProfileInt(u"Settings", u"Run Count", -1), 1) << c.name;
        c.edit(path);
        EXPECT_EQ(CSettingsStore::GetProfileInt(u"Settings", u"Run Count", -1), c.expected) << c.name;
        EXPECT_EQ(CSettingsStore::ReadSection(u"Settings").has_value(), c.expected != -1) << c.name;
    }
}

TEST_F(SettingsStoreTest, ReplaceSectionAndListing) {
    ASSERT_TRUE(CSettingsStore::WriteProfileString(u"Recent File List", u"File1", QStringLiteral("/a")));
    ASSERT_TRUE(CSettingsStore::WriteProfileString(u"Recent File List", u"File3", QStringLiteral("/c")));
    ASSERT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Run Count", 1));
    ASSERT_TRUE(CSettingsStore::ReplaceProfileSection(
        u"recent file list", {{"File1", QStringLiteral("/b")}, {"FILE1", QStringLiteral("/b2")}}));

    const auto section = CSettingsStore::ReadSection(u"RECENT FILE LIST");
    ASSERT_TRUE(section.has_value());
    EXPECT_EQ(section->name, "Recent File List");
    ASSERT_EQ(section->entries.size(), 1);
    EXPECT_EQ(section->entries[0].key, "File1");
    EXPECT_EQ(section->entries[0].value, Value(QStringLiteral("/b2")));
    const auto all = CSettingsStore::ReadAll();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[1].name, "Settings");
}

// The key table's defaults, checked against the documented numbers.
TEST_F(SettingsStoreTest, EmptyStoreReadsDocumentedDefaults) {
    using namespace SettingsKeys;
    const QString list = QStringLiteral("My Primary Keywords");
    const QString host = QStringLiteral("www.google.com");
    const std::vector<std::pair<IntKey, qint32>> ints = {
        {RunCount, 0},
        {EnableAutoDocLoad, 1},
        {Number, 1},
        {DuplicateChars, 1},
        {QwertyErrors, 1},
        {AddTabChar, 0},
        {PreselectChar, 3},
        {CharPosition, 3},
        {HttpTimeout, 180},
        {MaxPageSize, 32},
        {MaxSimulHttpConnections, 4},
        {TrendSource, 0},
        {RowBackOdd.In(list), 16772075},
        {RowBackEven.In(list), 16777215},
        {RowBackSpecial.In(list), 15461375},
        {RowTextOdd.In(list), 0},
        {FontHeight.In(list), -12},
        {FontWeight.In(list), 800},
        {TopViewHeight, 200},
        {TaskPanelWidth, 250},
        {TrendRegion.In(kGhsTrends), 0},
        {ConnectionMinWait.In(host), 5},
        {ConnectionMaxWait.In(host), 20},
    };
    for (const auto& [key, expected] : ints)
        EXPECT_EQ(CSettingsStore::Get(key), expected)
            << key.section.toString().toStdString() << "/" << key.key.toString().toStdString();
    const std::vector<std::pair<StringKey, QString>> strings = {
        {MarketRegion, "us"},
        {DataDirectory, ""},
        {FontFaceName.In(list), "Arial"},
        {ServiceGoogle, "https://www.google.{domain}"},
        {ServiceKeywordPlanner, "https://ads.google.com/aw/keywordplanner/home"},
        {ServiceEbayItems, "https://www.ebay.com"},
        {ServiceTrends, ""},
    };
    for (const auto& [key, expected] : strings)
        EXPECT_EQ(CSettingsStore::Get(key), expected) << key.key.toString().toStdString();
    EXPECT_EQ(kBaseKeywordListFirstRowBackOdd, 13696976);
    EXPECT_EQ(SplitterRowSection(kThreeWaySplitterName), TopViewHeight.section);
    EXPECT_EQ(SplitterColumnSection(kSplitterName), TaskPanelWidth.section);
    EXPECT_EQ(RecentFileKey(4), "File4");
    EXPECT_FALSE(QFileInfo::exists(CSettingsStore::FilePath()));
}

// The data folder: the default under XDG_DATA_HOME, or the stored folder
// with a trailing separator, created one level deep.
TEST_F(SettingsStoreTest, DataDirectory) {
    const QString data = m_home.Path() + "/data";
    const QString root = m_home.Path() + "/kw";
    ASSERT_TRUE(QDir().mkpath(root + "/exists"));
    struct Case {
        const char* name;
        QString stored; // null: not stored
        QString expected;
        bool exists;
    };
    const std::vector<Case> cases = {
        {"default", QString(), data + "/Lexo Workbench/", true},
        {"stored empty", QStringLiteral(""), data + "/Lexo Workbench/", true},
        {"existing, no separator", root + "/exists", root + "/exists/", true},
        {"existing with separator", root + "/exists/", root + "/exists/", true},
        {"missing, parent exists", root + "/new", root + "/new/", true},
        {"missing parent", root + "/no/such", root + "/no/such/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored.isNull()) {
            CSettingsStore::DeleteProfileKey(u"Settings", u"Data Directory");
        } else {
            ASSERT_TRUE(CSettingsStore::WriteProfileString(u"Settings", u"Data Directory", c.stored));
        }
        EXPECT_EQ(CSettingsStore::GetDataDirectory(), c.expected);
        EXPECT_EQ(QFileInfo(c.expected).isDir(), c.exists);
        if (c.stored.isNull()) {
            EXPECT_EQ(CSettingsStore::GetProfileValue(u"Settings", u"Data Directory"), std::nullopt)
                << "the default is not written back";
        }
    }
    EXPECT_FALSE(QFileInfo::exists(root + "/no"));
}

TEST_F(SettingsStoreTest, DefaultDataDirectoryCreatesMissingBase) {
    const QString base = m_home.Path() + "/fresh/share";
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", base.toLocal8Bit());
    const QString dir = CSettingsStore::GetDataDirectory();
    qputenv("XDG_DATA_HOME", old);
    EXPECT_EQ(dir, base + "/Lexo Workbench/");
    EXPECT_TRUE(QFileInfo(dir).isDir());
}

} // namespace

// A value stored again as it stands writes nothing: the file stays the one
// it was (same inode, as a rewrite goes through a new file renamed over it),
// hand-made spacing and all; a changed value still replaces it.
TEST_F(SettingsStoreTest, StoringTheSameValueLeavesTheFileAlone) {
    ASSERT_TRUE(QDir().mkpath(ConfigDir()));
    const QByteArray original = "[Settings]\r\nRun Count = 3\r\nName=\"a b\"\r\n";
    ASSERT_TRUE(TestSupport::WriteAll(CSettingsStore::FilePath(), original));
    const auto inode = [] {
        struct stat st {};
        return ::stat(QFile::encodeName(CSettingsStore::FilePath()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    ASSERT_NE(before, ino_t(0));
    EXPECT_TRUE(CSettingsStore::WriteProfileInt(u"settings", u"run count", 3));
    EXPECT_TRUE(CSettingsStore::WriteProfileString(u"Settings", u"Name", QStringLiteral("a b")));
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(TestSupport::ReadAll(CSettingsStore::FilePath()), original);
    EXPECT_TRUE(CSettingsStore::WriteProfileInt(u"Settings", u"Run Count", 4));
    EXPECT_NE(inode(), before);
    EXPECT_EQ(CSettingsStore::GetProfileInt(u"Settings", u"Run Count", 0), 4);
    EXPECT_TRUE(FolderEntries(ConfigDir()) == QStringList{QStringLiteral("Lexo Workbench Pro.ini")});
}
