#include "core/app/CSettingsStore.h"

#include "core/util/CaseFold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>

#include <cerrno>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

#include <sys/stat.h>
#include <time.h>

namespace {

const QString kOrganization = QStringLiteral("Lexo");
const QString kApplication = QStringLiteral("Lexo Workbench Pro");
const QString kDataFolderName = QStringLiteral("Lexo Workbench");

// A write waits this long for another process (the CLI beside the workbench)
// to finish its own read-modify-write; otherwise one of the two would lose
// its change.
constexpr int kLockWaitMs = 2000;

// An XDG base folder: the variable when it holds an absolute path, otherwise
// the fallback under the home folder (relative values are to be ignored).
QString XdgHome(const char* variable, const char* fallback) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + QLatin1Char('/') + QLatin1String(fallback);
}

// A stored empty string must read back non-null: a null string written
// back would delete the key.
QString NonNull(QString s) {
    if (s.isNull())
        return QStringLiteral("");
    return s;
}

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView TrimBlanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

void AppendUnicodeEscape(QString& out, char16_t c) {
    static const char kHex[] = "0123456789ABCDEF";
    out += QLatin1String("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        out += QLatin1Char(kHex[(c >> shift) & 0xF]);
}

// True when s[i] is half of a surrogate pair that is complete; lone halves
// cannot pass through UTF-8 and are escaped instead.
bool IsPairedSurrogate(QStringView s, qsizetype i) {
    const QChar c = s[i];
    if (c.isHighSurrogate())
        return i + 1 < s.size() && s[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i > 0 && s[i - 1].isHighSurrogate();
    return false;
}

bool NeedsUnicodeEscape(QStringView s, qsizetype i) {
    const char16_t c = s[i].unicode();
    if (c < 0x20 || c == 0x7F)
        return true;
    return QChar::isSurrogate(c) && !IsPairedSurrogate(s, i);
}

// Names cannot be quoted: escape whatever the line reader would take for
// structure, plus blanks at either end (the reader trims those).
QString EscapeName(QStringView name) {
    QString out;
    out.reserve(name.size());
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = name[i].unicode();
        const bool edgeBlank = (i == 0 || i == n - 1) && IsBlank(name[i]);
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (edgeBlank || c == u'=' || c == u'[' || c == u']' || c == u';' || c == u'#' ||
                 NeedsUnicodeEscape(name, i))
            AppendUnicodeEscape(out, c);
        else
            out += name[i];
    }
    return out;
}

QString QuoteString(QStringView s) {
    QString out;
    out.reserve(s.size() + 2);
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        switch (c) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (NeedsUnicodeEscape(s, i))
                AppendUnicodeEscape(out, c);
            else
                out += s[i];
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Reads escapes from s starting at i (on the backslash) and advances i past
// them. An escape it does not know stands for the character after the
// backslash; a lone backslash at the end stands for itself.
void ReadEscape(QStringView s, qsizetype& i, QString& out) {
    if (i + 1 >= s.size()) {
        out += QLatin1Char('\\');
        ++i;
        return;
    }
    const QChar next = s[i + 1];
    switch (next.unicode()) {
    case u'n':
        out += QLatin1Char('\n');
        break;
    case u'r':
        out += QLatin1Char('\r');
        break;
    case u't':
        out += QLatin1Char('\t');
        break;
    case u'u':
        if (i + 6 <= s.size()) {
            int v = 0;
            bool ok = true;
            for (qsizetype k = i + 2; k < i + 6; ++k) {
                const int d = HexDigit(s[k]);
                if (d < 0) {
                    ok = false;
                    break;
                }
                v = v * 16 + d;
            }
            if (ok) {
                out += QChar(char16_t(v));
                i += 6;
                return;
            }
        }
        out += next;
        break;
    default:
        out += next;
    }
    i += 2;
}

QString UnescapeName(QStringView s) {
    QString out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        if (s[i] == u'\\')
            ReadEscape(s, i, out);
        else
            out += s[i++];
    }
    return out;
}

// s starts with the opening quote. Text after the closing quote is ignored;
// without a closing quote the rest of the line is the string.
QString UnquoteString(QStringView s) {
    QString out = QStringLiteral("");
    qsizetype i = 1;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == u'"')
            break;
        if (c == u'\\')
            ReadEscape(s, i, out);
        else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Whole decimal numbers from -2^31 to 2^32-1; the upper half wraps to the
// negative values, as a 32-bit registry value reads.
std::optional<qint32> ParseInt32(QStringView s) {
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i == s.size())
        return std::nullopt;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c - u'0');
        if (v > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    if (negative) {
        if (v > 0x80000000LL)
            return std::nullopt;
        return qint32(-v);
    }
    return qint32(quint32(v));
}

