#include "core/text/TextHelpers.h"

#include "HtmlNamedReferences.h"

#include "core/text/CMarkerFinder.h"
#include "core/util/CaseFold.h"

#include <QSet>
#include <QVarLengthArray>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <vector>

const std::array<HtmlEntityRow, 48> HtmlEntityTable = {{
    {u"\t", u" "},           {u"\r", u" "},           {u"\n", u" "},           {u"&nbsp;", u" "},
    {u"&reg;", u"\u00AE"},   {u"&gt;", u">"},         {u"&lt;", u"<"},         {u"&amp;", u"&"},
    {u"&#39;", u"'"},        {u"&#146;", u"'"},       {u"&apos;", u"'"},       {u"&quot;", u"\""},
    {u"\u00C2", u""},        {u"&#149;", u" "},       {u"&#169;", u"\u00A9"},  {u"&raquo;", u" "},
    {u"&#187;", u"\u00BB"},  {u"&#171;", u"\u00AB"},  {u"&copy;", u"\u00A9"},  {u"&#0160;", u" "},
    {u"&#8226;", u" "},      {u"&Uuml;", u"\u00DC"},  {u"&uuml;", u"\u00FC"},  {u"&euro;", u"\u20AC"},
    {u"&szlig;", u"\u00DF"}, {u"&ouml;", u"\u00F6"},  {u"&Ouml;", u"\u00D6"},  {u"&auml;", u"\u00E4"},
    {u"&Auml;", u"\u00C4"},  {u"&#8220;", u"\u201C"}, {u"&#8221;", u"\u201D"}, {u"&#8212;", u"\u2014"},
    {u"&#183;", u"\u00B7"},  {u"&#9679;", u" "},      {u"&#233;", u"\u00E9"},  {u"&#234;", u"\u00EA"},
    {u"&#232;", u"\u00E8"},  {u"&#0183;", u"\u00B7"}, {u"&#224;", u"\u00E0"},  {u"&#214;", u"\u00D6"},
    {u"&#226;", u"\u00E2"},  {u"&#231;", u"\u00E7"},  {u"&#244;", u"\u00F4"},  {u"&#32;", u" "},
    {u"&#032;", u" "},       {u"&#252;", u"\u00FC"},  {u"&#xFC;", u"\u00FC"},  {u"&#xF6;", u"\u00F6"},
}};

const std::array<char16_t, 32> PunctuationCharacters = {
    u'.', u'-', u'+', u'=', u'*',      u'^',      u':',      u';',      u'|',      u'\\',     u'/',
    u'[', u']', u'{', u'}', u'&',      u'?',      u'!',      u'>',      u'<',      u'\u00BB', u'\u00AB',
    u',', u'"', u')', u'(', u'\u00AF', u'\u00B4', u'\u00B7', u'\u201C', u'\u201D', u'\u2014',
};

const std::array<CharsetRow, 30> CharsetTable = {{
    {u"charset=UTF-8", 65001},       {u"encoding=\"UTF-8\"", 65001},  {u"charset=us-ascii", 20127},
    {u"charset=usascii", 20127},     {u"charset=gb2312", 20936},      {u"charset=ISO-8859-13", 28603},
    {u"charset=ISO-8859-15", 28605}, {u"charset=ISO-8859-1", 28591},  {u"charset=ISO-8859-2", 28592},
    {u"charset=ISO-8859-3", 28593},  {u"charset=ISO-8859-4", 28594},  {u"charset=ISO-8859-5", 28595},
    {u"charset=ISO-8859-6", 28596},  {u"charset=ISO-8859-7", 28597},  {u"charset=ISO-8859-8", 28598},
    {u"charset=ISO-8859-9", 28599},  {u"charset=EUC-CN", 51936},      {u"charset=hz-gb-2312", 52936},
    {u"charset=x-cp50227", 50227},   {u"charset=iso-2022-kr", 50225}, {u"charset=x-iscii-de", 57002},
    {u"charset=x-iscii-be", 57003},  {u"charset=x-iscii-ta", 57004},  {u"charset=x-iscii-te", 57005},
    {u"charset=x-iscii-as", 57006},  {u"charset=x-iscii-or", 57007},  {u"charset=x-iscii-ka", 57008},
    {u"charset=x-iscii-ma", 57009},  {u"charset=x-iscii-gu", 57010},  {u"charset=x-iscii-pa", 57011},
}};

