// Arbitrary bytes as the settings file: the reader takes what it can, and
// what it took writes and reads back unchanged.
#include "FuzzCheck.h"
#include "core/app/CSettingsStore.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<CSettingsStore::Section> sections = CSettingsStore::ParseIni(bytes);
    const QByteArray text = CSettingsStore::FormatIni(sections);
    Check(CSettingsStore::FormatIni(CSettingsStore::ParseIni(text)) == text);
    return 0;
}
