/*
 * Groups keyword-list entries by the normalized result addresses they share. ResultCellsOf
 * supplies the cells, parallel to the list, and GroupByResults works in three passes. It turns
 * each entry's cell into distinct address ids with best ranks, then places the researched entries
 * in strength order into groups through an inverted index. Finally it builds the named groups with
 * their shared addresses, the ungrouped singletons and the not-researched entries. A progress
 * ticker is stepped through the first two passes, and cancelling returns the partial result with
 * its cancelled flag set.
 */
#include "core/research/ResultGroups.h"

#include "core/research/ResultAddresses.h"
#include "core/tables/CGenericTableData.h"
#include "core/util/CaseFold.h"
#include "core/util/IProgressSink.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

QStringList ResultCellsOf(const QStringList& list, const CGenericTableData& researchTable) {
    QStringList cells;
    cells.reserve(list.size());
    const int keyColumn = researchTable.FindHeading(QStringLiteral("Keyword"));
    const int urlColumn = researchTable.FindHeading(kResultUrlsColumn.toString());
    // Without either column every entry gets an empty cell, which keeps the result parallel to the
    // list.
    if (keyColumn < 0 || urlColumn < 0) {
        for (qsizetype i = 0; i < list.size(); ++i)
            cells.append(QString());
        return cells;
    }
    // The first row of a text, as the research finds it.
    QHash<QString, int> exact, folded;
    for (int r = 0; r < researchTable.GetRowCount(); ++r) {
        const QString key = VariantToText(researchTable.GetRow(r)->GetCellAt(keyColumn));
        if (key.isEmpty())
            continue;
        // Only the first row of each text is kept, in both the exact and the folded map, so a
        // later duplicate row never wins.
        if (!exact.contains(key))
            exact.insert(key, r);
        const QString lower = AsciiCase::Lower(key);
        if (!folded.contains(lower))
            folded.insert(lower, r);
    }
    for (const QString& entry : list) {
        int row = exact.value(entry, -1);
        if (row < 0)
            row = folded.value(AsciiCase::Lower(entry), -1);
        cells.append(row < 0 ? QString() : VariantToText(researchTable.GetRow(row)->GetCellAt(urlColumn)));
    }
    return cells;
}

namespace {

// Each entry's distinct addresses (ids) with their best rank, back to back.
struct EntryAddresses {
    std::vector<int> ids;
    std::vector<int> ranks;
    // A compressed layout: first holds n + 1 offsets, and entry i owns the ids and ranks from
    // first[i] up to first[i + 1]. An empty range means the entry has no usable address.
    std::vector<qsizetype> first; // entry i: [first[i], first[i + 1])
};

} // namespace

