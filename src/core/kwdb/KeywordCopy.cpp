/*
 * Copies a keyword database, file or server, into a new file or server database with the same
 * columns, rows and SID counter. CopyKeywordDatabase opens the source, refuses an existing target
 * unless replacing, creates the target and adds the source's columns to it. It then reads every
 * row through the source backend and writes it inside one transaction, either as a PostgreSQL COPY
 * stream or as prepared SQLite inserts. ReadLastSid carries the source's last SID over to the
 * target. A file target is built under a temporary name and renamed into place only after the
 * commit.
 */
#include "core/kwdb/KeywordCopy.h"

#include "core/kwdb/CKeywordDatabase.h"
#include "core/kwdb/CKeywordQuery.h"
#include "core/kwdb/CPgKeywordBackend.h"
#include "core/kwdb/DataSource.h"
#include "core/kwdb/KeywordAddress.h"
#include "core/util/IProgressSink.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <sqlite3.h>

namespace {

// A server backend keeps its own counter, while a file keeps it in sqlite_sequence. When that
// table does not exist yet, Prepare fails and the result is 0 with success. When the table has no
// Keywords row, the result is also 0.
bool ReadLastSid(CKeywordDatabase& db, qint64& last) {
    last = 0;
    if (auto* pg = dynamic_cast<CPgKeywordBackend*>(db.m_pBackend.get()))
        return pg->ReadSidCounter(last);
    CSqliteDatabase* file = db.SqliteFile();
    CSqliteStatement stmt;
    if (!file || file->Prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'Keywords'"), stmt) !=
        SQLITE_OK)
        return true; // no row handed out yet
    if (stmt.Step() == SQLITE_ROW)
        last = stmt.ColumnInt64(0);
    return true;
}

// Writes one field in COPY's text format, where tab ends a field and newline ends a row, so these,
// carriage return and backslash are escaped inside text. Any kind other than integer, real or text
// becomes \N, the NULL marker. Reals keep 17 significant digits, so they read back as the same
// double; 0.1 is written as 0.10000000000000001.
void AppendCopyField(QByteArray& line, const CDbField& f) {
    switch (f.kind) {
    case CDbField::Integer:
        line += QByteArray::number(f.i);
        break;
    case CDbField::Real:
        line += QByteArray::number(f.d, 'g', 17);
        break;
    case CDbField::Text: {
        const QByteArray utf8 = f.text.toUtf8();
        for (char c : utf8) {
            if (c == '\\')
                line += "\\\\";
            else if (c == '\t')
                line += "\\t";
            else if (c == '\n')
                line += "\\n";
            else if (c == '\r')
                line += "\\r";
            else
                line += c;
        }
        break;
    }
    default:
        line += "\\N";
    }
}

} // namespace

