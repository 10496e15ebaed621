/*
 * Builds a JSON description of every visible top-level window and its visible widgets, and writes
 * it to a file on a timer whenever it differs from the last write. Snapshot visits each visible
 * top-level window, and Walk lists its widgets parent first in one flat array. For each widget,
 * TextOf supplies the text unless IsSensitive refuses it, and AddDetails adds tab, header-section
 * and row data. Write compares the new map with m_lastWritten, so an unchanged screen costs one
 * snapshot and no file work.
 */
#include "gui/app/CUiMapWriter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFile>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// At most this many rows of each item view go into the map, while rowCount still gives the full
// count, so a reader can tell when a list was cut.
constexpr int kRowsShown = 50;

// Maps the rectangle's corner to screen coordinates and keeps its size: a local (10,5,80,20) in a
// widget whose origin is at screen (300,200) gives x 310, y 205, w 80, h 20.
QJsonObject RectOf(const QWidget* w, const QRect& local) {
    const QPoint topLeft = w->mapToGlobal(local.topLeft());
    return QJsonObject{{"x", topLeft.x()}, {"y", topLeft.y()}, {"w", local.width()}, {"h", local.height()}};
}

// The property decides first; otherwise any line edit whose echo mode is not Normal counts,
// including NoEcho and PasswordEchoOnEdit.
bool IsSensitive(const QWidget* w) {
    if (w->property(CUiMapWriter::kSensitiveProperty).toBool())
        return true;
    auto* e = qobject_cast<const QLineEdit*>(w);
    return e && e->echoMode() != QLineEdit::Normal;
}

// The first matching cast wins, in this order. Both text-edit kinds are cut to their first 4000
// characters, and any other widget gives empty text, which Walk leaves out.
QString TextOf(const QWidget* w) {
    if (IsSensitive(w))
        return {};
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return p->toPlainText().left(4000);
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->toPlainText().left(4000);
    return {};
}

// The three blocks are independent, so a widget matching several casts gets every matching key. A
// QHeaderView is also a QAbstractItemView, so it gets both "sections" and the rows block.
void AddDetails(const QWidget* w, QJsonObject& o) {
    if (auto* combo = qobject_cast<const QComboBox*>(w); combo && IsSensitive(combo))
        return; // its list would show the text too
    if (auto* tabs = qobject_cast<const QTabBar*>(w)) {
        QJsonArray list;
        for (int i = 0; i < tabs->count(); ++i)
            list.append(QJsonObject{{"text", tabs->tabText(i)}, {"rect", RectOf(tabs, tabs->tabRect(i))}});
        o.insert("tabs", list);
        o.insert("current", tabs->currentIndex());
    }
    if (auto* header = qobject_cast<const QHeaderView*>(w)) {
        QJsonArray sections;
        const QAbstractItemModel* model = header->model();
        // Sections are visited by logical index, and hidden ones are skipped. Positions are
        // relative to the viewport, so "visible" is false for a section scrolled out of the
        // viewport's area, though it is still listed.
        for (int i = 0; model && i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const int x = header->sectionViewportPosition(i);
            const QRect r(x, 0, header->sectionSize(i), header->height());
            const QRect shown = header->viewport()->geometry();
            sections.append(
                QJsonObject{{"text", model->headerData(i, header->orientation(), Qt::DisplayRole).toString()},
                            {"rect", RectOf(header->viewport(), r)},
                            {"visible", r.intersects(QRect(QPoint(0, 0), shown.size()))}});
        }
        o.insert("sections", sections);
        if (header->isSortIndicatorShown())
            o.insert("sort", QJsonObject{{"section", header->sortIndicatorSection()},
                                         {"ascending", header->sortIndicatorOrder() == Qt::AscendingOrder}});
    }
    // Only top-level rows are read: with 120 rows, rowCount is 120 and 50 row entries follow. Each
    // row's rect is its column-0 cell, and "selected" is false when the view has no selection
    // model.
    if (auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model() && !IsSensitive(w)) {
        const QAbstractItemModel* model = view->model();
        const int rowCount = model->rowCount();
        o.insert("rowCount", rowCount);
        QJsonArray rows;
        for (int r = 0; r < std::min(rowCount, kRowsShown); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data(Qt::DisplayRole).toString();
            const QRect place = view->visualRect(model->index(r, 0));
            rows.append(
                QJsonObject{{"cells", QJsonArray::fromStringList(cells)},
                            {"rect", RectOf(view->viewport(), place)},
                            {"selected", view->selectionModel() &&
                                             view->selectionModel()->isRowSelected(r, QModelIndex())}});
        }
        o.insert("rows", rows);
    }
}

