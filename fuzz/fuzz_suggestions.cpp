// Suggestion service answers: the JSON reader and the tally of one lookup.
// Every suggestion read is one trimmed line without control characters, and
// the tally lists each suggestion once (A-Z case ignored), however often the
// answers repeat it.
#include "core/research/SearchSuggestions.h"
#include "core/util/CaseFold.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList suggestions;
    if (!ParseSuggestionAnswer(text, suggestions))
        return 0;
    for (const QString& s : suggestions) {
        if (s.isEmpty() || s != s.trimmed())
            __builtin_trap();
        for (QChar c : s)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                __builtin_trap();
    }
    CSuggestionTally tally;
    tally.Add(QStringLiteral("k"), suggestions);
    tally.Add(QStringLiteral("k"), suggestions);
    const QStringList ordered = tally.Ordered();
    QSet<QString> seen;
    for (const QString& s : ordered) {
        const QString key = AsciiCase::Lower(s);
        if (seen.contains(key) || key == u"k")
            __builtin_trap();
        seen.insert(key);
    }
    if (ordered.size() > suggestions.size())
        __builtin_trap();
    return 0;
}
