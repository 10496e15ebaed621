// The keyword database view's query on a large database: a search with a
// sort up to the count and the first 50 rows, then random cell reads by
// absolute row, and the peak memory of the process.
//
//   bench_kwdb_query DB [--search TEXT] [--sort COLUMN] [--reads N] [--seed S] [--scroll 1]
//
// DB is a file or a server address. Prints "name value" lines: open_ms,
// all_rows, search_ms, shown_rows, first50_ms, read_us (mean per cell
// read), reads_without_value, then with --scroll 1 the time of reading the
// keyword of every row of the whole table in order (scroll_ms), and
// peak_kb.
#include "core/kwdb/CKeywordDatabase.h"
#include "core/kwdb/CKeywordDbViewCore.h"
#include "core/kwdb/DataSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>

namespace {

long PeakRssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_kwdb_query DB [--search TEXT] [--sort COLUMN] [--reads N]\n");
        return 2;
    }
    QString search = QStringLiteral("red|blue"), sort = QStringLiteral("Avg Search Volume");
    int reads = 10000;
    quint32 seed = 1;
    bool scroll = false;
    for (int i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--search"))
            search = args[i + 1];
        else if (args[i] == QLatin1String("--sort"))
            sort = args[i + 1];
        else if (args[i] == QLatin1String("--reads"))
            reads = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--seed"))
            seed = args[i + 1].toUInt();
        else if (args[i] == QLatin1String("--scroll"))
            scroll = args[i + 1] == QLatin1String("1");
    }

    CKeywordDatabase db;
    db.m_bRememberPath = false;
    QElapsedTimer t;
    t.start();
    if (!db.OpenKeywordDatabase(args[1])) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(args[1]), qPrintable(db.m_strLastError));
        return 1;
    }
    std::printf("open_ms %.1f\nall_rows %d\n", t.nsecsElapsed() / 1e6, db.m_nShownRows);

    // What the view does for Refresh display and its first page of rows.
    CKeywordDbViewCore view(db);
    const QStringList captions{QStringLiteral("#"), QStringLiteral("Keyword"),
                               QStringLiteral("Avg Search Volume"), QStringLiteral("Advertiser Competition")};
    t.restart();
    if (!view.ApplySearch(search, sort, true)) {
        std::fprintf(stderr, "search failed: %s\n", qPrintable(db.m_strLastError));
        return 1;
    }
    const double searchMs = t.nsecsElapsed() / 1e6;
    qsizetype chars = 0;
    for (int row = 0; row < qMin(50, view.GetItemCount()); ++row)
        for (const QString& c : captions)
            chars += view.GetCellText(row, c).size();
    const double firstMs = t.nsecsElapsed() / 1e6;
    std::printf("search_ms %.1f\nshown_rows %d\nfirst50_ms %.1f\n", searchMs, view.GetItemCount(), firstMs);

    // Random cells anywhere in the result, as a scrolled view asks for them.
    QRandomGenerator rng(seed);
    const int columns = int(db.m_Columns.size());
    const int shown = view.GetItemCount();
    int empty = 0; // NULL cells (no bid, say) answer -11
    t.restart();
    for (int i = 0; i < reads && shown > 0; ++i) {
        CVariant v;
        if (db.GetFieldValue(int(rng.bounded(columns)), int(rng.bounded(shown)), v) != 0)
            ++empty;
    }
    std::printf("read_us %.2f\nreads_without_value %d\n", reads ? t.nsecsElapsed() / 1e3 / reads : 0.0, empty);
    if (scroll) {
        // Every row of the table, top to bottom, as a view scrolled to the end reads them.
        view.ApplySearch(QString(), QStringLiteral("Original Order"), false);
        t.restart();
        for (int row = 0; row < view.GetItemCount(); ++row)
            chars += view.GetCellText(row, QStringLiteral("Keyword")).size();
        std::printf("scroll_rows %d\nscroll_ms %.1f\n", view.GetItemCount(), t.nsecsElapsed() / 1e6);
    }
    std::printf("peak_kb %ld\n", PeakRssKb());
    return chars > 0 ? 0 : 1;
}
