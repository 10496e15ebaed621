#include "kwdb/CKeywordImporter.h"

#include "fetch/TextHelpers.h"
#include "kwdb/CKeywordDatabase.h"
#include "kwdb/ImportText.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

const QString kKeywords = QStringLiteral("Keywords");
const QString kAvgVolume = QStringLiteral("Approx Avg Search Volume");
const QString kMonthVolume = QStringLiteral("Approx Search Volume:");
const QString kCompetition = QStringLiteral("Advertiser Competition");
const QString kCpc = QStringLiteral("Estimated Avg. CPC");

} // namespace

CKeywordImporter::CKeywordImporter(CKeywordDatabase& db, const QStringList& headers, const QString& year)
    : m_Db(db) {
    m_Columns.reserve(size_t(headers.size()));
    for (const QString& h : headers) {
        const QString header = ReplaceHeaderAlias(h).trimmed();
        Column c;
        QString month;
        if (db.IsColumnAlias(header, kKeywords)) {
            c = {KeywordColumn, KwdbColumns::Keyword};
        } else if (db.IsColumnAlias(header, kAvgVolume)) {
            c = {Number, KwdbColumns::AvgSearchVolume};
        } else if (db.IsColumnAlias(header, kMonthVolume)) {
            c = {Month, MonthColumnFromHeader(header, year)};
        } else if (db.IsColumnAlias(header, kCompetition)) {
            c = {Number, KwdbColumns::AdvertiserCompetition};
        } else if (db.IsColumnAlias(header, kCpc)) {
            c = {Cpc, KwdbColumns::EstimatedAvgCpc};
        } else {
            // Today's "Keyword Stats" exports.
            switch (ClassifyPlannerHeader(header, month)) {
            case PlannerColumn::Month:
                c = {Month, month};
                break;
            case PlannerColumn::IndexedCompetition:
                c = {IndexedCompetition, KwdbColumns::AdvertiserCompetition};
                break;
            case PlannerColumn::BidLow:
                c = {Cpc, KwdbColumns::TopOfPageBidLow};
                break;
            case PlannerColumn::BidHigh:
                c = {Cpc, KwdbColumns::TopOfPageBidHigh};
                break;
            case PlannerColumn::None:
                break;
            }
        }
        m_Columns.push_back(c);
    }
}

bool CKeywordImporter::NamesKeywordColumn(CKeywordDatabase& db, const QStringList& headers) {
    for (const QString& h : headers)
        if (db.IsColumnAlias(ReplaceHeaderAlias(h).trimmed(), kKeywords))
            return true;
    return false;
}

bool CKeywordImporter::Check(int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    if (IsFatalSqliteResult(rc)) {
        m_bFailed = true;
        m_strError = QString::fromUtf8(sqlite3_errmsg(m_Db.m_Database.Handle()));
    }
    return false;
}

int CKeywordImporter::TargetIndex(const QString& target) {
    const auto it = std::find(m_Targets.begin(), m_Targets.end(), target);
    if (it != m_Targets.end())
        return int(it - m_Targets.begin());
    m_Targets.push_back(target);
    return int(m_Targets.size()) - 1;
}

bool CKeywordImporter::EnsureColumn(const QString& column, const QString& type) {
    if (m_Db.FindColumn(column) >= 0)
        return true;
    if (!m_Db.AddColumnIfMissing(column, type)) {
        Check(sqlite3_extended_errcode(m_Db.m_Database.Handle()));
        return false;
    }
    m_bColumnsChanged = true;
    return true;
}

bool CKeywordImporter::Store(Segment& seg, const QString& target, const CDbValue& value) {
    if (seg.gathered) {
        const int t = TargetIndex(target);
        if (seg.slot.size() <= size_t(t))
            seg.slot.resize(size_t(t) + 1, -1);
        if (seg.slot[size_t(t)] < 0) {
            seg.slot[size_t(t)] = int(seg.values.size());
            seg.values.push_back(value);
            seg.targets.push_back(t);
        } else {
            // A later store of the same column wins, as a later statement would.
            seg.values[size_t(seg.slot[size_t(t)])] = value;
        }
        return true;
    }
    CSqliteStatement& stmt = m_Updates[target];
    if (!stmt.IsValid()) {
        const int rc = m_Db.m_Database.Prepare(
            QStringLiteral("UPDATE [Keywords] SET %1 = ?1 WHERE [Keyword] = ?2").arg(QuoteIdentifier(target)),
            stmt, true);
        if (rc != SQLITE_OK)
            return Check(rc);
    }
    stmt.Reset();
    stmt.Bind(1, value);
    stmt.BindText(2, seg.keyword);
    const int rc = stmt.Step();
    stmt.Reset();
    return rc == SQLITE_DONE ? true : Check(rc);
}

