#pragma once

#include <QString>
#include <QStringList>

// Social messages that need no login: Reddit's public search and the tag
// timelines of a Mastodon server, both answering in JSON. Their addresses
// are the settings "Social Reddit" and "Social Mastodon" ("Service
// Addresses"); an empty one turns the service off.

// "{Social Reddit}/search.json?q=...&sort=relevance&t=month"; empty when the
// service is off or the keyword is blank.
QString RedditSearchUrl(const QString& keyword);

// The hash tag of a keyword: its letters and digits run together
// ("red shoes" gives "redshoes"); empty when it has none.
QString MastodonTag(const QString& keyword);
// "{Social Mastodon}/api/v1/timelines/tag/TAG?limit=40"; empty when the
// service is off or the keyword gives no tag.
QString MastodonTagUrl(const QString& keyword);

// The messages of an answer, each cleaned to one line (entities decoded,
// white space collapsed; of Mastodon's HTML the tags and hidden link parts
// out), empty ones skipped, in
// the answer's order. False when the text is not such an answer (an error
// object, an error page, broken JSON): then nothing is appended.
// Reddit: the title of every post of "data.children".
bool ParseRedditMessages(const QString& json, QStringList& messages);
// Mastodon: the content of every status of the array (a boost's own).
bool ParseMastodonMessages(const QString& json, QStringList& messages);

// One message's HTML as one line of text.
QString OneLineMessage(const QString& html);
