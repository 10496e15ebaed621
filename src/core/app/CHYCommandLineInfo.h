#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The parsed command line: the shell command with the file it names, and the
// workbench's own switches.
//
// An argument led by '-' or '/' is a switch; its name (without the lead) is
// compared case-sensitively and whole with ours, which are consumed. Every
// other argument goes to the standard rules: the first one that is not a
// switch names the project file to open, later ones and unknown switches are
// ignored. On this platform an absolute path also starts with '/': a '/'-led
// argument that is not one of our switches and holds a further '/' is a path.
class CHYCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen };

    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;

    bool m_bNoCommandBarsState = false; // "cbso", "init"
    bool m_bNoPaneState = false;        // "pso", "init"
    bool m_bNoDocLoad = false;          // "dlo", "init"
    // Read by nothing: these switches exist so that they are consumed and
    // never taken for a file name.
    bool m_bPm = true;    // cleared by "nopm"
    bool m_bFpm = false;  // set by "fpm"
    bool m_bPmIni = true; // cleared by "pmini"

    // The arguments after the program's own name.
    void ParseCommandLine(const QStringList& args);
    static CHYCommandLineInfo Parse(const QStringList& args);

    // One argument, its lead character already removed when bFlag is set.
    // Returns true when it was one of our switches (consumed).
    bool ParseParam(QStringView param, bool bFlag);

private:
    // A file name: the first one counts.
    void ParseStandardParam(QStringView param);
};
