/*
 * Holds one project's state and moves it between memory and a file. Setters and the Mark methods
 * change a member and emit one narrow signal, and only on a real change. Serialize writes the
 * region, the five lists, the research table and both trends caches in that order. Reading fills
 * local copies and moves them into the members only after every required part was read, so a
 * failed read replaces nothing. OpenDocument and SaveDocument wrap Serialize with file handling, a
 * damage report built from the reader's counts, and a one-time copy of a file that lost rows.
 */
#include "core/project/COrmondDoc.h"

#include "core/app/CSettingsStore.h"
#include "core/tables/CArchiveReader.h"
#include "core/tables/CArchiveWriter.h"
#include "core/tables/CStringArena.h"
#include "core/util/CDateValue.h"
#include "core/util/CaseFold.h"
#include "core/util/HugePages.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kKeywordColumn = QStringLiteral("Keyword");
const QString kRegionColumn = QStringLiteral("Region");
const QString kAddedAtColumn = QStringLiteral("Added At");

void WriteList(CArchiveWriter& ar, const QStringList& list) {
    ar.WriteU32(quint32(list.size()));
    // Entries made one by one lie anywhere in memory: the text of an entry
    // a few ahead is asked for while this one is written.
    constexpr qsizetype kAhead = 8;
    const QString* entries = list.constData();
    const qsizetype n = list.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i + kAhead < n)
            __builtin_prefetch(entries[i + kAhead].constData());
        ar.WriteString(entries[i]);
    }
}

// A read error inside a list ends that list; what was read stays. The
// entries share the arena's blocks: a list of a million entries is a few
// hundred allocations.
void ReadList(CArchiveReader& ar, QStringList& list, CStringArena& arena) {
    list.clear();
    quint32 n;
    // Without a readable count the list stays empty, and Serialize goes on to the next part.
    if (!ar.ReadU32(n))
        return;
    // Room for the count at once, as far as the rest of the file could hold
    // it at four bytes a string (a saved entry takes at least that) and up to
    // 16M entries: only reserved, so a count that lies costs no memory, and
    // given back below. A longer list grows as it is read.
    list.reserve(qsizetype(qMin<qint64>(qMin<qint64>(n, ar.BytesLeft() / 4), qint64(1) << 24)));
    AdviseHugePages(list.data(), size_t(list.capacity()) * sizeof(QString));
    // Each string is read straight into a new last slot; a failed read drops that half-made slot,
    // so the list holds exactly the entries read before it.
    for (quint32 i = 0; i < n; ++i)
        if (!ar.ReadString(list.emplace_back(), &arena)) {
            list.removeLast();
            break;
        }
    // Example: a reserve of 20,000 with only 500 entries read leaves 19,500 unused slots, more
    // than 1024, so the buffer is shrunk; a few spare slots are left alone.
    if (list.capacity() - list.size() > 1024)
        list.squeeze();
}

// Example: a cache of 130 rows with keep 100 loses its first 30, the oldest, and keeps the newest
// 100.
void TrimCache(CPivotedTableData& cache, int keep) {
    // The oldest rows come first.
    cache.RemoveFirst(cache.GetRowCount() - keep);
}

} // namespace

// A name's position is its list's index everywhere: name i belongs to m_KeywordLists[i] and is
// what GetKeywordList(name) matches first.
const std::array<QString, COrmondDoc::kListCount>& COrmondDoc::ListNames() {
    static const std::array<QString, kListCount> names = {
        QStringLiteral("My Primary Keywords"),       QStringLiteral("My Secondary Keywords"),
        QStringLiteral("My Miscellaneous Keywords"), QStringLiteral("My Negative Keywords"),
        QStringLiteral("My Keyword Scratch Pad"),
    };
    return names;
}

COrmondDoc::COrmondDoc() {
    m_strMarketRegion = ValidRegion(CSettingsStore::Get(SettingsKeys::MarketRegion));
}

// Compares ignoring case but returns the caller's spelling, so "DE" stays "DE"; anything else,
// empty included, becomes "us".
QString COrmondDoc::ValidRegion(const QString& code) {
    for (const char16_t* r : {u"us", u"de", u"it"})
        if (AsciiCase::Equal(code, QStringView(r)))
            return code;
    return QStringLiteral("us");
}

CUndoStringArray* COrmondDoc::GetKeywordList(int index) {
    return index >= 0 && index < kListCount ? &m_KeywordLists[size_t(index)] : nullptr;
}

const CUndoStringArray* COrmondDoc::GetKeywordList(int index) const {
    return index >= 0 && index < kListCount ? &m_KeywordLists[size_t(index)] : nullptr;
}

int COrmondDoc::IndexOfList(const CUndoStringArray* list) const {
    for (int i = 0; i < kListCount; ++i)
        if (list == &m_KeywordLists[size_t(i)])
            return i;
    return -1;
}

