/*
 * Checks the text helpers: the stop-word, entity and charset tables, code-page detection and byte
 * decoding, entity decoding and whitespace and punctuation clean-up, removal and extraction of
 * marker-delimited spans, URL host and percent-encoding, and word-level checks. Most tests run a
 * table of input and expected pairs through one helper and print the input when a row fails.
 * Chunked decoding shares one int between calls: the first chunk fixes the code page and later
 * chunks reuse it. Span removal and CMarkerFinder are also compared with plain reference searches
 * on random text from fixed seeds, so any failure can be reproduced.
 */
#include "core/text/CMarkerFinder.h"
#include "core/text/TextHelpers.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

// Lets a test write bytes above 0x7F and embedded NULs as numbers. Each int is narrowed to char,
// so 0xC3 becomes the single byte 0xC3.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Plain, obviously correct version of span removal: search again from the
// start after every removal.
QString RemoveSpansByRestart(QString text, const QString& open, const QString& close) {
    // Reference algorithm that the fast RemoveMarkedSpans must match. It finds the first open
    // marker from position 0, ignoring case, and then the first close marker. It replaces that
    // span with one space and starts again from the beginning, so markers that re-form across the
    // inserted space are removed too. It stops as soon as either marker is missing.
    for (;;) {
        const qsizetype p = text.indexOf(open, 0, Qt::CaseInsensitive);
        if (p < 0)
            return text;
        // The close search starts at the open marker's start, not its end, so a close marker that
        // overlaps the open marker counts. For "ab<<c" with open and close both "<": p=2 and c=2
        // give "ab <c", then p=3 and c=3 give "ab  c".
        const qsizetype c = text.indexOf(close, p, Qt::CaseInsensitive);
        if (c < 0)
            return text;
        // Everything from the open marker through the end of the close marker becomes one space.
        // For example, "a<b>c</b>d" gives "a c</b>d" and then "a c d".
        text = text.left(p) + u' ' + text.mid(c + close.size());
    }
}

} // namespace

// ---- tables ----

TEST(TextTables, StopWordListHasItsLengthAndWords) {
    // The list is one string in which every word has a space on each side, so looking up " word "
    // matches only whole entries. The exact length pins the contents, so any edit to the list must
    // update this number.
    EXPECT_EQ(StopWordList.size(), 489);
    EXPECT_TRUE(StopWordList.startsWith(u" while more said "));
    EXPECT_TRUE(StopWordList.endsWith(u" $ #183 nbsp ,"));
    for (QStringView word : {u" I'm ", u" let's ", u" 's ", u" s' ", u" \u2022 ", u" 000 ", u" _ ", u" z "})
        EXPECT_TRUE(StopWordList.contains(word)) << word.toString().toStdString();
    // Two adjacent spaces would mean an empty entry, and that entry would match a lookup of an
    // empty word.
    EXPECT_FALSE(StopWordList.contains(u"  "));
    // " his " appears twice in the list, and the count records that duplicate as expected.
    EXPECT_EQ(StopWordList.count(u" his "), 2);
}

// These indexes pin the order of the tables. Lookups take the first matching row, so reordering
// rows would change results, as the ISO-8859-13 row placed before ISO-8859-1 shows.
TEST(TextTables, SizesAndOrder) {
    EXPECT_EQ(UrlSafeCharacters.size(), 19);
    EXPECT_EQ(HtmlEntityTable[5].search, u"&gt;");
    EXPECT_EQ(HtmlEntityTable[7].search, u"&amp;");
    EXPECT_EQ(HtmlEntityTable[47].replacement, u"\u00F6");
    EXPECT_EQ(CharsetTable[5].codePage, 28603); // ISO-8859-13 before ISO-8859-1
    EXPECT_EQ(CharsetTable[7].codePage, 28591);
    EXPECT_EQ(CharsetTable[29].codePage, 57011);
}

// ---- code pages ----

