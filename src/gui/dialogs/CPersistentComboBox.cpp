/*
 * Implements an editable combo box whose list and text persist in a settings section of their own.
 * InitHistory names the section and loads it. AddToHistory and CommitText keep the list newest
 * first without entries that differ only in case. SaveHistory rewrites Count, the numbered entries
 * and Selection in one write and keeps any other keys. Reads go through CSectionView, which copies
 * the section once and finds keys regardless of case; every text edit marks a save as pending for
 * the destructor.
 */
#include "gui/dialogs/CPersistentComboBox.h"

#include "core/app/CSettingsStore.h"
#include "core/util/CaseFold.h"

#include <QHash>
#include <QLineEdit>

#include <optional>

namespace {

using SettingsKeys::ComboCount;
using SettingsKeys::ComboSelection;

// A stored section looked up by key ignoring case, read once.
class CSectionView {
public:
    // A missing section leaves the view empty, so every lookup gives its default; keys that differ
    // only in case map to the last such entry.
    explicit CSectionView(const std::optional<CSettingsStore::Section>& s) {
        if (!s)
            return;
        m_Entries = s->entries;
        for (qsizetype i = 0; i < m_Entries.size(); ++i)
            m_Index.insert(AsciiCase::Lower(m_Entries[i].key), i);
    }
    const CSettingsStore::Value* Find(QStringView key) const {
        const auto it = m_Index.constFind(AsciiCase::Lower(key));
        return it == m_Index.cend() ? nullptr : &m_Entries[*it].value;
    }
    // A number is returned as it is, and a string is parsed after trimming: " 12 " gives 12, while
    // "x" gives def.
    qint32 Int(QStringView key, qint32 def) const {
        const CSettingsStore::Value* v = Find(key);
        if (!v)
            return def;
        if (const qint32* n = std::get_if<qint32>(v))
            return *n;
        if (const QString* s = std::get_if<QString>(v)) {
            bool ok = false;
            const qint32 n = s->trimmed().toInt(&ok);
            return ok ? n : def;
        }
        return def;
    }
    // A stored number comes back as decimal text, so 5 becomes "5".
    QString String(QStringView key) const {
        const CSettingsStore::Value* v = Find(key);
        if (!v)
            return QString();
        if (const QString* s = std::get_if<QString>(v))
            return *s;
        if (const qint32* n = std::get_if<qint32>(v))
            return QString::number(*n);
        return QString();
    }
    const QList<CSettingsStore::Entry>& Entries() const { return m_Entries; }

private:
    QList<CSettingsStore::Entry> m_Entries;
    QHash<QString, qsizetype> m_Index;
};

// Whether `key` is one of "1".."count" (decimal, no padding).
bool IsEntryKey(const QString& key, qint32 count) {
    // The length limit keeps toLongLong in range, and the leading-zero test rules out "01"; with
    // count 3, "2" passes while "0", "4" and "02" fail.
    if (key.isEmpty() || key.size() > 10 || key.front() == QLatin1Char('0'))
        return false;
    for (QChar c : key)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const qint64 n = key.toLongLong();
    return n >= 1 && n <= count;
}

} // namespace

CPersistentComboBox::CPersistentComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Typed text goes into the list only through AddToHistory, and nothing
    // completes what the user types.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(20);
    connect(this, &QComboBox::editTextChanged, this, [this] { MarkChanged(); });
}

CPersistentComboBox::~CPersistentComboBox() {
    if (m_bSavePending)
        SaveHistory();
}

void CPersistentComboBox::MarkChanged() {
    // Without a history name nothing is ever pending, so the destructor writes nothing.
    m_bSavePending = !m_strHistoryName.isEmpty();
}

QString CPersistentComboBox::Trim(const QString& s) const {
    return m_bTrim ? s.trimmed() : s;
}

void CPersistentComboBox::InitHistory(const QString& strHistoryName, int nLimit, bool bTrim) {
    m_strHistoryName = strHistoryName;
    m_nLimit = nLimit;
    m_bTrim = bTrim;
    // QComboBox keeps insertion order; nothing to unsort.
    if (!m_strHistoryName.isEmpty())
        LoadHistory();
}

