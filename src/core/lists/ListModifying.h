#pragma once

#include "core/lists/ListTypes.h"

#include <QChar>
#include <QStringList>
#include <QStringView>

class IProgressSink;

// Rewriting entries in place (case, match-type marks, search and replace,
// appended words, sorting) and multiplying them into new entries. Every walk
// reports to `sink` and stops on its cancel, keeping what was done.

enum CaseChange : int { CaseLower = 0, CaseUpper = 1, CaseFirstLetters = 2 };
// Phrase match: "entry"; exact match: [entry]; broad match: the bare entry.
enum MatchType : int { MatchPhrase = 0, MatchExact = 1, MatchBroad = 2 };
// The columns of a list view a sort goes by.
enum SortColumn : int { SortByWordCount = 0, SortAlphabetical = 1, SortByLength = 2 };
// The misspelling kinds, as flags.
enum MisspellKind : int {
    MisspellDuplicate = 1,
    MisspellSwapped = 2,
    MisspellMissing = 4,
    MisspellQwerty = 8,
    MisspellAll = 15,
};

// Row per letter a-z: the letter, then the keys next to it on a QWERTY keyboard.
inline constexpr QStringView QwertyNeighbours[26] = {
    u"aszqw",   u"bvngh",   u"cxvdf",   u"dsferxc", u"ewrsd34", u"fdgrtcv", u"gfhtyvb",
    u"hgjyubn", u"iuojk89", u"jhkuinm", u"kjliom",  u"lkop",    u"mnjk",    u"nbmhj",
    u"oip90kl", u"po0l",    u"qw12a",   u"ret45df", u"sadwezx", u"try56fg", u"uyi78hj",
    u"vcbfg",   u"wqe23as", u"xzcsd",   u"ytu67gh", u"zxas",
};

// What a multiplying operation would add, counted before it starts, so that
// one that cannot fit in memory is refused instead of ending the program.
struct CListEstimate {
    double m_fEntries = 0; // entries made, at most
    double m_fChars = 0;   // UTF-16 code units in them, at most
    double m_fReplaced = 0; // entries the new ones replace (a modifying operation)
    // Bytes the new entries take, each string's bookkeeping included.
    double Bytes() const { return m_fChars * 2 + m_fEntries * 64; }
    bool Fits() const { return Bytes() <= double(kMaxListOutputBytes); }
    // Entries the list grows by.
    double Added() const { return m_fEntries - m_fReplaced; }
    // "This would add N entries (about M MB), ..." for a refusal, or a
    // confirmation that names the figure; "This would add 0 entries." when
    // the list does not grow.
    QString Describe() const;
    static constexpr qint64 kMaxListOutputBytes = qint64(1) << 30;
};
CListEstimate EstimateMisspellings(const QStringList& list, int kinds);
CListEstimate EstimateRecombine(const QStringList& list);
// A modifying append makes the same entries, but they replace the old ones.
CListEstimate EstimateAppendWords(const QStringList& list, QStringView text, bool modifying = false);
CListEstimate EstimateMultiplyByReplace(const QStringList& list, QStringView find, QStringView with);
// A copy of every entry in the match type; repeats are removed afterwards.
CListEstimate EstimateMatchType(const QStringList& list, int type);

// Lower or upper case of every letter (full case mappings: upper "ß" is
// "SS"), or first letters (within the first 256 characters: title case after
// a space or at the start, lower elsewhere). Comparisons and sorting still
// fold A-Z only. "Changing Case...". Notifies with a snapshot.
CListOutcome ChangeCase(QStringList& list, int change, IProgressSink* sink = nullptr);
// Trims CR, LF, tab, space, double quote, [ ] ; ' and ` from both ends of
// every entry and puts it between `open` and `close` ("Wrapping Data...").
// Notifies with a snapshot.
CListOutcome WrapEntries(QStringList& list, QChar open, QChar close, IProgressSink* sink = nullptr);
// The modifying match-type commands: phrase and exact wrap the entries, broad
// trims double quotes and square brackets from their ends.
CListOutcome ApplyMatchType(QStringList& list, int type, IProgressSink* sink = nullptr);
// The multiplying ones: appends a converted copy of the list, then
// RemoveDuplicates, which leaves the list sorted.
CListOutcome MultiplyMatchType(QStringList& list, int type, IProgressSink* sink = nullptr);

// Replaces each occurrence of `find` by `with` in every entry, left to right
// without overlap ("Search && Replace..."). Either text empty: nothing happens.
CListOutcome ReplaceInEntries(QStringList& list, QStringView find, QStringView with,
                              IProgressSink* sink = nullptr);
// Appends, in entry order, the replaced text of every entry holding `find`;
// the entries themselves stay. Either text empty: nothing happens.
CListOutcome MultiplyByReplace(QStringList& list, QStringView find, QStringView with,
                               IProgressSink* sink = nullptr);
// Splits `text` into words (SplitTerms) and, walking the entries from the
// last, appends word + entry (position 0, start) or entry + word (position 1,
// end) for each word; no space is put between them. When modifying, each entry
// is removed after its variants are added. Other positions, or no entries or
// words: nothing happens. "Appending Words...". Notifies with a snapshot.
CListOutcome AppendWords(QStringList& list, QStringView text, int position, bool modifying,
                         IProgressSink* sink = nullptr);

// Sorts by word count, alphabetically ignoring case (A-Z only) or by length
// (at most 256 counted). Entries with equal keys keep their order. Notifies
// without a snapshot.
CListOutcome SortList(QStringList& list, int column, bool ascending);

// Appends the chosen misspellings of every entry the list had before
// ("Creating Misspelled Words..."), each entry's in the order they first
// arise, without the entry itself and without repeats. `kinds` is a set of
// MisspellKind flags. Refused, with the estimate in the message, when the
// result would not fit in memory. Notifies with a snapshot.
CListOutcome GenerateMisspellings(QStringList& list, int kinds, IProgressSink* sink = nullptr);
// Replaces every entry of at most 7 words (split at space . : ;) by all
// orderings of its words, appended at the end of the list; longer entries
// stay ("Combining Words..."). Notifies with a snapshot.
CListOutcome RecombineWords(QStringList& list, IProgressSink* sink = nullptr);