namespace {

constexpr int kUtf8 = 65001;
constexpr int kLatin1 = 28591;
// The longest incomplete character a chunk may hand on to the next one.
constexpr qsizetype kMaxPendingBytes = 8;

inline char16_t Fold(char16_t c) { return Latin1Case::Fold(c); }
QString Folded(QStringView s) {
    return Latin1Case::Lower(s);
}

bool IsCWhiteSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

using Finder = CMarkerFinder;

qsizetype IndexOfNoCase(QStringView hay, QStringView needle, qsizetype from = 0) {
    return Finder(needle, CMarkerFinder::AnyCase).IndexIn(hay.data(), from, hay.size());
}

// glibc names of the code pages the charset table yields. HZ-GB-2312 and the
// ISCII pages have no glibc converter and are read as UTF-8.
const char* IconvName(int codePage) {
    switch (codePage) {
    case 20127:
        return "ASCII";
    case 20936:
        return "GB2312";
    case 51936:
        return "EUC-CN";
    case 28591:
        return "ISO-8859-1";
    case 28592:
        return "ISO-8859-2";
    case 28593:
        return "ISO-8859-3";
    case 28594:
        return "ISO-8859-4";
    case 28595:
        return "ISO-8859-5";
    case 28596:
        return "ISO-8859-6";
    case 28597:
        return "ISO-8859-7";
    case 28598:
        return "ISO-8859-8";
    case 28599:
        return "ISO-8859-9";
    case 28603:
        return "ISO-8859-13";
    case 28605:
        return "ISO-8859-15";
    case 50225:
        return "ISO-2022-KR";
    case 50227:
        return "ISO-2022-CN";
    default:
        return nullptr;
    }
}

enum class IconvResult { Ok, NoConverter, Failed };

// Converts with iconv; each byte it rejects becomes U+FFFD and conversion
// goes on with the next byte, a truncated sequence at the end becomes one
// U+FFFD, or, when tail is given, is left unconverted and its length stored
// in *tail.
IconvResult IconvToText(const char* charset, QByteArrayView in, QString& out, qsizetype* tail = nullptr) {
    const char* target = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
    iconv_t cd = iconv_open(target, charset);
    if (cd == iconv_t(-1))
        return IconvResult::NoConverter;

    QString text(in.size() + 16, Qt::Uninitialized);
    qsizetype written = 0; // UTF-16 units
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = size_t(in.size());
    bool flushing = false;
    IconvResult result = IconvResult::Ok;

    for (;;) {
        char* outPtr = reinterpret_cast<char*>(text.data() + written);
        size_t outLeft = size_t(text.size() - written) * 2;
        const size_t r = flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft)
                                  : iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        const int err = errno;
        written = text.size() - qsizetype(outLeft / 2);
        if (r != size_t(-1)) {
            if (flushing)
                break;
            flushing = true;
            continue;
        }
        if (err == E2BIG) {
            text.resize(text.size() * 2 + 16);
            continue;
        }
        if (flushing) {
            result = IconvResult::Failed;
            break;
        }
        if (err == EINVAL && tail) {
            // Incomplete character at the end: the next chunk completes it.
            *tail = qsizetype(inLeft);
            inLeft = 0;
            continue;
        }
        if (err == EILSEQ || err == EINVAL) {
            if (written >= text.size())
                text.resize(text.size() * 2 + 16);
            text[written++] = QChar::ReplacementCharacter;
            if (err == EILSEQ) {
                ++inPtr;
                --inLeft;
            } else {
                inLeft = 0;
            }
            continue;
        }
        result = IconvResult::Failed;
        break;
    }
    iconv_close(cd);
    if (result == IconvResult::Ok) {
        text.resize(written);
        out = std::move(text);
    }
    return result;
}

QByteArrayView UpToNul(const QByteArray& bytes) {
    return QByteArrayView(bytes.constData(), qstrnlen(bytes.constData(), size_t(bytes.size())));
}

