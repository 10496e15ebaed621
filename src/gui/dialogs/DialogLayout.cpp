/*
 * Converts dialog units into pixels from a widget's own font, and builds the shared dialog pieces
 * on top of that conversion: margins and spacing, minimum button sizes, the OK/Cancel row, and a
 * fixed size fitted to the layout. Horizontal units are a quarter of the average letter width, and
 * vertical units are an eighth of the font height. Window placement is kept as Qt geometry bytes
 * in the settings store, under a key derived from the dialog's section name.
 */
#include "gui/dialogs/DialogLayout.h"

#include "core/app/CSettingsStore.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QWidget>

namespace DialogLayout {

namespace {

// Average width of the Latin letters, the way dialog units are defined.
double BaseX(const QWidget* w) {
    static const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The advance of all 52 letters divided by 52. For example, a font with a total advance of 364
    // px gives a BaseX of 7.0.
    return QFontMetricsF(w->font()).horizontalAdvance(kLetters) / kLetters.size();
}

double BaseY(const QWidget* w) {
    return QFontMetricsF(w->font()).height();
}

} // namespace

int DluX(const QWidget* w, int dlu) {
    // With a BaseX of 7.0, DluX(w, 50) = qRound(50 * 7 / 4) = qRound(87.5) = 88 px.
    return qRound(dlu * BaseX(w) / 4.0);
}

int DluY(const QWidget* w, int dlu) {
    // With a font height of 16 px, DluY(w, 14) = qRound(14 * 16 / 8) = 28 px.
    return qRound(dlu * BaseY(w) / 8.0);
}

QSize DluSize(const QWidget* w, int cx, int cy) {
    return QSize(DluX(w, cx), DluY(w, cy));
}

void SetDialogSpacing(const QWidget* dlg, QBoxLayout* layout) {
    // The margins are 7 units on every side, and the spacing between rows is 4 vertical units.
    const int mx = DluX(dlg, 7);
    const int my = DluY(dlg, 7);
    layout->setContentsMargins(mx, my, mx, my);
    layout->setSpacing(DluY(dlg, 4));
}

QLabel* AddOutputSizeLabel(QWidget* dlg, QBoxLayout* layout) {
    auto* label = new QLabel(dlg);
    label->setObjectName(QStringLiteral("outputSize"));
    label->setWordWrap(true);
    label->hide();
    layout->addWidget(label);
    return label;
}

QPushButton* MakeButton(QWidget* dlg, const QString& text, const char* objectName) {
    auto* b = new QPushButton(text, dlg);
    b->setObjectName(QLatin1String(objectName));
    // Only a minimum of 50 × 14 units is set, so a longer caption can still make the button wider.
    b->setMinimumSize(DluSize(dlg, 50, 14));
    return b;
}

QHBoxLayout* AddOkCancelRow(QWidget* dlg, QBoxLayout* layout, QPushButton** ok, QPushButton** cancel) {
    auto* row = new QHBoxLayout;
    row->setSpacing(DluX(dlg, 4));
    // The stretch pushes both buttons to the right. OK is the default button, and Cancel is not
    // auto-default, so Enter presses OK even while Cancel has focus.
    row->addStretch(1);
    *ok = MakeButton(dlg, QStringLiteral("OK"), "ok");
    (*ok)->setDefault(true);
    (*ok)->setAutoDefault(true);
    *cancel = MakeButton(dlg, QStringLiteral("Cancel"), "cancel");
    (*cancel)->setAutoDefault(false);
    row->addWidget(*ok);
    row->addWidget(*cancel);
    layout->addLayout(row);
    return row;
}

void FixSize(QWidget* dlg, int cx, int cy) {
    // Wrapped labels need the height that goes with the width.
    const int width = qMax(DluX(dlg, cx), dlg->sizeHint().width());
    QLayout* layout = dlg->layout();
    // The layout is activated first, so the height-for-width answer reflects the current texts,
    // such as a prompt that was just changed.
    layout->activate();
    const int height =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : dlg->sizeHint().height();
    // The height is at least cy units, even when the layout needs less.
    dlg->setFixedSize(width, qMax(DluY(dlg, cy), height));
}

void RestorePlacement(QWidget* dlg, QStringView section) {
    const std::optional<QByteArray> bytes = CSettingsStore::Get(SettingsKeys::WindowPlacement.In(section));
    // A missing or empty value leaves the dialog at its default geometry.
    if (bytes && !bytes->isEmpty())
        dlg->restoreGeometry(*bytes); // refuses a block it cannot read
}

void SavePlacement(const QWidget* dlg, QStringView section) {
    // The geometry bytes are stored as they are, to be read back by RestorePlacement under the
    // same section.
    CSettingsStore::Set(SettingsKeys::WindowPlacement.In(section), dlg->saveGeometry());
}

} // namespace DialogLayout
