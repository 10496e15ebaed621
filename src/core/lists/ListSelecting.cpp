#include "core/lists/ListSelecting.h"

#include "core/lists/CTermMatcher.h"
#include "core/lists/ListCleaning.h"
#include "core/lists/ListEditing.h"

#include <thread>

RowList SelectByWordCount(const QStringList& list, int n, int comparison) {
    RowList rows;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (CompareWordCount(CountWords(QStringView(list.at(i)).trimmed()), n, comparison))
            rows.append(i);
    return rows;
}

RowList SelectContaining(const QStringList& list, QStringView text, int position) {
    RowList rows;
    CTermMatcher matcher(SplitTerms(text), position, true);
    if (matcher.IsEmpty())
        return rows;
    const auto select = [&list](CTermMatcher& m, qsizetype begin, qsizetype end, RowList& into) {
        for (qsizetype i = begin; i < end; ++i)
            if (m.Matches(list.at(i)))
                into.append(i);
    };
    // A long list is read in two halves at once, each with a matcher of its
    // own (a matcher keeps state per entry); the rows stay in list order.
    constexpr qsizetype kParallelMinimum = 1 << 16;
    const qsizetype n = list.size();
    if (n < kParallelMinimum || std::thread::hardware_concurrency() < 2) {
        select(matcher, 0, n, rows);
        return rows;
    }
    const qsizetype mid = n / 2;
    CTermMatcher second = matcher;
    RowList secondRows;
    std::thread helper([&] { select(second, mid, n, secondRows); });
    select(matcher, 0, mid, rows);
    helper.join();
    rows.append(secondRows);
    return rows;
}