bool CKeywordImporter::Flush(Segment& seg) {
    if (!seg.gathered)
        return false;
    seg.gathered = false;
    std::vector<int> order(seg.targets);
    std::sort(order.begin(), order.end());
    std::string key(order.size() * sizeof(int), '\0');
    std::copy_n(reinterpret_cast<const char*>(order.data()), key.size(), key.begin());
    CSqliteStatement& stmt = m_Upserts[key];
    if (!stmt.IsValid()) {
        QString names, params, sets;
        for (size_t k = 0; k < order.size(); ++k) {
            const QString name = QuoteIdentifier(m_Targets[size_t(order[k])]);
            names += QStringLiteral(", ") + name;
            params += QStringLiteral(", ?%1").arg(k + 2);
            sets += (k ? QStringLiteral(", ") : QString()) + name + QStringLiteral(" = excluded.") + name;
        }
        const QString sql =
            QStringLiteral("INSERT INTO [Keywords] ([Keyword]%1) VALUES (?1%2) ON CONFLICT ([Keyword]) DO %3")
                .arg(names, params,
                     sets.isEmpty() ? QStringLiteral("NOTHING") : QStringLiteral("UPDATE SET ") + sets);
        const int rc = m_Db.m_Database.Prepare(sql, stmt, true);
        if (rc != SQLITE_OK) {
            m_Upserts.erase(key);
            if (!Check(rc) && m_bFailed)
                return false;
            // A table without a unique keyword index takes the stores one by one.
            m_bGather = false;
            bool any = m_Db.SetKeywordValue(seg.keyword, KwdbColumns::Keyword, seg.keyword);
            for (size_t k = 0; k < seg.targets.size(); ++k)
                any = Store(seg, m_Targets[size_t(seg.targets[k])], seg.values[k]) || any;
            return any;
        }
    }
    stmt.Reset();
    stmt.BindText(1, seg.keyword);
    for (size_t k = 0; k < order.size(); ++k)
        stmt.Bind(int(k) + 2, seg.values[size_t(seg.slot[size_t(order[k])])]);
    const int rc = stmt.Step();
    stmt.Reset();
    return rc == SQLITE_DONE ? true : Check(rc);
}

bool CKeywordImporter::ImportRow(const QStringList& values) {
    if (values.size() != qsizetype(m_Columns.size()) || m_bFailed || !m_Db.IsOpen())
        return false;
    bool any = false;
    // Columns left of the keyword column go to the empty keyword, one by one.
    Segment seg;
    for (size_t i = 0; i < m_Columns.size() && !m_bFailed; ++i) {
        const Column& c = m_Columns[i];
        if (c.kind == Skip)
            continue;
        const QString v = values[qsizetype(i)].trimmed();
        switch (c.kind) {
        case KeywordColumn:
            any = Flush(seg) || any;
            seg = Segment();
            seg.keyword = CleanImportKeyword(v);
            if (m_bGather && !seg.keyword.isEmpty() && seg.keyword.size() <= 255)
                seg.gathered = true;
            else if (m_Db.SetKeywordValue(seg.keyword, KwdbColumns::Keyword, seg.keyword))
                any = true;
            else
                Check(sqlite3_extended_errcode(m_Db.m_Database.Handle()));
            break;
        case Month:
            if (v.isEmpty() || c.target.isEmpty() || !EnsureColumn(c.target, QStringLiteral("INTEGER")))
                break;
            any = Store(seg, c.target, CDbValue::OfInteger(LeadingInteger(v))) || any;
            break;
        case Cpc: {
            if (v.isEmpty())
                break;
            if (!EnsureColumn(c.target, QStringLiteral("REAL"))) {
                // The row ends here, its stores so far kept.
                Flush(seg);
                return false;
            }
            if (v.contains(QLatin1String("&#")))
                break;
            QString number = v;
            number.replace(u',', u'.');
            KeepNumberCharacters(number);
            const auto value =
                ConvertForColumn(number.left(255), m_Db.m_ColumnTypes.value(m_Db.FindColumn(c.target)));
            if (value)
                any = Store(seg, c.target, *value) || any;
            break;
        }
        case Number: {
            const int index = m_Db.FindColumn(c.target);
            if (v.isEmpty() || index < 0)
                break;
            const auto value = ConvertForColumn(v.left(255), m_Db.m_ColumnTypes.value(index));
            if (value)
                any = Store(seg, c.target, *value) || any;
            break;
        }
        case IndexedCompetition: {
            if (v.isEmpty() || m_Db.FindColumn(c.target) < 0)
                break;
            const std::optional<double> number = ParseNumber(v);
            if (number)
                any = Store(seg, c.target, CDbValue::OfReal(*number / 100.0)) || any;
            break;
        }
        case Skip:
            break;
        }
    }
    any = Flush(seg) || any;
    return any && !m_bFailed;
}