// Length of an incomplete UTF-8 sequence at the end of the bytes (0 to 3).
qsizetype Utf8IncompleteTail(QByteArrayView in) {
    const qsizetype n = in.size();
    for (qsizetype k = 1; k <= qMin<qsizetype>(3, n); ++k) {
        const uchar b = uchar(in[n - k]);
        if ((b & 0xC0) == 0x80)
            continue;
        const qsizetype need = (b >= 0xC2 && b <= 0xDF)   ? 2
                               : (b >= 0xE0 && b <= 0xEF) ? 3
                               : (b >= 0xF0 && b <= 0xF4) ? 4
                                                          : 1;
        return need > k ? k : 0;
    }
    return 0;
}

// BytesToText on a view; with tail given, an incomplete character at the end
// is not converted and its length is stored in *tail.
bool DecodeBytes(int codePage, QByteArrayView in, QString& out, qsizetype* tail) {
    if (tail)
        *tail = 0;
    if (codePage == kLatin1) {
        out = QString::fromLatin1(in);
        return true;
    }
    if (const char* name = codePage == kUtf8 ? nullptr : IconvName(codePage)) {
        switch (IconvToText(name, in, out, tail)) {
        case IconvResult::Ok:
            return true;
        case IconvResult::Failed:
            return false;
        case IconvResult::NoConverter:
            break;
        }
    }
    const qsizetype cut = tail ? Utf8IncompleteTail(in) : 0;
    if (tail)
        *tail = cut;
    out = QString::fromUtf8(in.first(in.size() - cut));
    return true;
}

void AppendUtf8Escaped(QString& out, char32_t cp) {
    unsigned char b[4];
    int n;
    if (cp < 0x80) {
        b[0] = uchar(cp);
        n = 1;
    } else if (cp < 0x800) {
        b[0] = uchar(0xC0 | (cp >> 6));
        b[1] = uchar(0x80 | (cp & 0x3F));
        n = 2;
    } else if (cp < 0x10000) {
        b[0] = uchar(0xE0 | (cp >> 12));
        b[1] = uchar(0x80 | ((cp >> 6) & 0x3F));
        b[2] = uchar(0x80 | (cp & 0x3F));
        n = 3;
    } else {
        b[0] = uchar(0xF0 | (cp >> 18));
        b[1] = uchar(0x80 | ((cp >> 12) & 0x3F));
        b[2] = uchar(0x80 | ((cp >> 6) & 0x3F));
        b[3] = uchar(0x80 | (cp & 0x3F));
        n = 4;
    }
    for (int i = 0; i < n; ++i)
        if (b[i] != 0)
            out += PercentEncodeByte(b[i]);
}

QList<QStringView> SplitWords(QStringView text, QStringView delimiters) {
    QList<QStringView> words;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || delimiters.contains(text[i])) {
            if (i > start)
                words.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    return words;
}

QSet<QStringView> WordSet(QStringView folded, QStringView delimiters) {
    const QList<QStringView> words = SplitWords(folded, delimiters);
    return QSet<QStringView>(words.begin(), words.end());
}

// Folded words of StopWordList that stand between two spaces: every word but
// the final comma.
const QSet<QStringView>& StopWords() {
    static const QString folded = Folded(StopWordList);
    static const QSet<QStringView> words = [] {
        QList<QStringView> all = SplitWords(folded, u" ");
        all.removeLast();
        return QSet<QStringView>(all.begin(), all.end());
    }();
    return words;
}

bool ExtractBetween(const QString& openMarker, QString& output, const QString& source,
                    const QString& closeMarker, bool decode) {
    const qsizetype open = IndexOfNoCase(source, openMarker);
    if (open < 0)
        return false;
    const qsizetype start = open + openMarker.size();
    const qsizetype close = IndexOfNoCase(source, closeMarker, start);
    if (close < 0)
        return false;
    output = source.mid(start, close - start);
    if (decode)
        DecodeHtmlEntities(output);
    return true;
}

} // namespace

int CodePageFromCharset(const QString& text) {
    // Every name starts with one of these: the text is searched once for
    // each, and a name is tried only where its start stands, instead of a
    // search of the whole page for each of the table's names.
    static constexpr QStringView kStarts[] = {u"charset=", u"encoding="};
    QVarLengthArray<qsizetype, 4> at[2];
    for (int s = 0; s < 2; ++s)
        for (qsizetype i = IndexOfNoCase(text, kStarts[s]); i >= 0; i = IndexOfNoCase(text, kStarts[s], i + 1))
            at[s].append(i);
    if (at[0].isEmpty() && at[1].isEmpty())
        return 0;
    for (const CharsetRow& row : CharsetTable) {
        const int s = row.literal.startsWith(kStarts[0]) ? 0 : 1;
        Q_ASSERT(row.literal.startsWith(kStarts[s]));
        for (const qsizetype i : at[s])
            if (Latin1Case::StartsWith(QStringView(text).sliced(i), row.literal))
                return row.codePage;
    }
    return 0;
}

