/*
 * Holds the shared text helpers (splitting at delimiter runs, joining, decoding file bytes) and
 * the basic edits of a keyword list: adding and importing pieces, trimming, collapsing spaces,
 * removing duplicates, deleting rows, and stepping Undo and Redo. Each edit changes the
 * QStringList in place and returns a CListOutcome. Its notify and snapshot flags tell the caller
 * whether to update views and record an Undo step. RemoveDuplicateKeywords chains TrimEntries,
 * CollapseRepeatedSpaces and RemoveDuplicates on one list and compares the result with a copy
 * taken first.
 */
#include "core/lists/ListEditing.h"

#include "core/lists/CCharSet.h"
#include "core/lists/CUndoStringArray.h"
#include "core/lists/FoldedOrder.h"
#include "core/lists/ListWalk.h"
#include "core/util/CaseFold.h"
#include "core/util/IProgressSink.h"

#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

QString ListTexts::DuplicatesRemoved(qsizetype count) {
    return QStringLiteral("%1 duplicate entries removed.").arg(count);
}

namespace {

// Calls piece(start, length) for each run of non-delimiters in text.
template <typename Fn> bool ForEachPiece(QStringView text, const CCharSet& delims, Fn&& piece) {
    // Each outer pass skips a run of delimiters, then takes the run of non-delimiters after it, so
    // piece never gets an empty piece. Example: "a\r\n\r\nb" with CR and LF as delimiters calls
    // piece(0, 1), then piece(5, 1). Returns false only when piece asked to stop.
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && delims.Contains(text[i]))
            ++i;
        if (i == n)
            break;
        const qsizetype start = i;
        while (i < n && !delims.Contains(text[i]))
            ++i;
        if (!piece(start, i - start))
            return false;
    }
    return true;
}

// Windows-1252 for 0x80-0x9F; the five unassigned bytes map to the C1 control
// of the same value, as the platform's converter does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString DecodeCp1252(QByteArrayView bytes) {
    // One code unit per byte: below 0x80 and from 0xA0 up the code unit equals the byte, and 0x80
    // to 0x9F go through kCp1252High.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* p = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        p[i] = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

} // namespace

qsizetype SplitText(QStringView text, QStringList& array, QStringView delimiters) {
    const CCharSet delims(delimiters);
    ForEachPiece(text, delims, [&](qsizetype start, qsizetype len) {
        array.append(text.mid(start, len).toString());
        return true;
    });
    // Pieces are appended, so the count includes entries the array held before the call.
    return array.size();
}

QStringList SplitTerms(QStringView text) {
    QStringList terms;
    SplitText(text, terms, ListTexts::kTermDelimiters);
    return terms;
}

QString JoinText(const QStringList& array, QStringView separator) {
    // Room for every item plus one separator each is reserved up front, so the appends below do
    // not reallocate.
    qsizetype total = 0;
    for (const QString& s : array)
        total += s.size() + separator.size();
    QString out;
    out.reserve(total);
    for (const QString& s : array) {
        out.append(s);
        out.append(separator);
    }
    return out;
}

CListOutcome AddKeywordsFromText(QStringView text, QStringList& list, QStringView delimiters,
                                 IProgressSink* sink) {
    CListOutcome out;
    const CCharSet delims(delimiters);
    // Progress is measured in characters of text; each step passes the offset where the piece
    // starts.
    CProgressTicker ticker(sink, text.size(), QStringLiteral("Extracting Data..."));
    ForEachPiece(text, delims, [&](qsizetype start, qsizetype len) {
        list.append(text.mid(start, len).toString());
        ++out.m_nAdded;
        // The piece is appended before the ticker is asked, so a cancel keeps that piece and stops
        // the split there.
        if (!ticker.Step(start)) {
            out.m_bCancelled = true;
            return false;
        }
        return true;
    });
    out.m_nSize = list.size();
    out.m_bChanged = out.m_nAdded > 0;
    out.m_bNotify = out.m_bSnapshot = !list.isEmpty();
    return out;
}

