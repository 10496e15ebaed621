// Arbitrary bytes as a keyword-planner export: the whole import reader (byte
// order marks, UTF-8 and UTF-16, line and field splitting, header search,
// month and planner columns, value conversion) into a fresh database, then
// the same file again, then every cell of the first rows read back through
// the view's query.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "FuzzKwdbWorkspace.h"
#include "core/kwdb/CKeywordDatabase.h"
#include "core/kwdb/CKeywordImporter.h"
#include "core/kwdb/DataSource.h"
#include "core/kwdb/ImportText.h"

namespace {

struct Workspace {
    Workspace() {
        dir = MakeKwdbFuzzFolder(QStringLiteral("kwdb"));
        db.m_bRememberPath = false;
        database = dir->filePath(QStringLiteral("fuzz.sqlite"));
        input = dir->filePath(QStringLiteral("input.csv"));
    }
    std::unique_ptr<QTemporaryDir> dir;
    CKeywordDatabase db;
    QString database;
    QString input;
};

Workspace& Space() {
    static Workspace w;
    return w;
}

// How many columns of the export's header name the keyword column.
int KeywordColumns(CKeywordDatabase& db, const QString& path) {
    QFile file(path);
    Check(file.open(QIODevice::ReadOnly));
    CImportLineReader reader(db.ColumnNames());
    CProgressTicker ticker(nullptr, 1);
    ReadImportLines(file, ticker, [&](QStringView line) {
        return reader.Read(line) != CImportLineReader::Line::Header;
    });
    return CKeywordImporter::KeywordColumnCount(db.ColumnNames(), reader.Headers());
}

int TableRows(CKeywordDatabase& db) {
    int count = -1;
    Check(CountTableRows(db.SqliteFile(), QStringLiteral("Keywords"), count) == KwdbStatus::Ok);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Workspace& w = Space();
    CKeywordDatabase& db = w.db;
    // A fresh database per input, so each input gives the same result alone.
    Check(db.CreateKeywordDatabase(w.database));
    db.m_strFilter.clear();
    {
        QFile f(w.input);
        Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Check(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    const qsizetype lines =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).count('\n') + 1;

    QString message;
    const int stored = db.ImportCsvFile(w.input, message, QStringLiteral("2020"));
    Check(stored >= 0 && stored <= lines);
    Check(db.m_nTotalRows == TableRows(db));
    // Every new row came from a row the import counted, one per keyword
    // column of the header.
    Check(db.m_nTotalRows <= stored * KeywordColumns(db, w.input));

    if (message.isEmpty() && db.m_nTotalRows > 0) {
        // All rows shown, in the table's order.
        Check(db.SetFilter(QString()));
        Check(db.m_nShownRows == db.m_nTotalRows);
        const int rows = qMin(db.m_nShownRows, 50);
        for (int r = 0; r < rows; ++r)
            for (const QString& column : db.m_Columns)
                db.GetKeywordCellText(r, column);
        Check(db.GetKeywordCellText(db.m_nShownRows, KwdbColumns::Keyword).isEmpty());

        // The same export again only updates: no row is added.
        const int total = db.m_nTotalRows;
        QString again;
        db.ImportCsvFile(w.input, again, QStringLiteral("2020"));
        Check(again.isEmpty() || again.endsWith(QLatin1String("Contains only one column.")));
        Check(db.m_nTotalRows == total);
    }
    return 0;
}
