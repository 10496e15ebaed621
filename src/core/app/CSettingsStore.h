#pragma once

#include "core/app/SettingsKeys.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <variant>

// The per-user settings: sections of named keys, each holding a 32-bit
// integer, a string or a block of bytes. Section and key names compare
// ignoring case (A-Z/a-z); the spelling kept is the one written first.
//
// The store lives in one INI file, $XDG_CONFIG_HOME/Lexo/Lexo Workbench Pro.ini
// (~/.config when XDG_CONFIG_HOME is unset). Nothing is held open: every call
// finds the file anew, and every write rewrites the whole file through a
// temporary file renamed over it, so an interrupted write leaves the previous
// file intact. Reads keep the last parsed file in memory and use it while the
// file's identity, size and times (to the nanosecond) stay the same, so an
// edit by another process or by hand is seen at the next call.
//
// File layout (UTF-8): "[Section]" lines, then "Key=value" lines where the
// value's form gives its type, so a string that looks like a number stays a
// string:
//   Run Count=3                  integer (bare decimal)
//   Market Region="us"           string (quoted, \\ \" \n \r \t \uXXXX escapes)
//   Window Position=hex:01ff     byte block
// Names escape '\', '=', '[', ']', ';', '#', control characters and edge
// blanks as \uXXXX. A hand-edited bare value that is not a number or hex is
// read as a string. Lines that cannot be read are skipped; comments (';' or
// '#') are read past. A write changes only the lines of what it changes:
// every other line stays as it was, byte for byte.
class CSettingsStore {
public:
    using Value = std::variant<qint32, QString, QByteArray>;

    struct Entry {
        QString key;
        Value value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    // Where the store lives now (resolved from the environment at each call).
    static QString FilePath();

    // The stored integer, or nDefault when the section, the key or the store
    // is missing. A string holding a whole decimal number (a hand edit) reads
    // as that number; any other string or a byte block gives nDefault.
    static qint32 GetProfileInt(QStringView section, QStringView key, qint32 nDefault);
    // The stored string, or strDefault when missing. An integer reads as its
    // decimal text; a byte block gives strDefault. A stored empty string comes
    // back empty but not null, so writing it back keeps the key.
    static QString GetProfileString(QStringView section, QStringView key,
                                    const QString& strDefault = QString());
    // The stored bytes, or nothing when missing or not a byte block.
    static std::optional<QByteArray> GetProfileBinary(QStringView section, QStringView key);
    // The stored value with its type, or nothing when missing.
    static std::optional<Value> GetProfileValue(QStringView section, QStringView key);

    // Each creates the section and key as needed and returns success. Empty
    // section or key names are refused (false).
    static bool WriteProfileInt(QStringView section, QStringView key, qint32 nValue);
    // A null strValue deletes the key; a null key deletes the section with all
    // its keys. Careful: QString() is null, QStringLiteral("") is not; an
    // empty text that should stay stored must not be null. Deleting returns
    // false when there was nothing to delete (the file is then left as it is).
    static bool WriteProfileString(QStringView section, QStringView key, const QString& strValue);
    static bool WriteProfileBinary(QStringView section, QStringView key, const QByteArray& bytes);
    static bool DeleteProfileKey(QStringView section, QStringView key);
    static bool DeleteProfileSection(QStringView section);
    // Leaves the section holding exactly these entries, in one write.
    static bool ReplaceProfileSection(QStringView section, const QList<Entry>& entries);

    // The store as it stood when taken: many keys read with one look at the
    // file, for callers that ask for a dozen keys at each step.
    class Snapshot {
    public:
        std::optional<Value> GetProfileValue(QStringView section, QStringView key) const;
        qint32 GetProfileInt(QStringView section, QStringView key, qint32 nDefault) const;
        QString GetProfileString(QStringView section, QStringView key,
                                 const QString& strDefault = QString()) const;
        QString Get(const SettingsKeys::StringKey& k) const {
            return GetProfileString(k.section, k.key, k.def.toString());
        }

    private:
        friend class CSettingsStore;
        std::shared_ptr<const void> m_pModel;
    };
    static Snapshot Now();

    // Every section with its keys, in file order.
    static QList<Section> ReadAll();
    // One section (named ignoring case), or nothing when it is missing.
    static std::optional<Section> ReadSection(QStringView section);

    // Typed access through the key table.
    static qint32 Get(const SettingsKeys::IntKey& k) { return GetProfileInt(k.section, k.key, k.def); }
    static QString Get(const SettingsKeys::StringKey& k) {
        return GetProfileString(k.section, k.key, k.def.toString());
    }
    static std::optional<QByteArray> Get(const SettingsKeys::BinaryKey& k) {
        return GetProfileBinary(k.section, k.key);
    }
    static bool Set(const SettingsKeys::IntKey& k, qint32 nValue) {
        return WriteProfileInt(k.section, k.key, nValue);
    }
    static bool Set(const SettingsKeys::StringKey& k, const QString& strValue) {
        return WriteProfileString(k.section, k.key, strValue);
    }
    static bool Set(const SettingsKeys::BinaryKey& k, const QByteArray& bytes) {
        return WriteProfileBinary(k.section, k.key, bytes);
    }

    // The folder of the keyword database files, ending with '/': "Data
    // Directory" of "Settings", or when that is empty
    // $XDG_DATA_HOME/Lexo Workbench/ (~/.local/share when unset). The folder
    // is created when missing (a set folder one level only); a failure to
    // create it is left for the database code to report. The default is not
    // written back.
    static QString GetDataDirectory();

    // The file codec, open for tests and fuzzing. ParseIni reads any bytes
    // without failing, merging repeated sections and keys (a later value
    // wins, the first spelling stays); FormatIni writes what ParseIni reads
    // back unchanged.
    static QList<Section> ParseIni(const QByteArray& bytes);
    static QByteArray FormatIni(const QList<Section>& sections);
};
