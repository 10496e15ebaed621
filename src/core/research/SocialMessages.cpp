/*
 * Builds the request addresses of two JSON services, Reddit's search and a Mastodon server's tag
 * timeline, from their address settings, and turns their answers into lists of one-line messages.
 * A caller builds an address, where an empty result means the lookup is skipped, fetches it, and
 * passes the body to the matching parse function. Each parse function appends non-empty cleaned
 * lines in answer order and reports whether the body had the expected shape. For Mastodon, each
 * status's HTML content goes through OneLineMessage.
 */
#include "core/research/SocialMessages.h"

#include "core/app/CSettingsStore.h"
#include "core/text/TextHelpers.h"
#include "core/research/PageReading.h"
#include "core/research/ResearchText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

QString ServiceRoot(const SettingsKeys::StringKey& key) {
    QString root = CSettingsStore::Get(key).trimmed();
    while (root.endsWith(u'/'))
        root.chop(1);
    return root;
}

// Broken JSON yields a null document, which is neither an object nor an array, so the callers'
// shape checks reject it.
QJsonDocument ReadJson(const QString& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    return error.error == QJsonParseError::NoError ? doc : QJsonDocument();
}

void AppendLine(QStringList& messages, const QString& line) {
    if (!line.isEmpty())
        messages.append(line);
}

} // namespace

QString RedditSearchUrl(const QString& keyword) {
    const QString root = ServiceRoot(SettingsKeys::ServiceSocialReddit);
    // simplified collapses runs of white space, so "  red   shoes " is sent as "red%20shoes".
    const QString q = keyword.simplified();
    if (root.isEmpty() || q.isEmpty())
        return QString();
    return root + QStringLiteral("/search.json?q=") + QString::fromLatin1(QUrl::toPercentEncoding(q)) +
           QStringLiteral("&sort=relevance&t=month");
}

QString MastodonTag(const QString& keyword) {
    // Letters and digits are kept one QChar at a time. "C++ tips" gives "Ctips", and a keyword of
    // punctuation only gives an empty tag, which turns the lookup off.
    QString tag;
    for (QChar c : keyword)
        if (c.isLetterOrNumber())
            tag += c;
    return tag;
}

QString MastodonTagUrl(const QString& keyword) {
    const QString root = ServiceRoot(SettingsKeys::ServiceSocialMastodon);
    const QString tag = MastodonTag(keyword);
    if (root.isEmpty() || tag.isEmpty())
        return QString();
    return root + QStringLiteral("/api/v1/timelines/tag/") + QString::fromLatin1(QUrl::toPercentEncoding(tag)) +
           QStringLiteral("?limit=40");
}

QString OneLineMessage(const QString& html) {
    // Mastodon hides the scheme and the tail of long links in "invisible"
    // spans; paragraphs and line breaks are spaces on one line.
    QString text = html;
    // A space goes before each "<br" and "</p>" so that words on either side stay apart once tags
    // are removed. "a<br>b" ends as "a b".
    text.replace(QStringLiteral("<br"), QStringLiteral(" <br"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("</p>"), QStringLiteral(" </p>"), Qt::CaseInsensitive);
    text = RemoveHiddenText(text);
    CleanTweetText(text);
    return text.simplified();
}

bool ParseRedditMessages(const QString& json, QStringList& messages) {
    const QJsonDocument doc = ReadJson(json);
    // Of a non-object, object() is empty, so the isObject test carries the check. An object
    // holding "error", or lacking a "data" object, counts as no answer.
    const QJsonObject root = doc.object();
    if (!doc.isObject() || root.contains(QStringLiteral("error")) || !root.value(QStringLiteral("data")).isObject())
        return false;
    const QJsonArray children = root.value(QStringLiteral("data")).toObject().value(QStringLiteral("children")).toArray();
    for (const QJsonValue& child : children) {
        // Titles are plain text with "&amp;" and its kind escaped.
        QString title = child.toObject().value(QStringLiteral("data")).toObject().value(QStringLiteral("title")).toString();
        DecodeHtmlEntities(title);
        AppendLine(messages, title.simplified());
    }
    return true;
}

bool ParseMastodonMessages(const QString& json, QStringList& messages) {
    const QJsonDocument doc = ReadJson(json);
    if (!doc.isArray())
        return false;
    for (const QJsonValue& value : doc.array()) {
        QJsonObject status = value.toObject();
        // A boost keeps its text in the boosted status under "reblog", so that status's content is
        // taken.
        if (status.value(QStringLiteral("reblog")).isObject())
            status = status.value(QStringLiteral("reblog")).toObject();
        AppendLine(messages, OneLineMessage(status.value(QStringLiteral("content")).toString()));
    }
    return true;
}
