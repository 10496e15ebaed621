#include "core/lists/ListOutcomeText.h"

#include <QStringList>

namespace {

QString Count(qsizetype n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

QString ListOutcomeSummary(const CListOutcome& outcome, qsizetype listSize) {
    if (outcome.m_bFailed)
        return {};
    if (!outcome.m_bNotify && !outcome.m_bCancelled)
        return {};
    QStringList parts;
    if (outcome.m_nRemoved > 0)
        parts << Count(outcome.m_nRemoved, "entry removed", "entries removed");
    if (outcome.m_nAdded > 0)
        parts << Count(outcome.m_nAdded, "entry added", "entries added");
    if (outcome.m_nModified > 0)
        parts << Count(outcome.m_nModified, "entry changed", "entries changed");
    if (parts.isEmpty())
        parts << (outcome.m_bChanged ? QStringLiteral("Order changed") : QStringLiteral("No entry changed"));
    QString text = parts.join(QStringLiteral(", "));
    text += QStringLiteral("; ") + Count(listSize, "entry in the list", "entries in the list");
    if (outcome.m_bCancelled)
        text = QStringLiteral("Cancelled: ") + text + QStringLiteral(" (the rest is as it was)");
    return text + u'.';
}
