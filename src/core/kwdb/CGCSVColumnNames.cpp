/*
 * Builds and queries the table of export column names. Load splits the text into lines and each
 * line into names, and appends every name to the list of its column position, so one list gathers
 * that column's names across all variants. IsColumnAlias first picks the position of a canonical
 * name, then compares a header against every name there. BuiltInText reads the embedded resource,
 * and LoadColumnNames strips its UTF-8 byte-order mark before handing the text to Load.
 */
#include "core/kwdb/CGCSVColumnNames.h"

#include "core/util/CaseFold.h"

#include <QFile>

// Outside any namespace, as the resource initialiser requires.
static void InitKwdbResources() {
    Q_INIT_RESOURCE(kwdb);
}

// The first colon of either width ends the name, so "Searches: Jan" becomes "Searches:". A name
// without a colon comes back whole.
QString CutAfterColon(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i)
        if (name[i] == u':' || name[i] == u'\uFF1A')
            return name.left(i + 1);
    return name;
}

void CGCSVColumnNames::Load(const QString& text) {
    m_Positions.clear();
    // -1 means no line has been kept yet. The first line that is not skipped sets the count and
    // creates one empty list per position.
    qsizetype count = -1;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A byte-order mark that is still in the text is dropped here, so it cannot become part of
        // the first name.
        if (line.startsWith(u'\uFEFF'))
            line = line.mid(1);
        if (line.startsWith(u';'))
            continue;
        const QList<QStringView> names = line.split(u',');
        if (count < 0) {
            count = names.size();
            for (qsizetype i = 0; i < count; ++i)
                m_Positions.append(QStringList());
        } else if (names.size() != count) {
            continue;
        }
        for (qsizetype i = 0; i < count; ++i)
            m_Positions[i].append(CutAfterColon(names[i].toString()).trimmed());
    }
}

bool CGCSVColumnNames::IsColumnAlias(const QString& header, const QString& canonical) const {
    const QStringList* position = nullptr;
    // First pass: a position whose first (English) name is the canonical name wins over any
    // position that only lists it further on.
    for (const QStringList& names : m_Positions) {
        if (!names.isEmpty() && AsciiCase::Equal(names.first(), canonical)) {
            position = &names;
            break;
        }
    }
    // Second pass, only when the first found nothing: the first position that holds the name
    // anywhere in its list.
    for (qsizetype i = 0; !position && i < m_Positions.size(); ++i)
        for (const QString& name : m_Positions[i])
            if (AsciiCase::Equal(name, canonical)) {
                position = &m_Positions[i];
                break;
            }
    if (!position)
        return false;
    // The header is cut the same way the names were cut on load, so "Searches: Jan 2020" matches
    // the stored "Searches:".
    const QString cut = CutAfterColon(header);
    for (const QString& name : *position)
        if (AsciiCase::Equal(name, cut))
            return true;
    return false;
}

QByteArray CGCSVColumnNames::BuiltInText() {
    // The resource must be registered before its path can be opened. An empty array is returned
    // when it cannot be opened.
    InitKwdbResources();
    QFile f(QStringLiteral(":/kwdb/ColumnNames.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void LoadColumnNames(CGCSVColumnNames& names) {
    QByteArray bytes = CGCSVColumnNames::BuiltInText();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    names.Load(QString::fromUtf8(bytes));
}
