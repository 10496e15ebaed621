/*
 * Checks phrases for stop words or one-character words that a reference text lacks. Both texts and
 * the stop word list are folded with Latin1Case::Lower and split on single spaces into hashes
 * whose keys are views into the folded strings, so those strings must stay alive: the reference as
 * the member m_folded, the list as a function static.
 */
#include "core/research/CStopWordFilter.h"

#include "core/text/TextHelpers.h"
#include "core/util/CaseFold.h"

namespace {

QString Folded(QStringView text) {
    return Latin1Case::Lower(text);
}

// A false return from f ends the walk. Runs of spaces give no empty words, and the pass at i ==
// size closes the last word: "ab  c" gives "ab" then "c".
template <class F> void ForEachWord(QStringView text, F f) {
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u' ') {
            if (i > start && !f(text.sliced(start, i - start)))
                return;
            start = i + 1;
        }
    }
}

// The words of StopWordList between two spaces: all but the final comma.
const QHash<QStringView, bool>& StopWords() {
    static const QString folded = Folded(StopWordList);
    static const QHash<QStringView, bool> words = [] {
        QHash<QStringView, bool> all;
        QStringView last;
        ForEachWord(folded, [&](QStringView w) {
            if (!last.isNull())
                all.insert(last, true);
            last = w;
            return true;
        });
        return all;
    }();
    return words;
}

} // namespace

CStopWordFilter::CStopWordFilter(const QString& referenceText) : m_folded(Folded(referenceText)) {
    ForEachWord(m_folded, [this](QStringView w) {
        m_referenceWords.insert(w, true);
        return true;
    });
}

bool CStopWordFilter::SameWord(QStringView a, QStringView b) {
    return Latin1Case::Equal(a, b);
}

bool CStopWordFilter::ContainsStrayStopWord(QStringView phrase) const {
    const QString folded = Folded(phrase);
    const QHash<QStringView, bool>& stopWords = StopWords();
    bool stray = false;
    ForEachWord(folded, [&](QStringView w) {
        if (!m_referenceWords.contains(w) && (w.size() == 1 || stopWords.contains(w)))
            stray = true;
        // Returning !stray stops the walk at the first hit.
        return !stray;
    });
    return stray;
}