TEST(CodePage, FromCharset) {
    const struct {
        const char16_t* text;
        int codePage;
    } cases[] = {
        {u"text/html; charset=UTF-8", 65001},
        {u"<?xml version=\"1.0\" encoding=\"utf-8\"?>", 65001},
        {u"<meta content=\"text/html; charset=ISO-8859-15\">", 28605},
        {u"<meta content=\"text/html; charset=iso-8859-1\">", 28591},
        {u"CHARSET=ISO-8859-13", 28603},
        {u"charset=gb2312", 20936},
        {u"charset=x-iscii-pa", 57011},
        {u"charset=windows-1252", 0},
        {u"charset=Shift_JIS", 0},
        {u"", 0},
        // First row found wins, wherever it stands in the text.
        {u"charset=ISO-8859-2 ... charset=utf-8", 65001},
        {u"ENCODING=\"UTF-8\" charset=gb2312", 65001},
        // A name counts only whole, and where its start repeats.
        {u"charset=charset=iso-8859-5", 28595},
        {u"text/html; charset=UTF-", 0},
        {u"encoding=utf-8", 0},
    };
    // A result of 0 means no listed charset was recognised, as the Windows and Shift_JIS rows
    // show.
    for (const auto& c : cases)
        EXPECT_EQ(CodePageFromCharset(QString::fromUtf16(c.text)), c.codePage)
            << QString::fromUtf16(c.text).toStdString();
}

// Each row decodes bytes with one code page. Code pages without a converter, and unknown numbers,
// still return true and read the bytes as UTF-8.
TEST(CodePage, BytesToTextConverts) {
    const struct {
        int codePage;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {65001, Bytes({'g', 'r', 0xC3, 0xB6, 0xC3, 0x9F, 'e'}), u"gr\u00F6\u00DFe"_s},
        {28591, Bytes({0xA4, 0xE9}), u"\u00A4\u00E9"_s},
        {28605, Bytes({0xA4, 0xE9}), u"\u20AC\u00E9"_s},
        {28595, Bytes({0xB0}), u"\u0410"_s},
        {28597, Bytes({0xE1}), u"\u03B1"_s},
        {20936, Bytes({0xD6, 0xD0, 'x'}), u"\u4E2Dx"_s},
        {51936, Bytes({0xD6, 0xD0}), u"\u4E2D"_s},
        {50225,
         QByteArray("\x1b$)C\x0e\x30\x21\x0f"
                    "a"),
         u"\uAC00a"_s},
        // NUL ends the text.
        {28591, Bytes({'a', 'b', 0, 'c'}), u"ab"_s},
        {65001, QByteArray(), QString()},
        // No converter: read as UTF-8.
        {52936, Bytes({0xC3, 0xA9}), u"\u00E9"_s},
        {57002, Bytes({0xC3, 0xA9}), u"\u00E9"_s},
        {0, Bytes({0xC3, 0xA9}), u"\u00E9"_s},
        {12345, Bytes({'o', 'k'}), u"ok"_s},
    };
    for (const auto& c : cases) {
        // The output starts as "old" to prove that BytesToText replaces its contents rather than
        // appending to them.
        QString out = u"old"_s;
        EXPECT_TRUE(BytesToText(c.codePage, c.bytes, out)) << c.codePage;
        EXPECT_EQ(out, c.expected) << c.codePage;
    }
}

// Bytes that cannot be decoded become U+FFFD, one per bad byte or sequence, and the call still
// returns true.
TEST(CodePage, MalformedBytesBecomeReplacementCharacters) {
    const struct {
        int codePage;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {20127, Bytes({'a', 0xE9, 'b'}), u"a\uFFFDb"_s},
        {20936, Bytes({'a', 0xD6}), u"a\uFFFD"_s},             // truncated at the end
        {20936, Bytes({0xFF, 0xFF, 'z'}), u"\uFFFD\uFFFDz"_s}, // no such sequence
        {28593, Bytes({'x', 0xA5, 'y'}), u"x\uFFFDy"_s},       // byte not in ISO-8859-3
        {65001, Bytes({'a', 0xC3}), u"a\uFFFD"_s},
    };
    for (const auto& c : cases) {
        QString out;
        EXPECT_TRUE(BytesToText(c.codePage, c.bytes, out)) << c.codePage;
        EXPECT_EQ(out, c.expected) << c.codePage;
    }
}

