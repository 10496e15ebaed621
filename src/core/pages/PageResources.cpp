/*
 * Maps page and picture resource numbers to paths in the compiled-in resources, and reads or
 * prepares page text. Page paths come from a fixed number-to-path table and picture paths from a
 * fixed list of numbers. The resources are registered through EnsureResources the first time a
 * page is opened or its address handed out.
 */
#include "core/pages/PageResources.h"

#include "core/text/TextHelpers.h"

#include <QFile>

#include <array>
#include <mutex>

// Outside any namespace, as the resource initialiser needs.
static void InitPageResources() {
    Q_INIT_RESOURCE(pages);
}

namespace PageResources {

namespace {

struct PageFile {
    int number;
    const char16_t* path;
};

constexpr std::array<PageFile, 8> kPageFiles = {{
    {kStrategyTemplate, u":/pages/strategy-template.html"},
    {139, u":/pages/strategy-introduction.html"},
    {140, u":/pages/strategy-target-market.html"},
    {141, u":/pages/strategy-keyword-research.html"},
    {142, u":/pages/strategy-competition.html"},
    {143, u":/pages/strategy-web-page.html"},
    {144, u":/pages/strategy-regional.html"},
    {kTrendsTemplate, u":/pages/trends-template.html"},
}};

constexpr std::array<int, 6> kPictures = {251, 252, 253, 254, 255, 256};

constexpr QStringView kProgramResourcePrefix = u"res://{EXENAME}/";
constexpr QStringView kExeName = u"{EXENAME}";

void EnsureResources() {
    // call_once runs the registration a single time, even when several threads ask at once.
    static std::once_flag once;
    std::call_once(once, InitPageResources);
}

} // namespace

QString PageResourcePath(int resourceNumber) {
    for (const PageFile& f : kPageFiles)
        if (f.number == resourceNumber)
            return QString::fromUtf16(f.path);
    return {};
}

QString PageResourceUrl(int resourceNumber) {
    const QString path = PageResourcePath(resourceNumber);
    if (path.isEmpty())
        return QString();
    // The browser reads the page, and the pictures it names, from the
    // registered resources.
    EnsureResources();
    // ":/pages/strategy-template.html" becomes "qrc:/pages/strategy-template.html".
    return QStringLiteral("qrc") + path;
}

QString PictureResourcePath(int pictureNumber) {
    // Only numbers in kPictures get a path: 252 gives ":/IMAGE/252.svg", 250 an empty string.
    for (int p : kPictures)
        if (p == pictureNumber)
            return QStringLiteral(":/IMAGE/%1.svg").arg(pictureNumber);
    return {};
}

qsizetype LoadTextResource(int resourceNumber, QString& text) {
    text.clear();
    const QString path = PageResourcePath(resourceNumber);
    if (path.isEmpty())
        return 0;
    EnsureResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    text = QString::fromUtf8(bytes).trimmed();
    // The count is of the untrimmed bytes, so an empty resource file also returns 0, just as a
    // missing one does.
    return bytes.size();
}

QString PreparePageBody(const QString& html, const QString& programPath) {
    QString body;
    if (!ExtractBetweenMarkers(QStringLiteral("<body>"), body, html, QStringLiteral("</body>")))
        body = html;
    // The full prefix is replaced before the bare placeholder; in the other order "{EXENAME}"
    // inside the prefix would become the path first, and the prefix would never match.
    body.replace(kProgramResourcePrefix.toString(), QStringLiteral("qrc:/"));
    body.replace(kExeName.toString(), programPath);
    return body;
}

} // namespace PageResources
