#pragma once

#include "core/app/CHYCommandLineInfo.h"

#include <QString>
#include <QStringList>

// The window-free part of the application object: command line, auto-load
// decision and run counting. The workbench's application owns one and does
// what it decides (opening the document, showing the window).
class CHalyardAppCore {
public:
    // Set during start-up when the most recent project must not be reopened.
    bool m_bSkipAutoLoad = false;
    // Earlier runs, as read by CountRun; 0 until then.
    qint32 m_nRunCount = 0;
    CHYCommandLineInfo m_cmdInfo;

    // The arguments after the program's own name.
    void ParseCommandLine(const QStringList& args);

    // The project to reopen after start-up, or empty for none: nothing when
    // "dlo"/"init" was given, a file was named on the command line or
    // "Enable Auto DocLoad" is 0; otherwise "File1" of the recent file list
    // when a file or folder of that name exists (a missing one is skipped
    // without a word).
    QString AutoLoadLastDocument();

    // Reads "Run Count" into m_nRunCount and stores it plus one.
    void CountRun();
};
