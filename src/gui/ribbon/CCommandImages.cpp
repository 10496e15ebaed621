/*
 * Supplies command pictures as QIcons whose engine loads the picture only when it is first
 * painted, measured or asked whether it exists. What the engine draws is kept in a file-backed
 * store, so later runs can skip parsing vector files. Icon maps a command to its picture id and
 * caches one icon per picture, while Named makes an icon for any name. Names starting with ":/"
 * load from the program's resources; others come from the icon theme, through a scalable engine
 * when the theme's largest size is below the large size. UseStoreFile must name a file before
 * anything is kept. SaveStore writes what was added, and a timer also saves shortly after
 * additions.
 */
#include "gui/ribbon/CCommandImages.h"

#include "gui/ribbon/CCommandTable.h"
#include "gui/ribbon/CScalableThemeIconEngine.h"

#include "core/util/KeyedBlobFile.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QtEndian>

#include <optional>

// Q_INIT_RESOURCE may not be used inside a namespace, so it is called from this free function at
// global scope.
static void InitRibbonResources() {
    Q_INIT_RESOURCE(ribbon);
}

namespace {

// A vector file of a theme icon, for drawing it large where the theme has it
// only in small fixed sizes.
QString FindScalableFile(const QString& name) {
    // Every search path and theme is tried, with size folders in the listed order, so a 32 picture
    // wins over a 22 one. The first existing file is returned, and themes with empty names are
    // skipped.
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
    // A null icon is returned unchanged, so callers see that there is no picture.
    if (themed.isNull())
        return themed;
    const int large = CCommandImages::kLarge;
    // actualSize reports the theme's biggest fixed size up to the large one. A theme that has only
    // a 22 picture answers 22 when asked for a larger size, so a vector file is searched for.
    const int largest = themed.actualSize(QSize(large, large)).width();
    if (largest >= large)
        return themed;
    const QString file = FindScalableFile(name);
    if (file.isEmpty())
        return themed;
    return QIcon(new CScalableThemeIconEngine(themed, file, largest));
}

// Pictures drawn in earlier runs, kept in a file: the theme's vector files
// are parsed and drawn once per size and look, not at every start. The
// file's stamp names what the pictures were made from (Qt, the program, the
// themes, the style and palette); a file of another stamp is not read.
class CPictureStore {
public:
    static CPictureStore& Instance() {
        static CPictureStore store;
        return store;
    }

    // Changing the path drops everything read or added, and the next Find reads the new file.
    void UseFile(const QString& path) {
        m_strPath = path;
        m_bLoaded = false;
        m_file.clear();
        m_stored.clear();
        m_added.clear();
        m_nAddedBytes = 0;
    }
    // An empty path means there is no store: Find returns nothing and Add keeps nothing.
    bool HasFile() const { return !m_strPath.isEmpty(); }

    std::optional<QByteArrayView> Find(const QByteArray& key) {
        if (m_strPath.isEmpty())
            return std::nullopt;
        Load();
        // Blobs added in this run are searched before those read from the file, so a new blob wins
        // over the file's copy of the same key.
        if (auto it = m_added.constFind(key); it != m_added.cend())
            return QByteArrayView(*it);
        if (auto it = m_stored.constFind(key); it != m_stored.cend())
            return *it;
        return std::nullopt;
    }

    void Add(const QByteArray& key, const QByteArray& blob) {
        // Added bytes are capped at 16 MiB until the next save resets the count. Beyond the cap,
        // new pictures are drawn again each time instead of being stored.
        if (m_strPath.isEmpty() || m_nAddedBytes + blob.size() > kMaxAddedBytes)
            return;
        m_nAddedBytes += blob.size();
        m_added.insert(key, blob);
        if (!m_bSaveQueued) {
            m_bSaveQueued = true;
            // Only one save is queued at a time: the additions made in the two seconds after the
            // first one are written together. The store is a function-static singleton, so the
            // captured this stays valid.
            QTimer::singleShot(2000, qApp, [this] { Save(); });
        }
    }

