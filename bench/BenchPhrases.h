#pragma once

// Realistic short keyword phrases for the benchmarks: 2 to 6 words from a
// fixed vocabulary, drawn from a seeded generator so runs are repeatable.
#include <QRandomGenerator>
#include <QString>
#include <iterator>

namespace BenchPhrases {

inline const char* const kWords[] = {"red",    "shoes", "running", "cheap", "best",    "women",  "men",
                                     "kids",   "buy",   "online",  "sale",  "leather", "boots",  "summer",
                                     "winter", "sport", "black",   "white", "size",    "review", "discount",
                                     "store",  "near",  "me",      "how",   "to",      "clean",  "wide",
                                     "fit",    "trail", "hiking",  "vegan"};

inline QLatin1String Word(QRandomGenerator& rng) {
    return QLatin1String(kWords[rng.bounded(int(std::size(kWords)))]);
}

inline QString Phrase(QRandomGenerator& rng) {
    const int n = 2 + int(rng.bounded(5));
    QString s;
    for (int i = 0; i < n; ++i) {
        if (i)
            s += QLatin1Char(' ');
        s += Word(rng);
    }
    return s;
}

} // namespace BenchPhrases
