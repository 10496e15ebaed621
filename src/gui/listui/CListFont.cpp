/*
 * Converts a list's font between the settings store, where it is kept as the fields of a Windows
 * logical font record under a profile section, and a QFont for this desktop. Read fills a record
 * from the profile's entries, falling back to the constructor's defaults when the profile is empty
 * or the stored face name is too long. Write sends all fields with the font colour through
 * CListProfile, so they land in one rewrite. ToQFont maps height, pitch, family, weight, style
 * flags, quality and width onto a base font, and FromQFont builds a record from a font chosen on
 * this desktop.
 */
#include "gui/listui/CListFont.h"

#include "core/app/CSettingsStore.h"
#include "gui/listui/CListProfile.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

using namespace SettingsKeys;

namespace {

// Keeps outside values from asking the font engine for absurd sizes.
constexpr int kMaxPixelSize = 512;

// Pitch (low two bits) and family (high four bits) of the record.
constexpr int kFixedPitch = 1;
constexpr int kVariablePitch = 2;
enum Family { DontCare = 0, Roman = 1, Swiss = 2, Modern = 3, Script = 4, Decorative = 5 };
// Quality values that say something about smoothing.
constexpr int kNonAntialiased = 3;
constexpr int kAntialiased = 4;

// With no primary screen, 96 dots per inch is assumed so that point sizes still convert to pixels.
double ScreenDpiY() {
    if (const QScreen* s = QGuiApplication::primaryScreen())
        return s->logicalDotsPerInchY();
    return 96.0;
}

} // namespace

CListFont::CListFont()
    : m_lfHeight(FontHeight.def), m_lfWidth(FontWidth.def), m_lfEscapement(FontEscapement.def),
      m_lfOrientation(FontOrientation.def), m_lfWeight(FontWeight.def), m_lfItalic(FontItalic.def),
      m_lfUnderline(FontUnderline.def), m_lfStrikeOut(FontStrikeOut.def), m_lfCharSet(FontCharSet.def),
      m_lfOutPrecision(FontOutPrecision.def), m_lfClipPrecision(FontClipPrecision.def),
      m_lfQuality(FontQuality.def), m_lfPitchAndFamily(FontPitchAndFamily.def),
      m_strFaceName(FontFaceName.def.toString()) {}

CListFont CListFont::Read(QStringView profile) {
    CListFont f;
    // An empty profile names no section, so the defaults come back without touching the store.
    if (profile.isEmpty())
        return f;
    const QString face = CSettingsStore::Get(FontFaceName.In(profile));
    // The face name is checked before any field is assigned, so a rejected record leaves every
    // field at its default rather than a mix of stored and default values.
    if (face.size() > kFontFaceNameMaxChars)
        return f;
    f.m_strFaceName = face;
    f.m_lfHeight = CSettingsStore::Get(FontHeight.In(profile));
    f.m_lfWidth = CSettingsStore::Get(FontWidth.In(profile));
    f.m_lfEscapement = CSettingsStore::Get(FontEscapement.In(profile));
    f.m_lfOrientation = CSettingsStore::Get(FontOrientation.In(profile));
    f.m_lfWeight = CSettingsStore::Get(FontWeight.In(profile));
    f.m_lfItalic = CSettingsStore::Get(FontItalic.In(profile));
    f.m_lfUnderline = CSettingsStore::Get(FontUnderline.In(profile));
    f.m_lfStrikeOut = CSettingsStore::Get(FontStrikeOut.In(profile));
    f.m_lfCharSet = CSettingsStore::Get(FontCharSet.In(profile));
    f.m_lfOutPrecision = CSettingsStore::Get(FontOutPrecision.In(profile));
    f.m_lfClipPrecision = CSettingsStore::Get(FontClipPrecision.In(profile));
    f.m_lfQuality = CSettingsStore::Get(FontQuality.In(profile));
    f.m_lfPitchAndFamily = CSettingsStore::Get(FontPitchAndFamily.In(profile));
    return f;
}

bool CListFont::Write(QStringView profile, qint32 fontColor) const {
    // Builds a store entry from an integer key's name and value; the face name, a string, is built
    // on its own below.
    auto entry = [](const IntKey& k, qint32 v) { return CSettingsStore::Entry{k.key.toString(), v}; };
    // The answer is WriteEntries' answer, so an empty profile writes nothing and gives false.
    return CListProfile::WriteEntries(
        profile,
        {
            entry(FontHeight, m_lfHeight),
            entry(FontWidth, m_lfWidth),
            entry(FontEscapement, m_lfEscapement),
            entry(FontOrientation, m_lfOrientation),
            entry(FontWeight, m_lfWeight),
            entry(FontItalic, m_lfItalic),
            entry(FontUnderline, m_lfUnderline),
            entry(FontStrikeOut, m_lfStrikeOut),
            entry(FontCharSet, m_lfCharSet),
            entry(FontOutPrecision, m_lfOutPrecision),
            entry(FontClipPrecision, m_lfClipPrecision),
            entry(FontQuality, m_lfQuality),
            entry(FontPitchAndFamily, m_lfPitchAndFamily),
            CSettingsStore::Entry{FontFaceName.key.toString(), m_strFaceName.left(kFontFaceNameMaxChars)},
            entry(FontColor, fontColor),
        });
}

