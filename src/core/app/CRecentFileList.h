#pragma once

#include <QString>
#include <QStringList>

// The recent project files, most recent first, at most four, kept in the
// store as "File1" to "File4" of "Recent File List". Paths are compared
// exactly: on this platform two spellings are two files.
class CRecentFileList {
public:
    explicit CRecentFileList(int nSize = 4) : m_nSize(nSize) {}

    // Replaces the entries by the stored ones (empty keys skipped).
    void ReadList();
    // Stores the entries as "File1".."Filen" and drops any other key of the
    // section, in one write. Returns success.
    bool WriteList() const;

    // Puts the path (made absolute) first, moving it when it is already
    // listed; the oldest entry falls off a full list.
    void Add(const QString& path);
    void Remove(int index);
    // Drops the entries that no longer name a file or folder; returns how many.
    int RemoveMissing();

    const QStringList& Files() const { return m_Files; }

    // How a menu shows a path in at most `maxChars` characters: the whole
    // path when it fits, otherwise the root, "...", and as many of the last
    // folders as fit before the file name; the name alone when even that
    // is too long.
    static QString DisplayName(const QString& path, int maxChars = kMaxDisplayChars);
    static constexpr int kMaxDisplayChars = 30;
    int GetSize() const { return m_nSize; }

private:
    int m_nSize;
    QStringList m_Files;
};
