#pragma once

#include <QColor>
#include <QStringView>

// The six row colours of a list, as the settings store keeps them: 32-bit
// colour references laid out 0x00BBGGRR. A row with an even index (the first,
// third... row) takes the "Odd" pair, a row with an odd index the "Even" pair.
// The special pair is kept with the others but no row is drawn with it.
class CListColors {
public:
    qint32 m_crRowTextOdd;
    qint32 m_crRowTextEven;
    qint32 m_crRowTextSpecial;
    qint32 m_crRowBackOdd;
    qint32 m_crRowBackEven;
    qint32 m_crRowBackSpecial;

    // The defaults of the settings key table.
    CListColors();

    // Reads the six entries of the profile section (defaults for missing ones).
    static CListColors Read(QStringView profile);
    // Writes all six in one rewrite; false when the profile name is empty or
    // the store cannot be written.
    bool Write(QStringView profile) const;

    static QColor ToQColor(qint32 colorRef);
    static qint32 FromQColor(const QColor& color);

    QColor RowBack(int row) const { return ToQColor((row & 1) ? m_crRowBackEven : m_crRowBackOdd); }
    QColor RowText(int row) const { return ToQColor((row & 1) ? m_crRowTextEven : m_crRowTextOdd); }

    bool operator==(const CListColors&) const = default;
};
