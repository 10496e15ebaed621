#pragma once

#include <QFont>
#include <QString>
#include <QStringView>

// A list's font as the settings store keeps it: the fields of the Windows
// logical font record, one entry each ("Font lfHeight" ... "Font lfFaceName").
class CListFont {
public:
    qint32 m_lfHeight;
    qint32 m_lfWidth;
    qint32 m_lfEscapement;
    qint32 m_lfOrientation;
    qint32 m_lfWeight;
    qint32 m_lfItalic;
    qint32 m_lfUnderline;
    qint32 m_lfStrikeOut;
    qint32 m_lfCharSet;
    qint32 m_lfOutPrecision;
    qint32 m_lfClipPrecision;
    qint32 m_lfQuality;
    qint32 m_lfPitchAndFamily;
    QString m_strFaceName;

    // The defaults of the settings key table (Arial, 12 pixels, weight 800).
    CListFont();

    // Reads the 14 entries of the profile section. A stored face name longer
    // than a logical font allows (31 characters) cannot come from the font
    // dialog: the stored record is then not used and the defaults come back.
    static CListFont Read(QStringView profile);
    // Writes the 14 entries and "Font Color" in one rewrite.
    bool Write(QStringView profile, qint32 fontColor) const;

    // The font on this desktop. A negative height is the character height in
    // pixels, a positive one the cell height (character plus internal
    // leading), 0 keeps the base font's size. Rotation, character set and
    // precision fields have no meaning for list text and are only kept.
    QFont ToQFont(const QFont& base = QFont()) const;
    // The record for a font chosen on this desktop (the height as a negative
    // pixel count).
    static CListFont FromQFont(const QFont& font);

    bool operator==(const CListFont&) const = default;
};
