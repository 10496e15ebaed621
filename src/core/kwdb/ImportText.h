#pragma once

#include "core/kwdb/CSqliteStatement.h"
#include "core/util/IProgressSink.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

// Text rules of the keyword-planner import: line splitting, header aliases,
// month columns and the conversion of a value to its column's type.

// Splits an export line into fields (tab-separated or comma-separated, see
// the .cpp); returns the field count.
// The encoding a planner export's byte-order mark chooses (UTF-8 without
// one); the mark is taken off the front of `head`.
QStringConverter::Encoding TakeByteOrderMark(QByteArray& head);

// Reads an opened planner export line by line: the byte-order mark chooses
// the encoding, blocks of 1 MB are decoded as they come, and each line
// (without its '\n') goes to `line`, which answers whether to go on. The
// ticker steps by bytes read. False when reading the file failed.
template <typename LineHandler> bool ReadImportLines(QFile& file, CProgressTicker& ticker, LineHandler line) {
    QByteArray chunk = file.read(3);
    QStringDecoder decoder(TakeByteOrderMark(chunk));
    QString pending;
    qint64 done = 3;
    bool goOn = true;
    for (;;) {
        if (!chunk.isEmpty()) {
            pending += decoder.decode(chunk);
            qsizetype start = 0;
            for (qsizetype nl = pending.indexOf(u'\n'); nl >= 0 && goOn; nl = pending.indexOf(u'\n', start)) {
                goOn = line(QStringView(pending).mid(start, nl - start));
                start = nl + 1;
            }
            pending.remove(0, start);
        }
        if (!goOn || file.atEnd())
            break;
        chunk = file.read(1 << 20);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                return false;
            break;
        }
        done += chunk.size();
        ticker.Step(done);
    }
    if (goOn && !pending.isEmpty())
        line(QStringView(pending));
    return true;
}

int SplitImportLine(const QString& line, QStringList& fields);
// The same as views into `storage`, which receives the line's text as the
// fields need it; for the import's many lines, without a text per field.
int SplitImportLineViews(QStringView line, QString& storage, QList<QStringView>& fields);
// Splits at `separator` where the quotes seen so far are even; a quoted
// field loses its quotes and doubled quotes become one. A separator at the
// end gives no empty last field; an empty line gives no field.
int SplitCsvFields(QStringList& fields, const QString& line, QChar separator, QChar quote);

// True when a comma-separated line ends with a separator outside quotes:
// its last field is empty, though SplitImportLine gives none for it.
bool EndsWithEmptyCsvField(QStringView line);

// The canonical name a header stands for ("Keyword" to "Keywords" and so on,
// ignoring case), or the header unchanged.
QString ReplaceHeaderAlias(const QString& header);

// The year that month columns without a year get, from the export file's
// creation time: from 2008 to 2019 its year (the year before for a January
// file), otherwise (or with no creation time) the current year.
int DeriveImportYear(const QDateTime& created, QDate today);

// The month column of an old export's monthly header ("Approx Search Volume:
// October", "本地搜索量：3月"): the month after the first colon as named in
// the database ("Novemeber" included), a space and the year; empty when the
// month is not recognised.
QString MonthColumnFromHeader(const QString& header, const QString& year);

// What a header of today's "Keyword Stats" exports fills, when it is none of
// the old canonical columns.
enum class PlannerColumn { None, Month, IndexedCompetition, BidLow, BidHigh };
// For PlannerColumn::Month, `monthColumn` receives e.g. "October 2020" for
// "Searches: Oct 2020"; a month that cannot be read, or a year before 1990 or
// after next year, gives None.
inline constexpr int kFirstMonthColumnYear = 1990;
PlannerColumn ClassifyPlannerHeader(const QString& header, QString& monthColumn);
// What one header of a planner export fills, as both importers (file and
// server) read it: nothing, the keyword, or a database column that takes a
// month's searches, a number, a bid or an indexed competition (0 to 100).
enum class ExportColumnKind { Skip, Keyword, Month, Number, Cpc, IndexedCompetition };
struct ExportColumn {
    ExportColumnKind kind = ExportColumnKind::Skip;
    // The database column; empty for Skip, Keyword and a month not recognised.
    QString column;
};
class CGCSVColumnNames;
// The header goes through ReplaceHeaderAlias first; the old exports'
// canonical columns (by the planner's names in every language) come before
// today's "Keyword Stats" columns. `year` is that of month headers without one.
ExportColumn ClassifyExportHeader(const CGCSVColumnNames& names, const QString& header, const QString& year);

// A month header of today's exports whose year is outside that range: the
// column is left out, and the import says so.
bool IsMonthHeaderOutOfRange(const QString& header);

// The keyword column's cleaning: '"[' to '[', ']"' to ']', '""' removed,
// and line breaks, tabs and other control characters (a quoted field may
// hold them, a misread file holds NULs) spaced out as the search box reads
// them, so that searching for the keyword finds it.
QString CleanImportKeyword(const QString& value);
// Whether CleanImportKeyword would change anything.
bool NeedsKeywordCleaning(QStringView value);

// The leading decimal integer (white space, a sign, digits); 0 without one.
qint64 LeadingInteger(QStringView text);

// A whole decimal number as the engine writes one (white space around, a
// sign, digits with an optional fraction and exponent); nothing otherwise.
std::optional<double> ParseNumber(QStringView text, bool* isInteger = nullptr, qint64* integer = nullptr);

// How a value is stored in a column of the declared type, the engine's
// affinity rules: numeric columns take numbers only (an integer column a
// whole number), so a text like "High" in a number column does not store,
// as the database of the import refuses it.
std::optional<CDbValue> ConvertForColumn(QStringView value, const QString& declType);
enum class ColumnAffinity { Integer, Text, Blob, Real, Numeric };
ColumnAffinity AffinityOf(const QString& declType);
std::optional<CDbValue> ConvertForAffinity(QStringView value, ColumnAffinity affinity);

// Names of the database columns the import fills.
namespace KwdbColumns {
inline const QString Keyword = QStringLiteral("Keyword");
inline const QString AvgSearchVolume = QStringLiteral("Avg Search Volume");
inline const QString AdvertiserCompetition = QStringLiteral("Advertiser Competition");
inline const QString EstimatedAvgCpc = QStringLiteral("Estimated Avg CPC");
inline const QString TopOfPageBidLow = QStringLiteral("Top Of Page Bid Low");
inline const QString TopOfPageBidHigh = QStringLiteral("Top Of Page Bid High");
inline const QString Sid = QStringLiteral("SID");
} // namespace KwdbColumns
