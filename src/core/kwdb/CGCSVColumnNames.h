#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The keyword planner's column names by language: one list per column
// position of its export, each holding the names that position has in the
// export variants, English first.
class CGCSVColumnNames {
public:
    bool IsEmpty() const { return m_Positions.isEmpty(); }
    void Clear() { m_Positions.clear(); }

    // Reads the column-name text: one comma-separated line per export
    // variant; lines starting with ";" name a language and are skipped; the
    // first line fixes the number of positions and a later line with another
    // count is skipped. Each name is cut after its first colon, ASCII or
    // fullwidth (the colon stays), and trimmed.
    void Load(const QString& text);

    // True when the header, cut after its first colon, equals ignoring case
    // one of the names of the canonical name's position. That position is the
    // one whose first name is the canonical name, or failing that the first
    // one that lists it at all ("Keywords" is listed after "Keyword").
    bool IsColumnAlias(const QString& header, const QString& canonical) const;

    const QList<QStringList>& Positions() const { return m_Positions; }

    // The built-in column-name text (UTF-8 with a byte-order mark, CR LF lines).
    static QByteArray BuiltInText();

private:
    QList<QStringList> m_Positions;
};

// Fills the table from the built-in text.
void LoadColumnNames(CGCSVColumnNames& names);

// Cuts a header or name after its first ":" or fullwidth "：", keeping the colon.
QString CutAfterColon(const QString& name);
