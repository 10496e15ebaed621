/*
 * Keeps the recent-file list in memory and moves it to and from the store. ReadList loads File1 to
 * FileN (N is m_nSize), skipping empty keys. Add, Remove and RemoveMissing change only the
 * in-memory list; the store sees those changes only when WriteList replaces the whole section.
 * DisplayName shortens a path for menus.
 */
#include "core/app/CRecentFileList.h"

#include "core/app/CSettingsStore.h"
#include "core/app/SettingsKeys.h"

#include <QFileInfo>

void CRecentFileList::ReadList() {
    m_Files.clear();
    for (int i = 1; i <= m_nSize; ++i) {
        const QString path =
            CSettingsStore::GetProfileString(SettingsKeys::kRecentFileList, SettingsKeys::RecentFileKey(i));
        if (!path.isEmpty())
            m_Files.append(path);
    }
}

bool CRecentFileList::WriteList() const {
    QList<CSettingsStore::Entry> entries;
    for (qsizetype i = 0; i < m_Files.size(); ++i)
        entries.append({SettingsKeys::RecentFileKey(int(i) + 1), m_Files[i]});
    return CSettingsStore::ReplaceProfileSection(SettingsKeys::kRecentFileList, entries);
}

void CRecentFileList::Add(const QString& path) {
    if (path.isEmpty() || m_nSize <= 0)
        return;
    // Made absolute so a relative spelling of a listed file matches it; adding b to [a,b,c] gives
    // [b,a,c].
    const QString full = QFileInfo(path).absoluteFilePath();
    m_Files.removeOne(full);
    m_Files.prepend(full);
    while (m_Files.size() > m_nSize)
        m_Files.removeLast();
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < m_Files.size())
        m_Files.removeAt(index);
}

int CRecentFileList::RemoveMissing() {
    QStringList kept;
    for (const QString& path : m_Files)
        if (QFileInfo::exists(path))
            kept.append(path);
    const int removed = int(m_Files.size() - kept.size());
    m_Files = kept;
    return removed;
}

QString CRecentFileList::DisplayName(const QString& path, int maxChars) {
    if (path.size() <= maxChars)
        return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = path.mid(slash + 1);
    const QString root = path.startsWith(u'/') ? QStringLiteral("/") : QString();
    const QString ellipsis = root + QStringLiteral(".../");
    // Example with maxChars 30: "/home/user/projects/alpha/file.lxwb" (35 chars) keeps "alpha"
    // (5+5+1+9=20) and "projects" (29), stops at "user" (34), and gives
    // "/.../projects/alpha/file.lxwb".
    if (slash < 0 || ellipsis.size() + name.size() > maxChars)
        return name;
    // Whole folders from the end while they fit.
    QString tail = name;
    qsizetype end = slash;
    while (end > 0) {
        const qsizetype start = path.lastIndexOf(u'/', end - 1);
        const QString folder = path.mid(start + 1, end - start - 1);
        // For a relative path, start is -1 at the first folder, so that folder is never added.
        if (start < 0 || ellipsis.size() + folder.size() + 1 + tail.size() > maxChars)
            break;
        tail = folder + u'/' + tail;
        end = start;
    }
    return ellipsis + tail;
}
