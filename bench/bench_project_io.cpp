// Save and load of a large project, measured beside `cp` of the same file.
//
//   bench_project_io [--keywords N] [--rows R] [--dir DIR] [--keep FILE]
//
// Prints MB/s for save and load, their ratio to cp, and the peak memory of a
// process that only loads the file. Saving is timed twice: the generated
// project (each entry made on its own, anywhere in memory) and the project as
// opened from the file (the usual case: a project is opened, then saved).
// Beside the wall times, the processor seconds (user + system) of each,
// which stay meaningful on a busy machine: this process's for save and load,
// the child processes' for cp and sync.
#include "core/project/COrmondDoc.h"

#include "BenchPhrases.h"
#include "BenchTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

using BenchTiming::Median;
using BenchPhrases::Phrase;

// The peak resident size of this process image (VmHWM); unlike the
// rusage figure it does not carry over from the parent across exec.
long PeakRssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Processor seconds (user + system) so far of this process, or of its
// finished child processes.
double CpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--load-only")) {
        COrmondDoc doc;
        const long before = PeakRssKb();
        if (!doc.OpenDocument(args[2]).ok)
            return 1;
        std::printf("%ld %ld\n", before, PeakRssKb());
        return 0;
    }
    int keywords = 1000000, rows = 10000;
    QString dir, keep;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--keywords"))
            keywords = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--rows"))
            rows = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--dir"))
            dir = args[i + 1];
        else if (args[i] == QLatin1String("--keep"))
            keep = args[i + 1];
    }
    QTemporaryDir tmp(dir.isEmpty() ? QDir::tempPath() + QStringLiteral("/lexo-bench-XXXXXX")
                                    : dir + QStringLiteral("/lexo-bench-XXXXXX"));
    const QString path = tmp.filePath(QStringLiteral("big.LXWB"));
    const QString copy = tmp.filePath(QStringLiteral("copy.LXWB"));
    const QString again = tmp.filePath(QStringLiteral("again.LXWB"));

    QRandomGenerator rng(42);
    COrmondDoc doc;
    for (int i = 0; i < keywords; ++i)
        doc.m_KeywordLists[size_t(i % 5)].append(Phrase(rng));
    for (int r = 0; r < rows; ++r) {
        doc.m_ResearchTable.SetCellText(r, QStringLiteral("Keyword"), Phrase(rng) + QString::number(r));
        for (int c = 1; c < 12; ++c) {
            const QString col = QStringLiteral("Column %1").arg(c);
            if (c % 3 == 0)
                doc.m_ResearchTable.SetCellDate(r, col, 46000.0 + r);
            else
                doc.m_ResearchTable.SetCellText(r, col, Phrase(rng) + QLatin1Char('\n') + Phrase(rng));
        }
    }

    std::vector<double> save, load, saveOpened, cp, cpSync;
    std::vector<double> saveCpu, loadCpu, saveOpenedCpu, cpCpu, cpSyncCpu;
    // Runs `step` and keeps its wall and processor seconds (this process's,
    // or its children's for the tools it runs); false when the step failed.
    const auto timed = [](std::vector<double>& wall, std::vector<double>& cpu, int who, const auto& step) {
        QElapsedTimer t;
        t.start();
        const double before = CpuSeconds(who);
        if (!step())
            return false;
        wall.push_back(t.nsecsElapsed() / 1e9);
        cpu.push_back(CpuSeconds(who) - before);
        return true;
    };
    const auto failed = [](const char* what) {
        std::fprintf(stderr, "%s failed\n", what);
        return 1;
    };
    for (int run = 0; run < 5; ++run) {
        if (!timed(save, saveCpu, RUSAGE_SELF, [&] { return doc.SaveDocument(path).ok; }))
            return failed("save");
        {
            COrmondDoc back;
            if (!timed(load, loadCpu, RUSAGE_SELF, [&] { return back.OpenDocument(path).ok; }))
                return failed("load");
            if (!timed(saveOpened, saveOpenedCpu, RUSAGE_SELF, [&] { return back.SaveDocument(again).ok; }))
                return failed("save");
        }

        QFile::remove(copy);
        timed(cp, cpCpu, RUSAGE_CHILDREN, [&] {
            QProcess::execute(QStringLiteral("cp"), {path, copy});
            return true;
        });
        // The save's durability: the copy on disk before it counts.
        QFile::remove(copy);
        timed(cpSync, cpSyncCpu, RUSAGE_CHILDREN, [&] {
            QProcess::execute(QStringLiteral("sh"),
                              {QStringLiteral("-c"), QStringLiteral("cp \"$0\" \"$1\" && sync \"$1\""), path, copy});
            return true;
        });
    }
    const double mb = QFileInfo(path).size() / 1e6;
    const double s = Median(save), l = Median(load), c = Median(cp), cs = Median(cpSync);
    const double sc = Median(saveCpu), lc = Median(loadCpu), cc = Median(cpCpu), csc = Median(cpSyncCpu);
    std::printf("file: %.1f MB (%d keywords, research %d rows x 12 columns)\n", mb, keywords, rows);
    std::printf("%-12s %10s %10s %12s %10s %12s\n", "", "seconds", "MB/s", "x cp", "cpu s", "x cp (cpu)");
    const double so = Median(saveOpened), soc = Median(saveOpenedCpu);
    std::printf("%-12s %10.3f %10.1f %12.2f %10.3f %12.2f\n", "save", s, mb / s, s / c, sc, sc / cc);
    std::printf("%-12s %10.3f %10.1f %12.2f %10.3f %12.2f\n", "load", l, mb / l, l / c, lc, lc / cc);
    std::printf("%-12s %10.3f %10.1f %12.2f %10.3f %12.2f\n", "save opened", so, mb / so, so / c, soc, soc / cc);
    std::printf("%-12s %10.3f %10.1f %12.2f %10.3f %12.2f\n", "cp", c, mb / c, 1.0, cc, 1.0);
    std::printf("cp followed by sync FILE: %.3f s (cpu %.3f s); save / (cp + sync): %.2fx (cpu %.2fx); "
                "save opened / (cp + sync): %.2fx (cpu %.2fx)\n",
                cs, csc, s / cs, sc / csc, so / cs, soc / csc);

    if (!keep.isEmpty())
        QFile::copy(path, keep);

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load-only"), path});
    child.waitForFinished(-1);
    const QList<QByteArray> kb = child.readAllStandardOutput().trimmed().split(' ');
    if (kb.size() == 2) {
        const double peak = kb[1].toLong() / 1e3;
        std::printf("load peak memory: %.1f MB (%.2f x file size; %.1f MB before loading)\n", peak, peak / mb,
                    kb[0].toLong() / 1e3);
    }
    return 0;
}
