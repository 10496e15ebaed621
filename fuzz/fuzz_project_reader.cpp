// Arbitrary bytes as a project file: the reader must fail cleanly or load,
// and whatever it loads must save and load again to the same bytes.
#include "FuzzCheck.h"
#include "core/project/COrmondDoc.h"

#include <QBuffer>
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

namespace {

QByteArray Save(COrmondDoc& doc) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    Check(doc.Serialize(&out, true));
    return out.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static COrmondDoc* doc = new COrmondDoc; // reads the settings once
    QBuffer in;
    in.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    in.open(QIODevice::ReadOnly);
    if (!doc->Serialize(&in, false))
        return 0;
    const QByteArray first = Save(*doc);
    QBuffer again;
    again.setData(first);
    again.open(QIODevice::ReadOnly);
    Check(doc->Serialize(&again, false));
    Check(Save(*doc) == first);
    return 0;
}