TEST(CodePage, Utf8ToTextStopsAtNul) {
    QString out;
    // E2 82 AC decodes to U+20AC. The NUL ends the text, so the 'x' after it is dropped.
    EXPECT_TRUE(Utf8ToText(Bytes({0xE2, 0x82, 0xAC, 0, 'x'}), out));
    EXPECT_EQ(out, u"\u20AC");
}

// A codePage of 0 means the page is not yet decided. The first chunk is searched for a charset
// declaration, and the result is stored for later chunks.
TEST(CodePage, MetaDeclarationInFirstChunkDecidesTheResponse) {
    // 0xA4 is the euro sign in ISO-8859-15; read as UTF-8 it would be U+FFFD.
    const QByteArray first = "<html><head><meta http-equiv=\"Content-Type\" "
                             "content=\"text/html; CHARSET=iso-8859-15\"></head><body>\xA4";
    const QByteArray second = "5 <b>caf\xE9</b>";
    int codePage = 0;
    QString text;
    ASSERT_TRUE(AppendDecodedChunk(codePage, first, text));
    EXPECT_EQ(codePage, 28605);
    // A later chunk is not searched again, even when it declares something else.
    ASSERT_TRUE(AppendDecodedChunk(codePage, second + "charset=utf-8", text));
    EXPECT_EQ(codePage, 28605);
    // Under the detected page, 0xA4 decodes to the euro sign and 0xE9 to é. The second chunk's own
    // "charset=utf-8" is kept as plain text.
    EXPECT_TRUE(text.endsWith(u"<body>\u20AC5 <b>caf\u00E9</b>charset=utf-8")) << text.toStdString();
}

// With no declaration in the first chunk, codePage becomes 65001 and the text is appended to the
// existing "kept ".
TEST(CodePage, ChunksWithoutDeclarationAreUtf8) {
    int codePage = 0;
    QString text = u"kept "_s;
    ASSERT_TRUE(AppendDecodedChunk(codePage, "<p>gr\xC3\xB6", text));
    EXPECT_EQ(codePage, 65001);
    // The explicit length of 8 keeps the embedded NUL and "tail" in the array. Decoding stops at
    // the NUL, so "tail" never reaches the text. The two-byte ß and the 'e' before the NUL arrive
    // in this second chunk.
    ASSERT_TRUE(AppendDecodedChunk(codePage,
                                   QByteArray("\xC3\x9F"
                                              "e\0tail",
                                              8),
                                   text));
    EXPECT_EQ(text, u"kept <p>gr\u00F6\u00DFe");
}

// A nonzero codePage is taken as already decided. The UTF-8 bytes C3 A9 are therefore read as the
// two characters U+00C3 and U+00A9, and the declaration in the text is ignored.
TEST(CodePage, KnownCodePageIsNotSearched) {
    int codePage = 28591;
    QString text;
    ASSERT_TRUE(AppendDecodedChunk(codePage, "charset=utf-8 \xC3\xA9", text));
    EXPECT_EQ(codePage, 28591);
    EXPECT_EQ(text, u"charset=utf-8 \u00C3\u00A9");
}

// ---- entities and clean-up ----