std::optional<QByteArray> ParseHex(QStringView s) {
    if (s.size() % 2 != 0)
        return std::nullopt;
    QByteArray out(s.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); i += 2) {
        const int hi = HexDigit(s[i]);
        const int lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out[i / 2] = char((hi << 4) | lo);
    }
    return out;
}

const QLatin1String kHexTag("hex:");

CSettingsStore::Value ParseValue(QStringView text) {
    const QStringView t = TrimBlanks(text);
    if (t.startsWith(u'"'))
        return UnquoteString(t);
    if (t.startsWith(kHexTag)) {
        if (auto bytes = ParseHex(t.mid(kHexTag.size())))
            return *bytes;
    }
    if (auto n = ParseInt32(t))
        return *n;
    return NonNull(t.toString());
}

QString FormatValue(const CSettingsStore::Value& v) {
    if (const qint32* n = std::get_if<qint32>(&v))
        return QString::number(*n);
    if (const QString* s = std::get_if<QString>(&v))
        return QuoteString(*s);
    const QByteArray& b = std::get<QByteArray>(v);
    return kHexTag + QString::fromLatin1(b.toHex());
}

// The sections with indexes by folded name, so merging and lookups stay
// linear in the size of the file.
class CModel {
public:
    QList<CSettingsStore::Section> m_Sections;

    qsizetype FindSection(QStringView name) const { return m_SectionIndex.value(AsciiCase::Lower(name), -1); }
    qsizetype ObtainSection(QStringView name) {
        const QString folded = AsciiCase::Lower(name);
        auto it = m_SectionIndex.constFind(folded);
        if (it != m_SectionIndex.cend())
            return *it;
        m_Sections.append({name.toString(), {}});
        m_KeyIndex.append(QHash<QString, qsizetype>());
        m_SectionIndex.insert(folded, m_Sections.size() - 1);
        return m_Sections.size() - 1;
    }
    qsizetype FindKey(qsizetype section, QStringView key) const {
        return m_KeyIndex[section].value(AsciiCase::Lower(key), -1);
    }
    void Set(qsizetype section, QStringView key, CSettingsStore::Value value) {
        const QString folded = AsciiCase::Lower(key);
        auto& index = m_KeyIndex[section];
        auto& entries = m_Sections[section].entries;
        auto it = index.constFind(folded);
        if (it != index.cend()) {
            entries[*it].value = std::move(value);
            return;
        }
        entries.append({key.toString(), std::move(value)});
        index.insert(folded, entries.size() - 1);
    }
    // Removals change positions: the model is written out right after, so
    // only the removed section's own index is dropped.
    void RemoveKey(qsizetype section, qsizetype key) {
        m_Sections[section].entries.removeAt(key);
        m_KeyIndex[section].clear();
        const auto& entries = m_Sections[section].entries;
        for (qsizetype i = 0; i < entries.size(); ++i)
            m_KeyIndex[section].insert(AsciiCase::Lower(entries[i].key), i);
    }
    void ClearSection(qsizetype section) {
        m_Sections[section].entries.clear();
        m_KeyIndex[section].clear();
    }
    void RemoveSection(qsizetype section) {
        m_Sections.removeAt(section);
        m_KeyIndex.removeAt(section);
        m_SectionIndex.clear();
        for (qsizetype i = 0; i < m_Sections.size(); ++i)
            m_SectionIndex.insert(AsciiCase::Lower(m_Sections[i].name), i);
    }
    const CSettingsStore::Value* Find(QStringView section, QStringView key) const {
        const qsizetype s = FindSection(section);
        if (s < 0)
            return nullptr;
        const qsizetype k = FindKey(s, key);
        return k < 0 ? nullptr : &m_Sections[s].entries[k].value;
    }

private:
    QHash<QString, qsizetype> m_SectionIndex;
    QList<QHash<QString, qsizetype>> m_KeyIndex;
};

