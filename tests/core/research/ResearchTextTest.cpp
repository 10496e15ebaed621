#include "core/research/ResearchText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QString U(const char16_t* s) {
    return QString::fromUtf16(s);
}

} // namespace

TEST(ResearchText, WordCount) {
    const struct {
        QString text;
        int words;
    } cases[] = {
        {"", 0},
        {" \t ", 0},
        {"shoes", 1},
        {"  a  ", 1},
        {"red shoes", 2},
        {"red   shoes", 2},
        {"red shoes ", 2},
        // Only spaces count as separators.
        {"red\tshoes", 1},
        // Words after the first 256 characters are not counted.
        {QString(250, u'x') + " a b c d", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(WordCount(c.text), c.words);
    }
}

TEST(ResearchText, TitleCase) {
    EXPECT_EQ(TitleCase("hELLO wORLD"), "Hello World");
    EXPECT_EQ(TitleCase("a,b  c"), "A,b  C");
    EXPECT_EQ(TitleCase(U(u"\u00e9COLE \u00fcBER")), U(u"\u00c9cole \u00dcber"));
    EXPECT_EQ(TitleCase(""), "");
}

TEST(ResearchText, CleanTweetText) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"RT <a href=x>someone</a>: Great sale &#8211; now via", U(u"Great sale \u2013 now")},
        {"Buy <a href=y>#shoes</a> today", "Buy  #shoes  today"},
        {"Buy <A href=y>#shoes</a> at <a href=\"http://t.co/z\">t.co/z</a>", "Buy  #shoes  at"},
        {"a lone # here", "a lone here"},
        {"  \"Quoted, really.\" ", "Quoted, really"},
        {"<b>Bold</b> &amp; plain", "Bold  & plain"},
        // Only a " via" that ends the text goes.
        {"go via bus via", "go via bus via"},
        {"by bus via", "by bus"},
        // A link runs to the first closing tag after it.
        {"<a href=x>#open and <a href=y>#closed</a>", "#open and  #closed"},
        // A link without a closing tag ends the link walk.
        {"x <a href=z no end", "x <a href=z no end"},
        {"RTfoo", "RTfoo"},
        // References are decoded once: what one gives is not read again.
        {"Don&#x27;t &amp;#60;b&amp;#62; caf&#xE9;", U(u"Don't &#60;b&#62; caf\u00e9")},
        // A link's decoded text is not read for links again.
        {"x <a href=1>#&lt;a href=2&gt;y&lt;/a&gt;</a> z", "x  y   z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        QString t = c.in;
        CleanTweetText(t);
        EXPECT_EQ(t, c.out);
    }
}

TEST(ResearchText, TweetParagraphsOfTheFirstKindFound) {
    const QString body = "<p class=\"js-tweet-text tweet-text\">one &amp; two</p>"
                         "<p class=\"TweetTextSize js-tweet-text tweet-text\" lang=\"en\" "
                         "data-aria-label-part=\"0\">other kind</p>"
                         "<p class=\"js-tweet-text tweet-text\">three</p>";
    EXPECT_EQ(ExtractTweetTexts(body), QStringList({"one & two", "three"}));
    const QString otherKindOnly = "<p class=\"TweetTextSize js-tweet-text tweet-text\" lang=\"en\" "
                                  "data-aria-label-part=\"0\">other kind</p>";
    EXPECT_EQ(ExtractTweetTexts(otherKindOnly), QStringList({"other kind"}));
    EXPECT_TRUE(ExtractTweetTexts("<p>no tweets</p>").isEmpty());
}
