/*
 * Runs RowText's row-text builder over an extended list, or over any IRowTextSource, to fill the
 * clipboard and CSV files, and reads keywords from the selection. CListRowSource adapts a list to
 * the source interface and reads either display text or data text. BuildRowsText turns "all rows"
 * or the selected spans into row spans and runs the builder directly, or inside a CProgressDlg
 * when there are more than kProgressRowThreshold rows. A CSV export is BuildCsvRows followed by
 * SaveCsvRows; CCountingRowSource counts the rows actually read, so a cancelled build reports only
 * the rows written. CopyColumns is a separate plain comma join that bypasses RowText and the
 * progress window.
 */
#include "gui/listui/ListRowCommands.h"

#include "core/lists/ListExport.h"
#include "core/lists/ListOutcomeText.h"
#include "core/research/SearchQueries.h"
#include "core/tables/RowText.h"
#include "core/util/CaseFold.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/IFrameServices.h"
#include "gui/dialogs/CProgressDlg.h"
#include "gui/listui/CXTListViewEx.h"
#include "gui/listui/CopyTextToClipboard.h"
#include "gui/listui/FileNamePrompt.h"

#include <QDir>
#include <QLabel>

namespace {

// The cells as the list shows them.
class CListRowSource final : public IRowTextSource {
public:
    CListRowSource(CXTListBase& list, bool data) : m_list(list), m_bData(data) {}
    int FindColumn(QStringView caption) const override { return m_list.FindColumn(caption); }
    QString CellText(int row, int column) override {
        return m_bData ? m_list.GetCellDataText(row, column) : m_list.GetCellText(row, column);
    }

private:
    // Held by reference, so the list must outlive this source.
    CXTListBase& m_list;
    bool m_bData;
};

// Counts the rows whose cells were read, so a cancelled export tells the
// rows it wrote.
class CCountingRowSource final : public IRowTextSource {
public:
    explicit CCountingRowSource(IRowTextSource& inner) : m_inner(inner) {}
    int FindColumn(QStringView caption) const override {
        const int column = m_inner.FindColumn(caption);
        // Mutable because FindColumn is const. It records whether any caption matched a column.
        m_bAnyColumn = m_bAnyColumn || column >= 0;
        return column;
    }
    QString CellText(int row, int column) override {
        // Repeated reads of the same row count once: reading rows 4, 4, 5, 5 gives 2.
        if (m_nRows == 0 || row != m_nLastRow)
            ++m_nRows;
        m_nLastRow = row;
        return m_inner.CellText(row, column);
    }
    // With no matching column no cell is ever read and the count stays 0, so the count the builder
    // reported is returned instead.
    qsizetype Rows(qsizetype asked) const { return m_bAnyColumn ? m_nRows : asked; }

private:
    IRowTextSource& m_inner;
    mutable bool m_bAnyColumn = false;
    qsizetype m_nRows = 0;
    int m_nLastRow = -1;
};

RowText::RowSpans RowsOf(const CXTListBase& list, bool allRows) {
    if (!allRows)
        return list.GetSelectedRanges();
    const int n = list.GetItemCount();
    // All rows form one span from 0 to n-1. An empty list gives no spans rather than {0, -1}.
    return n > 0 ? RowText::RowSpans{{0, n - 1}} : RowText::RowSpans{};
}

void CopyColumns(CXTListBase& list, QStringView columns, bool allRows) {
    const QStringList captions = RowText::SplitColumnList(columns);
    if (captions.isEmpty())
        return;
    QList<int> found;
    // A caption with no column gives -1 and leaves an empty field, so the other columns keep their
    // places: "A,B,C" with B missing gives "x,,z".
    for (const QString& caption : captions)
        found.append(list.FindColumn(caption));
    QString text;
    for (const QPair<int, int>& span : RowsOf(list, allRows)) {
        for (int row = span.first; row <= span.second; ++row) {
            for (qsizetype i = 0; i < found.size(); ++i) {
                if (found[i] >= 0)
                    text += list.GetCellText(row, found[i]);
                if (i + 1 < found.size())
                    text += QLatin1Char(',');
            }
            // Every row, the last one included, ends in CR LF.
            text += QLatin1String("\r\n");
        }
    }
    if (!text.isEmpty())
        CopyTextToClipboard(text);
}

} // namespace

int BuildRowsText(QWidget* parent, IRowTextSource& source, QString& out, const QString& progressTitle,
                  QStringView columns, const RowText::RowSpans& rows) {
    // A column list that names nothing returns 0 before any progress window is shown.
    if (RowText::SplitColumnList(columns).isEmpty())
        return 0;
    // Spans {0,99} hold 100 rows and are built in place without a sink; {0,100} hold 101 rows and
    // show the window.
    if (RowText::CountRows(rows) <= ListRowTexts::kProgressRowThreshold)
        return int(RowText::BuildRowsText(source, out, columns, rows, nullptr));
    CProgressDlg progress(parent);
    qsizetype built = 0;
    progress.Run([&](IProgressSink& sink) {
        sink.SetStatusText(progressTitle);
        sink.SetPosition(0);
        built = RowText::BuildRowsText(source, out, columns, rows, &sink);
    });
    // The qsizetype count is narrowed to int here.
    return int(built);
}

int BuildRowsText(CXTListBase& list, QString& out, const QString& progressTitle, QStringView columns,
                  bool allRows, bool data) {
    CListRowSource source(list, data);
    return BuildRowsText(&list, source, out, progressTitle, columns, RowsOf(list, allRows));
}

void CopyAllRows(CXTListBase& list, QStringView columns) {
    QString text;
    // `data` defaults to false, so clipboard copies use the display text.
    BuildRowsText(list, text, ListRowTexts::kCopyingTitle.toString(), columns, true);
    if (!text.isEmpty())
        CopyTextToClipboard(text);
}