CModel Parse(const QByteArray& bytes) {
    CModel model;
    const QString text = QString::fromUtf8(bytes);
    qsizetype pos = 0;
    if (text.startsWith(QChar(0xFEFF)))
        pos = 1;
    qsizetype current = -1;
    while (pos < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).mid(pos, end - pos);
        pos = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        line = TrimBlanks(line);
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            qsizetype close = line.indexOf(u']');
            if (close < 0)
                close = line.size();
            const QString name = UnescapeName(TrimBlanks(line.mid(1, close - 1)));
            current = name.isEmpty() ? -1 : model.ObtainSection(name);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (current < 0 || eq < 0)
            continue;
        const QString key = UnescapeName(TrimBlanks(line.left(eq)));
        if (key.isEmpty())
            continue;
        model.Set(current, key, ParseValue(line.mid(eq + 1)));
    }
    return model;
}

// The file as it was with the changes of `after` written in: every line the
// change does not touch (comments, blank lines, lines that cannot be read,
// bytes that are not UTF-8) stays byte for byte. A changed value replaces the
// line that was read for it, a removed key or section loses its lines, new
// keys follow the last line of their section and new sections come last.
QByteArray RewriteIni(const QByteArray& bytes, const CModel& after) {
    if (bytes.isEmpty())
        return CSettingsStore::FormatIni(after.m_Sections);
    struct Line {
        QByteArray raw;
        QString section; // folded; empty outside a readable section
        QString key;     // folded; empty: not an entry
        bool header = false;
        CSettingsStore::Value value;
    };
    QList<Line> lines;
    QString current;
    for (qsizetype pos = 0; pos <= bytes.size();) {
        qsizetype end = bytes.indexOf('\n', pos);
        const bool last = end < 0;
        if (last)
            end = bytes.size();
        Line line;
        line.raw = bytes.mid(pos, end - pos);
        pos = end + 1;
        if (last && line.raw.isEmpty())
            break;
        QString text = QString::fromUtf8(line.raw);
        if (lines.isEmpty() && text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        QStringView v(text);
        if (v.endsWith(u'\r'))
            v.chop(1);
        v = TrimBlanks(v);
        if (v.startsWith(u'[')) {
            qsizetype close = v.indexOf(u']');
            if (close < 0)
                close = v.size();
            current = AsciiCase::Lower(UnescapeName(TrimBlanks(v.mid(1, close - 1))));
            line.header = true;
        } else if (!v.isEmpty() && !v.startsWith(u';') && !v.startsWith(u'#') && !current.isEmpty()) {
            const qsizetype eq = v.indexOf(u'=');
            if (eq >= 0) {
                line.key = AsciiCase::Lower(UnescapeName(TrimBlanks(v.left(eq))));
                if (!line.key.isEmpty())
                    line.value = ParseValue(v.mid(eq + 1));
            }
        }
        line.section = current;
        lines.append(std::move(line));
        if (last)
            break;
    }
    const bool endsWithNewline = bytes.endsWith('\n');
    // Where each key was last read (the value that counts) and where each
    // section's last block has its last line that is not blank.
    QHash<QString, qsizetype> lastDefinition, lastLineOfSection;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.section.isEmpty())
            continue;
        if (!l.key.isEmpty())
            lastDefinition.insert(l.section + u'\n' + l.key, i);
        if (!TrimBlanks(QString::fromUtf8(l.raw).trimmed()).isEmpty())
            lastLineOfSection.insert(l.section, i);
    }
    const auto formatted = [](const CSettingsStore::Entry& e) {
        return (EscapeName(e.key) + QLatin1Char('=') + FormatValue(e.value)).toUtf8();
    };
    // New keys of a section the file already has.
    const auto newKeys = [&](const QString& folded) {
        QByteArray out;
        const qsizetype s = after.FindSection(folded);
        if (s < 0)
            return out;
        for (const CSettingsStore::Entry& e : after.m_Sections[s].entries)
            if (!lastDefinition.contains(folded + u'\n' + AsciiCase::Lower(e.key)))
                out += formatted(e) + '\n';
        return out;
    };
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const bool lastLine = i + 1 == lines.size();
        const qsizetype s = l.section.isEmpty() ? -1 : after.FindSection(l.section);
        QByteArray text = l.raw;
        bool keep = true;
        if (!l.section.isEmpty() && s < 0) {
            keep = false; // the whole section went
        } else if (!l.key.isEmpty()) {
            const qsizetype k = after.FindKey(s, l.key);
            if (k < 0)
                keep = false;
            else if (lastDefinition.value(l.section + u'\n' + l.key) == i &&
                     !(after.m_Sections[s].entries[k].value == l.value))
                text = formatted(after.m_Sections[s].entries[k]);
        }
        if (keep)
            out += text + (lastLine && !endsWithNewline ? QByteArray() : QByteArray("\n"));
        if (s >= 0 && lastLineOfSection.value(l.section, -1) == i) {
            const QByteArray added = newKeys(l.section);
            if (!added.isEmpty() && !out.isEmpty() && !out.endsWith('\n'))
                out += '\n';
            out += added;
        }
    }
    // Sections the file did not have.
    for (const CSettingsStore::Section& section : after.m_Sections) {
        if (lastLineOfSection.contains(AsciiCase::Lower(section.name)))
            continue;
        if (!out.isEmpty()) {
            if (!out.endsWith('\n'))
                out += '\n';
            out += '\n';
        }
        out += '[' + EscapeName(section.name).toUtf8() + "]\n";
        for (const CSettingsStore::Entry& e : section.entries)
            out += formatted(e) + '\n';
    }
    while (out.endsWith("\n\n"))
        out.chop(1);
    return out;
}

