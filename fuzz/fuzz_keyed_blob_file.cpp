// Any bytes read as a file of keyed blobs: under its own stamp and another;
// what is read is written again and reads back the same records.
#include "FuzzCheck.h"
#include "core/util/KeyedBlobFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<KeyedBlobFile::Record> records;
    for (const QByteArrayView stamp : {QByteArrayView("stamp"), QByteArrayView()}) {
        if (!KeyedBlobFile::Read(bytes, stamp, records)) {
            Check(records.isEmpty());
            continue;
        }
        for (const KeyedBlobFile::Record& r : records) {
            Check(r.key.data() >= bytes.data() && r.key.data() + r.key.size() <= bytes.data() + bytes.size());
            Check(r.blob.data() >= bytes.data() && r.blob.data() + r.blob.size() <= bytes.data() + bytes.size());
        }
        const QByteArray again = KeyedBlobFile::Write(stamp, records);
        QList<KeyedBlobFile::Record> reread;
        Check(KeyedBlobFile::Read(again, stamp, reread) && reread.size() == records.size());
        for (qsizetype i = 0; i < reread.size(); ++i)
            Check(reread[i].key == records[i].key && reread[i].blob == records[i].blob);
    }
    return 0;
}