TEST(Entities, DecodeOnceInOnePass) {
    // DecodeHtmlEntities works in place. The rows also show that tab, CR and LF each become a
    // space, that &nbsp; and &raquo; become spaces, and that unknown or malformed references stay
    // as written.
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"&amp;gt;", u"&gt;"},
        {u"&amp;lt;", u"&lt;"},
        // Every named reference of HTML; the table's own names keep the
        // table's replacement, and nothing is decoded twice.
        {u"&AMP;", u"&"},
        {u"&deg;&ldquo;&bull;&Oslash;&hellip;", u"\u00B0\u201C\u2022\u00D8\u2026"},
        {u"&NotEqualTilde;&fjlig;", u"\u2242\u0338fj"},
        {u"&raquo;&nbsp;&Auml;", u"  \u00C4"},
        {u"&amp;deg; &amp;amp;deg;", u"&deg; &amp;deg;"},
        {u"&deg &nosuchname; &Deg; &de g; &;", u"&deg &nosuchname; &Deg; &de g; &;"},
        // Numeric references, decimal and hex, over the whole range;
        // those naming no character become U+FFFD.
        {u"Don&#x27;t caf&#xE9; &#8230; &#X1F600;&#128512", u"Don't caf\u00E9 \u2026 \U0001F600\U0001F600"},
        {u"&#0;&#xD800;&#x110000;&#99999999999999999999;", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {u"&#150;&#x80;&#160;", u"\u2013\u20AC "},
        {u"a&#10;b&#x9;c&#13;&#127;d", u"a b c  d"},
        {u"&#;&#x;&#abc; &# 1", u"&#;&#x;&#abc; &# 1"},
        // What one reference gives is not read again.
        {u"&AMP;lt;script&AMP;gt;", u"&lt;script&gt;"},
        {u"&#38;lt; &#x26;amp;", u"&lt; &amp;"},
        {u"a\tb\r\nc", u"a b  c"},
        {u"\u00C2\u00A0x", u"\u00A0x"},
        {u"&lt;b&gt;Caf&#233; &amp; Cr&#xFC;e&nbsp;&euro;5", u"<b>Caf\u00E9 & Cr\u00FCe \u20AC5"},
        {u"&quot;&apos;&#39;&#146;&quot;", u"\"'''\""},
        {u"&&&amp;&", u"&&&&"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf16(c.in);
        DecodeHtmlEntities(text);
        EXPECT_EQ(text, QString::fromUtf16(c.out)) << QString::fromUtf16(c.in).toStdString();
    }
}

// Runs of spaces shrink to a single space. Leading and trailing runs keep one space rather than
// being trimmed.
TEST(CleanUp, CollapseDoubleSpaces) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {u"a   b"_s, u"a b"_s},
        {u"  a  b  "_s, u" a b "_s},
        {u" "_s, u" "_s},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        QString text = c.in;
        CollapseDoubleSpaces(text);
        EXPECT_EQ(text, c.out) << c.in.toStdString();
    }
}

TEST(CleanUp, CollapseDoubleSpacesKeepsTextBeyondTheFirst256) {
    // Only the first 256 characters are examined, but nothing after them is lost.
    const QString head = u"a  b"_s + QString(252, u'x');
    const QString tail = u"  c  d"_s + QString(300, u'y');
    QString text = head + tail;
    ASSERT_GT(text.size(), 256);
    CollapseDoubleSpaces(text);
    // The head is exactly 256 characters long (4 + 252), so only its "a  b" is collapsed. The tail
    // starts at index 256 and keeps its double spaces.
    EXPECT_EQ(text, u"a b"_s + QString(252, u'x') + tail);
}

// Punctuation, including typographic quotes and dashes, becomes space, and the result is trimmed
// with runs collapsed. Apostrophes and underscores are kept, and text of punctuation only becomes
// empty.
TEST(CleanUp, ReplacePunctuationWithSpaces) {
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"red-shoes, size: 10!", u"red shoes size 10"},
        {u"  \u201Cbest\u201D \u00BB price\u2014now.  ", u"best price now"},
        {u"it's my_item 2", u"it's my_item 2"},
        {u"\t(a)\r\n", u"a"},
        {u"...", u""},
        {u"", u""},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf16(c.in);
        ReplacePunctuationWithSpaces(text);
        EXPECT_EQ(text, QString::fromUtf16(c.out)) << QString::fromUtf16(c.in).toStdString();
    }
}