QString DecodeTextBytes(const QByteArray& bytes) {
    // Only the first two bytes are checked, so UTF-16 without a byte-order mark goes down the
    // UTF-8 and Windows-1252 path.
    const bool little = bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE;
    const bool big = bytes.size() >= 2 && uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF;
    if (little || big) {
        // Example: the 5 bytes FF FE 41 00 42 give n = 1 and the text "A"; the lone 42 is dropped.
        const qsizetype n = (bytes.size() - 2) / 2; // an odd last byte is no character
        QString out(n, Qt::Uninitialized);
        const uchar* src = reinterpret_cast<const uchar*>(bytes.constData()) + 2;
        QChar* dst = out.data();
        // Each pair is read in the order the mark gives, and code units are copied as they are,
        // unpaired surrogates included.
        for (qsizetype i = 0; i < n; ++i)
            dst[i] = QChar(little ? qFromLittleEndian<quint16>(src + 2 * i) : qFromBigEndian<quint16>(src + 2 * i));
        return out;
    }
    const bool utf8Bom = bytes.startsWith("\xEF\xBB\xBF");
    // The whole array is decoded in one stateless call; hasError then tells whether any byte
    // sequence was invalid. Empty input decodes to an empty string without error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError() || utf8Bom)
        return text; // with a byte-order mark, bad bytes become replacement characters
    // Without a UTF-8 mark, one invalid sequence anywhere sends the whole file to Windows-1252, so
    // a text is never decoded partly one way and partly the other.
    return DecodeCp1252(bytes);
}

namespace {

bool ReadWholeTextFile(const QString& path, QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = DecodeTextBytes(file.readAll());
    return true;
}

} // namespace

qsizetype ReadTextFile(const QString& path, QString& text) {
    // An empty file also gives 0, so the count alone does not tell a failure from an empty file.
    return ReadWholeTextFile(path, text) ? text.size() : 0;
}

CListOutcome ImportKeywords(const QString& path, QStringList& list, IProgressSink* sink) {
    QString text;
    const bool readable = ReadWholeTextFile(path, text);
    // An unreadable file leaves text empty, so nothing is added; the outcome still notifies when
    // the list already had entries.
    CListOutcome out = AddKeywordsFromText(text, list, ListTexts::kKeywordDelimiters, sink);
    out.m_bFailed = !readable;
    return out;
}

CListOutcome TrimEntries(QStringList& list, QStringView chars, IProgressSink* sink) {
    CListOutcome out;
    out.m_nSize = list.size();
    // Set before the early return, so an empty list or an empty set still notifies and snapshots.
    out.m_bNotify = out.m_bSnapshot = true;
    if (list.isEmpty() || chars.isEmpty())
        return out;
    const CCharSet set(chars);
    ListWalk::Rewrite(list, QStringLiteral("Trimming Entries..."), sink, false, out,
                      [&](const QString& e, QString& result) {
                          // The start is searched only within the trimmed end, so an entry made
                          // wholly of set characters becomes empty.
                          const qsizetype end = set.SpanEnd(e);
                          const qsizetype start = set.SpanStart(QStringView(e).left(end));
                          // Returning false leaves an entry that needs no trimming as it was.
                          if (start == 0 && end == e.size())
                              return false;
                          result = e.mid(start, end - start);
                          return true;
                      });
    return out;
}

CListOutcome CollapseRepeatedSpaces(QStringList& list, IProgressSink* sink) {
    CListOutcome out;
    out.m_bNotify = out.m_bSnapshot = true;
    ListWalk::Rewrite(
        list, QStringLiteral("Removing Duplicate Spaces..."), sink, false, out,
        [](const QString& e, QString& result) { return ListWalk::CollapseRuns(e, result, u' '); });
    return out;
}

