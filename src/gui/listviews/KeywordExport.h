#pragma once

#include <QStringList>

#include <functional>

class COrmondDoc;
class QWidget;

// Sending keywords chosen elsewhere (the rows of a results list) to one of
// the project's five keyword lists. Both end as an export to a list does:
// the entries appended, the list's undo state saved, the project marked
// modified; the list's view shows them when it is next shown or updated.

// "Export Selected Keywords to Library...": the list chooser first, then the
// keywords (asked for only once a list is chosen) appended in their order.
// The chosen list's index, or -1 when the chooser was cancelled or nothing
// was chosen; with no keywords nothing is added.
int ExportKeywordsToList(QWidget* parent, COrmondDoc* doc, const std::function<QStringList()>& keywords);
int ExportKeywordsToList(QWidget* parent, COrmondDoc* doc, const QStringList& keywords);

// "Edit Selected && Export To Library...": nothing without keywords;
// otherwise the keyword edit dialog with them, one per line. Its export asks
// for the list and appends the edited lines (split at CR and LF, empty ones
// dropped); a cancelled chooser, or a text without lines, keeps the dialog
// open. True when an export closed it.
bool EditAndExportKeywords(QWidget* parent, COrmondDoc* doc, const QStringList& keywords);

// The status bar line after keywords went to list `index`: how many, to
// which list, and how many entries it holds now.
void ShowSentToList(const COrmondDoc& doc, int index, qsizetype sent);
