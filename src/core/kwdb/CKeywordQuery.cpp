/*
 * Reads a read-only SELECT over one table through a keyset. Open checks the statement's shape with
 * FindTopLevelWord. It then runs a rowid-only copy of the statement to collect every row id, and
 * prepares a second statement that fetches the projection for one rowid. ReadField binds the id of
 * the requested row, copies that whole row into a cache, and serves further cells of the same row
 * from the cache until this connection's total change count moves. Open always calls Close first,
 * so a reopened or failed query starts with no keyset, names or cache.
 */
#include "core/kwdb/CKeywordQuery.h"

#include "core/kwdb/CSqliteDatabase.h"
#include "core/util/CaseFold.h"

#include <sqlite3.h>

namespace {

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80;
}

// Index just past a quoted text or name that opens at `i`.
qsizetype SkipQuoted(QStringView s, qsizetype i) {
    const char16_t open = s[i].unicode();
    // Example: for 'it''s' opened at 0, the doubled quote at 3 is stepped over and the result is
    // 7, just past the closing quote.
    const char16_t close = open == u'[' ? u']' : open;
    for (qsizetype j = i + 1; j < s.size(); ++j) {
        if (s[j] == close) {
            // A doubled quote stands for itself; brackets cannot be doubled.
            if (close != u']' && j + 1 < s.size() && s[j + 1] == close) {
                ++j;
                continue;
            }
            return j + 1;
        }
    }
    // An unclosed quote runs to the end of the text, so nothing after it is searched.
    return s.size();
}

bool IsDateType(const QString& declType) {
    // Only the declared type decides: "DATETIME" or "Timestamp" both mark a date column.
    const QString t = AsciiCase::Lower(declType);
    return t.contains(u"date") || t.contains(u"time");
}

} // namespace

// Example: in "SELECT (SELECT 1 FROM t) FROM u" the inner FROM lies at depth 1 and is passed over,
// so the search for FROM returns 25.
qsizetype FindTopLevelWord(QStringView sql, QStringView word, qsizetype from) {
    int depth = 0;
    qsizetype i = qMax<qsizetype>(from, 0);
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            i = SkipQuoted(sql, i);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'(') {
            ++depth;
            ++i;
        } else if (c == u')') {
            --depth;
            ++i;
        } else if (depth == 0 && (i == 0 || !IsWordChar(sql[i - 1])) && i + word.size() <= n &&
                   AsciiCase::Equal(sql.mid(i, word.size()), word) &&
                   (i + word.size() == n || !IsWordChar(sql[i + word.size()]))) {
            return i;
        } else {
            ++i;
        }
    }
    return -1;
}

