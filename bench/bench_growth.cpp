// How the work of the readers and list algorithms that outside input can
// make large grows with their input: each runs on generated input of n and
// of 4n, and the ratio of the two times is printed. Work that grows with the
// input gives about 4, work that grows with its square about 16.
//
//   bench_growth [--scale S] [--only NAME]
//
// The sizes at scale 1 are the 4n sizes of the slow cases found in review
// (a 1M-suggestion answer, 200,000 results and headings, a line of 1M words,
// 60,000 entries against 60,000 negatives); --scale 0.1 runs a tenth of them.
#include "core/lists/KeywordGroups.h"
#include "core/lists/NegativeCheck.h"
#include "core/research/CSearchResultTableData.h"
#include "core/research/SearchSuggestions.h"

#include "BenchTiming.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>
#include <functional>

namespace {

struct Case {
    const char* name;
    qsizetype fullSize; // the 4n size at scale 1
    const char* unit;
    std::function<double(qsizetype)> run; // ms for input of size n
};

// An answer of the suggestion service with n suggestions, each repeated
// once in another case.
double Suggestions(qsizetype n) {
    QJsonArray list;
    for (qsizetype i = 0; i < n; ++i)
        list.append(i % 2 ? QStringLiteral("RED SHOES %1").arg(i / 2) : QStringLiteral("red shoes %1").arg(i / 2));
    const QString answer =
        QString::fromUtf8(QJsonDocument(QJsonArray{QStringLiteral("red shoes"), list}).toJson(QJsonDocument::Compact));
    return BenchTiming::Ms([&] {
        QStringList suggestions;
        ParseSuggestionAnswer(answer, suggestions);
        CSuggestionTally tally;
        tally.Add(QStringLiteral("red shoes"), suggestions);
        if (tally.Ordered().size() != n / 2 + n % 2)
            std::fprintf(stderr, "suggestions: unexpected count\n");
    });
}

double EnginePage(const QString& engine, const QString& page) {
    return BenchTiming::Ms([&] {
        QStringList urls, titles, snippets;
        CSearchResultTableData::ParseEnginePage(engine, page, urls, titles, snippets);
    });
}

// A line of n distinct words, and three short entries sharing one of them.
double GroupOneLine(qsizetype n) {
    QStringList words;
    words.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        words << QStringLiteral("w%1").arg(i);
    const QStringList list{words.join(u' '), QStringLiteral("w1 a"), QStringLiteral("w1 b")};
    return BenchTiming::Ms([&] { GroupKeywords(list, QString(), 3, {}); });
}

// n entries and n negatives, all sharing their first word.
double NegativesSharingAWord(qsizetype n) {
    QStringList list, negatives;
    for (qsizetype i = 0; i < n; ++i) {
        list << QStringLiteral("shoes entry%1").arg(i);
        negatives << QStringLiteral("shoes negative%1").arg(i);
    }
    return BenchTiming::Ms([&] { FindBlockedEntries(list, negatives); });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    double scale = 1;
    QString only;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--scale"))
            scale = args[i + 1].toDouble();
        else if (args[i] == QLatin1String("--only"))
            only = args[i + 1];
    }
    const Case cases[] = {
        {"suggestions", 1000000, "suggestions", Suggestions},
        {"google-headings", 200000, "headings",
         [](qsizetype n) { return EnginePage(QStringLiteral("Google"), QStringLiteral("<h3>").repeated(n)); }},
        {"duckduckgo-results", 200000, "results",
         [](qsizetype n) {
             return EnginePage(QStringLiteral("DuckDuckGo"),
                               QStringLiteral("<a class=\"result__a\" href=\"https://d.example/\">t</a>").repeated(n));
         }},
        {"text-group-line", 1000000, "words", GroupOneLine},
        {"negatives-shared-word", 60000, "entries", NegativesSharingAWord},
    };
    std::printf("%-24s %12s %10s %12s %10s %7s\n", "case", "n", "ms", "4n", "ms", "growth");
    for (const Case& c : cases) {
        if (!only.isEmpty() && only != QLatin1String(c.name))
            continue;
        const qsizetype big = qMax<qsizetype>(4, qsizetype(double(c.fullSize) * scale));
        const qsizetype small = big / 4;
        const double a = c.run(small);
        const double b = c.run(big);
        std::printf("%-24s %12lld %10.1f %12lld %10.1f %7.1f  (%s)\n", c.name, (long long)small, a, (long long)big, b,
                    a > 0 ? b / a : 0.0, c.unit);
        std::fflush(stdout);
    }
    return 0;
}
