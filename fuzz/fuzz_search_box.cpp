// Arbitrary text in the keyword database's search box: the filter it
// builds, the placeholders of the condition ("{UITEXT:...}", "[TODAY-N]"),
// the LIKE patterns, and the query itself on a small database. A plain text
// must find the keyword that is that very text.
#include "FuzzKwdbWorkspace.h"
#include "core/kwdb/CKeywordDatabase.h"
#include "core/kwdb/CKeywordDbViewCore.h"
#include "core/kwdb/CLikePattern.h"
#include "core/kwdb/DataSource.h"
#include "core/kwdb/ImportText.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct Workspace {
    Workspace() {
        dir = MakeKwdbFuzzFolder(QStringLiteral("search"));
        db.m_bRememberPath = false;
        db.m_fnPrompt = [](const QString&, const QString&, QString& answer) {
            answer = QStringLiteral("shoes");
            return true;
        };
        Check(db.CreateKeywordDatabase(dir->filePath(QStringLiteral("search.sqlite"))));
        for (const char* k : {"red shoes", "blue suede shoes", "[x] shoes", "it's 100%", "a_b"})
            Check(db.SetKeywordValue(QString::fromUtf8(k), KwdbColumns::Keyword, QString::fromUtf8(k)));
        db.RecountKeywords();
    }
    std::unique_ptr<QTemporaryDir> dir;
    CKeywordDatabase db;
};

Workspace& Space() {
    static Workspace w;
    return w;
}

// Texts the search box reads as they stand: no pattern, no or/and, no
// placeholder, no control character (a keyword never holds a line break),
// no edge the store trims.
bool IsPlainSearch(const QString& text) {
    if (text.isEmpty() || text.size() > 200 || text.trimmed() != text)
        return false;
    for (QChar c : text)
        if (c == u'%' || c == u'|' || c == u'+' || c == u'{' || c.unicode() < 0x20 || c.unicode() == 0x7F ||
            c.isSurrogate() || c.unicode() == 0xFFFD || c.unicode() == 0xFEFF)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Workspace& w = Space();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    QString expanded = text;
    ExpandQueryTemplateText(
        expanded,
        [](const QString&, const QString&, QString& answer) {
            answer = QStringLiteral("a");
            return true;
        },
        QDate(2024, 2, 29));

    CLikePattern pattern;
    const qsizetype half = text.size() / 2;
    if (pattern.Compile(QStringView(text).left(half)))
        pattern.Match(QStringView(text).mid(half));

    CKeywordDbViewCore view(w.db);
    QString message;
    view.ApplySearch(text, QStringLiteral("Avg Search Volume"), true, &message);
    const int rows = qMin(view.GetItemCount(), 10);
    for (int r = 0; r < rows; ++r)
        view.GetCellText(r, KwdbColumns::Keyword);

    if (IsPlainSearch(text) && QString::fromUtf8(text.toUtf8()) == text) {
        // The keyword that is the search text itself is found.
        const bool added = w.db.SetKeywordValue(text, KwdbColumns::Keyword, text);
        if (added) {
            w.db.RecountKeywords();
            Check(view.ApplySearch(text, QStringLiteral("None"), false, &message));
            bool found = false;
            for (int r = 0; r < view.GetItemCount() && !found; ++r)
                found =
                    w.db.GetKeywordCellText(r, KwdbColumns::Keyword).compare(text, Qt::CaseInsensitive) == 0;
            Check(found);
            w.db.DeleteKeywords({text});
        }
    }
    return 0;
}
