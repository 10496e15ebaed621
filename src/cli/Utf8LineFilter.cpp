#include "cli/Utf8LineFilter.h"

#include "cli/CLineFileWriter.h"
#include "core/lists/TextSearch.h"
#include "core/util/IProgressSink.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// A block stays in the processor's cache between its scans.
constexpr qsizetype kBlock = 1 << 18;

bool IsBreak(char c) {
    return c == '\n' || c == '\r';
}

// True when the n bytes at p, which begin a line, are lines as the writer
// writes them: no carriage return and no empty line.
bool IsPlain(const char* p, qsizetype n) {
    if (n > 0 && p[0] == '\n')
        return false;
    qsizetype i = 0;
#ifdef __SSE2__
    unsigned lastFeed = 0; // the previous 16 bytes ended in a line feed
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const unsigned cr = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
        const unsigned lf = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
        if (cr | (lf & ((lf << 1) | lastFeed)))
            return false;
        lastFeed = lf >> 15;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == '\r' || (p[i] == '\n' && i > 0 && p[i - 1] == '\n'))
            return false;
    return true;
}

// Where the last line of [begin, end) starts when it lacks its line feed
// (only the text's last line may); `end` when it has one.
const char* UnendedLineStart(const char* begin, const char* end) {
    if (begin == end || end[-1] == '\n')
        return end;
    const void* feed = memrchr(begin, '\n', size_t(end - begin));
    return feed ? static_cast<const char*>(feed) + 1 : begin;
}

// Calls fn(p, q) for each entry of [begin, end): the pieces between breaks,
// empty pieces skipped; false as soon as fn is.
template <typename Fn>
bool ForEachEntry(const char* begin, const char* end, Fn&& fn) {
    for (const char* p = begin; p < end;) {
        const char* q = p;
        while (q < end && !IsBreak(*q))
            ++q;
        if (q > p && !fn(p, q))
            return false;
        p = q + 1;
    }
    return true;
}

// Writes the entries of [begin, end): whole lines as they stand when the
// block is plain, else an entry at a time.
bool WriteLines(CLineFileWriter& out, const char* begin, const char* end, bool plain) {
    if (begin == end)
        return true;
    if (plain) {
        const char* unended = UnendedLineStart(begin, end);
        return out.AppendInPlace(QByteArrayView(begin, unended)) &&
               (unended == end || out.AppendUtf8(QByteArrayView(unended, end)));
    }
    return ForEachEntry(begin, end,
                        [&out](const char* p, const char* q) { return out.AppendUtf8(QByteArrayView(p, q)); });
}

// The first place of `find` in [from, end), or null.
const char* Search(const char* from, const char* end, QByteArrayView find) {
    const qsizetype at = TextSearch::FindUnits(from, end - from, find.data(), find.size());
    return at < 0 ? nullptr : from + at;
}

// Calls fn(begin, end) for each block of the text, a quarter megabyte or so
// cut after a line feed, with progress; false as soon as fn is.
template <typename Fn>
bool ForEachBlock(QByteArrayView text, IProgressSink* sink, Fn&& fn) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin; p < end;) {
        // Cut after the block's last line feed; a line longer than a block
        // is taken whole. A carriage return never ends a block, so a CR LF
        // stays in one.
        const char* stop = p + std::min<qsizetype>(kBlock, end - p);
        if (stop < end) {
            const void* feed = memrchr(p, '\n', size_t(stop - p));
            if (feed) {
                stop = static_cast<const char*>(feed) + 1;
            } else {
                feed = std::memchr(stop, '\n', size_t(end - stop));
                stop = feed ? static_cast<const char*>(feed) + 1 : end;
            }
        }
        if (!fn(p, stop))
            return false;
        p = stop;
        if (sink)
            sink->SetPosition(int((p - begin) * 100 / (end - begin)));
    }
    return true;
}

// The entries of a block, and where the terms stand in it.
class CBlockFilter {
public:
    CBlockFilter(const QByteArrayList& terms, CLineFileWriter& out) : m_Terms(terms), m_Out(out) {}

