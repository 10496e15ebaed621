#include "app/OpenUrl.h"
#include "listui/CXTListBase.h"
#include "listui/ListRowCommands.h"

// Apart from the other row commands: the browser opener lives with the
// program, so only what searches needs it.
bool SearchSelectedKeyword(CXTListBase& list, SearchEngine engine) {
    const QString keyword = GetSelectedKeyword(list);
    if (keyword.isEmpty())
        return false;
    return OpenUrl(BuildKeywordSearchUrl(engine, keyword), &list);
}