    // Writes the file's records that no added blob replaces, then the added blobs, through
    // QSaveFile, so a failed write leaves the old file in place. On an open, write or commit
    // failure it returns false and keeps the added blobs for a later save. No path or nothing
    // added counts as success.
    bool Save() {
        m_bSaveQueued = false;
        if (m_strPath.isEmpty() || m_added.isEmpty())
            return true;
        QList<KeyedBlobFile::Record> records;
        records.reserve(m_stored.size() + m_added.size());
        for (auto it = m_stored.cbegin(); it != m_stored.cend(); ++it)
            if (!m_added.contains(it.key()))
                records.append({it.key(), *it});
        for (auto it = m_added.cbegin(); it != m_added.cend(); ++it)
            records.append({it.key(), *it});
        // The stored records point into m_file's bytes, so Write has to run before m_file is
        // replaced.
        const QByteArray bytes = KeyedBlobFile::Write(m_stamp, records);
        QDir().mkpath(QFileInfo(m_strPath).absolutePath());
        QSaveFile out(m_strPath);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            out.cancelWriting();
            return false;
        }
        if (!out.commit())
            return false;
        // What was written is what the next lookups find.
        m_file = bytes;
        // The old views pointed into the replaced bytes; Index rebuilds them over the new ones.
        m_stored.clear();
        m_added.clear();
        m_nAddedBytes = 0;
        Index();
        return true;
    }

private:
    static constexpr qsizetype kMaxAddedBytes = 16 * 1024 * 1024;

    // The file is read once per path, and its stamp is computed at first use, so it reflects the
    // theme and palette at that moment. A missing or unreadable file, or one over 64 MiB, leaves
    // the store empty.
    void Load() {
        if (m_bLoaded)
            return;
        m_bLoaded = true;
        m_stamp = Stamp();
        m_stored.clear();
        QFile in(m_strPath);
        if (in.open(QIODevice::ReadOnly) && in.size() <= 64 * 1024 * 1024) {
            m_file = in.readAll();
            Index();
        }
    }

    void Index() {
        QList<KeyedBlobFile::Record> records;
        // A file with another stamp, or in a format Read rejects, is dropped whole. Its pictures
        // are then drawn again, and the next save overwrites the file.
        if (!KeyedBlobFile::Read(m_file, m_stamp, records)) {
            m_file.clear();
            return;
        }
        m_stored.reserve(records.size());
        for (const KeyedBlobFile::Record& r : records)
            m_stored.insert(r.key.toByteArray(), r.blob);
    }

    // Each existing file adds its path, size and modification time to the stamp. So replacing the
    // program or a theme's index changes the stamp and discards the stored pictures, while missing
    // files add nothing.
    static QByteArray Stamp() {
        QByteArray stamp = "pictures 1|Qt " + QByteArray(qVersion());
        const auto addFile = [&stamp](const QString& path) {
            const QFileInfo info(path);
            if (info.exists())
                stamp += '|' + path.toUtf8() + ' ' + QByteArray::number(info.size()) + ' ' +
                         QByteArray::number(info.lastModified().toMSecsSinceEpoch());
        };
        addFile(QCoreApplication::applicationFilePath());
        QStringList themes{QIcon::themeName(), QIcon::fallbackThemeName(), QStringLiteral("hicolor")};
        themes.removeDuplicates();
        stamp += "|themes " + themes.join(u',').toUtf8();
        for (const QString& base : QIcon::themeSearchPaths()) {
            stamp += "|path " + base.toUtf8();
            for (const QString& theme : themes) {
                addFile(base + u'/' + theme + QStringLiteral("/index.theme"));
                addFile(base + u'/' + theme + QStringLiteral("/icon-theme.cache"));
            }
        }
        // Disabled looks are made by the style from the palette.
        stamp += "|style " + QApplication::style()->name().toUtf8();
        const QPalette palette = QGuiApplication::palette();
        // Seven colour roles in the active and the disabled group are appended as hexadecimal
        // RGBA, so a change of colours gives a different stamp.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled})
            for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                             QPalette::Text, QPalette::Button, QPalette::Light, QPalette::Dark})
                stamp += ' ' + QByteArray::number(palette.color(group, role).rgba(), 16);
        return stamp;
    }

    QString m_strPath;
    bool m_bLoaded = false;
    bool m_bSaveQueued = false;
    QByteArray m_stamp;
    QByteArray m_file;
    // These views are valid only while m_file holds the bytes they were indexed from.
    QHash<QByteArray, QByteArrayView> m_stored; // views into m_file
    QHash<QByteArray, QByteArray> m_added;
    qsizetype m_nAddedBytes = 0;
};

