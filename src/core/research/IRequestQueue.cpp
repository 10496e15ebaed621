/*
 * Adds each request as a line of address, tag and kind, with its priority left out, unless the
 * list already holds that line, ignoring case.
 */
#include "core/research/IRequestQueue.h"

#include "core/text/TextHelpers.h"

bool CRequestLineList::Queue(const WebRequest& request, bool atFront) {
    return QueueRequestLine(MakeRequestLine(request.url, request.tag, request.kind), atFront);
}

bool CRequestLineList::QueueRequestLine(const QString& line, bool atFront) {
    if (FindStringNoCase(m_lines, line) >= 0)
        return false;
    if (atFront)
        m_lines.prepend(line);
    else
        m_lines.append(line);
    return true;
}
