/*
 * Turns the view's search box, sort choice and header clicks into filter and sort requests on the
 * shared CKeywordDatabase, and builds each cell's text from the database's current query. A header
 * click on a computed seasonality column never reaches the database. It fills m_RowOrder instead,
 * a permutation from shown rows to query rows that QueryRow applies to every cell read, copy and
 * delete. ApplySearch, a database header sort and both deletes clear that order, because the
 * query's rows change under them. UpdateAvailableColumns rebuilds the offered column list and the
 * month column indexes that MonthlyVolumes and the seasonality columns read, so it runs at
 * construction and after every search.
 */
#include "core/kwdb/CKeywordDbViewCore.h"

#include "core/app/CSettingsStore.h"
#include "core/kwdb/CKeywordDatabase.h"
#include "core/kwdb/DataSource.h"
#include "core/kwdb/ImportText.h"
#include "core/util/CaseFold.h"
#include "core/util/IProgressSink.h"
#include <algorithm>
#include <numeric>
#include "core/app/CSettingsStore.h"
#include "core/kwdb/CKeywordDatabase.h"
#include "core/kwdb/DataSource.h"
#include "core/kwdb/ImportText.h"
#include "core/util/CaseFold.h"
#include "core/util/IProgressSink.h"

#include <QLocale>

#include <charconv>
#include <cmath>

// The column list and month indexes are built at once, so AvailableColumns and MonthlyVolumes work
// before the first search.
CKeywordDbViewCore::CKeywordDbViewCore(CKeywordDatabase& db) : m_Db(db) {
    UpdateAvailableColumns();
}

// RefreshDisplay stores an index into this list in the settings, so reordering the entries changes
// which sort a stored setting selects.
QStringList CKeywordDbViewCore::SortChoices() {
    return {QStringLiteral("None"), QStringLiteral("Original Order"), QStringLiteral("Keyword"),
            QStringLiteral("Avg Search Volume"), QStringLiteral("Advertiser Competition")};
}

// `added` leaves out keywords already stored, so with `before` > 0 the count says "new" and
// `repeated` also covers those. Example: rows 10, added 1, before 5, files 2 gives "1 new keyword
// from 10 rows of 2 files: 9 repeated or already in the database".
QString KwdbTexts::ImportSummary(qint64 rows, qint64 added, qint64 before, qsizetype files) {
    // A fixed English locale keeps the group separators the same whatever the system locale is.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    auto count = [](qint64 n, const char* one, const char* many) {
        return english.toString(n) + u' ' + QLatin1String(n == 1 ? one : many);
    };
    QString text = before > 0 ? count(added, "new keyword", "new keywords") : count(added, "keyword", "keywords");
    text += QStringLiteral(" from ") + count(rows, "row", "rows");
    if (files > 1)
        text += QStringLiteral(" of %1 files").arg(files);
    const qint64 repeated = rows - added;
    if (repeated > 0)
        text += QStringLiteral(": ") + english.toString(repeated) +
                (before > 0 ? QStringLiteral(" repeated or already in the database") : QStringLiteral(" repeated"));
    return text;
}

int CKeywordDbViewCore::GetItemCount() const {
    return m_Db.m_nShownRows;
}

// An empty search becomes "%", which matches every keyword. Example: "red|blue" with sort "None"
// first becomes "SQL:[Keyword] Like '%red|blue%'" and then "SQL:[Keyword] Like '%red%' OR
// [Keyword] Like '%blue%'", with no ORDER BY.
QString CKeywordDbViewCore::BuildSearchFilter(const QString& search, const QString& sort, bool descending) {
    const QString text = search.isEmpty() ? QStringLiteral("%") : search;
    // Brackets match themselves and apostrophes stay inside the quoted pattern.
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == u'[')
            escaped += QLatin1String("[[]");
        else if (c == u']')
            escaped += QLatin1String("[]]");
        else if (c == u'\'')
            escaped += QLatin1String("''");
        else
            escaped += c;
    }
    // A search that already holds % is used as the whole pattern, so the user places the
    // wildcards. Otherwise it is matched as a substring.
    QString filter = escaped.contains(u'%') ? QStringLiteral("SQL:[Keyword] Like '%1'").arg(escaped)
                                            : QStringLiteral("SQL:[Keyword] Like '%%1%'").arg(escaped);
    // These replacements run after quoting, so each | or + splits the pattern into separately
    // matched OR or AND terms, each wrapped in %.
    filter.replace(u'|', QStringLiteral("%' OR [Keyword] Like '%"));
    filter.replace(u'+', QStringLiteral("%' AND [Keyword] Like '%"));

    // "None" adds no ORDER BY. "Original Order" sorts on the KwdbColumns::Sid column. Any other
    // choice is used as the column name and quoted.
    QString column = AsciiCase::Equal(sort, u"None") ? QString() : sort;
    if (AsciiCase::Equal(column, u"Original Order"))
        column = KwdbColumns::Sid;
    if (!column.isEmpty())
        filter += QStringLiteral(" ORDER BY ") + QuoteIdentifier(column) +
                  (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return filter;
}