// A hidden widget is skipped along with all its children.
void Walk(const QWidget* w, QJsonArray& out) {
    if (!w->isVisible())
        return;
    QJsonObject o{{"class", QString::fromLatin1(w->metaObject()->className())},
                  {"name", w->objectName()},
                  {"accessibleName", w->accessibleName()},
                  {"rect", RectOf(w, w->rect())},
                  {"enabled", w->isEnabled()},
                  {"focus", w->hasFocus()}};
    const QString text = TextOf(w);
    if (!text.isEmpty())
        o.insert("text", text);
    AddDetails(w, o);
    out.append(o);
    // Non-widget children such as layouts are passed over.
    for (const QObject* child : w->children())
        if (child->isWidgetType())
            Walk(static_cast<const QWidget*>(child), out);
}

} // namespace

CUiMapWriter::CUiMapWriter(const QString& path, QObject* parent)
    : QObject(parent), m_strPath(path), m_pTimer(new QTimer(this)) {
    // Every 200 ms, so the file changes at most five times a second.
    m_pTimer->setInterval(200);
    connect(m_pTimer, &QTimer::timeout, this, [this] { Write(); });
    m_pTimer->start();
}

QByteArray CUiMapWriter::Snapshot() {
    QJsonArray windows;
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        QJsonArray widgets;
        Walk(top, widgets);
        // The title as shown: the modified mark in place of "[*]".
        QString title = top->windowTitle();
        // A title "Report[*]" reads "Report*" when the window is modified and "Report" otherwise.
        title.replace(QLatin1String("[*]"), top->isWindowModified() ? QStringLiteral("*") : QString());
        windows.append(QJsonObject{{"title", title},
                                   {"class", QString::fromLatin1(top->metaObject()->className())},
                                   {"modal", top->isModal()},
                                   {"active", top->isActiveWindow()},
                                   {"widgets", widgets}});
    }
    // Both focus keys are empty strings when no widget has focus.
    const QWidget* focus = QApplication::focusWidget();
    return QJsonDocument(
               QJsonObject{
                   {"windows", windows},
                   {"focus", focus ? focus->objectName() : QString()},
                   {"focusClass", focus ? QString::fromLatin1(focus->metaObject()->className()) : QString()}})
        .toJson(QJsonDocument::Compact);
}

QString CUiMapWriter::PathFromEnvironment() {
    if (getuid() != geteuid() || getgid() != getegid())
        return {};
    // Empty as well where the kernel marks the start as secure.
    const char* value = secure_getenv("LEXO_UI_MAP");
    // The bytes are turned into a QString by the local file-name encoding.
    return value ? QFile::decodeName(value) : QString();
}

bool CUiMapWriter::Write() {
    const QByteArray map = Snapshot();
    // The map was already written, so there is nothing to do and this counts as success.
    if (map == m_lastWritten)
        return true;
    const QByteArray target = QFile::encodeName(m_strPath);
    // A new file only this user reads, never one that is there already (a
    // planted link included), then renamed over the map.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The temporary file sits beside the map, which keeps it on the same file system for the
        // rename. Its name joins the process id with a random base-36 number.
        const QByteArray temp = target + ".tmp-" + QByteArray::number(getpid()) + '-' +
                                QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            // A name clash draws a new random name, up to 8 tries before the false at the end. Any
            // other open error ends the write at once.
            if (errno == EEXIST)
                continue;
            return false;
        }
        qsizetype done = 0;
        // Partial writes continue from `done`, and EINTR retries. An error or a zero-byte write
        // leaves `done` short, which fails the check below.
        while (done < map.size()) {
            const ssize_t n = ::write(fd, map.constData() + done, size_t(map.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        const bool written = ::close(fd) == 0 && done == map.size();
        // On failure the temporary file is removed and m_lastWritten is left as it was, so the
        // next tick tries the same map again.
        if (!written || ::rename(temp.constData(), target.constData()) != 0) {
            ::unlink(temp.constData());
            return false;
        }
        m_lastWritten = map;
        return true;
    }
    return false;
}
