/*
 * Implements the four `settings` subcommands over CSettingsStore and registers them through
 * SettingsCommands. Each handler parses its own arguments with Cli::Parse, and any non-negative
 * code that Parse returns ends the command with that code. The show and get handlers print values
 * through ValueText. The set and unset handlers write the store and report a failed write with the
 * store's file path.
 */
#include "cli/CliSupport.h"

#include "core/app/CSettingsStore.h"

namespace {

// Shared positional-argument descriptions, name then help text, used by get, set and unset.
const QPair<QString, QString> kSectionArg{QStringLiteral("SECTION"), QStringLiteral("Settings section.")};
const QPair<QString, QString> kKeyArg{QStringLiteral("KEY"), QStringLiteral("Key in the section.")};

// Renders a stored value as text: integers in decimal, strings unchanged, and anything else read
// as bytes and shown as lowercase hex after "hex:", so the bytes 0x01 0xAB print as hex:01ab.
QString ValueText(const CSettingsStore::Value& v) {
    if (const qint32* i = std::get_if<qint32>(&v))
        return QString::number(*i);
    if (const QString* s = std::get_if<QString>(&v))
        return *s;
    return QStringLiteral("hex:") + QString::fromLatin1(std::get<QByteArray>(v).toHex());
}

int SettingsShow(const QStringList& args) {
    QCommandLineParser p;
    if (int rc = Cli::Parse(p, QStringLiteral("settings show"),
                            QStringLiteral("Lists every setting, or those of one section."), args,
                            {{QStringLiteral("[SECTION]"), QStringLiteral("Only this section.")}}, 0, 1);
        rc >= 0)
        return rc;
    QList<CSettingsStore::Section> sections;
    // With no SECTION every section is listed; a named section that does not exist is an error
    // rather than empty output.
    if (p.positionalArguments().isEmpty()) {
        sections = CSettingsStore::ReadAll();
    } else {
        const std::optional<CSettingsStore::Section> one =
            CSettingsStore::ReadSection(p.positionalArguments().first());
        if (!one)
            return Cli::Fail(QStringLiteral("no section \"%1\"").arg(p.positionalArguments().first()));
        sections << *one;
    }
    // The output is INI-like: a [name] header for each section, followed by its key=value lines.
    for (const CSettingsStore::Section& s : sections) {
        Cli::OutLine(QStringLiteral("[%1]").arg(s.name));
        for (const CSettingsStore::Entry& e : s.entries)
            Cli::OutLine(QStringLiteral("%1=%2").arg(e.key, ValueText(e.value)));
    }
    Cli::FlushOut();
    return ExitOk;
}

int SettingsGet(const QStringList& args) {
    QCommandLineParser p;
    if (int rc = Cli::Parse(p, QStringLiteral("settings get"), QStringLiteral("Prints one setting."), args,
                            {kSectionArg, kKeyArg}, 2, 2);
        rc >= 0)
        return rc;
    const QStringList a = p.positionalArguments();
    const std::optional<CSettingsStore::Value> v = CSettingsStore::GetProfileValue(a[0], a[1]);
    if (!v)
        return Cli::Fail(QStringLiteral("no setting \"%1\" in section \"%2\"").arg(a[1], a[0]));
    Cli::OutLine(ValueText(*v));
    Cli::FlushOut();
    return ExitOk;
}

int SettingsSet(const QStringList& args) {
    QCommandLineParser p;
    const QCommandLineOption asInt(QStringLiteral("int"), QStringLiteral("Store VALUE as a 32-bit integer."));
    p.addOption(asInt);
    if (int rc =
            Cli::Parse(p, QStringLiteral("settings set"), QStringLiteral("Stores one setting."), args,
                       {kSectionArg, kKeyArg, {QStringLiteral("VALUE"), QStringLiteral("The value.")}}, 3, 3);
        rc >= 0)
        return rc;
    const QStringList a = p.positionalArguments();
    bool ok = true;
    if (p.isSet(asInt)) {
        // Base 0 takes C-style prefixes, so 0x1F stores 31 and 010 stores 8; text that is not a
        // number or lies outside the qint32 range clears ok and is a usage error, not a write
        // failure.
        const qint32 n = a[2].toInt(&ok, 0);
        if (!ok)
            return Cli::Usage(QStringLiteral("\"%1\" is not a 32-bit integer").arg(a[2]));
        ok = CSettingsStore::WriteProfileInt(a[0], a[1], n);
    } else {
        // Without --int the value is stored as a string, and a null argument is passed as an empty
        // string instead.
        ok = CSettingsStore::WriteProfileString(a[0], a[1], a[2].isNull() ? QStringLiteral("") : a[2]);
    }
    if (!ok)
        return Cli::Fail(QStringLiteral("could not write %1").arg(CSettingsStore::FilePath()));
    return ExitOk;
}

int SettingsUnset(const QStringList& args) {
    QCommandLineParser p;
    if (int rc = Cli::Parse(p, QStringLiteral("settings unset"), QStringLiteral("Deletes one setting."), args,
                            {kSectionArg, kKeyArg}, 2, 2);
        rc >= 0)
        return rc;
    const QStringList a = p.positionalArguments();
    // Checking first lets a missing key report "no setting" instead of looking like a failed write
    // from DeleteProfileKey.
    if (!CSettingsStore::GetProfileValue(a[0], a[1]))
        return Cli::Fail(QStringLiteral("no setting \"%1\" in section \"%2\"").arg(a[1], a[0]));
    if (!CSettingsStore::DeleteProfileKey(a[0], a[1]))
        return Cli::Fail(QStringLiteral("could not write %1").arg(CSettingsStore::FilePath()));
    return ExitOk;
}

} // namespace

// The registration table pairs each command's words and one-line summary with its handler.
QList<CliCommand> SettingsCommands() {
    return {
        {QStringLiteral("settings show"), QStringLiteral("List the settings."), SettingsShow},
        {QStringLiteral("settings get"), QStringLiteral("Print one setting."), SettingsGet},
        {QStringLiteral("settings set"), QStringLiteral("Store one setting."), SettingsSet},
        {QStringLiteral("settings unset"), QStringLiteral("Delete one setting."), SettingsUnset},
    };
}
