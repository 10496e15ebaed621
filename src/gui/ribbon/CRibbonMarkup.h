#pragma once

#include <QString>
#include <QStringView>

// The formatted text of ribbon markup labels ("<TextBlock>" with Bold,
// Italic, Underline, Run/Span with Foreground, Background and FontWeight,
// LineBreak) as the rich text a QLabel shows. Unknown elements keep their
// text; anything malformed is shown as text, never refused.
class CRibbonMarkup {
public:
    static QString ToHtml(QStringView markup);
};