// Blobs: a picture is width, height (16 bits each), device pixel ratio in
// hundredths, 16 bits unused, then premultiplied ARGB rows; a size is width
// and height (32 bits each, -1 for none); a flag is one byte.
QByteArray ImageBlob(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray blob(8, '\0');
    // A null image, or one wider or taller than 65535, gives the 8 zero bytes of the header alone,
    // which BlobImage reads as no picture.
    if (image.isNull() || image.width() > 0xffff || image.height() > 0xffff)
        return blob;
    qToLittleEndian<quint16>(quint16(image.width()), blob.data());
    qToLittleEndian<quint16>(quint16(image.height()), blob.data() + 2);
    // The ratio is clamped to between 1 and 65535 hundredths, so it fits and is never 0. A 32x32
    // image at ratio 2 stores 32, 32, 200, then 32*32*4 = 4096 bytes of rows, 4104 bytes in all.
    qToLittleEndian<quint16>(quint16(qBound(1, qRound(image.devicePixelRatio() * 100), 0xffff)), blob.data() + 4);
    const qsizetype row = qsizetype(image.width()) * 4;
    blob.reserve(8 + row * image.height());
    for (int y = 0; y < image.height(); ++y)
        blob.append(reinterpret_cast<const char*>(image.constScanLine(y)), row);
    return blob;
}

// The picture of a blob, drawing from the blob's bytes; null when the blob
// holds none or is not one.
QImage BlobImage(QByteArrayView blob) {
    // The length must be exactly the header plus w*h*4 bytes, so a truncated or size blob never
    // reads as a picture.
    if (blob.size() < 8)
        return QImage();
    const int w = qFromLittleEndian<quint16>(blob.data());
    const int h = qFromLittleEndian<quint16>(blob.data() + 2);
    const int ratio = qFromLittleEndian<quint16>(blob.data() + 4);
    if (w == 0 || h == 0 || ratio == 0 || blob.size() != 8 + qsizetype(w) * h * 4)
        return QImage();
    // The image shares the blob's bytes instead of copying them, and callers use it at once, by
    // drawing it or turning it into a pixmap.
    QImage image(reinterpret_cast<const uchar*>(blob.data() + 8), w, h, w * 4, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio / 100.0);
    return image;
}

QByteArray SizeBlob(QSize size) {
    QByteArray blob(8, '\0');
    // Sizes are stored as signed 32-bit values, so an invalid size such as (-1, -1) comes back
    // unchanged.
    qToLittleEndian<qint32>(size.width(), blob.data());
    qToLittleEndian<qint32>(size.height(), blob.data() + 4);
    return blob;
}

std::optional<QSize> BlobSize(QByteArrayView blob) {
    // Only a blob of exactly 8 bytes is a size. Keys differ by their kind letter, so a size blob
    // and an empty image header never meet under one key.
    if (blob.size() != 8)
        return std::nullopt;
    return QSize(qFromLittleEndian<qint32>(blob.data()), qFromLittleEndian<qint32>(blob.data() + 4));
}

