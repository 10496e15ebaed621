/*
 * Tests the UI map snapshot and its writer. A snapshot must name every field but leave out the
 * text of password and sensitive fields. A written map must be a private 0600 regular file that
 * replaces any symlink at its path instead of writing through it. The map's path comes from the
 * LEXO_UI_MAP variable.
 */
#include "gui/app/CUiMapWriter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file fails the later
// contains checks instead of aborting the test.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A window with a password field, a field marked sensitive and a plain one.
struct ConnectWindow {
    QWidget window;
    QLineEdit* password = new QLineEdit(&window);
    QPlainTextEdit* note = new QPlainTextEdit(&window);
    QLineEdit* user = new QLineEdit(&window);
    ConnectWindow() {
        auto* layout = new QVBoxLayout(&window);
        password->setObjectName("password");
        password->setEchoMode(QLineEdit::Password);
        password->setText("S3cr3t-pw");
        // This field has no object name, so only the sensitive property can keep its text off the
        // map.
        note->setProperty(CUiMapWriter::kSensitiveProperty, true);
        note->setPlainText("token-4711");
        user->setObjectName("user");
        user->setText("alice");
        for (QWidget* w : {static_cast<QWidget*>(password), static_cast<QWidget*>(note), static_cast<QWidget*>(user)})
            layout->addWidget(w);
        window.show();
    }
};

} // namespace

TEST(UiMap, LeavesOutPasswordsAndSensitiveFields) {
    ConnectWindow w;
    const QByteArray map = CUiMapWriter::Snapshot();
    EXPECT_TRUE(map.contains("\"name\":\"password\"")) << "the field itself is on the map";
    EXPECT_TRUE(map.contains("alice"));
    EXPECT_FALSE(map.contains("S3cr3t-pw"));
    EXPECT_FALSE(map.contains("token-4711"));
    // The password edit while it shows what is typed is a plain field.
    w.password->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    EXPECT_FALSE(CUiMapWriter::Snapshot().contains("S3cr3t-pw"));
}

TEST(UiMap, WritesAPrivateFileAndReplacesLinksInsteadOfFollowingThem) {
    ConnectWindow w;
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    const struct {
        const char* name;
        // Three cases: a fresh path, a dangling link whose target must never be created, and a
        // link to an existing file that must keep its contents.
        QString linkTo; // empty: no link there
    } cases[] = {
        {"plain.json", QString()},
        {"dangling.json", dir.filePath("created-by-the-map")},
        {"to-victim.json", victim},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(c.name);
        if (!c.linkTo.isEmpty()) {
            ASSERT_TRUE(QFile::link(c.linkTo, path));
        }
        CUiMapWriter writer(path);
        ASSERT_TRUE(writer.Write()) << c.name;
        const QFileInfo info(path);
        EXPECT_FALSE(info.isSymLink()) << c.name;
        struct stat st {};
        // lstat rather than stat, so the mode and type read belong to the path itself and not to a
        // link's target.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        // Masking with 0777 keeps only the permission bits; 0600 means owner read and write only.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name;
        EXPECT_TRUE(ReadAll(path).contains("alice")) << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("created-by-the-map")));
    EXPECT_EQ(ReadAll(victim), "keep me");
    // Nothing of the temporary files stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 4);
}

TEST(UiMap, PathComesFromTheVariable) {
    qputenv("LEXO_UI_MAP", "/tmp/some-map.json");
    EXPECT_EQ(CUiMapWriter::PathFromEnvironment(), "/tmp/some-map.json");
    qunsetenv("LEXO_UI_MAP");
    // Once the variable is unset, the path is empty.
    EXPECT_EQ(CUiMapWriter::PathFromEnvironment(), "");
}
