/*
 * Builds export text from a list or its selected rows and writes it to a UTF-16LE file, or appends
 * entries to another list. ExportSeparator maps each form code to its separator. IsSelectedForm
 * decides whether BuildExportText joins the cleaned-up selected rows from ValidRows or the whole
 * list with progress through JoinWithProgress. ExportToFile writes only non-empty text, through
 * QSaveFile, so the target is replaced only on commit.
 */
#include "core/lists/ListExport.h"

#include "core/util/IProgressSink.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>

namespace {

// Rows outside the list are dropped, then sorting and std::unique leave each row once, in
// ascending order. Example: {3, -1, 0, 3} on a list of 4 becomes {0, 3}.
RowList ValidRows(const RowList& rows, qsizetype size) {
    RowList valid;
    valid.reserve(rows.size());
    for (qsizetype r : rows)
        if (r >= 0 && r < size)
            valid.append(r);
    std::sort(valid.begin(), valid.end());
    valid.erase(std::unique(valid.begin(), valid.end()), valid.end());
    return valid;
}

} // namespace

QStringView ExportSeparator(int form) {
    switch (form) {
    case ExportLinesAll:
    case ExportLinesSelected:
        return u"\r\n";
    case ExportCommaAll:
        return u", ";
    case ExportCommaSelected:
        return u",";
    case ExportTabAll:
    case ExportTabSelected:
        return u"\t";
    default:
        // An unknown form gives an empty separator, which BuildExportText takes as nothing to
        // export.
        return {};
    }
}

bool IsSelectedForm(int form) {
    return form == ExportLinesSelected || form == ExportCommaSelected || form == ExportTabSelected;
}

qsizetype JoinWithProgress(const QStringList& list, QStringView separator, QString& text, IProgressSink* sink,
                           bool* cancelled) {
    const qsizetype n = list.size();
    qsizetype total = 0;
    for (const QString& s : list)
        total += s.size() + separator.size();
    text.clear();
    text.reserve(total);
    if (cancelled)
        *cancelled = false;
    CProgressTicker ticker(sink, n, QStringLiteral("Converting List..."));
    for (qsizetype i = 0; i < n; ++i) {
        text.append(list.at(i));
        text.append(separator);
        // cancelled is set only when entries remained unwritten, so a cancel at the last step
        // counts as complete; the text keeps every entry appended so far.
        if (!ticker.Step(i + 1)) {
            if (cancelled)
                *cancelled = i + 1 < n;
            break;
        }
    }
    return text.size();
}

QString JoinSelected(const QStringList& list, const RowList& rows, QStringView separator) {
    QString text;
    for (qsizetype r : ValidRows(rows, list.size())) {
        text.append(list.at(r));
        text.append(separator);
    }
    return text;
}

QString BuildExportText(const QStringList& list, int form, const RowList& rows, IProgressSink* sink) {
    const QStringView sep = ExportSeparator(form);
    if (sep.isEmpty())
        return QString();
    // The selected forms run without progress; rows is ignored by the whole-list forms.
    if (IsSelectedForm(form))
        return JoinSelected(list, rows, sep);
    QString text;
    JoinWithProgress(list, sep, text, sink);
    return text;
}

bool WriteUtf16TextFile(const QString& path, QStringView text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The byte-order mark comes first. Returning before commit leaves QSaveFile to discard its
    // temporary file, so an existing file at path is kept.
    if (file.write("\xFF\xFE", 2) != 2)
        return false;
    // Little-endian code units, as they are: lone surrogates included.
    constexpr qsizetype kChunk = 32768;
    // Chunks of 32768 code units keep the buffer at 64 KiB, however long the text is.
    QByteArray buf;
    for (qsizetype at = 0; at < text.size(); at += kChunk) {
        const qsizetype len = std::min(kChunk, text.size() - at);
        buf.resize(len * 2);
        uchar* dst = reinterpret_cast<uchar*>(buf.data());
        const QChar* src = text.data() + at;
        for (qsizetype i = 0; i < len; ++i)
            qToLittleEndian<quint16>(src[i].unicode(), dst + 2 * i);
        if (file.write(buf) != buf.size())
            return false;
    }
    return file.commit();
}

ExportResult ExportToFile(const QStringList& list, int form, const RowList& rows, const QString& path,
                          IProgressSink* sink) {
    const QString text = BuildExportText(list, form, rows, sink);
    // An unknown form, an empty list or no valid selected row all give empty text, and then no
    // file is created.
    if (text.isEmpty())
        return ExportEmpty;
    return WriteUtf16TextFile(path, text) ? ExportWritten : ExportFailed;
}

CListOutcome ExportToList(const QStringList& source, QStringList* target, bool selectedOnly,
                          const RowList& rows) {
    CListOutcome out;
    // A null target, or the source itself as target, returns at once; the outcome then asks for
    // nothing.
    if (!target || target == &source)
        return out;
    const qsizetype before = target->size();
    if (selectedOnly) {
        for (qsizetype r : ValidRows(rows, source.size()))
            target->append(source.at(r));
    } else {
        target->append(source);
    }
    out.m_nAdded = target->size() - before;
    out.m_nSize = target->size();
    out.m_bChanged = out.m_nAdded > 0;
    // Notifies with a snapshot even when nothing was added, for example when no selected row was
    // valid.
    out.m_bNotify = out.m_bSnapshot = true;
    return out;
}

CListOutcome AppendEntries(QStringList& target, const QStringList& entries) {
    CListOutcome out;
    target.append(entries);
    out.m_nAdded = entries.size();
    out.m_nSize = target.size();
    out.m_bChanged = out.m_bNotify = out.m_bSnapshot = !entries.isEmpty();
    return out;
}
