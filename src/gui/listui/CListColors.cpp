/*
 * Holds a list's six row colours in the settings store's colour-reference form and moves them to
 * and from a profile section. Read takes each entry from the store under the profile. Write sends
 * all six together through CListProfile::WriteEntries. ToQColor and FromQColor convert between the
 * 0x00BBGGRR layout and QColor.
 */
#include "gui/listui/CListColors.h"

#include "core/app/CSettingsStore.h"
#include "gui/listui/CListProfile.h"

using namespace SettingsKeys;

CListColors::CListColors()
    : m_crRowTextOdd(RowTextOdd.def), m_crRowTextEven(RowTextEven.def),
      m_crRowTextSpecial(RowTextSpecial.def), m_crRowBackOdd(RowBackOdd.def),
      m_crRowBackEven(RowBackEven.def), m_crRowBackSpecial(RowBackSpecial.def) {}

// An empty profile gives the key table's defaults without touching the store.
CListColors CListColors::Read(QStringView profile) {
    CListColors c;
    if (profile.isEmpty())
        return c;
    c.m_crRowTextOdd = CSettingsStore::Get(RowTextOdd.In(profile));
    c.m_crRowTextEven = CSettingsStore::Get(RowTextEven.In(profile));
    c.m_crRowTextSpecial = CSettingsStore::Get(RowTextSpecial.In(profile));
    c.m_crRowBackOdd = CSettingsStore::Get(RowBackOdd.In(profile));
    c.m_crRowBackEven = CSettingsStore::Get(RowBackEven.In(profile));
    c.m_crRowBackSpecial = CSettingsStore::Get(RowBackSpecial.In(profile));
    return c;
}

bool CListColors::Write(QStringView profile) const {
    // Entries carry bare key names; WriteEntries places them in the profile section.
    auto entry = [](const IntKey& k, qint32 v) { return CSettingsStore::Entry{k.key.toString(), v}; };
    return CListProfile::WriteEntries(profile, {
                                                   entry(RowTextOdd, m_crRowTextOdd),
                                                   entry(RowTextEven, m_crRowTextEven),
                                                   entry(RowTextSpecial, m_crRowTextSpecial),
                                                   entry(RowBackOdd, m_crRowBackOdd),
                                                   entry(RowBackEven, m_crRowBackEven),
                                                   entry(RowBackSpecial, m_crRowBackSpecial),
                                               });
}

// For example, 0x00332211 gives red 0x11, green 0x22 and blue 0x33; the top byte is ignored.
QColor CListColors::ToQColor(qint32 colorRef) {
    const quint32 v = quint32(colorRef);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint32 CListColors::FromQColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    // Alpha is dropped and the top byte is always 0, so a round trip through ToQColor gives the
    // same value.
    return qint32(quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16));
}