bool CKeywordDbViewCore::ApplySearch(const QString& search, const QString& sort, bool descending,
                                     QString* message) {
    if (message)
        message->clear();
    if (!m_Db.EnsureKeywordDatabase()) {
        if (message)
            *message = KwdbTexts::NotOpen;
        return false;
    }
    // The old permutation would point into the new query's rows, so it is dropped before the
    // filter changes.
    m_RowOrder.clear();
    // A refused filter returns false and leaves the message empty; the column list is still
    // refreshed from the database.
    const bool ok = m_Db.SetFilter(BuildSearchFilter(search, sort, descending));
    UpdateAvailableColumns();
    return ok;
}

bool CKeywordDbViewCore::RefreshDisplay(const QString& searchBox, int sortIndex, bool descending,
                                        QString* message) {
    const QStringList choices = SortChoices();
    QString sort;
    // An index out of range, such as -1, gives an empty sort (no ORDER BY) and leaves the stored
    // setting unchanged.
    if (sortIndex >= 0 && sortIndex < choices.size()) {
        sort = choices[sortIndex].trimmed();
        CSettingsStore::Set(SettingsKeys::GoogleKwdSort, sortIndex);
    }
    return ApplySearch(searchBox.trimmed(), sort, descending, message);
}

bool CKeywordDbViewCore::SortOnHeader(const QString& caption, bool ascending, QString* message) {
    if (message)
        message->clear();
    if (!m_Db.EnsureKeywordDatabase()) {
        if (message)
            *message = KwdbTexts::NotOpen;
        return false;
    }
    // Trend columns are computed and are not database columns, so they are sorted here and not by
    // the database.
    if (IsTrendColumn(caption)) {
        SortOnTrendColumn(caption, ascending);
        return true;
    }
    m_RowOrder.clear();
    m_Db.SortQuery(caption, ascending);
    return true;
}

bool CKeywordDbViewCore::IsTrendColumn(const QString& caption) {
    for (const QString& c : TrendColumns::All())
        if (AsciiCase::Equal(c, caption))
            return true;
    return false;
}

// The last TrendColumns entry that matches the caption supplies the spelling used. Each row's key
// is computed from its monthly volumes, which reads every month field of every query row. The
// stable sort keeps the query's order among equal keys.
void CKeywordDbViewCore::SortOnTrendColumn(const QString& caption, bool ascending) {
    QString column;
    for (const QString& c : TrendColumns::All())
        if (AsciiCase::Equal(c, caption))
            column = c;
    // Figures of the query's rows, in the query's order, then a stable sort.
    m_RowOrder.clear();
    const int n = m_Db.m_nShownRows;
    std::vector<double> keys(size_t(qMax(n, 0)));
    for (int r = 0; r < n; ++r)
        keys[size_t(r)] = TrendColumns::SortKey(ComputeSeasonality(m_Months, MonthlyVolumes(r)), m_Months, column);
    std::vector<int> order(size_t(qMax(n, 0)));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return ascending ? keys[size_t(a)] < keys[size_t(b)] : keys[size_t(a)] > keys[size_t(b)];
    });
    m_RowOrder = std::move(order);
}

// A keyword counts as present when its Keyword value is non-empty. The list always has one entry
// per month column: -1 where the keyword is absent, or where the text is not a non-negative
// integer.
QList<qint64> CKeywordDbViewCore::KeywordVolumes(const QString& keyword, bool* found) const {
    const bool there = !m_Db.GetKeywordValue(keyword, KwdbColumns::Keyword).isEmpty();
    if (found)
        *found = there;
    QList<qint64> volumes;
    for (const CMonthColumn& m : m_Months) {
        const QString text = there ? m_Db.GetKeywordValue(keyword, m.m_strName) : QString();
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        volumes.append(ok && v >= 0 ? v : -1);
    }
    return volumes;
}

