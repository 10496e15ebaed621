#pragma once

// What the keyword-database fuzz targets share: a trap for a broken
// property, and a scratch folder that holds the database files and stands in
// for the settings and data folders.

#include "core/kwdb/CKeywordDatabase.h"
#include "core/kwdb/DataSource.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <memory>

inline void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// `name` tells the targets' folders apart.
inline std::unique_ptr<QTemporaryDir> MakeKwdbFuzzFolder(const QString& name) {
    // Made first, the data source names outlive the database, which still
    // drops its name when the program ends.
    DataSourceAttributes(CKeywordDatabase::DataSourceName());
    // tmpfs keeps the many small database files off the disk.
    const QString pattern = QStringLiteral("/lexo-fuzz-") + name + QStringLiteral("-XXXXXX");
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                             ? QStringLiteral("/dev/shm") + pattern
                             : QDir::tempPath() + pattern;
    auto dir = std::make_unique<QTemporaryDir>(base);
    Check(dir->isValid());
    // Nothing here may touch the user's settings.
    qputenv("XDG_CONFIG_HOME", dir->filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", dir->filePath(QStringLiteral("data")).toLocal8Bit());
    return dir;
}