CUndoStringArray* COrmondDoc::GetKeywordList(const QString& name) {
    for (int i = 0; i < kListCount; ++i)
        if (AsciiCase::Equal(ListNames()[size_t(i)], name))
            return GetKeywordList(i);
    if (name.isEmpty())
        return nullptr;
    // Falls back to the last character's code: 'A' (65) gives list 0 and 'E' list 4; 'F' gives 5,
    // which the index check rejects, and '@' (64) is rejected here, so only A to E reach a list.
    const int code = name.back().unicode();
    return code > 64 ? GetKeywordList(code - 65) : nullptr;
}

void COrmondDoc::SetMarketRegion(const QString& code) {
    const QString region = ValidRegion(code);
    if (region == m_strMarketRegion)
        return;
    m_strMarketRegion = region;
    Q_EMIT RegionChanged(region);
}

void COrmondDoc::SetModifiedFlag(bool modified) {
    if (modified == m_bModified)
        return;
    m_bModified = modified;
    Q_EMIT ModifiedChanged(modified);
}

void COrmondDoc::MarkListChanged(int list) {
    SetModifiedFlag(true);
    // A list that is not one of the five (-1 from IndexOfList) still marks the project modified
    // but names no list.
    if (list >= 0 && list < kListCount)
        Q_EMIT KeywordListChanged(list);
}

void COrmondDoc::MarkResearchRowChanged(const QString& keyword, const QString& source) {
    SetModifiedFlag(true);
    Q_EMIT ResearchRowChanged(keyword, source);
}

bool COrmondDoc::FindOrAddKeywordRow(const QString& keyword, int& index) {
    // Surrounding whitespace is dropped before both the lookup and the stored text, so " shoes "
    // finds or adds "shoes".
    const QString kw = keyword.trimmed();
    if (kw.isEmpty()) {
        index = -1;
        return false;
    }
    index = m_ResearchTable.FindRowByText(kKeywordColumn, kw);
    if (index >= 0)
        return false;
    // Not found: the keyword is written into row GetRowCount(), one past the last, and true says a
    // row was added.
    index = m_ResearchTable.GetRowCount();
    m_ResearchTable.SetCellText(index, kKeywordColumn, kw);
    SetModifiedFlag(true);
    return true;
}

bool COrmondDoc::FindOrAddTrendsRow(CPivotedTableData& cache, const QString& key, int& index) {
    const QString k = key.trimmed();
    if (k.isEmpty()) {
        index = -1;
        return false;
    }
    index = cache.FindRowByText(kRegionColumn, k);
    if (index >= 0)
        return false;
    index = cache.GetRowCount();
    cache.SetCellText(index, kRegionColumn, k);
    // A new trends row is stamped with the current time as an OLE date and goes last, which is why
    // TrimCache can treat the first rows as the oldest.
    cache.SetCellDate(index, kAddedAtColumn, CDateValue::Now().GetOleDate());
    SetModifiedFlag(true);
    return true;
}

bool COrmondDoc::SelectKeywordRow(int index) {
    // Selecting the row already current returns false and emits nothing, so listeners are not told
    // twice.
    if (index < 0 || index >= m_ResearchTable.GetRowCount() || index == m_nCurrentRow)
        return false;
    m_nCurrentRow = index;
    m_ResearchTable.SetCurrentKey(m_ResearchTable.GetCellText(index, kKeywordColumn));
    Q_EMIT CurrentRowChanged(index);
    return true;
}

// Leaves the region, both trends caches, the search results, the path and the modified flag as
// they are, and emits no signal.
void COrmondDoc::ClearProject() {
    for (CUndoStringArray& list : m_KeywordLists)
        list.clear();
    m_ResearchTable.RemoveAllRows(true);
    m_nCurrentRow = -1;
}

void COrmondDoc::OnNewDocument() {
    m_strPathName.clear();
    m_bModified = false;
    ClearProject();
    // Snapshots of another project must not come back with Undo.
    for (CUndoStringArray& list : m_KeywordLists)
        list.ResetUndo();
    Q_EMIT Replaced();
}

QString COrmondDoc::GetTitle() const {
    return m_strPathName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_strPathName).fileName();
}

