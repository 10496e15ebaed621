#include "core/research/IRequestQueue.h"

#include "core/fetch/TextHelpers.h"

QString MakeRequestLine(const QString& url, const QString& tag, const QString& kind) {
    QString line;
    line.reserve(url.size() + tag.size() + kind.size() + 4);
    line += url;
    line += u"::";
    line += tag;
    line += u"::";
    line += kind;
    return line;
}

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
