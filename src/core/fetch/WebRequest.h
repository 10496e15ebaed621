#pragma once

#include <QString>

// Which waiting requests go first once their host may be asked: the user's
// own (a trends page, a page fetched by hand), then the lookups a user waits
// for (titles, news, products, listings), then background expansion
// (search suggestions).
enum class RequestPriority { User = 0, Lookup = 1, Expansion = 2 };
inline constexpr int kRequestPriorityCount = 3;

// One web request as the lookups ask for it: the address, the tag that
// finds its place again (a keyword), the kind that chooses its reader, and
// its priority.
struct WebRequest {
    QString url;
    QString tag;
    QString kind;
    RequestPriority priority = RequestPriority::Lookup;
};

// "URL::tag::kind": a request as one line, as a list of request lines keeps
// it and as equal requests are found (CRequestQueue::SplitRequestLine reads
// it back).
inline QString MakeRequestLine(const QString& url, const QString& tag, const QString& kind) {
    QString line;
    line.reserve(url.size() + tag.size() + kind.size() + 4);
    line.append(url).append(u"::").append(tag).append(u"::").append(kind);
    return line;
}
