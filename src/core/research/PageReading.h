#pragma once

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