// Each row gives an input, an open marker, a close marker and the expected result. Rows with a
// nonempty open marker are also checked against the reference algorithm.
TEST(CleanUp, RemoveMarkedSpans) {
    const struct {
        const char16_t* in;
        const char16_t* open;
        const char16_t* close;
        const char16_t* out;
    } cases[] = {
        {u"a<b>c</b>d", u"<", u">", u"a c d"},
        {u"a<b>c<d", u"<", u">", u"a c<d"},
        {u"x<SCRIPT>var a='<b>';</Script>y", u"<script", u"</script>", u"x y"},
        {u"a<!-- one -->b<!--two-->c<!-- open", u"<!--", u"-->", u"a b c<!-- open"},
        {u"<<>>", u"<", u">", u" >"},
        {u"no markers", u"<", u">", u"no markers"},
        {u"", u"<", u">", u""},
        // An open marker with a space forms again across the inserted space.
        {u"aa b]b", u"a b", u"]", u"a b"},
        {u"aa b]b]", u"a b", u"]", u" "},
        // Close marker overlapping the open marker.
        {u"ab<<c", u"<", u"<", u"ab  c"},
        {u"keep", u"", u">", u"keep"},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromUtf16(c.in);
        const QString open = QString::fromUtf16(c.open);
        const QString close = QString::fromUtf16(c.close);
        QString text = in;
        RemoveMarkedSpans(text, open, close);
        EXPECT_EQ(text, QString::fromUtf16(c.out)) << in.toStdString();
        // The reference algorithm is used only with a nonempty open marker. An empty open marker
        // leaves the text unchanged, as the "keep" row shows.
        if (!open.isEmpty()) {
            EXPECT_EQ(text, RemoveSpansByRestart(in, open, close)) << in.toStdString();
        }
    }
}

// Runs 3000 rounds of random strings from 0 to 39 characters. Each string is tried with every
// marker pair.
TEST(CleanUp, RemoveMarkedSpansMatchesRestartingSearchOnRandomText) {
    // Small alphabets make markers overlap, nest and re-form across joins.
    const QString alphabet = u"ab <>[] "_s;
    const struct {
        const char16_t* open;
        const char16_t* close;
    } markers[] = {{u"<", u">"},  {u"a b", u"]"}, {u"[a", u"a"},
                   {u"ab", u"b"}, {u" <", u"> "}, {u"<A", u"B>"}};
    // A fixed seed gives the same strings on every run, so a failing input can be reproduced.
    QRandomGenerator rng(20240611);
    for (int round = 0; round < 3000; ++round) {
        QString in;
        const int len = int(rng.bounded(40));
        for (int i = 0; i < len; ++i)
            in += alphabet[int(rng.bounded(alphabet.size()))];
        for (const auto& m : markers) {
            const QString open = QString::fromUtf16(m.open);
            const QString close = QString::fromUtf16(m.close);
            QString text = in;
            RemoveMarkedSpans(text, open, close);
            // ASSERT stops at the first mismatch. The message prints the input and the open marker
            // so the case can be added to the table above.
            ASSERT_EQ(text, RemoveSpansByRestart(in, open, close))
                << "in='" << in.toStdString() << "' open='" << open.toStdString() << "'";
        }
    }
}

