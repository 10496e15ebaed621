#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The manual installed with the program: the README rendered to HTML at
// build time ("lexo-workbench --generate manual README.md"), else the manual
// page. Knowledge Base and Home Page open it when no page service is set.
namespace Manual {

// The README's Markdown as a whole HTML page.
QString Html(const QString& markdown);
// Where the HTML manual and the manual page may be, in the order tried:
// beside the program as installed, where it was installed to, the build tree.
QStringList HtmlCandidates();
QStringList ManPageCandidates();
// The first of them that exists; empty when none does.
QString Find();
// Opens the manual in the user's viewer; without one, says where the
// manual would be and that "man lexo-workbench" shows the manual page.
bool Open(QWidget* parent);

} // namespace Manual
