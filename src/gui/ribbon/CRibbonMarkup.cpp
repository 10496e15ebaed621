/*
 * Converts the tag-based markup of ribbon labels into HTML that a QLabel can show. ToHtml scans
 * the markup once. It copies the text between tags with entities decoded and then HTML-escaped,
 * and maps each known start tag to an HTML opening string and a closing string. Closing strings
 * are kept on a stack, so any end tag, whatever its name, closes the innermost open element, and
 * elements left open are closed at the end. Attribute reads a quoted attribute value from a tag's
 * inside, and ColorStyle turns a colour attribute into a CSS declaration.
 */
#include "gui/ribbon/CRibbonMarkup.h"

#include <QColor>
#include <QList>

namespace {

// Only the five named entities are decoded. A lone '&' and numeric references are copied
// unchanged, so "a &amp; b" becomes "a & b".
QString DecodeEntities(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            static constexpr struct {
                QStringView entity;
                QChar ch;
            } kEntities[] = {
                {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&apos;", u'\''}, {u"&quot;", u'"'}};
            bool matched = false;
            for (const auto& e : kEntities) {
                if (text.mid(i).startsWith(e.entity)) {
                    out += e.ch;
                    // This moves to the entity's last character, and the loop's ++i steps past it;
                    // for "&lt;" (4 characters) i grows by 3.
                    i += e.entity.size() - 1;
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
        }
        out += text[i];
    }
    return out;
}

// The value of attribute `name` in the inside of a start tag, or empty.
QString Attribute(QStringView tag, QStringView name) {
    // A hit counts only when whitespace precedes it, so the element name and names such as
    // "XForeground" are passed over. The attrs given by ToHtml begin at the space after the name,
    // so the first attribute qualifies.
    qsizetype pos = 0;
    while ((pos = tag.indexOf(name, pos)) >= 0) {
        const bool startsWord = pos > 0 && tag[pos - 1].isSpace();
        qsizetype i = pos + name.size();
        pos = i;
        if (!startsWord)
            continue;
        while (i < tag.size() && tag[i].isSpace())
            ++i;
        if (i >= tag.size() || tag[i] != u'=')
            continue;
        ++i;
        while (i < tag.size() && tag[i].isSpace())
            ++i;
        // An unquoted value is not accepted; the search goes on for a later occurrence of the
        // name.
        if (i >= tag.size() || (tag[i] != u'\'' && tag[i] != u'"'))
            continue;
        const QChar quote = tag[i];
        const qsizetype end = tag.indexOf(quote, i + 1);
        // A missing closing quote makes the whole attribute empty.
        if (end < 0)
            return QString();
        // The value comes back decoded but not HTML-escaped; each caller decides how to escape it.
        return DecodeEntities(tag.mid(i + 1, end - i - 1));
    }
    return QString();
}

// QColor accepts names and hex forms. For example, "Red" yields "color:#ff0000;", while an empty
// or unknown value yields no style at all.
QString ColorStyle(const char* property, const QString& value) {
    const QColor color = QColor::fromString(value);
    if (value.isEmpty() || !color.isValid())
        return QString();
    return QStringLiteral("%1:%2;").arg(QLatin1String(property), color.name());
}

} // namespace

QString CRibbonMarkup::ToHtml(QStringView markup) {
    QString html;
    QList<QString> closers; // what ends each open element, innermost last
    qsizetype i = 0;
    while (i < markup.size()) {
        const qsizetype lt = markup.indexOf(u'<', i);
        const qsizetype gt = lt < 0 ? -1 : markup.indexOf(u'>', lt);
        // With no complete tag left, the rest is text, including a '<' that has no matching '>'.
        if (lt < 0 || gt < 0) {
            html += DecodeEntities(markup.mid(i)).toHtmlEscaped();
            break;
        }
        // Decoding before escaping lets "&lt;" in the markup show as '<' while staying text in the
        // HTML.
        html += DecodeEntities(markup.mid(i, lt - i)).toHtmlEscaped();
        i = gt + 1;
        QStringView tag = markup.mid(lt + 1, gt - lt - 1).trimmed();
        // An end tag pops the innermost closer without checking its name; extra end tags are
        // dropped.
        if (tag.startsWith(u'/')) {
            if (!closers.isEmpty())
                html += closers.takeLast();
            continue;
        }
        // A self-closing tag such as <LineBreak/> writes its closer at once and pushes nothing.
        const bool empty = tag.endsWith(u'/');
        if (empty)
            tag.chop(1);
        qsizetype nameEnd = 0;
        while (nameEnd < tag.size() && !tag[nameEnd].isSpace())
            ++nameEnd;
        const QStringView name = tag.left(nameEnd);
        const QStringView attrs = tag.mid(nameEnd);

        QString open, close;
        if (name == u"LineBreak") {
            open = QStringLiteral("<br>");
        } else if (name == u"Bold") {
            open = QStringLiteral("<b>");
            close = QStringLiteral("</b>");
        } else if (name == u"Italic") {
            open = QStringLiteral("<i>");
            close = QStringLiteral("</i>");
        } else if (name == u"Underline") {
            open = QStringLiteral("<u>");
            close = QStringLiteral("</u>");
        } else if (name == u"TextBlock") {
            // Alignment is compared in lower case, and any other value falls back to left.
            const QString align = Attribute(attrs, u"TextAlignment").toLower();
            const bool known =
                align == u"left" || align == u"right" || align == u"center" || align == u"justify";
            open =
                QStringLiteral("<div style=\"text-align:%1\">").arg(known ? align : QStringLiteral("left"));
            close = QStringLiteral("</div>");
        } else if (name == u"Run" || name == u"Span") {
            // FontWeight recognises only Bold, in any case. A Text attribute is put inside the
            // span, escaped, before any child text.
            QString style = ColorStyle("color", Attribute(attrs, u"Foreground")) +
                            ColorStyle("background-color", Attribute(attrs, u"Background"));
            if (Attribute(attrs, u"FontWeight").compare(QLatin1String("Bold"), Qt::CaseInsensitive) == 0)
                style += QStringLiteral("font-weight:bold;");
            open = QStringLiteral("<span style=\"%1\">").arg(style);
            close = QStringLiteral("</span>");
            const QString text = Attribute(attrs, u"Text");
            if (!text.isEmpty())
                open += text.toHtmlEscaped();
        } else {
            // The empty closer is still pushed, so the unknown element's end tag pops its own slot
            // and keeps later closers aligned.
            close = QString(); // unknown element: its text shows plainly
        }
        html += open;
        if (empty)
            html += close;
        else
            closers.append(close);
    }
    // Elements still open are closed innermost first.
    while (!closers.isEmpty())
        html += closers.takeLast();
    return html;
}
