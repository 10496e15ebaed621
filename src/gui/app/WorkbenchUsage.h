/*
 * Holds the switch table once and renders it two ways: Help as plain text for the terminal,
 * ManPage as roff source for section 1. Both walk kSwitches in order, so a new entry shows up in
 * both.
 */
#pragma once

#include <QString>
#include <QStringList>

// What `lexo-workbench --help` prints, and the manual page made from it at
// build time: one list of the switches for both.
namespace WorkbenchUsage {

struct Switch {
    const char* name;
    const char* text;
};

// The order of this table is the order in which both outputs list the switches.
inline constexpr Switch kSwitches[] = {
    {"-pso", "Start without the stored layout of the docking panes."},
    {"-cbso", "Start without the stored ribbon and quick access toolbar customisation and keys."},
    {"-dlo", "Do not reopen the most recent project."},
    {"-init", "All three of -pso, -cbso and -dlo."},
    {"--help", "Show this help and exit."},
    {"--version", "Show the version and exit."},
};

inline constexpr const char* kSummary = "the Lexo Workbench keyword research workbench";
inline constexpr const char* kDescription =
    "Collects, cleans and grows keyword lists, researches keywords on the web and keeps them in "
    "keyword databases. Opens PROJECT (a .LXWB file) when one is named; otherwise a new project, or "
    "the most recent one when that is enabled in the settings. Switches may also be written with a "
    "leading '/'.";

// Each name is padded to 12 columns, so "-pso" is followed by 8 spaces before its text.
// leftJustified does not cut longer names; it only pushes their text to the right.
inline QString Help() {
    QString s = QStringLiteral("Usage: lexo-workbench [SWITCHES] [PROJECT]\n%1\n\nSwitches:\n")
                    .arg(QString::fromLatin1(kDescription));
    for (const Switch& sw : kSwitches)
        s += QStringLiteral("  %1%2\n")
                 .arg(QString::fromLatin1(sw.name).leftJustified(12), QString::fromLatin1(sw.text));
    return s;
}

inline QString ManPage(const QString& version) {
    // Backslashes are escaped before hyphens. The other way round, the backslash of each inserted
    // "\-" would itself become "\e". For example, "-init" gives "\-init".
    auto roff = [](QString t) {
        return t.replace(u'\\', QLatin1String("\\e")).replace(u'-', QLatin1String("\\-"));
    };
    QString s =
        QStringLiteral(".\\\" Generated from the workbench's --help text.\n"
                       ".TH LEXO\\-WORKBENCH 1 \"\" \"lexo\\-workbench %1\" \"User Commands\"\n"
                       ".SH NAME\nlexo\\-workbench \\- %2\n"
                       ".SH SYNOPSIS\n.B lexo\\-workbench\n[\\fISWITCHES\\fR] [\\fIPROJECT\\fR]\n"
                       ".SH DESCRIPTION\n%3\n.SH OPTIONS\n")
            .arg(version, roff(QString::fromLatin1(kSummary)), roff(QString::fromLatin1(kDescription)));
    // Each switch becomes a tagged paragraph, with its escaped name in bold and its text below.
    for (const Switch& sw : kSwitches)
        s += QStringLiteral(".TP\n.B %1\n%2\n")
                 .arg(roff(QString::fromLatin1(sw.name)), roff(QString::fromLatin1(sw.text)));
    s += QStringLiteral(".SH SEE ALSO\n.BR lexo (1)\n");
    return s;
}

} // namespace WorkbenchUsage
