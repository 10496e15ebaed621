/*
 * File helpers for tests and a guard that points the XDG config and data folders at a temporary
 * folder for its lifetime.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace TestSupport {

QString Fixture(const QString& name) {
    // LEXO_FIXTURES, when set and not empty, overrides the folder built in at compile time.
    QByteArray root = qgetenv("LEXO_FIXTURES");
    if (root.isEmpty())
        root = LEXO_FIXTURES_DIR;
    return QDir(QString::fromLocal8Bit(root)).filePath(name);
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure.
    return f.write(bytes) == bytes.size();
}

ScopedSettingsHome::ScopedSettingsHome() {
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    m_oldData = qgetenv("XDG_DATA_HOME");
    QDir(m_dir.path()).mkpath("config");
    QDir(m_dir.path()).mkpath("data");
    qputenv("XDG_CONFIG_HOME", QDir(m_dir.path()).filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", QDir(m_dir.path()).filePath("data").toLocal8Bit());
}

// A null saved value means the variable was unset before, so it is unset again; an empty but set
// value is put back as set.
ScopedSettingsHome::~ScopedSettingsHome() {
    if (m_oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    if (m_oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_oldData);
}

} // namespace TestSupport