bool COrmondDoc::Serialize(QIODevice* device, bool storing) {
    if (storing) {
        CArchiveWriter ar(device);
        // The archive layout is this order: tag, region, five lists, research table, then the two
        // caches; the read below follows it.
        ar.WriteString(QLatin1String(kVersionTag));
        ar.WriteString(m_strMarketRegion);
        for (const CUndoStringArray& list : m_KeywordLists)
            WriteList(ar, list);
        m_ResearchTable.Write(ar);
        m_GhsTrendsCache.Write(ar);
        m_TrendsCache.Write(ar);
        return ar.Flush();
    }

    // Read everything aside first, so a damaged file changes nothing it has
    // not fully read.
    CArchiveReader ar(device);
    QString tag, region;
    if (!ar.ReadString(tag) || !ar.ReadString(region))
        return false;
    // Local copies: on any early false return below, the members keep their earlier contents.
    std::array<QStringList, kListCount> lists;
    CStringArena arena;
    for (QStringList& list : lists)
        ReadList(ar, list, arena);
    CPivotedTableData research, ghs, trends;
    if (!research.Read(ar))
        return false;
    // Only a file carrying the current tag holds the caches; with any other tag they are not read
    // at all.
    const bool withCaches = AsciiCase::Equal(tag, QString::fromLatin1(kVersionTag));
    // After a damaged value with nothing readable behind it, the tables
    // that followed are lost (and said so); they read empty.
    bool cachesLost = false;
    for (CPivotedTableData* cache : {&ghs, &trends}) {
        if (!withCaches)
            break;
        if (ar.LostRest())
            cachesLost = true;
        else if (!cache->Read(ar))
            return false;
    }

    m_strMarketRegion = region;
    for (int i = 0; i < kListCount; ++i)
        m_KeywordLists[size_t(i)].Strings() = std::move(lists[size_t(i)]);
    m_ResearchTable = std::move(research);
    // A file without caches keeps the caches already in memory rather than emptying them; both are
    // then cut to kMaxTrendsRows either way.
    if (withCaches) {
        m_GhsTrendsCache = std::move(ghs);
        m_TrendsCache = std::move(trends);
    }
    TrimCache(m_GhsTrendsCache, kMaxTrendsRows);
    TrimCache(m_TrendsCache, kMaxTrendsRows);
    m_nCurrentRow = 0;
    m_Damage = {ar.DamagedValues(), ar.DamagedRows(), ar.LostRows(), cachesLost};
    return true;
}

COrmondDoc::Result COrmondDoc::OpenDocument(const QString& path) {
    QFile file(path);
    // A file that cannot be opened leaves the whole project untouched; the message tells a missing
    // file from one that exists but would not open.
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path))
            return {false, QStringLiteral("%1 was not found.").arg(path)};
        return {false, QStringLiteral("Failed to open document.")};
    }
    // Set without a signal; both paths below set it false again before returning.
    m_bModified = true; // while it loads
    m_Damage = {};
    const bool ok = Serialize(&file, false);
    // A failed read resets lists and research table; region and caches keep what they held, since
    // Serialize replaced nothing.
    if (!ok)
        ClearProject();
    // Undo history is cleared on success and failure alike, so no snapshot of the earlier project
    // can come back.
    for (CUndoStringArray& list : m_KeywordLists)
        list.ResetUndo();
    if (!ok) {
        m_strPathName.clear();
        m_bModified = false;
        UpdateAllViews();
        return {false, QStringLiteral("Unexpected file format.")};
    }
    m_strPathName = QFileInfo(path).absoluteFilePath();
    m_bModified = false;
    Q_EMIT Replaced();
    return {true, DamageMessage(path)};
}

QString COrmondDoc::DamageMessage(const QString& path) const {
    const LoadDamage& d = m_Damage;
    if (d.values == 0)
        return {};
    // Example: 1 value in 1 row gives the single-cell sentence; 3 values in 2 rows gives "holds 3
    // damaged values in 2 rows".
    QString message = d.values == 1 && d.rows <= 1
                          ? QStringLiteral("%1 holds a damaged value; that cell was read as empty.").arg(path)
                          : QStringLiteral("%1 holds %2 damaged values in %3; those cells were read as empty.")
                                .arg(path)
                                .arg(d.values)
                                .arg(d.rows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(d.rows));
    if (d.lostRows > 0)
        message += QStringLiteral(" %1 after it could not be read.")
                       .arg(d.lostRows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(d.lostRows));
    if (d.cachesLost)
        message += QStringLiteral(" The trends caches after it could not be read.");
    if (d.Lost())
        message += QStringLiteral(" Saving keeps the file as it was in %1.").arg(QFileInfo(DamagedCopyOf(path)).fileName());
    return message;
}

QString COrmondDoc::DamagedCopyOf(const QString& path) {
    return path + QStringLiteral(".damaged");
}

COrmondDoc::Result COrmondDoc::SaveDocument(const QString& path) {
    // A file read with rows it could not find is kept as it was before the
    // first save over it: saving never drops what it held.
    if (m_Damage.Lost() && QFileInfo(path).absoluteFilePath() == m_strPathName) {
        const QString copy = DamagedCopyOf(path);
        // An existing copy is never overwritten, and a failed copy stops the save before the file
        // is touched; m_Damage is then cleared so later saves do not copy again.
        if (!QFileInfo::exists(copy) && !QFile::copy(path, copy))
            return {false, QStringLiteral("Failed to save document.")};
        m_Damage = {};
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and only commit puts it in place of the target, so any
    // failure leaves the old file intact.
    if (!file.open(QIODevice::WriteOnly) || !Serialize(&file, true) || !file.commit()) {
        file.cancelWriting();
        return {false, QStringLiteral("Failed to save document.")};
    }
    m_strPathName = QFileInfo(path).absoluteFilePath();
    m_bModified = false;
    return {};
}
