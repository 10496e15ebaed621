#include "core/lists/ListSelecting.h"

#include "core/lists/CTermMatcher.h"
#include "core/lists/ListCleaning.h"
#include "core/lists/ListEditing.h"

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
    for (qsizetype i = 0; i < list.size(); ++i)
        if (matcher.Matches(list.at(i)))
            rows.append(i);
    return rows;
}
