/*
 * Turns the workbench's command line into switch flags and a file to open. ParseCommandLine strips
 * the lead from each '-' or '/' argument and offers the name to ParseParam as a switch. Plain
 * arguments reach ParseParam unflagged and go on to ParseStandardParam, where only the first one
 * sticks. After the loop, a named file turns FileNew into FileOpen.
 */
#include "core/app/CHYCommandLineInfo.h"

void CHYCommandLineInfo::ParseCommandLine(const QStringList& args) {
    for (const QString& arg : args) {
        const bool bLead = arg.startsWith(QLatin1Char('-')) || arg.startsWith(QLatin1Char('/'));
        if (!bLead) {
            ParseParam(arg, false);
            continue;
        }
        // "-init" gives "init" and "/dlo" gives "dlo".
        const QStringView name = QStringView(arg).mid(1);
        if (ParseParam(name, true))
            continue;
        // Not ours: "/home/user/x.LXWB" is a file; "/DLO" or "-p" is a switch
        // of the standard parser, whose print, DDE and automation switches have
        // no counterpart here, so it is ignored.
        if (arg.startsWith(QLatin1Char('/')) && name.contains(u'/'))
            ParseStandardParam(arg);
    }
    // Checked after every argument, so the file decides the command wherever it stood on the line.
    if (m_nShellCommand == FileNew && !m_strFileName.isEmpty())
        m_nShellCommand = FileOpen;
}

CHYCommandLineInfo CHYCommandLineInfo::Parse(const QStringList& args) {
    CHYCommandLineInfo info;
    info.ParseCommandLine(args);
    return info;
}

bool CHYCommandLineInfo::ParseParam(QStringView param, bool bFlag) {
    if (bFlag) {
        if (param == u"pso") {
            m_bNoPaneState = true;
            return true;
        }
        if (param == u"cbso") {
            m_bNoCommandBarsState = true;
            return true;
        }
        if (param == u"dlo") {
            m_bNoDocLoad = true;
            return true;
        }
        // One switch with the effect of "pso", "cbso" and "dlo" together.
        if (param == u"init") {
            m_bNoPaneState = true;
            m_bNoCommandBarsState = true;
            m_bNoDocLoad = true;
            return true;
        }
        if (param == u"nopm") {
            m_bPm = false;
            return true;
        }
        if (param == u"fpm") {
            m_bFpm = true;
            return true;
        }
        if (param == u"pmini") {
            m_bPmIni = false;
            return true;
        }
        return false;
    }
    // A plain argument is never a switch, so this branch always answers false.
    ParseStandardParam(param);
    return false;
}

void CHYCommandLineInfo::ParseStandardParam(QStringView param) {
    if (m_strFileName.isEmpty())
        m_strFileName = param.toString();
}