bool CopyKeywordDatabase(const QString& from, const QString& to, bool replace, IProgressSink* progress,
                         QString& why, qint64& rows) {
    rows = 0;
    CKeywordDatabase source;
    source.m_bRememberPath = false;
    if (!KeywordAddress::IsServerAddress(from) && !QFileInfo(from).isFile()) {
        why = QStringLiteral("%1: no such database").arg(from);
        return false;
    }
    if (!source.OpenKeywordDatabase(from)) {
        why = QStringLiteral("%1: cannot open the keyword database (%2)").arg(from, source.m_strLastError);
        return false;
    }
    const bool toServer = KeywordAddress::IsServerAddress(to);
    if (toServer) {
        if (!KeywordAddress::CheckServerAddress(to, why))
            return false;
        // A negative result means it could not tell; a positive one means a keyword table is
        // already there.
        const int there = CPgKeywordBackend::HasKeywordTable(to, QString(), why);
        if (there < 0)
            return false;
        if (there > 0 && !replace) {
            why = QStringLiteral("%1: the database holds a keyword table (use --force to replace it)")
                      .arg(KeywordAddress::DisplayName(to));
            return false;
        }
    } else if (QFileInfo::exists(to) && (!replace || QFileInfo(to).isDir())) {
        // A directory is refused even with replace, since the finished file is renamed over this
        // path.
        why = QStringLiteral("%1: file exists (use --force to replace it)").arg(to);
        return false;
    }

    // A file is made beside the target and renamed over it when complete.
    QString target = to;
    if (!toServer) {
        // The QTemporaryFile only reserves a unique name beside the target. It removes its file
        // when this block ends, and CreateKeywordDatabase then makes the database at that name.
        QTemporaryFile temp(to + QStringLiteral(".XXXXXX"));
        if (!temp.open()) {
            why = QStringLiteral("%1: %2").arg(to, temp.errorString());
            return false;
        }
        target = temp.fileName();
    }
    CKeywordDatabase dest;
    dest.m_bRememberPath = false;
    // Every failure after the target is created comes through here. The target is closed, and a
    // file target is deleted along with any -journal or -wal file, so no partial copy stays beside
    // the real one.
    auto fail = [&](const QString& text) {
        why = text;
        dest.m_strLastError.clear();
        CloseKeywordDatabase(dest);
        if (!toServer) {
            for (const char* suffix : {"", "-journal", "-wal"})
                QFile::remove(target + QLatin1String(suffix));
        }
        return false;
    };
    if (!dest.CreateKeywordDatabase(target))
        return fail(QStringLiteral("%1: %2").arg(to, dest.m_strLastError));
    // Each source column is added with its declared type. value() gives an empty type when a
    // column has no type entry.
    for (qsizetype c = 0; c < source.m_Columns.size(); ++c)
        if (!dest.AddColumnIfMissing(source.m_Columns[c], source.m_ColumnTypes.value(c)))
            return fail(QStringLiteral("%1: cannot add the column \"%2\" (%3)")
                            .arg(to, source.m_Columns[c],
                                 dest.m_pBackend->ErrorText()));
    // The target's columns in the source's order.
    std::vector<int> map;
    // map[c] is the source index of the target's c-th column. It is negative when the source lacks
    // that column, and such a field stays null.
    for (const QString& name : dest.m_Columns)
        map.push_back(source.FindColumn(name));

    qint64 lastSid = 0;
    if (!ReadLastSid(source, lastSid))
        return fail(QStringLiteral("%1: cannot read the SID counter").arg(from));
    // A failed filter only matters when the source holds rows; an empty source just copies
    // nothing. m_nShownRows is the number of rows the loops below read.
    if (!source.SetFilter(QStringLiteral("All Keywords")) && source.m_nTotalRows > 0)
        return fail(QStringLiteral("%1: %2").arg(from, source.m_strLastError));
    const qint64 total = source.m_nShownRows;
    // At least 1, so that an empty copy still has a range to complete.
    CProgressTicker ticker(progress, qMax<qint64>(total, 1), QStringLiteral("Copying Keywords"));

    QString names;
    for (qsizetype c = 0; c < dest.m_Columns.size(); ++c)
        names += (c ? QStringLiteral(", ") : QString()) + PgIdentifier(dest.m_Columns[c]);

    std::vector<CDbField> row(map.size());
    // A nonzero ReadField result stops the copy, reported as the row having changed while it was
    // copied.
    auto readRow = [&](qint64 r) {
        for (size_t c = 0; c < map.size(); ++c) {
            row[c] = CDbField();
            if (map[c] >= 0 && source.m_pBackend->ReadField(map[c], r, row[c]) != 0)
                return false;
        }
        return true;
    };

    if (auto* pg = dynamic_cast<CPgKeywordBackend*>(dest.m_pBackend.get())) {
        CPgConnection& conn = pg->Connection();
        // The COPY and the SID counter are written in one transaction, so both are committed
        // together or not at all.
        if (!conn.Run(QStringLiteral("BEGIN")) ||
            !conn.CopyBegin(QStringLiteral("COPY \"Keywords\" (%1) FROM STDIN").arg(names)))
            return fail(QStringLiteral("%1: %2").arg(to, conn.ErrorText()));
        QByteArray buffer;
        for (qint64 r = 0; r < total; ++r) {
            if (!readRow(r)) {
                conn.CopyEnd(QStringLiteral("copy stopped"));
                return fail(QStringLiteral("%1: a row changed while it was copied").arg(from));
            }
            for (size_t c = 0; c < row.size(); ++c) {
                if (c)
                    buffer += '\t';
                AppendCopyField(buffer, row[c]);
            }
            buffer += '\n';
            // Rows are sent in blocks of about 1 MB. A failed send leaves the loop, and the checks
            // after it report the error.
            if (buffer.size() >= (1 << 20)) {
                if (!conn.CopyPut(buffer))
                    break;
                buffer.clear();
            }
            // Progress moves every 1024 rows: at r = 0, 1024, 2048 and so on.
            if ((r & 1023) == 0)
                ticker.Step(r);
        }
        if (!conn.CopyPut(buffer) || !conn.CopyEnd() || !pg->WriteSidCounter(lastSid) ||
            !conn.Run(QStringLiteral("COMMIT"))) {
            const QString text = conn.ErrorText();
            // The error text is taken first so that the rollback cannot replace it. The rollback
            // runs only while a transaction is still open.
            if (conn.InTransaction())
                conn.Run(QStringLiteral("ROLLBACK"));
            return fail(QStringLiteral("%1: %2").arg(to, text));
        }
    } else {
        CSqliteDatabase& file = *dest.SqliteFile();
        QString params;
        // Numbered placeholders in the column list's order, for example "?1, ?2, ?3" for three
        // columns.
        for (size_t c = 0; c < map.size(); ++c)
            params += (c ? QStringLiteral(", ?") : QStringLiteral("?")) + QString::number(c + 1);
        CSqliteStatement insert;
        if (file.Exec(QStringLiteral("BEGIN")) != SQLITE_OK ||
            file.Prepare(QStringLiteral("INSERT INTO [Keywords] (%1) VALUES (%2)").arg(names, params), insert) !=
                SQLITE_OK)
            return fail(QStringLiteral("%1: %2").arg(to, file.ErrorText()));
        for (qint64 r = 0; r < total; ++r) {
            if (!readRow(r))
                return fail(QStringLiteral("%1: a row changed while it was copied").arg(from));
            // Reset makes the statement steppable again, and every parameter is bound anew for
            // each row.
            insert.Reset();
            for (size_t c = 0; c < row.size(); ++c) {
                const CDbField& f = row[c];
                const int at = int(c) + 1;
                switch (f.kind) {
                case CDbField::Integer:
                    insert.BindInt64(at, f.i);
                    break;
                case CDbField::Real:
                    insert.BindDouble(at, f.d);
                    break;
                case CDbField::Text:
                    insert.BindText(at, f.text);
                    break;
                default:
                    insert.BindNull(at);
                }
            }
            if (insert.Step() != SQLITE_DONE)
                return fail(QStringLiteral("%1: %2").arg(to, file.ErrorText()));
            if ((r & 1023) == 0)
                ticker.Step(r);
        }
        insert.Finalize();
        // The counter of SIDs goes with the rows.
        if (file.Exec(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, %1) WHERE name = 'Keywords'")
                          .arg(lastSid)) != SQLITE_OK ||
            file.Exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT 'Keywords', %1 WHERE NOT "
                                     "EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'Keywords')")
                          .arg(lastSid)) != SQLITE_OK ||
            file.Exec(QStringLiteral("COMMIT")) != SQLITE_OK)
            return fail(QStringLiteral("%1: %2").arg(to, file.ErrorText()));
    }
    // Completes the bar even when the last row did not fall on a tick.
    ticker.Step(qMax<qint64>(total, 1));
    CloseKeywordDatabase(dest);
    // std::rename puts the finished file at `to`. When it fails, the copy is deleted and `to` is
    // left untouched.
    if (!toServer && std::rename(QFile::encodeName(target).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(target);
        why = QStringLiteral("%1: cannot rename the finished copy into place").arg(to);
        return false;
    }
    // `rows` is set only on success; every failure leaves it at 0.
    rows = total;
    return true;
}
