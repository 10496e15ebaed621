#pragma once

#include "core/text/CMarkerFinder.h"

#include <QString>
#include <QStringView>

// Small pieces shared by the readers of today's result and shop pages:
// attribute values of a start tag, the text of an element, redirect links
// turned back into the address they lead to, and the pages a service sends
// instead of results.

// The value of an attribute in a start tag (the text from "<" to ">"),
// quoted with " or ' or unquoted; entities are not decoded. Empty when the
// tag has no such attribute.
QString TagAttribute(QStringView tag, QStringView name);

// The start tag that begins at `at` (its "<" there): through its first ">",
// or empty when it has none.
QStringView StartTagAt(QStringView page, qsizetype at);

// The content of the element whose start tag begins at `at`, up to its
// close tag (nested elements of the same name counted); empty when the tag
// is never closed. `name` is the element name in lower case ("a", "h2").
QStringView ElementContentAt(QStringView page, qsizetype at, QStringView name);
// The element name of a start tag ("<Div class=x>" gives "div").
QString TagName(QStringView tag);
// ElementContentAt with the name of the start tag found there.
QStringView ElementContentAt(QStringView page, qsizetype at);

// A result link made usable: a link without scheme ("//host/path") gets
// "https:", and a search engine's redirect link becomes the address it
// leads to: Google "/url?q=" (or "url="), Yahoo ".../RU=<address>/RK=...",
// Bing "ck/a?...&u=a1<base64url>", DuckDuckGo "/l/?uddg=". The link is taken
// with its entities already decoded. Anything that does not decode to an
// http or https address stays as it was.
QString DecodeResultLink(const QString& link);

// True when a page is a service's challenge, consent or captcha page
// instead of an answer (bot challenges, "unusual traffic" pages, consent
// walls). Meant for pages that gave no results.
bool IsChallengePage(QStringView page);

// The start tags, in page order, whose attribute `attribute` holds `word`
// as one of its space-separated words: class="b_algo x" and
// class='x b_algo' alike, in any attribute order, across line breaks.
// Next() gives the position of the next such tag's "<", or -1. One walk
// forward through the page, however many tags name the word.
class CWordTagCursor {
public:
    CWordTagCursor(QStringView page, QStringView attribute, QStringView word);

    qsizetype Next();

private:
    QStringView m_page;
    QStringView m_attribute;
    QStringView m_word;
    CMarkerFinder m_finder;
    qsizetype m_from = 0; // where the search goes on; tags before it were looked at
};

// True when the start tag's attribute holds the word among its
// space-separated words (the word compared as written).
bool TagAttributeHasWord(QStringView tag, QStringView attribute, QStringView word);

// A piece of markup without what a reader does not see: elements marked
// hidden (aria-hidden="true", the hidden attribute, display:none,
// visibility:hidden) or kept
// for screen readers only (classes such as "clipped", "sr-only",
// "visually-hidden", "a11y-..."), and the listing badges a page sets in
// front of a title ("LIGHT_HIGHLIGHT", "...new-listing..." classes, in
// whatever language the badge is written). Linear in the markup.
QString RemoveHiddenText(QStringView html);

// The markup without every element of that name (lower case), content
// and all: the displayed addresses ("cite") under a result's title.
QString RemoveElements(QStringView html, QStringView name);

// Words of a text that are web addresses or pieces of them (with a scheme,
// "www." in front, or a host name such as "github.com" or
// "de.example.org/path") become spaces: they are no words of the page's
// language.
void RemoveWebAddresses(QString& text);