void CPersistentComboBox::LoadHistory() {
    clear();
    clearEditText();
    const CSectionView stored(CSettingsStore::ReadSection(m_strHistoryName));
    const qint32 count = stored.Int(ComboCount.key, ComboCount.def);
    QStringList entries;
    // Entries that are blank, or become blank when trimmed, are skipped, so the list can be
    // shorter than Count.
    for (qint32 i = 1; i <= count; ++i) {
        const QString e = Trim(stored.String(SettingsKeys::ComboEntryKey(i)));
        if (!e.isEmpty())
            entries << e;
    }
    addItems(entries);
    // Filling the list selects its first entry; the text comes from "Selection" only.
    setCurrentIndex(-1);
    setEditText(stored.String(ComboSelection.key));
    MarkChanged();
}

void CPersistentComboBox::AddToHistory(const QString& strText) {
    if (m_strHistoryName.isEmpty())
        return;
    const QString text = Trim(strText);
    if (text.isEmpty())
        return;
    int found = -1;
    // Matching ignores case, so typing "Abc" removes "abc" and puts "Abc" at the top.
    for (int i = 0; i < count() && found < 0; ++i)
        if (AsciiCase::Equal(itemText(i), text))
            found = i;
    if (found >= 0)
        removeItem(found);
    else if (count() > m_nLimit)
        removeItem(count() - 1);
    insertItem(0, text);
    // Also puts the new entry into the edit field.
    setCurrentIndex(0);
    MarkChanged();
}

void CPersistentComboBox::ClearHistory() {
    const CSectionView stored(CSettingsStore::ReadSection(m_strHistoryName));
    // Drops "1".."n" and Count but keeps Selection and any entries above n, then stores a Count of
    // 0; the box is emptied even without a history name.
    const qint32 n = stored.Int(ComboCount.key, ComboCount.def);
    QList<CSettingsStore::Entry> kept;
    for (const CSettingsStore::Entry& e : stored.Entries())
        if (!IsEntryKey(e.key, n) && !AsciiCase::Equal(e.key, ComboCount.key))
            kept << e;
    kept.prepend({ComboCount.key.toString(), qint32(0)});
    if (!m_strHistoryName.isEmpty())
        CSettingsStore::ReplaceProfileSection(m_strHistoryName, kept);
    clear();
    clearEditText();
    MarkChanged();
}

bool CPersistentComboBox::CommitText(QString& strText) {
    strText = Trim(strText);
    if (strText.isEmpty())
        return false;
    if (AsciiCase::Equal(strText, kClearCommand)) {
        ClearHistory();
        return false;
    }
    AddToHistory(strText);
    return true;
}

void CPersistentComboBox::SaveHistory() {
    if (m_strHistoryName.isEmpty())
        return;
    // Adding the current text first makes it entry "1" of what is written.
    const QString text = currentText();
    if (!text.isEmpty())
        AddToHistory(text);

    // One write: the count, the entries and the text, keeping whatever else
    // the section holds (entries beyond n left by a longer history included).
    const int n = count();
    QList<CSettingsStore::Entry> entries;
    entries.reserve(n + 2);
    entries.append({ComboCount.key.toString(), qint32(n)});
    for (int i = 0; i < n; ++i)
        entries.append({SettingsKeys::ComboEntryKey(i + 1), itemText(i)});
    // A null text is written as an empty string.
    entries.append({ComboSelection.key.toString(), text.isNull() ? QStringLiteral("") : text});
    const CSectionView stored(CSettingsStore::ReadSection(m_strHistoryName));
    for (const CSettingsStore::Entry& e : stored.Entries())
        if (!IsEntryKey(e.key, n) && !AsciiCase::Equal(e.key, ComboCount.key) &&
            !AsciiCase::Equal(e.key, ComboSelection.key))
            entries.append(e);
    CSettingsStore::ReplaceProfileSection(m_strHistoryName, entries);
    // Clears the pending flag, so the destructor does not write the same history again.
    m_bSavePending = false;
}
