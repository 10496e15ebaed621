// Text files as list input: the decoding of any bytes (UTF-16 after FF FE,
// UTF-8, Windows-1252 when not UTF-8), then the split into keywords, which
// the command line's sharing split must repeat entry for entry.
#include "cli/SharedLines.h"
#include "core/lists/ListEditing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = DecodeTextBytes(bytes);

    QStringList keywords;
    const CListOutcome out = AddKeywordsFromText(text, keywords);
    if (out.m_nSize != keywords.size() || out.m_nAdded != keywords.size())
        __builtin_trap();
    for (const QString& k : keywords)
        if (k.isEmpty() || k.contains(u'\r') || k.contains(u'\n'))
            __builtin_trap();
    if (Cli::SplitSharedLines(text) != keywords)
        __builtin_trap();

    // Terms split at tabs too; joining them back and splitting again is stable.
    const QStringList terms = SplitTerms(text);
    if (SplitTerms(JoinText(terms, u"\n")) != terms)
        __builtin_trap();
    return 0;
}