enum class ReadStatus { Ok, Missing, Failed };

ReadStatus ReadStoreFile(const QString& path, QByteArray& bytes) {
    QFile f(path);
    if (!f.exists())
        return ReadStatus::Missing;
    if (!f.open(QIODevice::ReadOnly))
        return ReadStatus::Failed;
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError ? ReadStatus::Ok : ReadStatus::Failed;
}

// The last file read and its model, so that a read of an unchanged file
// costs one stat. The file counts as unchanged while its device, inode, size,
// modification and change times (nanoseconds) all stay the same. A timestamp
// within kRacyMarginNs of the moment of reading may be shared with a later
// write of the same size, so such a file is read again each time and only its
// parse is kept when the bytes are the same.
class CLoadCache {
public:
    std::shared_ptr<const CModel> Load(const QString& path) {
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        if (::stat(native.constData(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return Empty();
            return Fresh(path);
        }
        {
            std::lock_guard lock(m_Mutex);
            if (m_pModel && m_bSettled && m_strPath == path && Same(st))
                return m_pModel;
        }
        return Fresh(path);
    }

    void Invalidate() {
        std::lock_guard lock(m_Mutex);
        m_pModel.reset();
        m_Bytes.clear();
        m_strPath.clear();
    }

private:
    static constexpr qint64 kRacyMarginNs = 2'000'000'000;

    static std::shared_ptr<const CModel> Empty() {
        static const std::shared_ptr<const CModel> empty = std::make_shared<const CModel>();
        return empty;
    }
    static qint64 Ns(const timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

    bool Same(const struct stat& st) const {
        return st.st_dev == m_Stat.st_dev && st.st_ino == m_Stat.st_ino && st.st_size == m_Stat.st_size &&
               Ns(st.st_mtim) == Ns(m_Stat.st_mtim) && Ns(st.st_ctim) == Ns(m_Stat.st_ctim);
    }

    // Reads the file through one descriptor, so the stat describes the bytes.
    std::shared_ptr<const CModel> Fresh(const QString& path) {
        timespec readAt{};
        clock_gettime(CLOCK_REALTIME, &readAt);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return Empty();
        struct stat st {};
        const bool statOk = ::fstat(f.handle(), &st) == 0;
        QByteArray bytes = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return Empty();
        std::lock_guard lock(m_Mutex);
        std::shared_ptr<const CModel> model;
        if (m_pModel && m_strPath == path && m_Bytes == bytes)
            model = m_pModel;
        else
            model = std::make_shared<const CModel>(Parse(bytes));
        m_pModel = model;
        m_Bytes = std::move(bytes);
        m_strPath = path;
        if (statOk)
            m_Stat = st;
        m_bSettled = statOk && Ns(st.st_mtim) + kRacyMarginNs < Ns(readAt) &&
                     Ns(st.st_ctim) + kRacyMarginNs < Ns(readAt);
        return model;
    }

    std::mutex m_Mutex;
    QString m_strPath;
    QByteArray m_Bytes;
    struct stat m_Stat {};
    bool m_bSettled = false;
    std::shared_ptr<const CModel> m_pModel;
};

CLoadCache& LoadCache() {
    static CLoadCache cache;
    return cache;
}

// The whole store as it stands now; an unreadable file reads as empty.
std::shared_ptr<const CModel> Load() {
    return LoadCache().Load(CSettingsStore::FilePath());
}

std::optional<CSettingsStore::Value> ValueIn(const CModel& model, QStringView section, QStringView key) {
    if (section.isEmpty() || key.isEmpty())
        return std::nullopt;
    if (const CSettingsStore::Value* v = model.Find(section, key))
        return *v;
    return std::nullopt;
}

// A string holding a whole decimal number (a hand edit) reads as that number.
qint32 IntOf(const std::optional<CSettingsStore::Value>& v, qint32 nDefault) {
    if (!v)
        return nDefault;
    if (const qint32* n = std::get_if<qint32>(&*v))
        return *n;
    if (const QString* s = std::get_if<QString>(&*v))
        return ParseInt32(*s).value_or(nDefault);
    return nDefault;
}

QString StringOf(const std::optional<CSettingsStore::Value>& v, const QString& strDefault) {
    if (!v)
        return strDefault;
    if (const QString* s = std::get_if<QString>(&*v))
        return *s;
    if (const qint32* n = std::get_if<qint32>(&*v))
        return QString::number(*n);
    return strDefault;
}

// Read, change, write back whole. change returns false when there is nothing
// to write. A file that exists but cannot be read is never overwritten.
template <typename Change> bool Modify(Change&& change) {
    const QString path = CSettingsStore::FilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QLockFile lock(path + QLatin1String(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return false;
    QByteArray bytes;
    if (ReadStoreFile(path, bytes) == ReadStatus::Failed)
        return false;
    CModel model = Parse(bytes);
    if (!change(model))
        return false;
    const QByteArray data = RewriteIni(bytes, model);
    // A value stored again as it stands leaves the file alone.
    if (data == bytes)
        return true;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(data) != data.size()) {
        out.cancelWriting();
        return false;
    }
    const bool committed = out.commit();
    LoadCache().Invalidate();
    return committed;
}

bool WriteValue(QStringView section, QStringView key, CSettingsStore::Value value) {
    if (section.isEmpty() || key.isEmpty())
        return false;
    return Modify([&](CModel& m) {
        m.Set(m.ObtainSection(section), key, std::move(value));
        return true;
    });
}

} // namespace

QString CSettingsStore::FilePath() {
    return XdgHome("XDG_CONFIG_HOME", ".config") + QLatin1Char('/') + kOrganization + QLatin1Char('/') +
           kApplication + QLatin1String(".ini");
}

qint32 CSettingsStore::GetProfileInt(QStringView section, QStringView key, qint32 nDefault) {
    return IntOf(GetProfileValue(section, key), nDefault);
}

QString CSettingsStore::GetProfileString(QStringView section, QStringView key, const QString& strDefault) {
    return StringOf(GetProfileValue(section, key), strDefault);
}

std::optional<QByteArray> CSettingsStore::GetProfileBinary(QStringView section, QStringView key) {
    const std::optional<Value> v = GetProfileValue(section, key);
    if (!v)
        return std::nullopt;
    if (const QByteArray* b = std::get_if<QByteArray>(&*v))
        return *b;
    return std::nullopt;
}

std::optional<CSettingsStore::Value> CSettingsStore::GetProfileValue(QStringView section, QStringView key) {
    return ValueIn(*Load(), section, key);
}

CSettingsStore::Snapshot CSettingsStore::Now() {
    Snapshot snapshot;
    snapshot.m_pModel = Load();
    return snapshot;
}

std::optional<CSettingsStore::Value> CSettingsStore::Snapshot::GetProfileValue(QStringView section,
                                                                               QStringView key) const {
    return ValueIn(*std::static_pointer_cast<const CModel>(m_pModel), section, key);
}

qint32 CSettingsStore::Snapshot::GetProfileInt(QStringView section, QStringView key, qint32 nDefault) const {
    return IntOf(GetProfileValue(section, key), nDefault);
}

QString CSettingsStore::Snapshot::GetProfileString(QStringView section, QStringView key,
                                                   const QString& strDefault) const {
    return StringOf(GetProfileValue(section, key), strDefault);
}

bool CSettingsStore::WriteProfileInt(QStringView section, QStringView key, qint32 nValue) {
    return WriteValue(section, key, nValue);
}

bool CSettingsStore::WriteProfileString(QStringView section, QStringView key, const QString& strValue) {
    if (key.isNull())
        return DeleteProfileSection(section);
    if (strValue.isNull())
        return DeleteProfileKey(section, key);
    return WriteValue(section, key, strValue);
}

bool CSettingsStore::WriteProfileBinary(QStringView section, QStringView key, const QByteArray& bytes) {
    return WriteValue(section, key, bytes);
}

bool CSettingsStore::DeleteProfileKey(QStringView section, QStringView key) {
    if (section.isEmpty() || key.isEmpty() || !QFileInfo::exists(FilePath()))
        return false;
    return Modify([&](CModel& m) {
        const qsizetype s = m.FindSection(section);
        const qsizetype k = s < 0 ? -1 : m.FindKey(s, key);
        if (k < 0)
            return false;
        m.RemoveKey(s, k);
        return true;
    });
}

bool CSettingsStore::DeleteProfileSection(QStringView section) {
    if (section.isEmpty() || !QFileInfo::exists(FilePath()))
        return false;
    return Modify([&](CModel& m) {
        const qsizetype s = m.FindSection(section);
        if (s < 0)
            return false;
        m.RemoveSection(s);
        return true;
    });
}

bool CSettingsStore::ReplaceProfileSection(QStringView section, const QList<Entry>& entries) {
    if (section.isEmpty())
        return false;
    for (const Entry& e : entries)
        if (e.key.isEmpty())
            return false;
    return Modify([&](CModel& m) {
        const qsizetype s = m.ObtainSection(section);
        m.ClearSection(s);
        for (const Entry& e : entries)
            m.Set(s, e.key, e.value);
        return true;
    });
}

QList<CSettingsStore::Section> CSettingsStore::ReadAll() {
    return Load()->m_Sections;
}

std::optional<CSettingsStore::Section> CSettingsStore::ReadSection(QStringView section) {
    const std::shared_ptr<const CModel> model = Load();
    const qsizetype s = model->FindSection(section);
    if (s < 0)
        return std::nullopt;
    return model->m_Sections[s];
}

QString CSettingsStore::GetDataDirectory() {
    QString dir = Get(SettingsKeys::DataDirectory);
    if (dir.isEmpty()) {
        // The base folder may be missing on a fresh account: make the whole path.
        dir =
            XdgHome("XDG_DATA_HOME", ".local/share") + QLatin1Char('/') + kDataFolderName + QLatin1Char('/');
        QDir().mkpath(dir);
        return dir;
    }
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    if (!QFileInfo::exists(dir))
        QDir().mkdir(dir);
    return dir;
}

QList<CSettingsStore::Section> CSettingsStore::ParseIni(const QByteArray& bytes) {
    return Parse(bytes).m_Sections;
}

QByteArray CSettingsStore::FormatIni(const QList<Section>& sections) {
    QString text;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += QLatin1Char('[') + EscapeName(sections[i].name) + QLatin1String("]\n");
        for (const Entry& e : sections[i].entries)
            text += EscapeName(e.key) + QLatin1Char('=') + FormatValue(e.value) + QLatin1Char('\n');
    }
    return text.toUtf8();
}
