#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QString>

// Widths of a control's few texts in its font, each measured once: the
// ribbon lays its groups out again as each control comes and as sizes
// change, and shaping a text is most of what measuring it costs.
class CTextWidthMemo {
public:
    int Width(const QFont& font, const QString& text) const {
        for (const Entry& e : m_entries)
            if (e.text == text && e.font == font)
                return e.width;
        if (m_entries.size() == kEntries)
            m_entries.removeFirst();
        const int width = QFontMetrics(font).horizontalAdvance(text);
        m_entries.append({font, text, width});
        return width;
    }

private:
    static constexpr qsizetype kEntries = 4;
    struct Entry {
        QFont font;
        QString text;
        int width;
    };
    mutable QList<Entry> m_entries;
};