bool BytesToText(int codePage, const QByteArray& bytes, QString& out) {
    return DecodeBytes(codePage, UpToNul(bytes), out, nullptr);
}

bool Utf8ToText(const QByteArray& bytes, QString& out) {
    out = QString::fromUtf8(UpToNul(bytes));
    return true;
}

bool AppendDecodedChunk(int& codePage, const QByteArray& chunk, QString& textBuffer,
                        QByteArray* pendingBytes) {
    // A character cut off at the end of the previous chunk goes in front.
    const QByteArray bytes = pendingBytes && !pendingBytes->isEmpty() ? *pendingBytes + chunk : chunk;
    if (pendingBytes)
        pendingBytes->clear();
    if (codePage == 0) {
        // Only ASCII names are sought, so any single-byte reading serves.
        codePage = CodePageFromCharset(QString::fromLatin1(UpToNul(bytes)));
        if (codePage == 0)
            codePage = kUtf8;
    }
    const QByteArrayView in = UpToNul(bytes);
    // A NUL ends the chunk's text, so only a chunk without one can go on in
    // the next.
    const bool carry = pendingBytes && in.size() == bytes.size();
    qsizetype tail = 0;
    QString text;
    if (!DecodeBytes(codePage, in, text, carry ? &tail : nullptr))
        return false;
    if (tail > kMaxPendingBytes) {
        // Not a character that a few more bytes complete: decode it as it is.
        QString rest;
        if (!DecodeBytes(codePage, in.last(tail), rest, nullptr))
            return false;
        text += rest;
        tail = 0;
    }
    if (tail > 0)
        *pendingBytes = in.last(tail).toByteArray();
    textBuffer += text;
    return true;
}

bool FlushPendingBytes(int codePage, QByteArray& pendingBytes, QString& textBuffer) {
    if (pendingBytes.isEmpty())
        return true;
    QString text;
    const bool ok = DecodeBytes(codePage == 0 ? kUtf8 : codePage, UpToNul(pendingBytes), text, nullptr);
    pendingBytes.clear();
    if (ok)
        textBuffer += text;
    return ok;
}

QString FoldedNoCase(QStringView text) {
    return Folded(text);
}

