#include "gui/ribbon/CCommandImages.h"

#include "gui/ribbon/CCommandTable.h"
#include "gui/ribbon/CScalableThemeIconEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QStandardPaths>

static void InitRibbonResources() {
    Q_INIT_RESOURCE(ribbon);
}

namespace {

// A vector file of a theme icon, for drawing it large where the theme has it
// only in small fixed sizes.
QString FindScalableFile(const QString& name) {
    static constexpr const char* kContexts[] = {"actions", "places",  "mimetypes", "apps",
                                                "status",  "devices", "categories"};
    static constexpr int kSizes[] = {32, 22, 24, 48, 64};
    QStringList themes{QIcon::themeName()};
    if (!themes.contains(QIcon::fallbackThemeName()))
        themes << QIcon::fallbackThemeName();
    for (const QString& base : QIcon::themeSearchPaths()) {
        for (const QString& theme : themes) {
            const QDir dir(base + u'/' + theme);
            if (theme.isEmpty() || !dir.exists())
                continue;
            for (int size : kSizes) {
                for (const char* context : kContexts) {
                    const QString path = dir.filePath(
                        QStringLiteral("%1/%2/%3.svg").arg(QLatin1String(context)).arg(size).arg(name));
                    if (QFileInfo::exists(path))
                        return path;
                }
            }
        }
    }
    return QString();
}

QIcon ThemeIcon(const QString& name) {
    const QIcon themed = QIcon::fromTheme(name);
    if (themed.isNull())
        return themed;
    const int large = CCommandImages::kLarge;
    const int largest = themed.actualSize(QSize(large, large)).width();
    if (largest >= large)
        return themed;
    const QString file = FindScalableFile(name);
    if (file.isEmpty())
        return themed;
    return QIcon(new CScalableThemeIconEngine(themed, file, largest));
}

// A command's picture, found and read when it is first drawn or measured:
// the ribbon holds every tab's pictures from the start, and reading the
// vector files of all of them would delay the first window.
class CPictureOnUse : public QIconEngine {
public:
    explicit CPictureOnUse(const QString& name) : m_strName(name) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Picture().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Picture().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Picture().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Picture().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Picture().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new CPictureOnUse(*this); }
    QString key() const override { return QStringLiteral("CPictureOnUse"); }
    QString iconName() override { return m_strName; }
    // Whether there is a picture at all is known without reading it.
    bool isNull() override {
        if (m_bRead)
            return m_picture.isNull();
        return !m_strName.startsWith(QLatin1String(":/")) && !QIcon::hasThemeIcon(m_strName);
    }

private:
    const QIcon& Picture() {
        if (!m_bRead) {
            m_bRead = true;
            m_picture = m_strName.startsWith(QLatin1String(":/")) ? QIcon(m_strName) : ThemeIcon(m_strName);
        }
        return m_picture;
    }

    QString m_strName;
    QIcon m_picture;
    bool m_bRead = false;
};

} // namespace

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
    QIcon icon(new CPictureOnUse(CCommandTable::PictureName(pictureId)));
    cache.insert(pictureId, icon);
    return icon;
}

bool CCommandImages::HasPicture(int id) {
    return !Icon(id).isNull();
}
