/*
 * Maintains the per-engine result-address cell and the key that addresses are matched by.
 * ReplaceEngineAddresses reads the cell through ForEachResultAddress, drops the named engine's
 * lines and appends the new ones. It then stable-sorts all lines by engine slot, so the other
 * engines' lines keep their relative order. NormalizeResultAddress does not touch the cell; it
 * yields the text GroupByResults matches addresses on.
 */
#include "core/research/ResultAddresses.h"

#include "core/research/CSearchResultTableData.h"
#include "core/util/CaseFold.h"

#include <algorithm>

int ResultAddressDetail::ParseRank(QStringView text) {
    // At most six digits, so the value stays below one million and fits an int. Any non-digit, or
    // an empty text, gives 0, which ForEachResultAddress rejects as a rank.
    if (text.isEmpty() || text.size() > 6)
        return 0;
    int rank = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        rank = rank * 10 + (c.unicode() - u'0');
    }
    return rank;
}

namespace {

// Position of an engine in the cell: the known engines first, in their
// order; any other after them.
int EngineSlot(QStringView engine) {
    const auto& names = CSearchResultTableData::SearchEngineNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (AsciiCase::Equal(engine, names[i]))
            return int(i);
    // Every unknown engine gets the same slot past the known ones, so the stable sort keeps
    // unknown engines in the order their lines were read.
    return int(names.size());
}

void AppendLine(QString& out, QStringView engine, int rank, QStringView address) {
    out += engine;
    out += u'\t';
    out += QString::number(rank);
    out += u'\t';
    out += address;
    out += u'\n';
}

bool IsTrackingParameter(QStringView name) {
    static constexpr QStringView kClickIds[] = {u"gclid",   u"gbraid", u"wbraid", u"dclid",  u"fbclid",
                                                u"msclkid", u"yclid",  u"twclid", u"igshid", u"mc_cid",
                                                u"mc_eid",  u"_ga",    u"_gl",    u"srsltid"};
    if (AsciiCase::StartsWith(name, u"utm_"))
        return true;
    for (QStringView id : kClickIds)
        if (AsciiCase::Equal(name, id))
            return true;
    return false;
}

} // namespace

QString ReplaceEngineAddresses(QStringView cell, const QString& engine, const QStringList& addresses) {
    struct Line {
        int slot;
        qsizetype order;
        QString text;
    };
    QList<Line> lines;
    qsizetype order = 0;
    ForEachResultAddress(cell, [&](const CResultAddress& a) {
        // The engine's old lines are dropped whatever their case, so running an engine again
        // replaces its lines instead of adding to them.
        if (AsciiCase::Equal(a.m_strEngine, engine))
            return;
        QString text;
        AppendLine(text, a.m_strEngine, a.m_nRank, a.m_strAddress);
        lines.append({EngineSlot(a.m_strEngine), order++, std::move(text)});
    });
    const int slot = EngineSlot(engine);
    // The rank is the address's place in the list, not its count of kept lines: for ["x", "", "y"]
    // the lines get ranks 1 and 3.
    for (int rank = 1; rank <= kKeptResultAddresses && rank <= addresses.size(); ++rank) {
        QString clean = addresses[rank - 1];
        clean.remove(u'\t');
        clean.remove(u'\r');
        clean.remove(u'\n');
        clean = clean.trimmed();
        if (clean.isEmpty())
            continue;
        QString text;
        AppendLine(text, engine, rank, clean);
        lines.append({slot, order++, std::move(text)});
    }
    // The sort is stable and compares only slots, so within one engine the lines stay in the order
    // they were appended.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.slot < b.slot; });
    QString out;
    for (const Line& l : lines)
        out += l.text;
    return out;
}

QString NormalizeResultAddress(QStringView address) {
    QStringView a = address.trimmed();
    if (const qsizetype hash = a.indexOf(u'#'); hash >= 0)
        a = a.first(hash);
    // Only a run of letters, digits, "+", "-" or "." directly followed by "://" counts as a
    // scheme. In "example.com/x" the run is followed by "/", so nothing is cut.
    qsizetype scheme = 0;
    while (scheme < a.size() && (a[scheme].isLetterOrNumber() || a[scheme] == u'+' || a[scheme] == u'-' ||
                                 a[scheme] == u'.'))
        ++scheme;
    if (scheme > 0 && a.sliced(scheme).startsWith(u"://"))
        a = a.sliced(scheme + 3);
    else if (a.startsWith(u"//"))
        a = a.sliced(2);

    qsizetype hostEnd = 0;
    while (hostEnd < a.size() && a[hostEnd] != u'/' && a[hostEnd] != u'?')
        ++hostEnd;
    QStringView host = a.first(hostEnd);
    if (const qsizetype at = host.lastIndexOf(u'@'); at >= 0)
        host = host.sliced(at + 1);
    if (host.endsWith(u":80") || host.endsWith(u":443"))
        host = host.first(host.lastIndexOf(u':'));
    while (host.endsWith(u'.'))
        host.chop(1);
    if (AsciiCase::StartsWith(host, u"www."))
        host = host.sliced(4);
    if (host.isEmpty())
        return QString();

    QStringView rest = a.sliced(hostEnd);
    QStringView path = rest, query;
    if (const qsizetype q = rest.indexOf(u'?'); q >= 0) {
        path = rest.first(q);
        query = rest.sliced(q + 1);
    }
    while (path.endsWith(u'/'))
        path.chop(1);

    QString out = AsciiCase::Lower(host);
    out += path;
    bool first = true;
    qsizetype start = 0;
    while (start < query.size()) {
        qsizetype end = query.indexOf(u'&', start);
        if (end < 0)
            end = query.size();
        const QStringView param = query.sliced(start, end - start);
        start = end + 1;
        // Empty parameters from "&&" or a trailing "&" are dropped. The kept ones keep their
        // order, the first after "?" and the rest after "&".
        if (param.isEmpty())
            continue;
        const qsizetype eq = param.indexOf(u'=');
        if (IsTrackingParameter(eq < 0 ? param : param.first(eq)))
            continue;
        out += first ? u'?' : u'&';
        out += param;
        first = false;
    }
    return out;
}
