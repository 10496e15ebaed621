#include "gui/command/OpenUrl.h"
#include "gui/listui/CXTListBase.h"
#include "gui/listui/ListRowCommands.h"

// Apart from the other row commands: the browser opener lives with the
// program, so only what searches needs it.
bool SearchSelectedKeyword(CXTListBase& list, SearchEngine engine) {
    const QString keyword = GetSelectedKeyword(list);
    if (keyword.isEmpty())
        return false;
    return OpenUrl(BuildKeywordSearchUrl(engine, keyword), &list);
}