void CopySelectedRows(CXTListBase& list, QStringView columns) {
    QString text;
    BuildRowsText(list, text, ListRowTexts::kCopyingTitle.toString(), columns, false);
    if (!text.isEmpty())
        CopyTextToClipboard(text);
}

qsizetype BuildCsvRows(QWidget* parent, IRowTextSource& source, QStringView columns, const RowText::RowSpans& rows,
                       QString& text) {
    // Cancel keeps the rows built so far: those are the rows written.
    CCountingRowSource counting(source);
    const qsizetype asked =
        BuildRowsText(parent, counting, text, ListRowTexts::kExportingTitle.toString(), columns, rows);
    // Empty text reports 0 rows, even if some were asked for.
    return text.isEmpty() ? 0 : counting.Rows(asked);
}

int SaveCsvRows(QWidget* parent, QStringView columns, const QString& text, qsizetype rows) {
    // Returning 0 here, with no dialog, lets callers tell "nothing to export" apart from -1
    // (cancelled or failed).
    if (text.isEmpty())
        return 0;
    QString path;
    if (!SaveTextToCsvFile(parent, RowText::CsvFileText(columns, text), &path))
        return -1;
    // The status line is set only when a frame service instance exists.
    if (IFrameServices* frame = IFrameServices::Instance())
        frame->SetStatusMessage(FileWrittenSummary(rows, u"row", u"rows", path));
    return int(rows);
}

int ExportRowsToCsv(CXTListBase& list, QStringView columns, bool allRows) {
    // Exports read the cells' data text (true), whereas copies read display text.
    CListRowSource source(list, true);
    QString text;
    const qsizetype rows = BuildCsvRows(&list, source, columns, RowsOf(list, allRows), text);
    return SaveCsvRows(&list, columns, text, rows);
}

bool SaveTextToCsvFile(QWidget* parent, const QString& text, QString* writtenPath) {
    QString path;
    if (!PromptForFileName(parent, false, ListRowTexts::kCsvExtension, ListRowTexts::kCsvFilter,
                           ListRowTexts::kSaveFileTitle.toString(), path))
        return false;
    // A write failure shows the path with native separators and then returns false, the same
    // result as a cancel.
    if (!WriteUtf16TextFile(path, RowText::TextModeLines(text))) {
        CModalSeam::Message(parent, QStringLiteral("Could not write %1.").arg(QDir::toNativeSeparators(path)),
                            CModalSeam::OkOnly, CModalSeam::Warning);
        return false;
    }
    if (writtenPath)
        *writtenPath = path;
    return true;
}

QString GetSelectedKeyword(CXTListBase& list) {
    // Zero or several selected rows both give an empty keyword.
    if (list.GetSelectedCount() != 1)
        return QString();
    const int columns = list.GetColumnCount();
    // Columns are scanned left to right, and each caption is compared ASCII-case-insensitively
    // with the kKeywordCaptions entries. The first column matching any entry wins, so with columns
    // "Word" then "Keyword", the "Word" cell is returned.
    for (int column = 0; column < columns; ++column) {
        const QString caption = list.GetColumnCaption(column);
        for (QStringView keyword : ListRowTexts::kKeywordCaptions)
            if (AsciiCase::Equal(caption, keyword))
                return list.GetCellText(list.GetFirstSelectedRow(), column);
    }
    return QString();
}

int CollectSelectedKeywords(CXTListBase& list, QStringList& keywords) {
    // Without a "Keyword Ideas" column, an empty string is appended per selected row, so the count
    // still equals the selection.
    const int column = list.FindColumn(ListRowTexts::kKeywordIdeasCaption);
    keywords.reserve(keywords.size() + list.GetSelectedCount());
    for (const QPair<int, int>& span : list.GetSelectedRanges())
        for (int row = span.first; row <= span.second; ++row)
            keywords.append(column >= 0 ? list.GetCellText(row, column) : QString());
    // The returned size includes entries `keywords` held before the call.
    return int(keywords.size());
}

void CopyColumnSelected(CXTListBase& list, QStringView columns) {
    CopyColumns(list, columns, false);
}

void CopyColumnAll(CXTListBase& list, QStringView columns) {
    CopyColumns(list, columns, true);
}

bool ChooseColumnsToCopy(CXTListViewEx& view, QString& columns) {
    // With no available columns, no dialog is opened.
    if (!view.HasAvailableColumns())
        return false;
    CXTListViewEx::ColumnSetupRequest request;
    request.profileName = view.GetProfileName();
    request.currentColumns = view.BuildColumnSpec(true);
    request.availableColumns = view.GetAvailableColumns();
    request.title = ListRowTexts::kCopyColumnsTitle.toString();
    request.prompt = ListRowTexts::kCopyColumnsPrompt.toString();
    request.copyForm = true;
    QString result;
    if (!CXTListViewEx::RunColumnSetupDialog(&view, request, result))
        return false;
    // The dialog's spec carries column widths; only the captions are kept.
    columns = RowText::StripColumnWidths(result);
    return true;
}

QString BuildKeywordSearchUrl(SearchEngine engine, const QString& keyword) {
    QString term = keyword;
    // Only spaces become '+'. Other characters reach the URL builders unchanged.
    term.replace(QLatin1Char(' '), QLatin1Char('+'));
    switch (engine) {
    case SearchEngine::Google:
        return BuildGoogleSearchUrl(term, 100, QString());
    case SearchEngine::Yahoo:
        return BuildYahooSearchUrl(term, 100, QString());
    case SearchEngine::Bing:
        return BuildBingSearchUrl(term, 100, QString());
    }
    // Reached only for a value outside the three enumerators.
    return QString();
}
