#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

// ContainsStrayStopWord against one reference text, with the reference's
// words folded and gathered once: the analysis asks it for every phrase it
// may suggest.
class CStopWordFilter {
public:
    explicit CStopWordFilter(const QString& referenceText);

    // True when a space-separated word of the phrase is not a word of the
    // reference text and is either a stop word or one character long (the
    // fetch helpers' fold: A-Z and the Latin-1 capitals).
    bool ContainsStrayStopWord(QStringView phrase) const;

    // Equal words under the fetch helpers' fold.
    static bool SameWord(QStringView a, QStringView b);

private:
    QString m_folded;
    QHash<QStringView, bool> m_referenceWords;
};
