#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// A file of byte blobs by key, made for one stamp: a reader given another
// stamp, or bytes that are not one whole file, gets nothing. Used for
// caches whose entries are worth keeping only while what they were made
// from is unchanged (the stamp names that). Every blob starts at a
// multiple of 4 bytes from the start of the file.
namespace KeyedBlobFile {

struct Record {
    QByteArrayView key;
    QByteArrayView blob;
};

// The records of `data` (views into it); false, with `records` empty, when
// `data` is not a whole file of this format and stamp.
bool Read(QByteArrayView data, QByteArrayView stamp, QList<Record>& records);

// One file of `records` under `stamp`.
QByteArray Write(QByteArrayView stamp, const QList<Record>& records);

} // namespace KeyedBlobFile