namespace {

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsAsciiAlnum(char16_t c) {
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

// The table is searched by halves: it must be in the order of its names.
constexpr bool NamesAreSorted() {
    for (size_t i = 1; i < kHtmlNamedReferences.size(); ++i) {
        const QStringView a = kHtmlNamedReferences[i - 1].name, b = kHtmlNamedReferences[i].name;
        qsizetype k = 0;
        while (k < a.size() && k < b.size() && a[k] == b[k])
            ++k;
        const bool less = k < a.size() ? (k < b.size() && a[k].unicode() < b[k].unicode()) : k < b.size();
        if (!less)
            return false;
    }
    return true;
}
static_assert(NamesAreSorted(), "HtmlNamedReferences.txt: the generated table is not sorted by name");

// The longest reference name of the list.
constexpr qsizetype kLongestReferenceName = 32;

// References to 0x80..0x9F name the Windows-1252 characters, as browsers
// read them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The entity table split by what its rows replace: a named reference, a
// numeric one (by its value, so "&#0160;" and "&#160;" agree) or one
// character as it stands. The first row wins.
struct EntityTableIndex {
    std::vector<std::pair<QStringView, QStringView>> names;
    std::vector<std::pair<char32_t, QStringView>> numbers;
    std::vector<std::pair<char16_t, QStringView>> chars;
};

// The value of "&#NNN;" or "&#xHH;" (";" included), or -1.
qint64 NumericReferenceValue(QStringView ref) {
    if (ref.size() < 4 || !ref.startsWith(u"&#") || !ref.endsWith(u';'))
        return -1;
    const bool hex = ref[2] == u'x' || ref[2] == u'X';
    bool ok = false;
    const qint64 v = ref.sliced(hex ? 3 : 2, ref.size() - (hex ? 4 : 3)).toLongLong(&ok, hex ? 16 : 10);
    return ok ? v : -1;
}

const EntityTableIndex& EntityIndex() {
    static const EntityTableIndex index = [] {
        EntityTableIndex x;
        for (const HtmlEntityRow& row : HtmlEntityTable) {
            if (row.search.size() == 1) {
                x.chars.emplace_back(row.search.front().unicode(), row.replacement);
            } else if (const qint64 v = NumericReferenceValue(row.search); v >= 0) {
                x.numbers.emplace_back(char32_t(v), row.replacement);
            } else if (row.search.size() > 2 && row.search.front() == u'&' && row.search.back() == u';') {
                x.names.emplace_back(row.search.sliced(1, row.search.size() - 2), row.replacement);
            }
        }
        return x;
    }();
    return index;
}

template <typename Key> const QStringView* FindRow(const std::vector<std::pair<Key, QStringView>>& rows, Key key) {
    for (const auto& [k, replacement] : rows)
        if (k == key)
            return &replacement;
    return nullptr;
}

// A numeric reference at `amp` ("&#233;", "&#xE9;", the ";" may be
// missing): its text goes to `out` and the index after it is returned; -1
// when there is none there. A value that names no character (0, a
// surrogate, beyond U+10FFFF) gives U+FFFD, a control character a space.
qsizetype DecodeNumericReference(QStringView text, qsizetype amp, QString& out) {
    const qsizetype n = text.size();
    qsizetype i = amp + 2;
    const bool hex = i < n && (text[i] == u'x' || text[i] == u'X');
    if (hex)
        ++i;
    const qsizetype digitsStart = i;
    char32_t value = 0;
    bool tooLarge = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            break;
        if (!tooLarge) {
            value = value * (hex ? 16 : 10) + char32_t(d);
            tooLarge = value > 0x10FFFF;
        }
    }
    if (i == digitsStart)
        return -1;
    if (i < n && text[i] == u';')
        ++i;
    if (tooLarge || value == 0 || (value >= 0xD800 && value <= 0xDFFF)) {
        out += QChar(QChar::ReplacementCharacter);
        return i;
    }
    if (const QStringView* row = FindRow(EntityIndex().numbers, value)) {
        out += *row;
        return i;
    }
    // A control character, as one written as it is, becomes a space: no
    // reference makes a line break or a tab in a text read from a page.
    if (value < 0x20 || value == 0x7F) {
        out += u' ';
        return i;
    }
    if (value >= 0x80 && value <= 0x9F)
        value = kWindows1252High[value - 0x80];
    const char32_t ucs4[1] = {value};
    out += QStringView(QString::fromUcs4(ucs4, 1));
    return i;
}

// A named reference at `amp` ("&deg;", with its ";"): as the numeric one.
// The table's names keep the table's replacement.
qsizetype DecodeNamedReference(QStringView text, qsizetype amp, QString& out) {
    const qsizetype n = text.size();
    qsizetype end = amp + 1;
    if (end >= n || !IsAsciiLetter(text[end].unicode()))
        return -1;
    while (end < n && end - amp <= kLongestReferenceName && IsAsciiAlnum(text[end].unicode()))
        ++end;
    if (end >= n || text[end] != u';')
        return -1;
    const QStringView name = text.sliced(amp + 1, end - amp - 1);
    if (const QStringView* row = FindRow(EntityIndex().names, name)) {
        out += *row;
        return end + 1;
    }
    const auto it = std::lower_bound(kHtmlNamedReferences.begin(), kHtmlNamedReferences.end(), name,
                                     [](const HtmlNamedReference& r, QStringView key) { return r.name < key; });
    if (it == kHtmlNamedReferences.end() || it->name != name)
        return -1;
    out += it->text;
    return end + 1;
}

} // namespace