// Integers are taken as they are, reals truncated, and text through LeadingNumber, so "1,200"
// reads as 1. A failed read or a negative value gives -1.
QList<qint64> CKeywordDbViewCore::MonthlyVolumes(int row) const {
    QList<qint64> volumes;
    volumes.reserve(m_MonthIndex.size());
    for (int index : m_MonthIndex) {
        CVariant v;
        qint64 x = -1;
        if (m_Db.GetFieldValue(index, row, v) == KwdbStatus::Ok) {
            if (v.IsInteger())
                x = v.AsInteger();
            else if (v.Type() == VT_R4 || v.Type() == VT_R8)
                x = qint64(v.AsReal());
            else if (v.Type() == VT_BSTR && !v.AsText().trimmed().isEmpty())
                x = qint64(LeadingNumber(v.AsText()));
        }
        volumes.append(x < 0 ? -1 : x);
    }
    return volumes;
}

// The default names are taken up to their ":" width suffix, and each database column not already
// among them (ignoring ASCII case) is appended with ":w120f". The trend columns are offered only
// when at least one month column exists.
QString CKeywordDbViewCore::UpdateAvailableColumns() {
    QStringList names;
    for (QStringView piece : QStringView(DefaultColumns()).split(u','))
        names << piece.left(piece.indexOf(u':') < 0 ? piece.size() : piece.indexOf(u':')).toString();
    QString text = DefaultColumns();
    for (const QString& column : m_Db.m_Columns) {
        bool listed = false;
        for (const QString& n : names)
            listed = listed || AsciiCase::Equal(n, column);
        if (!listed) {
            names << column;
            text += u',' + column + QStringLiteral(":w120f");
        }
    }
    m_Months = MonthColumnsInOrder(m_Db.m_Columns);
    m_MonthIndex.clear();
    for (const CMonthColumn& m : m_Months)
        m_MonthIndex.append(m_Db.FindColumn(m.m_strName));
    if (!m_Months.isEmpty())
        for (const QString& c : TrendColumns::All())
            // The peak month's text ("September 2020") is longer than its caption.
            text += u',' + c + (c == TrendColumns::PeakMonth ? QStringLiteral(":w140f") : QStringLiteral(":w110f"));
    m_strAvailableColumns = text;
    return text;
}

// Example: "  -12.5e3kg" collects "-12.5e3" and gives -12500. Text without a digit before or after
// the point, such as "." or "abc", gives 0. An "e" that is last or has no digits after it is
// dropped, so "1ex" gives 1.
double CKeywordDbViewCore::LeadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    QByteArray ascii;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ascii += char(text[i++].unicode());
    auto digits = [&]() {
        qsizetype count = 0;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, ++count)
            ascii += char(text[i].unicode());
        return count;
    };
    qsizetype mantissa = digits();
    if (i < n && text[i] == u'.') {
        ascii += '.';
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return 0.0;
    if (i + 1 < n && (text[i] == u'e' || text[i] == u'E')) {
        const qsizetype save = i;
        const qsizetype saveLen = ascii.size();
        ascii += 'e';
        ++i;
        if (i < n && (text[i] == u'-' || text[i] == u'+'))
            ascii += char(text[i++].unicode());
        if (digits() == 0) {
            i = save;
            ascii.truncate(saveLen);
        }
    }
    // A leading '+' is removed because from_chars does not accept one. A failed parse leaves value
    // at 0.0.
    if (ascii.startsWith('+'))
        ascii.remove(0, 1);
    double value = 0.0;
    std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
    return value;
}

// Example: 0.05 gives 1 bar, 0.5 gives 10, 1.0 gives 20 and 1.04 still gives 20, while 0.04 gives
// 0. The negated test also turns NaN into 0.
int CKeywordDbViewCore::CompetitionBars(double competition) {
    const double scaled = competition * 20.0;
    if (!(scaled >= 1.0 && scaled < 21.0))
        return 0;
    return int(std::trunc(scaled));
}

