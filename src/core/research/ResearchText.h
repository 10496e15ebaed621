#pragma once

#include <QString>
#include <QStringList>

// Text helpers of the research results: word counts and title case for the
// phrase statistics, and the clean-up of harvested tweets.

// Words of the trimmed text: 0 when empty, else 1 plus the number of spaces
// followed by a non-space at positions 1 to length - 2 within the first 256
// characters.
int WordCount(const QString& text);

// Upper case at the start and after every space, lower case elsewhere.
QString TitleCase(const QString& text);

// One tweet's HTML to plain text: links keep their text only when it is a
// hash tag, tags go, entities and numeric references are decoded, "RT " at
// the start, stray punctuation at the ends and a trailing " via" are dropped.
void CleanTweetText(QString& text);

// The tweet paragraphs of a Twitter search page's body: the texts inside the
// first kind of tweet paragraph the page has, entity-decoded.
QStringList ExtractTweetTexts(const QString& bodyHtml);