void DecodeHtmlEntities(QString& text) {
    const EntityTableIndex& index = EntityIndex();
    const auto special = [&index](char16_t c) {
        return c == u'&' || std::any_of(index.chars.begin(), index.chars.end(),
                                        [c](const auto& row) { return row.first == c; });
    };
    const qsizetype n = text.size();
    qsizetype first = 0;
    while (first < n && !special(text[first].unicode()))
        ++first;
    if (first == n)
        return;
    // One pass from left to right: what a reference gives is never read
    // again, so "&amp;lt;" stays "&lt;".
    QString out;
    out.reserve(n);
    out += QStringView(text).first(first);
    const QStringView in(text);
    for (qsizetype i = first; i < n;) {
        const char16_t c = in[i].unicode();
        if (c == u'&') {
            const qsizetype next = i + 1 < n && in[i + 1] == u'#' ? DecodeNumericReference(in, i, out)
                                                                  : DecodeNamedReference(in, i, out);
            if (next > i) {
                i = next;
                continue;
            }
            out += QChar(c);
        } else if (const QStringView* row = FindRow(index.chars, c)) {
            out += *row;
        } else {
            out += QChar(c);
        }
        ++i;
    }
    text = std::move(out);
}

void SpaceOutControlChars(QString& text) {
    const auto isControl = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    if (std::none_of(text.cbegin(), text.cend(), isControl))
        return;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : text)
        if (isControl(c))
            c = u' ';
}

void ReplacePunctuationWithSpaces(QString& text) {
    // Latin-1 characters by a table, the few others by the list.
    static const std::array<bool, 256> latin1 = [] {
        std::array<bool, 256> t{};
        for (char16_t p : PunctuationCharacters)
            if (p < 256)
                t[p] = true;
        return t;
    }();
    const auto isPunctuation = [](char16_t c) {
        return c < 256 ? latin1[c]
                       : std::find(PunctuationCharacters.begin(), PunctuationCharacters.end(), c) !=
                             PunctuationCharacters.end();
    };
    for (QChar& c : text)
        if (isPunctuation(c.unicode()))
            c = u' ';
    CollapseDoubleSpaces(text);
    qsizetype end = text.size();
    while (end > 0 && IsCWhiteSpace(text[end - 1].unicode()))
        --end;
    qsizetype start = 0;
    while (start < end && IsCWhiteSpace(text[start].unicode()))
        ++start;
    if (start > 0 || end < text.size())
        text = text.sliced(start, end - start);
}

void CollapseDoubleSpaces(QString& text) {
    // Only the first 256 characters are looked at.
    const qsizetype n = std::min<qsizetype>(text.size(), 256);
    qsizetype w = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u' ' && i + 1 < n && text[i + 1] == u' ')
            continue;
        if (w != i)
            text[w] = text[i];
        ++w;
    }
    if (w < n)
        text.remove(w, n - w);
}

void RemoveMarkedSpans(QString& text, const QString& openMarker, const QString& closeMarker) {
    if (openMarker.isEmpty() || closeMarker.isEmpty())
        return;
    const Finder open(openMarker, CMarkerFinder::AnyCase);
    const Finder close(closeMarker, CMarkerFinder::AnyCase);
    const qsizetype n = text.size();
    if (open.IndexIn(text.constData(), 0, n) < 0)
        return;

    // The text being worked on is buf[0, w) followed by buf[rd, n): the kept
    // part, then the part not searched yet. No open marker starts in the kept
    // part, so each search goes on from rd instead of from the start.
    QChar* buf = text.data();
    qsizetype w = 0;
    qsizetype rd = 0;
    const qsizetype back = openMarker.size() - 1;
    for (;;) {
        const qsizetype p = open.IndexIn(buf, rd, n);
        if (p < 0)
            break;
        const qsizetype c = close.IndexIn(buf, p, n);
        if (c < 0)
            break;
        std::memmove(buf + w, buf + rd, size_t(p - rd) * sizeof(QChar));
        w += p - rd;
        rd = c + closeMarker.size();
        // The space that replaces the span, with up to a marker length of the
        // kept text before it, goes back in front of the unsearched part: an
        // open marker containing a space can form across the join. There is
        // room because the span was at least one character long.
        const qsizetype t = std::min(w, back);
        std::memmove(buf + rd - t - 1, buf + w - t, size_t(t) * sizeof(QChar));
        buf[rd - 1] = u' ';
        w -= t;
        rd -= t + 1;
    }
    std::memmove(buf + w, buf + rd, size_t(n - rd) * sizeof(QChar));
    text.resize(w + n - rd);
}

bool ExtractBetweenMarkers(const QString& openMarker, QString& output, const QString& source,
                           const QString& closeMarker) {
    return ExtractBetween(openMarker, output, source, closeMarker, true);
}

