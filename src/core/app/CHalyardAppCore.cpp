#include "core/app/CHalyardAppCore.h"

#include "core/app/CSettingsStore.h"
#include "core/app/SettingsKeys.h"

#include <QFileInfo>

void CHalyardAppCore::ParseCommandLine(const QStringList& args) {
    m_cmdInfo.ParseCommandLine(args);
}

QString CHalyardAppCore::AutoLoadLastDocument() {
    if (m_cmdInfo.m_bNoDocLoad)
        m_bSkipAutoLoad = true;
    if (!m_cmdInfo.m_strFileName.isEmpty())
        m_bSkipAutoLoad = true;
    // Read before deciding, as the key is documented to be consulted on every
    // start; the program itself never writes it.
    const qint32 nEnable = CSettingsStore::Get(SettingsKeys::EnableAutoDocLoad);
    if (m_bSkipAutoLoad || nEnable == 0)
        return QString();
    const QString file1 =
        CSettingsStore::GetProfileString(SettingsKeys::kRecentFileList, SettingsKeys::RecentFileKey(1));
    if (!file1.isEmpty() && QFileInfo::exists(file1))
        return file1;
    return QString();
}

void CHalyardAppCore::CountRun() {
    m_nRunCount = CSettingsStore::Get(SettingsKeys::RunCount);
    // Wraps like the 32-bit value it is instead of overflowing.
    CSettingsStore::Set(SettingsKeys::RunCount, qint32(quint32(m_nRunCount) + 1u));
}
