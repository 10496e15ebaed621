// Arbitrary bytes as a keyword database file: opening it, counting, showing
// and searching its rows, sorting, importing a small export into it and
// deleting a keyword must end in a clear refusal or work; never a crash.
#include "FuzzKwdbWorkspace.h"
#include "core/kwdb/CKeywordDatabase.h"
#include "core/kwdb/CKeywordDbViewCore.h"
#include "core/kwdb/DataSource.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Built once per process through Space. It holds the scratch folder, the database path and a small
// export used by every input.
struct Workspace {
    Workspace() {
        dir = MakeKwdbFuzzFolder(QStringLiteral("kwdb-open"));
        database = dir->filePath(QStringLiteral("fuzz.sqlite"));
        csv = dir->filePath(QStringLiteral("add.csv"));
        QFile f(csv);
        Check(f.open(QIODevice::WriteOnly));
        f.write("Keyword\tAvg. monthly searches\tSearches: Jan 2024\nred shoes\t10\t5\n");
    }
    std::unique_ptr<QTemporaryDir> dir;
    QString database;
    QString csv;
};

Workspace& Space() {
    static Workspace w;
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Workspace& w = Space();
    // Removing the SQLite side files along with the database keeps a journal or WAL from an
    // earlier input out of the new file.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(w.database + QLatin1String(suffix));
    {
        QFile f(w.database);
        Check(f.open(QIODevice::WriteOnly));
        Check(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    // A fresh database object for each input. Every prompt is answered with "x" and true, so no
    // input waits for a reply.
    CKeywordDatabase db;
    db.m_bRememberPath = false;
    db.m_fnPrompt = [](const QString&, const QString&, QString& answer) {
        answer = QStringLiteral("x");
        return true;
    };
    // A refused open must leave the database closed; nothing else runs on it.
    if (!db.OpenKeywordDatabase(w.database)) {
        Check(!db.IsOpen());
        return 0;
    }
    CKeywordDbViewCore view(db);
    QString message;
    view.ApplySearch(QString(), QStringLiteral("None"), false, &message);
    const int rows = qMin(view.GetItemCount(), 20);
    for (int r = 0; r < rows; ++r)
        for (const QString& column : db.m_Columns)
            view.GetCellText(r, column);
    // An or-pattern search, then a sort on the last column, run the query paths against whatever
    // tables the bytes hold.
    view.ApplySearch(QStringLiteral("shoes|a"), QStringLiteral("Original Order"), true, &message);
    if (!db.m_Columns.isEmpty())
        view.SortOnHeader(db.m_Columns.last(), false, &message);
    QString importMessage;
    db.ImportCsvFile(w.csv, importMessage, QStringLiteral("2024"));
    db.DeleteKeywords({QStringLiteral("red shoes")});
    // Closing before returning releases the file before the next input removes it.
    CloseKeywordDatabase(db);
    return 0;
}