// The marker search finds what a plain position-by-position comparison
// finds, folding A-Z and the Latin-1 capitals in "any case" mode; the
// alphabet holds both cases of letters of both ranges, and U+00D7/U+00F7,
// which do not fold.
TEST(Search, MarkerFinderMatchesAPlainSearch) {
    const QString alphabet = u"aAbB\u00E9\u00C9\u00D7\u00F7 c"_s;
    // Adds 32 to A-Z and to U+00C0 through U+00DE, except U+00D7. For example, É (U+00C9) folds to
    // é (U+00E9), while × and ÷ stay as they are.
    const auto fold = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7) ? char16_t(u + 32) : u;
    };
    // A naive search that returns the first index where every marker position matches, or -1. The
    // loop condition means a marker longer than the haystack returns -1 without comparing
    // anything.
    const auto plain = [&](const QString& hay, const QString& marker, bool anyCase) -> qsizetype {
        for (qsizetype i = 0; i + marker.size() <= hay.size(); ++i) {
            qsizetype k = 0;
            while (k < marker.size() &&
                   (anyCase ? fold(hay[i + k]) == fold(marker[k]) : hay[i + k] == marker[k]))
                ++k;
            if (k == marker.size())
                return i;
        }
        return -1;
    };
    QRandomGenerator rng(20261214);
    for (int round = 0; round < 4000; ++round) {
        QString hay, marker;
        // Haystacks are 0 to 29 characters long and markers 1 to 3, so empty haystacks and markers
        // longer than the haystack both occur.
        for (int i = int(rng.bounded(30)); i > 0; --i)
            hay += alphabet[int(rng.bounded(alphabet.size()))];
        for (int i = 1 + int(rng.bounded(3)); i > 0; --i)
            marker += alphabet[int(rng.bounded(alphabet.size()))];
        for (const bool anyCase : {false, true}) {
            // Each random pair is checked in both modes, so case-sensitive and folded search are
            // held to the same reference.
            const CMarkerFinder finder(marker, anyCase ? CMarkerFinder::AnyCase : CMarkerFinder::AsWritten);
            ASSERT_EQ(finder.IndexIn(hay), plain(hay, marker, anyCase))
                << "hay='" << hay.toStdString() << "' marker='" << marker.toStdString() << "' any case "
                << anyCase;
        }
    }
}

// Builds cells until the page reaches at least 1024 * 1024 characters. Each "<td ...>" and "</td>"
// becomes one space, so every cell contributes " cell i ". The unclosed marker at the end stays in
// the text.
TEST(CleanUp, RemoveMarkedSpansOnAPageSizedText) {
    QString page;
    QString expected;
    for (int i = 0; page.size() < 1024 * 1024; ++i) {
        page += u"<td class=\"c\">cell "_s + QString::number(i) + u"</td>"_s;
        expected += u" cell "_s + QString::number(i) + u" "_s;
    }
    page += u"<unclosed tail"_s;
    expected += u"<unclosed tail"_s;
    RemoveMarkedSpans(page, u"<"_s, u">"_s);
    EXPECT_EQ(page, expected);
}

// ---- extraction ----

TEST(Extract, BetweenMarkers) {
    // Markers match regardless of case: "<title>" finds "<TITLE>". The plain version decodes
    // entities in the extracted text, and the Raw version does not.
    const QString page = u"<TITLE>Red &amp; Blue</title><h1>A</h1><h1>B</h1>"_s;
    QString out = u"unchanged"_s;
    EXPECT_TRUE(ExtractBetweenMarkers(u"<title>"_s, out, page, u"</TITLE>"_s));
    EXPECT_EQ(out, u"Red & Blue");
    EXPECT_TRUE(ExtractBetweenMarkersRaw(u"<title>"_s, out, page, u"</title>"_s));
    EXPECT_EQ(out, u"Red &amp; Blue");
    EXPECT_TRUE(ExtractBetweenMarkers(u"<h1>"_s, out, page, u"</h1>"_s));
    EXPECT_EQ(out, u"A");

    // The close marker must come after the open marker's end.
    out = u"unchanged"_s;
    // The open marker "</h1>" is at index 1, and no close marker starts at or after its end at
    // index 6, so the call returns false.
    EXPECT_FALSE(ExtractBetweenMarkers(u"</h1>"_s, out, u"x</h1>y"_s, u"</h1>"_s));
    EXPECT_FALSE(ExtractBetweenMarkers(u"<p>"_s, out, page, u"</p>"_s));
    EXPECT_FALSE(ExtractBetweenMarkers(u"<h1>"_s, out, page, u"</h2>"_s));
    EXPECT_FALSE(ExtractBetweenMarkersRaw(u"<h1>"_s, out, page, u"</h2>"_s));
    // The failing calls above leave out untouched.
    EXPECT_EQ(out, u"unchanged");
}

