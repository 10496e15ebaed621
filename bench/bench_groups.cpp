// Keyword groups and the negative-keyword check on generated lists, each
// beside a peer doing the plainer part of the same work on the same lines:
// awk counting the words of every line (the first pass of grouping) and
// grep -F -w looking for the negatives' words (the first test of the check).
//
//   bench_groups [--entries N] [--negatives M] [--runs R]
//
// Prints the median of R runs (5 by default) in milliseconds.
#include "core/lists/KeywordGroups.h"
#include "core/lists/NegativeCheck.h"

#include "BenchPhrases.h"
#include "BenchTiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using BenchTiming::Median;
using BenchTiming::Ms;

// A phrase of the common vocabulary with, most of the time, one of 3,000
// rarer words (brands, models) in it, so that groups of many sizes arise.
QString Entry(QRandomGenerator& rng) {
    QString s = BenchPhrases::Phrase(rng);
    if (rng.bounded(4) != 0)
        s += QStringLiteral(" brand%1").arg(rng.bounded(3000));
    return s;
}

double PeerMs(const QString& program, const QStringList& args, int runs) {
    if (QStandardPaths::findExecutable(program).isEmpty())
        return -1;
    std::vector<double> times;
    for (int r = 0; r < runs; ++r)
        times.push_back(Ms([&] {
            QProcess p;
            p.start(program, args);
            p.waitForFinished(-1);
        }));
    return Median(times);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int entries = 100000, negativeCount = 1000, runs = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--entries"))
            entries = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--negatives"))
            negativeCount = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = args[i + 1].toInt();
    }
    QRandomGenerator rng(42);
    QStringList list;
    for (int i = 0; i < entries; ++i)
        list << Entry(rng);
    // A third each of broad, "phrase" and [exact] negatives.
    QStringList negatives;
    for (int i = 0; i < negativeCount; ++i) {
        const QString words = i % 2 ? QStringLiteral("brand%1").arg(rng.bounded(3000))
                                    : QString(BenchPhrases::Word(rng)) + u' ' + BenchPhrases::Word(rng);
        negatives << (i % 3 == 0 ? words : i % 3 == 1 ? u'"' + words + u'"' : u'[' + words + u']');
    }
    const QStringList stopWords = {"to", "me", "how"};

    std::vector<double> groupTimes, negativeTimes;
    CKeywordGrouping grouping;
    CNegativeCheck check;
    for (int r = 0; r < runs; ++r) {
        groupTimes.push_back(Ms([&] { grouping = GroupKeywords(list, QStringLiteral("shoes"), 3, stopWords); }));
        negativeTimes.push_back(Ms([&] { check = FindBlockedEntries(list, negatives); }));
    }

    QTemporaryDir dir;
    const QString listFile = dir.filePath("list.txt"), wordFile = dir.filePath("words.txt");
    {
        QFile f(listFile);
        f.open(QIODevice::WriteOnly);
        f.write(list.join(u'\n').toUtf8() + '\n');
        QFile w(wordFile);
        w.open(QIODevice::WriteOnly);
        QStringList words;
        for (const QString& n : negatives)
            words << n.mid(n.startsWith(u'"') || n.startsWith(u'[') ? 1 : 0).chopped(
                         n.startsWith(u'"') || n.startsWith(u'[') ? 1 : 0);
        w.write(words.join(u'\n').toUtf8() + '\n');
    }
    const double awkMs = PeerMs(QStringLiteral("awk"),
                                {QStringLiteral("{ for (i = 1; i <= NF; ++i) c[$i]++ } END { print length(c) }"),
                                 listFile},
                                runs);
    const double grepMs = PeerMs(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("-F"), QStringLiteral("-w"),
                                                          QStringLiteral("-f"), wordFile, listFile},
                                 runs);

    std::printf("entries %d, negatives %d, median of %d runs\n", entries, negativeCount, runs);
    std::printf("group (min 3): %8.1f ms  (%lld groups, %lld grouped)   peer awk word count: %8.1f ms\n",
                Median(groupTimes), (long long)grouping.m_Groups.size(), (long long)grouping.GroupedCount(), awkMs);
    std::printf("negative check: %7.1f ms  (%lld blocked)                 peer grep -F -w -f: %9.1f ms\n",
                Median(negativeTimes), (long long)check.m_Blocked.size(), grepMs);
    return 0;
}