    // Writes the entries of [begin, end) that hold no term; `begin` starts a
    // line and `end` ends one (or the text).
    bool Run(const char* begin, const char* end) {
        m_pEnd = end;
        m_bPlain = IsPlain(begin, end - begin);
        for (qsizetype k = 0; k < m_Terms.size(); ++k)
            m_Next[size_t(k)] = Search(k, begin);
        const char* kept = begin; // lines from here on are not written yet
        for (;;) {
            const char* hit = nullptr;
            for (qsizetype k = 0; k < m_Terms.size(); ++k)
                if (m_Next[size_t(k)] && (!hit || m_Next[size_t(k)] < hit))
                    hit = m_Next[size_t(k)];
            if (!hit)
                break;
            // The hit's entry, from the break before it to the break after it.
            const char* from = hit;
            while (from > kept && !IsBreak(from[-1]))
                --from;
            const char* to = hit;
            while (to < end && !IsBreak(*to))
                ++to;
            if (!WriteLines(m_Out, kept, from, m_bPlain))
                return false;
            kept = to < end ? to + 1 : to; // past the entry's break too
            for (qsizetype k = 0; k < m_Terms.size(); ++k)
                if (m_Next[size_t(k)] && m_Next[size_t(k)] < kept)
                    m_Next[size_t(k)] = Search(k, kept);
        }
        return WriteLines(m_Out, kept, end, m_bPlain);
    }

private:
    const char* Search(qsizetype k, const char* from) const { return ::Search(from, m_pEnd, m_Terms.at(k)); }

    const QByteArrayList& m_Terms;
    CLineFileWriter& m_Out;
    const char* m_pEnd = nullptr;
    bool m_bPlain = false;
    std::array<const char*, Cli::kMaxInPlaceTerms> m_Next{}; // each term's next place, or null
};

} // namespace

namespace Cli {

bool RemoveLinesContaining(QByteArrayView text, const QByteArrayList& terms, CLineFileWriter& out,
                           IProgressSink* sink) {
    Q_ASSERT(!terms.isEmpty() && terms.size() <= kMaxInPlaceTerms);
    if (sink)
        sink->SetStatusText(QStringLiteral("Removing Entries..."));
    CBlockFilter filter(terms, out);
    return ForEachBlock(text, sink, [&](const char* begin, const char* end) { return filter.Run(begin, end); });
}

bool ReplaceInLines(QByteArrayView text, QByteArrayView find, QByteArrayView with, CLineFileWriter& out,
                    IProgressSink* sink) {
    Q_ASSERT(!find.isEmpty());
    if (sink)
        sink->SetStatusText(QStringLiteral("Search && Replace..."));
    // Each place of `find` in [from, to) gives way to `with`; the text
    // between goes where it stands (`inPlace`) or is copied. Returns the
    // rest after the last place.
    auto replace = [&](const char* from, const char* to, bool inPlace, const char*& rest) {
        for (const char* hit; (hit = Search(from, to, find));) {
            const QByteArrayView before(from, hit);
            if (!(inPlace ? out.AppendInPlace(before) : out.AppendBytes(before)) || !out.AppendBytes(with))
                return false;
            from = hit + find.size();
        }
        rest = from;
        return true;
    };
    return ForEachBlock(text, sink, [&](const char* begin, const char* end) {
        const char* rest = begin;
        // An entry copied with its places replaced.
        const auto entry = [&](const char* p, const char* q) {
            return replace(p, q, false, rest) && out.AppendUtf8(QByteArrayView(rest, q));
        };
        if (IsPlain(begin, end - begin)) {
            // The lines in place; the text's last line, when it lacks its
            // line feed, as an entry of its own.
            const char* tail = UnendedLineStart(begin, end);
            if (!replace(begin, tail, true, rest) || !WriteLines(out, rest, tail, true))
                return false;
            return tail == end || entry(tail, end);
        }
        // An entry at a time, as WriteLines writes them.
        return ForEachEntry(begin, end, entry);
    });
}

} // namespace Cli
