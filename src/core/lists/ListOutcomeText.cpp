/*
 * Builds the status-bar lines for list operations. Each count is written with US English thousands
 * grouping and a singular or plural noun, and the file-written, sent-to-list and outcome summaries
 * are built from those counts.
 */
#include "core/lists/ListOutcomeText.h"

#include <QDir>
#include <QLocale>
#include <QStringList>

namespace {

QString Count(qsizetype n, const char* one, const char* many) {
    return CountText(n, QString::fromLatin1(one), QString::fromLatin1(many));
}

} // namespace

QString CountText(qsizetype n, QStringView one, QStringView many) {
    // Built once and independent of the user's locale, so 11601 always reads "11,601".
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(qint64(n)) + u' ' + (n == 1 ? one : many).toString();
}

QString FileWrittenSummary(qsizetype n, QStringView one, QStringView many, const QString& path) {
    return QStringLiteral("%1 written to %2.").arg(CountText(n, one, many), QDir::toNativeSeparators(path));
}

QString SentToListSummary(qsizetype sent, const QString& listName, qsizetype listSize) {
    return QStringLiteral("%1 sent to \"%2\"; %3.")
        .arg(CountText(sent, u"keyword", u"keywords"), listName,
             CountText(listSize, u"entry in the list", u"entries in the list"));
}

QString ListOutcomeSummary(const CListOutcome& outcome, qsizetype listSize) {
    // A failed walk gives no line, nor does one that neither notifies nor was cancelled.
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
    // With no counts, a sort that only reorders reads "Order changed; 5 entries in the list."
    if (parts.isEmpty())
        parts << (outcome.m_bChanged ? QStringLiteral("Order changed") : QStringLiteral("No entry changed"));
    QString text = parts.join(QStringLiteral(", "));
    text += QStringLiteral("; ") + Count(listSize, "entry in the list", "entries in the list");
    // The prefix wraps the whole text: "Cancelled: 3 entries removed; 97 entries in the list (the
    // rest is as it was)."
    if (outcome.m_bCancelled)
        text = QStringLiteral("Cancelled: ") + text + QStringLiteral(" (the rest is as it was)");
    return text + u'.';
}