int CKeywordQuery::Open(const QString& statement) {
    Close();
    m_strError.clear();
    // Every refusal records its reason, closes the query and returns -7, so a failed Open leaves
    // nothing open.
    auto fail = [this](const QString& why) {
        m_strError = why;
        Close();
        return -7;
    };
    if (!m_pDb || !m_pDb->IsOpen())
        return fail(QStringLiteral("the database is not open"));

    const QStringView s(statement);
    qsizetype i = 0;
    while (i < s.size() && s[i].isSpace())
        ++i;
    // The six characters after any leading white space must read SELECT, in any ASCII case.
    if (FindTopLevelWord(s.mid(i, 6), u"SELECT") != 0)
        return fail(QStringLiteral("the query must be a SELECT statement"));
    // The search for FROM starts after SELECT and stays at top level, so a FROM inside a subquery
    // or a quoted text in the projection is skipped.
    const qsizetype from = FindTopLevelWord(s, u"FROM", i + 6);
    if (from < 0)
        return fail(QStringLiteral("the query names no table"));
    const QString projection = s.mid(i + 6, from - i - 6).trimmed().toString();
    // The projection is later pasted into a statement that reads a single rowid. For that reason
    // it cannot be empty or open with DISTINCT.
    if (projection.isEmpty() || FindTopLevelWord(projection, u"DISTINCT") == 0)
        return fail(QStringLiteral("the query must select rows of one table"));
    const QStringView rest = s.mid(from + 4);
    qsizetype t = 0;
    while (t < rest.size() && rest[t].isSpace())
        ++t;
    // A quoted table name is kept whole with its quotes, and otherwise a run of word characters is
    // taken. So "FROM [my table] WHERE" gives "[my table]", which the row statement can reuse as
    // it stands.
    qsizetype tEnd = t;
    if (tEnd < rest.size() && (rest[tEnd] == u'[' || rest[tEnd] == u'"' || rest[tEnd] == u'`'))
        tEnd = SkipQuoted(rest, tEnd);
    else
        while (tEnd < rest.size() && IsWordChar(rest[tEnd]))
            ++tEnd;
    const QString table = rest.mid(t, tEnd - t).toString();
    if (table.isEmpty())
        return fail(QStringLiteral("the query names no table"));

    // Without an ordering of its own the query lists the rows in the
    // table's order (insertion order), not in the order of whatever index
    // the engine would rather read.
    QString keySql = QStringLiteral("SELECT rowid FROM") + rest.toString();
    // "rest" starts just after FROM and keeps its leading space. So "... FROM t WHERE x" becomes
    // "SELECT rowid FROM t WHERE x ORDER BY rowid".
    if (FindTopLevelWord(rest, u"ORDER") < 0 && FindTopLevelWord(rest, u"LIMIT") < 0 &&
        FindTopLevelWord(rest, u"GROUP") < 0)
        keySql = keySql.trimmed() + QStringLiteral(" ORDER BY rowid");
    CSqliteStatement keys;
    if (m_pDb->Prepare(keySql, keys) != SQLITE_OK)
        return fail(m_pDb->ErrorText());
    if (m_pDb->Prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(projection, table), m_Row,
                       true) != SQLITE_OK)
        return fail(m_pDb->ErrorText());
    // The engine judges both statements, so a write hidden in the projection or the clauses is
    // refused.
    if (!keys.IsReadOnly() || !m_Row.IsReadOnly())
        return fail(QStringLiteral("the query may only read"));

    int rc;
    // The full keyset is read here at once, and GetRecordCount is its size.
    while ((rc = keys.Step()) == SQLITE_ROW)
        m_Keys.push_back(keys.ColumnInt64(0));
    if (rc != SQLITE_DONE) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(m_pDb->Handle()));
        m_pDb->SetError(why);
        return fail(why);
    }
    // Names and date flags come from the row statement, so they follow the projection and not the
    // keyset query.
    for (int c = 0; c < m_Row.ColumnCount(); ++c) {
        m_Names << m_Row.ColumnName(c);
        m_DateColumn.push_back(IsDateType(m_Row.ColumnDeclType(c)));
    }
    m_strSQL = statement;
    m_bOpen = true;
    return 0;
}

void CKeywordQuery::Close() {
    m_bOpen = false;
    m_Keys.clear();
    // Clearing alone would keep the capacity of a keyset that may hold millions of ids.
    m_Keys.shrink_to_fit();
    m_Names.clear();
    m_DateColumn.clear();
    m_Row.Finalize();
    m_nCachedRow = -1;
    m_Cached.clear();
    m_strSQL.clear();
}

int CKeywordQuery::ReadField(int column, int row, CDbField& out) {
    if (!m_bOpen || row < 0 || column < 0 || !m_pDb->IsOpen())
        return -1;
    if (size_t(row) >= m_Keys.size())
        return -9;
    // A row read before this connection changed the table is read again.
    const qint64 changes = sqlite3_total_changes64(m_pDb->Handle());
    // The cache holds only while both the row and the connection's change count are unchanged. An
    // UPDATE through this connection makes even the same row be read again.
    if (m_nCachedRow != row || m_nCachedChanges != changes) {
        // The cache is dropped before stepping, so a failed read leaves no stale row behind.
        m_nCachedRow = -1;
        m_Cached.clear();
        m_Row.Reset();
        m_Row.BindInt64(1, m_Keys[size_t(row)]);
        const int rc = m_Row.Step();
        // A rowid deleted since Open steps to no row and yields -9.
        if (rc == SQLITE_ROW) {
            // The whole row at once: a view asks for its cells one by one.
            const int n = m_Row.ColumnCount();
            m_Cached.reserve(size_t(n));
            for (int c = 0; c < n; ++c) {
                m_Cached.push_back(m_Row.ReadField(c));
                m_Cached.back().dateColumn = size_t(c) < m_DateColumn.size() && m_DateColumn[size_t(c)];
            }
            m_nCachedRow = row;
            m_nCachedChanges = changes;
        }
        // Reset at once so that no read stays open between two calls.
        m_Row.Reset();
        if (rc != SQLITE_ROW)
            return -9;
    }
    if (size_t(column) >= m_Cached.size())
        return -9;
    out = m_Cached[size_t(column)];
    return 0;
}