bool ExtractBetweenMarkersRaw(const QString& openMarker, QString& output, const QString& source,
                              const QString& closeMarker) {
    return ExtractBetween(openMarker, output, source, closeMarker, false);
}

bool ExtractMarkedSpan(QString& output, const QString& source, const QString& openMarker,
                       const QString& closeMarker) {
    const qsizetype open = IndexOfNoCase(source, openMarker);
    if (open < 0)
        return false;
    const qsizetype close = IndexOfNoCase(source, closeMarker, open);
    if (close < 0)
        return false;
    output = source.mid(open, close + closeMarker.size() - open);
    DecodeHtmlEntities(output);
    return true;
}

qsizetype ExtractAllBetweenMarkers(const QString& source, QStringList& list, const QString& openMarker,
                                   const QString& closeMarker) {
    if (openMarker.isEmpty())
        return list.size();
    const Finder open(openMarker, CMarkerFinder::AnyCase);
    const Finder close(closeMarker, CMarkerFinder::AnyCase);
    const QChar* data = source.constData();
    const qsizetype n = source.size();
    qsizetype pos = 0;
    qsizetype lastClose = -1;
    for (;;) {
        const qsizetype o = open.IndexIn(data, pos, n);
        if (o < 0)
            break;
        pos = o + openMarker.size();
        // The close marker found for an earlier open marker is still the
        // first one after this one when it lies past it; overlapping spans
        // then cost no new search.
        const qsizetype c = lastClose >= pos ? lastClose : close.IndexIn(data, pos, n);
        if (c < 0)
            break;
        lastClose = c;
        QString found = source.mid(pos, c - pos);
        DecodeHtmlEntities(found);
        list.append(found);
    }
    return list.size();
}

void HostFromUrl(QString& url) {
    if (Latin1Case::StartsWith(url, u"http://"))
        url.remove(0, 7);
    else if (Latin1Case::StartsWith(url, u"https://"))
        url.remove(0, 8);
    const qsizetype slash = url.indexOf(u'/');
    if (slash >= 0)
        url.truncate(slash);
}

QString PercentEncodeByte(unsigned char byte) {
    static const char16_t hex[] = u"0123456789ABCDEF";
    const QChar out[3] = {u'%', hex[byte >> 4], hex[byte & 0xF]};
    return QString(out, 3);
}

QString UrlEncode(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u' ') {
            out += u'+';
        } else if (c == u'"') {
            out += u"%22";
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                   UrlSafeCharacters.contains(QChar(c))) {
            out += QChar(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            AppendUtf8Escaped(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            AppendUtf8Escaped(out, 0xFFFD);
        } else {
            AppendUtf8Escaped(out, c);
        }
    }
    return out;
}

bool ContainsStrayStopWord(const QString& phrase, const QString& referenceText) {
    const QString foldedPhrase = Folded(phrase);
    const QString foldedReference = Folded(referenceText);
    const QList<QStringView> words = SplitWords(foldedPhrase, u" ");
    const QSet<QStringView> reference = WordSet(foldedReference, u" ");
    const QSet<QStringView>& stopWords = StopWords();
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        if (reference.contains(words[i]))
            continue;
        if (stopWords.contains(words[i]) || words[i].size() == 1)
            return true;
    }
    return false;
}

bool HasRepeatedWord(const QString& text) {
    const QString folded = Folded(text);
    const QList<QStringView> tokens = SplitWords(folded, u"\r\n\t;, ");
    QSet<QStringView> seen;
    seen.reserve(tokens.size());
    for (QStringView token : tokens) {
        if (seen.contains(token))
            return true;
        seen.insert(token);
    }
    return false;
}

qsizetype FindStringNoCase(const QStringList& list, const QString& text) {
    const QString folded = Folded(text);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString& s = list[i];
        if (s.size() != folded.size())
            continue;
        qsizetype k = 0;
        while (k < s.size() && Fold(s[k].unicode()) == folded[k].unicode())
            ++k;
        if (k == s.size())
            return i;
    }
    return -1;
}

void KeepNumberCharacters(QString& text) {
    qsizetype w = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if ((c >= u'0' && c <= u'9') || c == u'.' || c == u',')
            text[w++] = c;
    }
    text.truncate(w);
}
