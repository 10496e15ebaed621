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
