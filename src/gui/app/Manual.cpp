/*
 * Finds and opens the manual installed with the program. Folders builds the search list: the
 * folder relative to the running program (only once an application object exists), then the two
 * compiled-in directories. In joins the file name to each of them, and Find tries every HTML
 * candidate before any manual page. Open passes the first existing file to OpenLocalFile, and
 * otherwise shows a message and returns false.
 */
#include "gui/app/Manual.h"

#include "gui/command/CModalSeam.h"
#include "gui/command/OpenUrl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

namespace Manual {

namespace {

const QString kHtmlName = QStringLiteral("lexo-workbench.html");
const QString kManName = QStringLiteral("lexo-workbench.1");

QStringList Folders(const QString& besideProgram, const char* installed, const char* build) {
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QDir(QCoreApplication::applicationDirPath()).filePath(besideProgram);
    folders << QString::fromUtf8(installed) << QString::fromUtf8(build);
    return folders;
}

// Empty folders are skipped. cleanPath resolves "../", so one folder reached by two routes
// collapses into one path, and removeDuplicates keeps the first.
QStringList In(const QStringList& folders, const QString& name) {
    QStringList paths;
    for (const QString& f : folders)
        if (!f.isEmpty())
            paths << QDir::cleanPath(QDir(f).filePath(name));
    paths.removeDuplicates();
    return paths;
}

} // namespace

// The title set here becomes the HTML page's title.
QString Html(const QString& markdown) {
    QTextDocument doc;
    doc.setMarkdown(markdown);
    doc.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Lexo Workbench"));
    return doc.toHtml();
}

QStringList HtmlCandidates() {
    return In(
        Folders(QStringLiteral("../share/doc/lexo-workbench"), LEXO_INSTALLED_DOC_DIR, LEXO_BUILD_DOCS_DIR),
        kHtmlName);
}

QStringList ManPageCandidates() {
    return In(Folders(QStringLiteral("../share/man/man1"), LEXO_INSTALLED_MAN1_DIR, LEXO_BUILD_DOCS_DIR),
              kManName);
}

QString Find() {
    for (const QStringList& paths : {HtmlCandidates(), ManPageCandidates()})
        for (const QString& p : paths)
            if (QFileInfo(p).isFile())
                return p;
    return QString();
}

bool Open(QWidget* parent) {
    const QString path = Find();
    if (!path.isEmpty() && OpenLocalFile(path))
        return true;
    // When nothing is found, the message names the first HTML candidate, the folder beside the
    // program when an application exists.
    const QString where = path.isEmpty()
                              ? QStringLiteral("The manual is not installed here (looked for %1).")
                                    .arg(QDir::toNativeSeparators(HtmlCandidates().value(0)))
                              : QStringLiteral("No program of this desktop opened the manual at %1.")
                                    .arg(QDir::toNativeSeparators(path));
    CModalSeam::Message(parent, where + QStringLiteral("\n\n\"man lexo-workbench\" shows the manual page."),
                        CModalSeam::OkOnly, CModalSeam::Information);
    return false;
}

} // namespace Manual