QString CKeywordDbViewCore::GetCellText(int shownRow, const QString& caption) const {
    // "#" numbers the shown row as it appears, not its query row.
    if (caption == QLatin1String("#"))
        return QString::number(shownRow + 1);
    const int row = QueryRow(shownRow);
    if (IsTrendColumn(caption)) {
        QString column;
        for (const QString& c : TrendColumns::All())
            if (AsciiCase::Equal(c, caption))
                column = c;
        return TrendColumns::CellText(Seasonality(row), m_Months, column);
    }
    if (AsciiCase::Equal(caption, KwdbColumns::AdvertiserCompetition)) {
        // The bars come from the number itself, so they do not depend on
        // the decimal separator the text would be written with.
        const int index = m_Db.FindColumn(caption);
        CVariant v;
        if (index < 0 || m_Db.GetFieldValue(index, row, v) != KwdbStatus::Ok)
            return QString();
        double x = 0.0;
        if (v.IsInteger())
            x = double(v.AsInteger());
        else if (v.Type() == VT_R4 || v.Type() == VT_R8)
            x = v.AsReal();
        else if (v.Type() == VT_BSTR)
            x = LeadingNumber(v.AsText());
        return QString(CompetitionBars(x), u'|');
    }
    // A stored "-1" is shown as "-".
    const QString text = m_Db.GetKeywordCellText(row, caption);
    return text == QLatin1String("-1") ? QStringLiteral("-") : text;
}

// Only the competition column differs from GetCellText: it returns the database's own text instead
// of bars.
QString CKeywordDbViewCore::GetCellDataText(int row, const QString& caption) const {
    if (!AsciiCase::Equal(caption, KwdbColumns::AdvertiserCompetition))
        return GetCellText(row, caption);
    const QString text = m_Db.GetKeywordCellText(QueryRow(row), caption);
    return text == QLatin1String("-1") ? QStringLiteral("-") : text;
}

// The permutation is swapped out so QueryRow is the identity while `work` runs, then restored; a
// permutation set during `work` is overwritten.
void CKeywordDbViewCore::WithEveryRow(const std::function<void()>& work) {
    std::vector<int> order;
    order.swap(m_RowOrder);
    m_Db.WithEveryRow(work);
    m_RowOrder = std::move(order);
}

// `rows` holds shown rows, mapped to query rows through QueryRow. When the sink cancels, the text
// gathered so far is returned.
QString CKeywordDbViewCore::BuildKeywordRowsText(const QList<int>* rows, const QString& title,
                                                 IProgressSink* progress) const {
    const qsizetype n = rows ? rows->size() : m_Db.m_nShownRows;
    const bool show = n > 100;
    CProgressTicker ticker(show ? progress : nullptr, n, show ? title : QString());
    QString text;
    for (qsizetype k = 0; k < n; ++k) {
        // The keyword as stored: a keyword "-1" is not the "-" the cell shows.
        text += m_Db.GetKeywordCellText(QueryRow(rows ? (*rows)[k] : int(k)), KwdbColumns::Keyword);
        text += QLatin1String("\r\n");
        if (show && !ticker.Step(k + 1))
            break;
    }
    return text;
}

// The final index equal to the text's size closes the last piece, which has no separator after it.
// A keyword that holds a tab is sent as two pieces.
QStringList CKeywordDbViewCore::KeywordsToSend(const QList<int>* rows, IProgressSink* progress) const {
    const QString text = BuildKeywordRowsText(rows, QStringLiteral("Getting Keywords"), progress);
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\r' || text[i] == u'\n' || text[i] == u'\t') {
            if (i > start)
                pieces << text.mid(start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}

// The keywords are read first, through the current permutation, because deleting changes the rows
// the indexes refer to. A cancel stops the collecting, and only the keywords gathered so far are
// deleted.
int CKeywordDbViewCore::DeleteSelected(const QList<int>& selected, bool viewShowsKeywordColumn,
                                       IProgressSink* progress) {
    if (!viewShowsKeywordColumn)
        return 0;
    const bool show = selected.size() > 100;
    CProgressTicker ticker(show ? progress : nullptr, selected.size(),
                           show ? QStringLiteral("Getting Keywords From Selection") : QString());
    QStringList keywords;
    keywords.reserve(selected.size());
    for (qsizetype k = 0; k < selected.size(); ++k) {
        keywords << m_Db.GetKeywordCellText(QueryRow(selected[k]), KwdbColumns::Keyword);
        if (show && !ticker.Step(k))
            break;
    }
    m_RowOrder.clear(); // the query's rows change under it
    return m_Db.DeleteKeywords(keywords, progress);
}

int CKeywordDbViewCore::DeleteAll() {
    m_RowOrder.clear();
    return m_Db.DeleteAllKeywords();
}

QString CKeywordDbViewCore::TotalPaneText() const {
    return QStringLiteral("Total: %1").arg(m_Db.m_nTotalRows);
}

QString CKeywordDbViewCore::DisplayPaneText() const {
    return QStringLiteral("Display: %1").arg(m_Db.m_nShownRows);
}
