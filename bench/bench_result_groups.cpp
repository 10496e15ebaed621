// Grouping keywords by the search results they share, on generated
// research: each keyword has ten result addresses, most from the pages of
// its topic, some from sites that rank for every topic. Beside it the plain
// way of the same first step, comparing every pair of keywords.
//
//   bench_result_groups [--keywords N] [--runs R]
//
// Prints the median of R runs (5 by default) in milliseconds and the peak
// memory of the grouping (resident set above what the input holds).
#include "core/research/ResultAddresses.h"
#include "core/research/ResultGroups.h"
#include "core/tables/CPivotedTableData.h"

#include "BenchTiming.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using BenchTiming::Median;
using BenchTiming::Ms;

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* name) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    return -1;
}

// Starts the peak resident set afresh at the current one.
void ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Ten addresses of a keyword of a topic: seven of the topic's twelve pages,
// two of 300 sites that rank everywhere (a few of them very often) and one
// of its own, written the ways engines write them.
QStringList Addresses(QRandomGenerator& rng, int topic, int keyword) {
    QStringList out;
    std::vector<int> pages = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    std::shuffle(pages.begin(), pages.end(), rng);
    for (int i = 0; i < 7; ++i)
        out << QStringLiteral("https://www.site%1.example/topic-%1/page-%2/")
                   .arg(topic)
                   .arg(pages[size_t(i)]);
    for (int i = 0; i < 2; ++i) {
        const int site = rng.bounded(4) == 0 ? rng.bounded(5) : rng.bounded(300);
        out << QStringLiteral("http://big%1.example/wiki/Topic_%2?utm_source=serp").arg(site).arg(topic % 40);
    }
    out << QStringLiteral("https://own.example/k%1").arg(keyword);
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

// Keyword pairs sharing at least minShared addresses, every pair compared.
long long AllPairs(const std::vector<std::vector<QString>>& sets, int minShared) {
    long long partners = 0;
    for (size_t a = 0; a < sets.size(); ++a)
        for (size_t b = a + 1; b < sets.size(); ++b) {
            int shared = 0;
            auto i = sets[a].begin(), j = sets[b].begin();
            while (i != sets[a].end() && j != sets[b].end()) {
                if (*i < *j)
                    ++i;
                else if (*j < *i)
                    ++j;
                else
                    ++shared, ++i, ++j;
            }
            partners += shared >= minShared;
        }
    return partners;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int keywords = 10000, runs = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--keywords"))
            keywords = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = args[i + 1].toInt();
    }
    QRandomGenerator rng(42);
    QStringList list;
    QList<qint64> volumes;
    CPivotedTableData research;
    const int topics = std::max(1, keywords / 8);
    for (int k = 0; k < keywords; ++k) {
        const int topic = rng.bounded(topics);
        list << QStringLiteral("keyword %1 of topic %2").arg(k).arg(topic);
        volumes << qint64(rng.bounded(100000));
        research.SetCellText(k, QStringLiteral("Keyword"), list.last());
        research.SetCellText(
            k, kResultUrlsColumn.toString(),
            ReplaceEngineAddresses(QString(), QStringLiteral("Google"), Addresses(rng, topic, k)));
    }

    const long inputKb = StatusKb("VmRSS");
    std::vector<double> cellTimes, softTimes, hardTimes;
    long peakKb = 0;
    CResultGrouping soft, hard;
    CResultGroupOptions options;
    for (int r = 0; r < runs; ++r) {
        ResetPeak();
        const long before = StatusKb("VmRSS");
        QStringList cells;
        cellTimes.push_back(Ms([&] { cells = ResultCellsOf(list, research); }));
        options.m_Mode = ResultGroupMode::Soft;
        softTimes.push_back(Ms([&] { soft = GroupByResults(list, cells, volumes, options); }));
        options.m_Mode = ResultGroupMode::Hard;
        hardTimes.push_back(Ms([&] { hard = GroupByResults(list, cells, volumes, options); }));
        peakKb = std::max(peakKb, StatusKb("VmHWM") - before);
    }

    // The plain way: every pair of the keywords' compared addresses.
    std::vector<std::vector<QString>> sets;
    for (int k = 0; k < keywords; ++k) {
        std::vector<QString> set;
        ForEachResultAddress(
            research.GetCellText(k, kResultUrlsColumn.toString()),
            [&](const CResultAddress& a) { set.push_back(NormalizeResultAddress(a.m_strAddress)); });
        std::sort(set.begin(), set.end());
        sets.push_back(std::move(set));
    }
    long long partners = 0;
    const double pairsMs = Ms([&] { partners = AllPairs(sets, options.m_nMinShared); });

    const auto grouped = [](const CResultGrouping& g) {
        qsizetype n = 0;
        for (const CKeywordGroup& group : g.m_Grouping.m_Groups)
            if (group.m_strName != UngroupedName && group.m_strName != NotResearchedName)
                n += group.m_Entries.size();
        return (long long)n;
    };
    std::printf("keywords %d with 10 addresses each, min shared %d, depth %d, median of %d runs\n", keywords,
                options.m_nMinShared, options.m_nDepth, runs);
    std::printf("cells from the research table: %8.1f ms\n", Median(cellTimes));
    std::printf("group soft:                    %8.1f ms  (%lld groups, %lld keywords grouped)\n",
                Median(softTimes), (long long)soft.m_Grouping.m_Groups.size(), grouped(soft));
    std::printf("group hard:                    %8.1f ms  (%lld groups, %lld keywords grouped)\n",
                Median(hardTimes), (long long)hard.m_Grouping.m_Groups.size(), grouped(hard));
    std::printf("peak memory of cells + both groupings: %ld kB above the %ld kB the input holds\n", peakKb,
                inputKb);
    std::printf("peer, every pair compared:     %8.1f ms  (%lld partner pairs)\n", pairsMs, partners);
    return 0;
}
