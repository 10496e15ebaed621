/*
 * Turns a command id into a QIcon. It prepares the icon theme once, then caches icons by the
 * picture id that CCommandTable resolves, so commands borrowing the same picture share one load.
 */
#include "app/CCommandImages.h"

#include "app/CCommandTable.h"

#include <QHash>
#include <QStandardPaths>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped in a plain file-scope
// function.
static void InitRibbonResources() {
    Q_INIT_RESOURCE(ribbon);
}

void CCommandImages::EnsureIconTheme() {
    static bool done = false;
    if (done)
        return;
    done = true;
    InitRibbonResources();
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList systemDirs = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    bool added = false;
    // Adds only the system icon folders not already searched. The search paths are reset only when
    // something new was found.
    for (const QString& dir : systemDirs) {
        if (!paths.contains(dir)) {
            paths << dir;
            added = true;
        }
    }
    if (added)
        QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("breeze"));
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(QStringLiteral("breeze"));
}

QIcon CCommandImages::Icon(int id) {
    EnsureIconTheme();
    static QHash<int, QIcon> cache; // by picture id: shared pictures load once
    const int pictureId = CCommandTable::PictureId(id);
    if (pictureId == 0)
        return QIcon();
    auto it = cache.constFind(pictureId);
    if (it != cache.cend())
        return *it;
    const QString name = CCommandTable::PictureName(pictureId);
    // A name starting with :/ is a Qt resource path and is loaded directly. Any other name is
    // looked up in the icon theme. The result is cached even when it is null, so a miss is not
    // retried.
    QIcon icon = name.startsWith(QLatin1String(":/")) ? QIcon(name) : QIcon::fromTheme(name);
    cache.insert(pictureId, icon);
    return icon;
}

bool CCommandImages::HasPicture(int id) {
    return !Icon(id).isNull();
}
