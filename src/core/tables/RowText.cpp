/*
 * Builds the text of list rows for copying or export, and the CSV file text made from it.
 * BuildRowsText splits the column list into captions and resolves each caption through the source
 * once. It then walks every row of every span, joining cell texts and reporting progress to an
 * optional sink.
 */
#include "core/tables/RowText.h"

#include "core/tables/CColumnSpec.h"
#include "core/util/CsvField.h"
#include "core/util/IProgressSink.h"

namespace RowText {

QStringList SplitColumnList(QStringView columns) {
    QStringList captions;
    qsizetype start = 0;
    // The loop runs one past the end, so the last piece is closed without needing a separator
    // after it.
    for (qsizetype i = 0; i <= columns.size(); ++i) {
        if (i < columns.size() && !CColumnSpec::IsSeparator(columns[i]))
            continue;
        if (i > start)
            captions.append(columns.mid(start, i - start).toString());
        start = i + 1;
    }
    return captions;
}

bool QuoteCsvField(QString& field) {
    QString written = CsvText::Field(field);
    if (written == field)
        return false;
    field = std::move(written);
    return true;
}

QString StripColumnWidths(QStringView spec) {
    QString out;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= spec.size(); ++i) {
        // Example: "A:w50f,,B" gives the pieces "A:w50f", "" (dropped) and "B". These become
        // "A,B," and the trailing comma is removed to give "A,B".
        if (i < spec.size() && spec[i] != QLatin1Char(','))
            continue;
        QStringView piece = spec.mid(start, i - start);
        start = i + 1;
        if (piece.isEmpty())
            continue;
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            piece = piece.left(colon);
        out += piece;
        out += QLatin1Char(',');
    }
    while (out.endsWith(QLatin1Char(',')))
        out.chop(1);
    return out;
}

qsizetype CountRows(const RowSpans& rows) {
    qsizetype n = 0;
    for (const QPair<int, int>& s : rows)
        if (s.second >= s.first)
            n += qsizetype(s.second) - s.first + 1;
    return n;
}

qsizetype BuildRowsText(IRowTextSource& source, QString& out, QStringView columns, const RowSpans& rows,
                        IProgressSink* sink) {
    const QStringList captions = SplitColumnList(columns);
    if (captions.isEmpty())
        return 0;
    QList<int> found;
    found.reserve(captions.size());
    for (const QString& caption : captions)
        found.append(source.FindColumn(caption));
    // Quoting depends on the number of captions, not on the number of columns found. So two
    // captions with one unknown still quote the known field.
    const bool quote = captions.size() > 1;
    const qsizetype total = CountRows(rows);

    CProgressTicker ticker(sink, total);
    qsizetype position = 0;
    QString field;
    for (const QPair<int, int>& span : rows) {
        for (int row = span.first; row <= span.second; ++row) {
            for (qsizetype i = 0; i < found.size(); ++i) {
                // A caption with no column leaves its field empty but keeps its comma, so every
                // line has as many fields as there are captions.
                if (found[i] >= 0) {
                    field = source.CellText(row, found[i]);
                    if (quote)
                        QuoteCsvField(field);
                    out += field;
                }
                if (i + 1 < found.size())
                    out += QLatin1Char(',');
            }
            out += QLatin1String("\r\n");
            // Progress is reported before position advances, so the first row reports 0. On
            // cancel, the planned total is still returned.
            if (sink && !ticker.Step(position))
                return total;
            ++position;
        }
    }
    return total;
}

QString CsvFileText(QStringView columns, QStringView rowsText) {
    QString text;
    text.reserve(columns.size() + 1 + rowsText.size());
    text += columns;
    text += QLatin1Char('\n');
    for (qsizetype i = 0; i < rowsText.size(); ++i) {
        const QChar c = rowsText[i];
        if (c == QLatin1Char('\r') && i + 1 < rowsText.size() && rowsText[i + 1] == QLatin1Char('\n'))
            continue; // the line feed that follows stands for the pair
        text += c;
    }
    return text;
}

QString TextModeLines(QStringView text) {
    QString out;
    // Room for one extra CR every sixteen characters is reserved up front.
    out.reserve(text.size() + text.size() / 16 + 1);
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            out += QLatin1Char('\r');
        out += c;
    }
    return out;
}

} // namespace RowText
