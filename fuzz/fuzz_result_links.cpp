// Result links through the engines' redirect addresses (Google "/url?q=",
// Yahoo "/RU=", Bing "ck/a?...&u=a1", DuckDuckGo "/l/?uddg="): the address
// read is an http or https one, or the link as it came (trimmed, "https:"
// before a link without scheme).
#include "core/research/PageReading.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString link = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString read = DecodeResultLink(link);
    QString asCame = link.trimmed();
    if (asCame.startsWith(u"//"))
        asCame.prepend(u"https:");
    const bool web =
        read.startsWith(u"http://", Qt::CaseInsensitive) || read.startsWith(u"https://", Qt::CaseInsensitive);
    if (read != asCame && !web)
        __builtin_trap();
    return 0;
}