TEST(Extract, MarkedSpan) {
    QString out = u"unchanged"_s;
    // The span keeps both markers, and its entities are decoded, so &lt;b&gt; becomes <b>.
    EXPECT_TRUE(ExtractMarkedSpan(out, u"x<A href=1>&lt;b&gt;</a>y"_s, u"<a "_s, u"</A>"_s));
    EXPECT_EQ(out, u"<A href=1><b></a>");
    // The close marker may start where the open marker starts.
    EXPECT_TRUE(ExtractMarkedSpan(out, u"x<ab"_s, u"<a"_s, u"<"_s));
    EXPECT_EQ(out, u"<");
    out = u"unchanged"_s;
    EXPECT_FALSE(ExtractMarkedSpan(out, u"x<ab"_s, u"<a"_s, u">"_s));
    EXPECT_EQ(out, u"unchanged");
}

// Results are appended after the existing entry, and the returned count is the list's new size: 1
// plus the number found.
TEST(Extract, AllBetweenMarkers) {
    const struct {
        const char16_t* source;
        const char16_t* open;
        const char16_t* close;
        QStringList found;
    } cases[] = {
        {u"<b>one</b><B>t&amp;o</B>", u"<b>", u"</b>", {u"one"_s, u"t&o"_s}},
        // A nested open marker starts an overlapping extraction.
        {u"[a[b]c]", u"[", u"]", {u"a[b"_s, u"b"_s}},
        {u"((x))", u"(", u")", {u"(x"_s, u"x"_s}},
        {u"<b>one</b><b>open", u"<b>", u"</b>", {u"one"_s}},
        {u"nothing", u"<b>", u"</b>", {}},
        {u"ab", u"", u"b", {}},
    };
    for (const auto& c : cases) {
        QStringList list{u"earlier"_s};
        const qsizetype n = ExtractAllBetweenMarkers(QString::fromUtf16(c.source), list,
                                                     QString::fromUtf16(c.open), QString::fromUtf16(c.close));
        EXPECT_EQ(n, 1 + c.found.size());
        EXPECT_EQ(list, QStringList{u"earlier"_s} + c.found) << QString::fromUtf16(c.source).toStdString();
    }
}

// ---- URLs ----

TEST(Url, HostFromUrl) {
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"HTTPS://MyHost/a/b", u"MyHost"},
        {u"http://www.example.com:8080/x?q=1", u"www.example.com:8080"},
        {u"http://host?q=a", u"host?q=a"},
        {u"MyHost", u"MyHost"},
        {u"ftp://x/y", u"ftp:"},
        {u"http://", u""},
        {u"", u""},
    };
    for (const auto& c : cases) {
        QString url = QString::fromUtf16(c.in);
        HostFromUrl(url);
        EXPECT_EQ(url, QString::fromUtf16(c.out)) << QString::fromUtf16(c.in).toStdString();
    }
}

// Always gives '%' and two uppercase hex digits, including for 0x00.
TEST(Url, PercentEncodeByte) {
    EXPECT_EQ(PercentEncodeByte(0x00), u"%00");
    EXPECT_EQ(PercentEncodeByte(0x0A), u"%0A");
    EXPECT_EQ(PercentEncodeByte(0xC3), u"%C3");
    EXPECT_EQ(PercentEncodeByte(0xFF), u"%FF");
}

