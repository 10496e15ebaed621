/*
 * Builds a fixed-size About dialog in its constructor from BuildConfig strings. It has a header
 * row with an icon, the edition and a web link, then two framed blocks for the product and the
 * co-brand, then a footer with a build-date link and a Close button. Two file-local helpers make
 * the repeated pieces: a clickable label that opens a site page in the browser, and a large bold
 * heading label.
 */
#include "gui/app/CAboutDlg.h"

#include "core/app/BrowserLinks.h"
#include "core/app/BuildConfig.h"
#include "gui/command/OpenUrl.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The href is only a placeholder. The click handler ignores it and always opens
// BrowserLinks::BuildPageUrl(page). The text is HTML-escaped because it sits inside rich-text
// markup, so a caption holding & or < shows literally. Using parent as the connection context
// drops the handler when the dialog is destroyed.
QLabel* Link(const QString& text, const QString& page, const QString& tip, QWidget* parent) {
    auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    l->setToolTip(tip);
    l->setCursor(Qt::PointingHandCursor);
    QObject::connect(l, &QLabel::linkActivated, parent,
                     [page, parent] { OpenUrl(BrowserLinks::BuildPageUrl(page), parent); });
    return l;
}

// Gives a 20-pixel bold Arial heading. A pixel size, not a point size, keeps the heading the same
// height whatever the screen's DPI setting.
QLabel* BigBold(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(20);
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* logo = new QLabel(this);
    // Takes the 48 by 48 pixmap of the theme icon. If the theme has no such icon, the label is
    // left empty rather than failing.
    logo->setPixmap(QIcon::fromTheme(QStringLiteral("edit-find")).pixmap(48, 48));
    top->addWidget(logo);
    top->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(BuildConfig::kEdition.toString(), this), 0, Qt::AlignRight);
    right->addWidget(
        Link(QStringLiteral("Web site"), QStringLiteral("chome"), BuildConfig::kWebLinkTip.toString(), this),
        0, Qt::AlignRight);
    top->addLayout(right);
    layout->addLayout(top);

    auto* product = new QGroupBox(this);
    auto* pl = new QVBoxLayout(product);
    pl->addWidget(BigBold(BuildConfig::kProductName.toString(), product));
    pl->addWidget(new QLabel(BuildConfig::kCopyright.toString(), product));
    layout->addWidget(product);

    auto* brand = new QGroupBox(this);
    auto* bl = new QVBoxLayout(brand);
    bl->addWidget(new QLabel(QStringLiteral("Brought to you by"), brand));
    // QLabel shows text as it is; no access-key marking to undo here.
    bl->addWidget(BigBold(BuildConfig::kCoBrand.toString(), brand));
    layout->addWidget(brand);

    auto* bottom = new QHBoxLayout;
    // The leading space is part of the visible text. The link goes to the page named update, with
    // its own tip from BuildConfig.
    bottom->addWidget(Link(QStringLiteral(" Build Date: %1").arg(BuildConfig::kBuildDate.toString()),
                           QStringLiteral("update"), BuildConfig::kBuildLinkTip.toString(), this));
    bottom->addStretch(1);
    auto* close =
        new QPushButton(QIcon::fromTheme(QStringLiteral("window-close")), QStringLiteral("Close"), this);
    // As the default button, Close is pressed by Enter. It accepts the dialog, so the caller sees
    // an accepted result.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    // Locks the size to the layout's hint, but never smaller than 380 by 300. A hint of 350 by 320
    // gives 380 by 320, and the user cannot resize the dialog.
    setFixedSize(sizeHint().expandedTo(QSize(380, 300)));
}