// A command's picture, found and read when it is first drawn or measured:
// the ribbon holds every tab's pictures from the start, and reading the
// vector files of all of them would delay the first window. What it draws
// and measures is kept in the picture store.
class CPictureOnUse : public QIconEngine {
public:
    explicit CPictureOnUse(const QString& name) : m_strName(name) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        if (rect.isEmpty())
            return;
        // The key holds the target size and the painter's device ratio, so the same rect on a
        // high-density screen is stored separately. Without a store file, the picture is painted
        // directly and nothing is kept.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QByteArray key = Key('D', rect.size(), ratio, mode, state);
        QImage image;
        if (const auto blob = CPictureStore::Instance().Find(key))
            image = BlobImage(*blob);
        if (image.isNull()) {
            if (!CPictureStore::Instance().HasFile()) {
                Picture().paint(painter, rect, Qt::AlignCenter, mode, state);
                return;
            }
            // Drawn on a clear picture of the place, then laid over it:
            // the same pixels as drawing it in place.
            image = QImage(rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            {
                QPainter p(&image);
                Picture().paint(&p, QRect(QPoint(), rect.size()), Qt::AlignCenter, mode, state);
            }
            CPictureStore::Instance().Add(key, ImageBlob(image));
        }
        // The image's device ratio makes it cover the rect at its logical size.
        painter->drawImage(rect.topLeft(), image);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // Plain pixmaps are kept under kind 'P' at scale 1; scaled ones are kept under 'S' with
        // their scale.
        return Stored('P', size, 1.0, mode, state, [&] { return Picture().pixmap(size, mode, state); });
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Stored('S', size, scale, mode, state, [&] { return Picture().pixmap(size, scale, mode, state); });
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // A stored size answers without reading the picture; otherwise the picture is read and its
        // answer is kept.
        const QByteArray key = Key('A', size, 1.0, mode, state);
        if (const auto blob = CPictureStore::Instance().Find(key))
            if (const auto stored = BlobSize(*blob))
                return *stored;
        const QSize actual = Picture().actualSize(size, mode, state);
        CPictureStore::Instance().Add(key, SizeBlob(actual));
        return actual;
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        // Available sizes are never stored, so this always reads the picture.
        return Picture().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new CPictureOnUse(*this); }
    QString key() const override { return QStringLiteral("CPictureOnUse"); }
    QString iconName() override { return m_strName; }
    // Whether there is a picture at all is known without reading it.
    bool isNull() override {
        // The flag is one byte, and 1 means null. Before the picture is read, a resource name
        // counts as present, and a theme name counts as present when the theme has it. The answer
        // is stored, so later runs need not ask the theme.
        const QByteArray key = Key('N', QSize(), 1.0, QIcon::Normal, QIcon::Off);
        if (const auto blob = CPictureStore::Instance().Find(key); blob && blob->size() == 1)
            return blob->front() != 0;
        const bool null = m_bRead ? m_picture.isNull()
                                  : !m_strName.startsWith(QLatin1String(":/")) && !QIcon::hasThemeIcon(m_strName);
        CPictureStore::Instance().Add(key, QByteArray(1, null ? 1 : 0));
        return null;
    }

private:
    // The kind of answer, the name, then size, scale (hundredths), mode
    // and state as little-endian words.
    QByteArray Key(char kind, QSize size, qreal scale, QIcon::Mode mode, QIcon::State state) const {
        // The name is encoded once per engine, which is why the field is mutable.
        if (m_nameBytes.isEmpty())
            m_nameBytes = m_strName.toUtf8();
        // For kind 'P' and the name "open", the key is 'P', the 4 name bytes, a zero byte that
        // ends the name, then width, height, scale 100, mode and state as 4-byte words: 26 bytes
        // in all.
        const qint32 fields[] = {size.width(), size.height(), qint32(qRound(scale * 100)), qint32(mode),
                                 qint32(state)};
        QByteArray key;
        key.reserve(1 + m_nameBytes.size() + 1 + qsizetype(sizeof fields));
        key += kind;
        key += m_nameBytes;
        key += '\0';
        for (qint32 field : fields) {
            char bytes[4];
            qToLittleEndian(field, bytes);
            key.append(bytes, 4);
        }
        return key;
    }

    template <typename Make>
    QPixmap Stored(char kind, QSize size, qreal scale, QIcon::Mode mode, QIcon::State state, Make make) {
        // A stored image is turned into a pixmap. An 8-byte blob records an empty pixmap, so
        // nothing is made again. Any other blob is remade, and its new blob replaces it; an empty
        // pixmap stores the 8-byte header.
        const QByteArray key = Key(kind, size, scale, mode, state);
        if (const auto blob = CPictureStore::Instance().Find(key)) {
            const QImage image = BlobImage(*blob);
            if (!image.isNull())
                return QPixmap::fromImage(image);
            if (blob->size() == 8) // stored as no picture
                return QPixmap();
        }
        const QPixmap made = make();
        CPictureStore::Instance().Add(key, ImageBlob(made.toImage()));
        return made;
    }

    // The picture is read at most once per engine; clone copies the read flag and the icon along
    // with it.
    const QIcon& Picture() {
        if (!m_bRead) {
            m_bRead = true;
            m_picture = m_strName.startsWith(QLatin1String(":/")) ? QIcon(m_strName) : ThemeIcon(m_strName);
        }
        return m_picture;
    }

    QString m_strName;
    mutable QByteArray m_nameBytes;
    QIcon m_picture;
    bool m_bRead = false;
};

} // namespace

// Runs once per process. It adds the system's "icons" data folders to the theme search paths when
// they are missing, and sets a theme and a fallback theme only when none is set.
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
    // Commands that share a picture id share one icon. Commands whose picture id is 0 get a null
    // icon and are not cached.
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

QIcon CCommandImages::Named(const QString& name) {
    EnsureIconTheme();
    // Each call makes a new engine, but its drawings share store entries with every engine of the
    // same name, because keys hold the name.
    return QIcon(new CPictureOnUse(name));
}

void CCommandImages::UseStoreFile(const QString& path) {
    CPictureStore::Instance().UseFile(path);
}

bool CCommandImages::SaveStore() {
    return CPictureStore::Instance().Save();
}

bool CCommandImages::HasPicture(int id) {
    // QIcon asks the engine's isNull, which can answer from the store without reading the picture.
    return !Icon(id).isNull();
}
