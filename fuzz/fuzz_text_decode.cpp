// Fetched page bytes through the decoders: whole-buffer and chunked decoding
// in every code page of the charset table (and a few without a converter),
// then entity decoding and span removal on the text.
#include "core/text/TextHelpers.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    static const int kCodePages[] = {0,     65001, 20127, 20936, 51936, 28591, 28592, 28593,
                                     28594, 28595, 28596, 28597, 28598, 28599, 28603, 28605,
                                     50225, 50227, 52936, 57002, 57011, 1252,  -1};
    const int codePage = kCodePages[data[0] % std::size(kCodePages)];
    // Chunk sizes from 1 to 2048 bytes, as the transfer reads them.
    const qsizetype chunkSize = 1 + (qsizetype(data[1]) * 8) % 2048;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    QString whole;
    BytesToText(codePage, bytes, whole);
    QString utf8;
    Utf8ToText(bytes, utf8);

    int responseCodePage = codePage < 0 ? 0 : codePage;
    QString page;
    for (qsizetype at = 0; at < bytes.size(); at += chunkSize)
        AppendDecodedChunk(responseCodePage, bytes.mid(at, chunkSize), page);

    DecodeHtmlEntities(page);
    QString comments = page;
    RemoveMarkedSpans(comments, QStringLiteral("<!--"), QStringLiteral("-->"));
    RemoveMarkedSpans(page, QStringLiteral("<"), QStringLiteral(">"));
    RemoveMarkedSpans(whole, QStringLiteral("a b"), QStringLiteral("b"));
    return 0;
}