CResultGrouping GroupByResults(const QStringList& list, const QStringList& cells,
                               const QList<qint64>& volumes, const CResultGroupOptions& options,
                               IProgressSink* sink) {
    CResultGrouping result;
    const qsizetype n = list.size();
    const int minShared = std::max(1, options.m_nMinShared);
    const int depth = std::max(1, options.m_nDepth);
    // The ticker spans twice the entry count: one step per entry while reading cells, then steps
    // continuing from n while placing.
    CProgressTicker ticker(sink, n * 2, QStringLiteral("Grouping Keywords..."));

    // Addresses: one id per compared form, shown as first read in the list.
    QHash<QString, int> ids;
    std::vector<QString> shown;
    EntryAddresses addr;
    addr.first.assign(size_t(n) + 1, 0);
    const auto engineWanted = [&](QStringView engine) {
        if (options.m_Engines.isEmpty())
            return true;
        for (const QString& e : options.m_Engines)
            if (AsciiCase::Equal(engine, e))
                return true;
        return false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const size_t begin = addr.ids.size();
        ForEachResultAddress(QStringView(cells.value(i)), [&](const CResultAddress& a) {
            // Ranks deeper than depth, unwanted engines and addresses that normalize to empty
            // never get an id.
            if (a.m_nRank > depth || !engineWanted(a.m_strEngine))
                return;
            QString key = NormalizeResultAddress(a.m_strAddress);
            if (key.isEmpty())
                return;
            int id;
            if (const auto it = ids.constFind(key); it != ids.constEnd()) {
                id = *it;
            } else {
                id = int(shown.size());
                ids.insert(std::move(key), id);
                shown.push_back(a.m_strAddress.toString());
            }
            // The same page from two engines is one address of the keyword.
            for (size_t k = begin; k < addr.ids.size(); ++k) {
                if (addr.ids[k] == id) {
                    addr.ranks[k] = std::min(addr.ranks[k], a.m_nRank);
                    return;
                }
            }
            addr.ids.push_back(id);
            addr.ranks.push_back(a.m_nRank);
        });
        addr.first[size_t(i) + 1] = qsizetype(addr.ids.size());
        if (!ticker.Step(i + 1)) {
            result.m_Grouping.m_bCancelled = true;
            return result;
        }
    }

    // The researched entries, strongest first.
    std::vector<int> order;
    for (qsizetype i = 0; i < n; ++i)
        if (addr.first[size_t(i) + 1] > addr.first[size_t(i)])
            order.push_back(int(i));
    // volumes.value gives -1 past its end, so an entry without a volume sorts after any volume of
    // 0 or more. The stable sort keeps list order among equals.
    if (!volumes.isEmpty())
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return volumes.value(a, -1) > volumes.value(b, -1); });

    // An inverted index from address to the entries placed so far that can
    // take partners (soft: the groups' first keywords; hard: everyone), so
    // each entry meets only those it shares an address with.
    std::vector<std::vector<int>> postings(shown.size());
    std::vector<int> shared(size_t(n), 0);
    std::vector<int> touched;
    std::vector<int> groupOf(size_t(n), -1);
    std::vector<std::vector<int>> members;
    std::vector<int> tally;
    std::vector<int> touchedGroups;
    const bool hard = options.m_Mode == ResultGroupMode::Hard;
    qsizetype done = n;
    // Entries are placed strongest first, so groups are numbered in the order of their leaders'
    // strength, and the lowest group number is the strongest candidate. shared[p] counts the
    // addresses k has in common with placed entry p. touched records each p reached, so shared can
    // be reset to zero before the next entry.
    for (int k : order) {
        touched.clear();
        for (qsizetype j = addr.first[size_t(k)]; j < addr.first[size_t(k) + 1]; ++j)
            for (int p : postings[size_t(addr.ids[size_t(j)])])
                if (shared[size_t(p)]++ == 0)
                    touched.push_back(p);
        int best = -1;
        // In soft mode the postings hold only group leaders, so any touched p is a leader. With
        // minShared 3, a k sharing 4 addresses with the leader of group 0 and 3 with that of group
        // 2 joins group 0.
        if (!hard) {
            for (int p : touched)
                if (shared[size_t(p)] >= minShared && (best < 0 || groupOf[size_t(p)] < best))
                    best = groupOf[size_t(p)];
        } else {
            touchedGroups.clear();
            for (int p : touched) {
                if (shared[size_t(p)] < minShared)
                    continue;
                const int g = groupOf[size_t(p)];
                if (tally[size_t(g)]++ == 0)
                    touchedGroups.push_back(g);
            }
            // In hard mode the postings hold every placed entry, and tally counts the members of a
            // group that share the minimum. A group qualifies only when that count equals its
            // size, so 2 of 3 members sharing is not enough. tally is zeroed here, which leaves it
            // all zero between entries.
            for (int g : touchedGroups) {
                if (size_t(tally[size_t(g)]) == members[size_t(g)].size() && (best < 0 || g < best))
                    best = g;
                tally[size_t(g)] = 0;
            }
        }
        for (int p : touched)
            shared[size_t(p)] = 0;
        const bool leads = best < 0;
        if (leads) {
            best = int(members.size());
            members.emplace_back();
            tally.push_back(0);
        }
        members[size_t(best)].push_back(k);
        groupOf[size_t(k)] = best;
        // In soft mode a member that does not lead is never indexed, so later keywords are
        // compared only with leaders.
        if (leads || hard)
            for (qsizetype j = addr.first[size_t(k)]; j < addr.first[size_t(k) + 1]; ++j)
                postings[size_t(addr.ids[size_t(j)])].push_back(k);
        if (!ticker.Step(++done)) {
            result.m_Grouping.m_bCancelled = true;
            return result;
        }
    }

    // Groups of two or more, largest first; equal sizes keep the order of
    // their first keywords' strength.
    std::vector<int> groups;
    for (int g = 0; g < int(members.size()); ++g)
        if (members[size_t(g)].size() > 1)
            groups.push_back(g);
    std::stable_sort(groups.begin(), groups.end(),
                     [&](int a, int b) { return members[size_t(a)].size() > members[size_t(b)].size(); });

    std::vector<int> count(shown.size(), 0);
    std::vector<int> bestRank(shown.size(), 0);
    std::vector<int> seen;
    for (int g : groups) {
        CKeywordGroup group;
        group.m_strName = list.at(members[size_t(g)].front());
        seen.clear();
        for (int k : members[size_t(g)]) {
            group.m_Entries.append(list.at(k));
            for (qsizetype j = addr.first[size_t(k)]; j < addr.first[size_t(k) + 1]; ++j) {
                const int id = addr.ids[size_t(j)];
                const int rank = addr.ranks[size_t(j)];
                // Since ids are distinct per entry, count[id] ends as the number of group members
                // that have the address. bestRank needs no reset, because the first sighting
                // overwrites it.
                if (count[size_t(id)]++ == 0) {
                    seen.push_back(id);
                    bestRank[size_t(id)] = rank;
                } else {
                    bestRank[size_t(id)] = std::min(bestRank[size_t(id)], rank);
                }
            }
        }
        std::vector<int> common;
        for (int id : seen)
            if (count[size_t(id)] > 1)
                common.push_back(id);
        // seen is in the order the strongest keywords read them: ties keep it.
        std::stable_sort(common.begin(), common.end(), [&](int a, int b) {
            if (count[size_t(a)] != count[size_t(b)])
                return count[size_t(a)] > count[size_t(b)];
            return bestRank[size_t(a)] < bestRank[size_t(b)];
        });
        QList<CSharedAddress> addresses;
        addresses.reserve(qsizetype(common.size()));
        for (int id : common)
            addresses.append({shown[size_t(id)], count[size_t(id)], bestRank[size_t(id)]});
        // Only the ids in seen were raised, so zeroing them leaves count all zero for the next
        // group.
        for (int id : seen)
            count[size_t(id)] = 0;
        result.m_Grouping.m_Groups.append(std::move(group));
        result.m_Shared.append(std::move(addresses));
    }

    CKeywordGroup alone;
    alone.m_strName = UngroupedName;
    // Singletons come in group-creation order, which is strength order, not list order.
    for (int g = 0; g < int(members.size()); ++g)
        if (members[size_t(g)].size() == 1)
            alone.m_Entries.append(list.at(members[size_t(g)].front()));
    if (!alone.m_Entries.isEmpty()) {
        result.m_Grouping.m_Groups.append(std::move(alone));
        // An empty shared list keeps m_Shared parallel to m_Groups.
        result.m_Shared.append(QList<CSharedAddress>());
    }

    CKeywordGroup missing;
    missing.m_strName = NotResearchedName;
    QSet<QString> listed;
    for (qsizetype i = 0; i < n; ++i) {
        if (addr.first[size_t(i) + 1] > addr.first[size_t(i)])
            continue;
        missing.m_Entries.append(list.at(i));
        // The group keeps every entry, duplicates included, while m_NotResearched takes each text
        // once.
        if (!listed.contains(list.at(i))) {
            listed.insert(list.at(i));
            result.m_NotResearched.append(list.at(i));
        }
    }
    if (!missing.m_Entries.isEmpty()) {
        result.m_Grouping.m_Groups.append(std::move(missing));
        result.m_Shared.append(QList<CSharedAddress>());
    }
    return result;
}