qsizetype RemoveDuplicates(QStringList& list) {
    // One sort brings equal entries together, the first in list order ahead
    // of the rest; it is kept, the others dropped.
    std::vector<bool> repeated;
    // Sorted gives the original indices in sorted order and marks each sorted position that
    // repeats an earlier one. The kept entries follow that sorted order, so the list comes back
    // sorted even when nothing was dropped.
    const std::vector<qsizetype> order = FoldedOrder::Sorted(list, true, &repeated);
    QStringList unique;
    unique.reserve(list.size());
    for (size_t k = 0; k < order.size(); ++k)
        if (!repeated[k])
            unique.append(std::as_const(list).at(order[k]));
    list = std::move(unique);
    return list.size();
}

CListOutcome RemoveDuplicateKeywords(QStringList& list, IProgressSink* sink) {
    // The copy taken before any step lets the combined result be judged at the end, since each
    // step alone reports only its own part.
    const QStringList before = list;
    CListOutcome out = TrimEntries(list, ListTexts::kDuplicateTrimChars, sink);
    CListOutcome spaces = CollapseRepeatedSpaces(list, sink);
    // A cancel in either walk is reported, yet RemoveDuplicates still runs on whatever the walks
    // left.
    out.m_bCancelled = out.m_bCancelled || spaces.m_bCancelled;
    // Clears any count the trimming walk set, so the outcome speaks only of duplicates.
    out.m_nModified = 0;
    out.m_nSize = RemoveDuplicates(list);
    // The removed count is the drop in size from the list as it was before all three steps.
    out.m_nRemoved = before.size() - out.m_nSize;
    out.m_bChanged = list != before;
    // Trimmed or reordered entries count as a change even when no duplicate
    // was found, so the project is marked modified and Undo stays in step.
    out.m_bNotify = out.m_bSnapshot = out.m_bChanged;
    out.m_strMessage = out.m_nRemoved > 0 ? ListTexts::DuplicatesRemoved(out.m_nRemoved)
                                          : ListTexts::kNoDuplicatesFound.toString();
    return out;
}

CListOutcome DeleteSelected(QStringList& list, const RowList& rows) {
    CListOutcome out;
    const qsizetype n = list.size();
    // One flag per row drops repeats and out-of-range rows in a single pass and keeps the rest in
    // list order. Example: rows {2, 2, 9} on a list of 5 remove one entry.
    std::vector<bool> remove(size_t(n), false);
    for (qsizetype r : rows)
        if (r >= 0 && r < n && !remove[size_t(r)]) {
            remove[size_t(r)] = true;
            ++out.m_nRemoved;
        }
    if (out.m_nRemoved > 0) {
        QStringList kept;
        kept.reserve(n - out.m_nRemoved);
        for (qsizetype i = 0; i < n; ++i)
            if (!remove[size_t(i)])
                kept.append(std::as_const(list).at(i));
        list = std::move(kept);
        out.m_bChanged = true;
    }
    out.m_nSize = list.size();
    // Notifies whenever rows were given, even when none was valid and nothing changed.
    out.m_bNotify = out.m_bSnapshot = !rows.isEmpty();
    return out;
}

CListOutcome DeleteAll(QStringList& list, bool confirmed) {
    CListOutcome out;
    // Without confirmation, or on an empty list, nothing happens and the outcome carries only the
    // size.
    if (!list.isEmpty() && confirmed) {
        out.m_nRemoved = list.size();
        list.clear();
        out.m_bChanged = out.m_bNotify = out.m_bSnapshot = true;
    }
    out.m_nSize = list.size();
    return out;
}

namespace {
// step is Undo or Redo, called on list through a member pointer. Its result, whether the list
// moved, becomes both changed and notify, and no snapshot is asked for.
CListOutcome StepList(CUndoStringArray& list, bool (CUndoStringArray::*step)()) {
    CListOutcome out;
    out.m_bChanged = out.m_bNotify = (list.*step)();
    out.m_nSize = list.size();
    return out;
}
} // namespace

CListOutcome UndoList(CUndoStringArray& list) {
    return StepList(list, &CUndoStringArray::Undo);
}

CListOutcome RedoList(CUndoStringArray& list) {
    return StepList(list, &CUndoStringArray::Redo);
}