// A space becomes '+', and each other character outside the kept set is UTF-8 encoded with every
// byte percent-encoded. A lone surrogate becomes EF BF BD.
TEST(Url, UrlEncode) {
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"red shoes", u"red+shoes"},
        {u"a&b", u"a&b"},
        {u"100%", u"100%"},
        {u"gr\u00F6\u00DFe", u"gr%C3%B6%C3%9Fe"},
        {u"caf\u00E9", u"caf%C3%A9"},
        {u"#1 \"best\"", u"%231+%22best%22"},
        {u"$&+,./:;=?@-_!*()'%", u"$&+,./:;=?@-_!*()'%"},
        {u"a<b>~", u"a%3Cb%3E%7E"},
        {u"\u20AC", u"%E2%82%AC"},
        {u"\U0001F600", u"%F0%9F%98%80"},
        {u"x\xD800y", u"x%EF%BF%BDy"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlEncode(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

// ---- word tests ----

TEST(Words, ContainsStrayStopWord) {
    // Returns true when the phrase holds a whole word that is in the stop-word list but not in the
    // reference. The rows show that case is ignored on both sides.
    const struct {
        const char16_t* phrase;
        const char16_t* reference;
        bool expected;
    } cases[] = {
        {u"the red shoes", u"red shoes", true},
        {u"red shoes", u"red shoes", false},
        {u"red x shoes", u"red shoes", true},
        {u"THE red shoes", u"red shoes", true},
        {u"the red shoes", u"The red shoes", false}, // a word of the reference is no stray
        {u"red shoes nbsp", u"red shoes", true},
        {u"red shoes \u2022", u"red shoes", true},
        {u"red , shoes", u"red shoes", true}, // one character long
        {u"red shoes #183", u"red shoes", true},
        {u"red  shoes  ", u"shoes red", false}, // empty pieces are skipped
        {u"red shoesandmore", u"red shoes", false},
        {u"", u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContainsStrayStopWord(QString::fromUtf16(c.phrase), QString::fromUtf16(c.reference)),
                  c.expected)
            << QString::fromUtf16(c.phrase).toStdString();
}

// Splits the text on commas, semicolons, spaces, tabs, CR and LF, and compares whole words
// regardless of case. Non-ASCII letters fold too, as "Été été" shows. "red reds" holds no repeat.
TEST(Words, HasRepeatedWord) {
    const struct {
        const char16_t* text;
        bool expected;
    } cases[] = {
        {u"red, Red", true},
        {u"red", false},
        {u"red;blue\tgreen\r\nBLUE", true},
        {u"red reds", false},
        {u"\u00C9t\u00E9 \u00E9t\u00E9", true},
        {u";;, ,", false},
        {u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasRepeatedWord(QString::fromUtf16(c.text)), c.expected)
            << QString::fromUtf16(c.text).toStdString();
}

// Returns the first index that matches regardless of case, so "Beta" finds index 1 before "BETA"
// at index 2. An empty key matches the empty entry, and prefixes never match.
TEST(Words, FindStringNoCase) {
    const QStringList list{u"Alpha"_s, u"beta"_s, u"BETA"_s, u""_s};
    EXPECT_EQ(FindStringNoCase(list, u"ALPHA"_s), 0);
    EXPECT_EQ(FindStringNoCase(list, u"Beta"_s), 1);
    EXPECT_EQ(FindStringNoCase(list, u""_s), 3);
    EXPECT_EQ(FindStringNoCase(list, u"alph"_s), -1);
    EXPECT_EQ(FindStringNoCase({}, u"x"_s), -1);
}

// Keeps only digits, ',' and '.'. Spaces, NBSP, currency signs and letters are all dropped, so
// "1,234 (est.)" gives "1,234.".
TEST(Words, KeepNumberCharacters) {
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"1,234 (est.)", u"1,234."},
        {u"$ 0.75", u"0.75"},
        {u"\u00A01 000\u20AC", u"1000"},
        {u"n/a", u""},
        {u"", u""},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf16(c.in);
        KeepNumberCharacters(text);
        EXPECT_EQ(text, QString::fromUtf16(c.out));
    }
}