QFont CListFont::ToQFont(const QFont& base) const {
    QFont font(base);
    if (!m_strFaceName.isEmpty())
        font.setFamilies({m_strFaceName});
    // The family is the high nibble and the pitch the low two bits: 0x22 gives family 2 (SansSerif
    // hint) and pitch 2 (variable). Family 0 or an unknown value keeps the base font's style hint.
    switch ((m_lfPitchAndFamily >> 4) & 0xF) {
    case Roman:
        font.setStyleHint(QFont::Serif);
        break;
    case Swiss:
        font.setStyleHint(QFont::SansSerif);
        break;
    case Modern:
        font.setStyleHint(QFont::TypeWriter);
        break;
    case Script:
        font.setStyleHint(QFont::Cursive);
        break;
    case Decorative:
        font.setStyleHint(QFont::Decorative);
        break;
    default:
        break;
    }
    // Only the two known pitch values set fixed pitch; 0 or 3 keeps the base font's setting.
    if ((m_lfPitchAndFamily & 3) == kFixedPitch)
        font.setFixedPitch(true);
    else if ((m_lfPitchAndFamily & 3) == kVariablePitch)
        font.setFixedPitch(false);

    // The negation is done in 64 bits so the lowest qint32 does not overflow; -13 gives 13 pixels,
    // and -100000 is held at 512.
    if (m_lfHeight < 0) {
        font.setPixelSize(int(qBound(qint64(1), -qint64(m_lfHeight), qint64(kMaxPixelSize))));
    } else if (m_lfHeight > 0) {
        // A cell height: shrink the character size until the line fits it.
        const int cell = qMin(m_lfHeight, kMaxPixelSize);
        font.setPixelSize(cell);
        // The line is measured at the cell height and, if taller, the size is scaled once by
        // cell/lineHeight: cell 20 with a 23-pixel line gives round(400 / 23) = 17 pixels. The new
        // size is not measured again.
        const int lineHeight = QFontMetrics(font).height();
        if (lineHeight > cell)
            font.setPixelSize(qMax(1, int(std::lround(double(cell) * cell / lineHeight))));
    }
    // Values 1..1000 are taken as Qt weights directly (700 is Bold in both); 0 or less gives
    // Normal.
    if (m_lfWeight > 0)
        font.setWeight(QFont::Weight(qBound(1, m_lfWeight, 1000)));
    else
        font.setWeight(QFont::Normal);
    font.setItalic(m_lfItalic != 0);
    font.setUnderline(m_lfUnderline != 0);
    font.setStrikeOut(m_lfStrikeOut != 0);
    // Any other quality value keeps the base font's style strategy.
    if (m_lfQuality == kNonAntialiased)
        font.setStyleStrategy(QFont::NoAntialias);
    else if (m_lfQuality == kAntialiased)
        font.setStyleStrategy(QFont::PreferAntialias);
    // The width becomes a stretch percentage of the average character width at the size and weight
    // set above, so it must come last: width 6 against an average of 8 gives stretch 75, held
    // within 1..4000.
    if (m_lfWidth > 0) {
        const int average = QFontMetrics(font).averageCharWidth();
        if (average > 0)
            font.setStretch(int(qBound(qint64(1), qint64(m_lfWidth) * 100 / average, qint64(4000))));
    }
    return font;
}

CListFont CListFont::FromQFont(const QFont& font) {
    CListFont f;
    // A point-sized font reports no pixel size, so it is converted with the screen's vertical DPI:
    // 9 points at 96 DPI gives 12, stored as -12.
    int pixels = font.pixelSize();
    if (pixels <= 0)
        pixels = int(std::lround(font.pointSizeF() * ScreenDpiY() / 72.0));
    f.m_lfHeight = -qMax(1, pixels);
    f.m_lfWidth = 0;
    // Qt's weight scale is the record's 100..900 scale, so the value is stored as it is.
    f.m_lfWeight = font.weight();
    f.m_lfItalic = font.italic() ? 1 : 0;
    f.m_lfUnderline = font.underline() ? 1 : 0;
    f.m_lfStrikeOut = font.strikeOut() ? 1 : 0;
    // Only NoAntialias is recorded (quality 3); any other strategy becomes 0, which ToQFont leaves
    // to the base font.
    f.m_lfQuality = font.styleStrategy() & QFont::NoAntialias ? kNonAntialiased : 0;
    int family = DontCare;
    // TypeWriter and Monospace both become Modern, which ToQFont turns back into TypeWriter only.
    switch (font.styleHint()) {
    case QFont::Serif:
        family = Roman;
        break;
    case QFont::SansSerif:
        family = Swiss;
        break;
    case QFont::TypeWriter:
    case QFont::Monospace:
        family = Modern;
        break;
    case QFont::Cursive:
        family = Script;
        break;
    case QFont::Decorative:
        family = Decorative;
        break;
    default:
        break;
    }
    // The pitch comes from QFontInfo, the font actually matched, not from the fixed-pitch flag
    // that was asked for.
    f.m_lfPitchAndFamily = (family << 4) | (QFontInfo(font).fixedPitch() ? kFixedPitch : kVariablePitch);
    // Escapement, orientation and the precisions keep the constructor's defaults.
    f.m_lfCharSet = 0;
    // Cut to the length Read accepts, so the written record reads back.
    f.m_strFaceName = font.family().left(kFontFaceNameMaxChars);
    return f;
}
