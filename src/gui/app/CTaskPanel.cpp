/*
 * Builds the side panel from a fixed table of task groups, each a painted caption over a box of
 * item buttons whose captions and tips come from the text source by command id. Clicking an item
 * emits ItemClicked with its id, and SetHighlightedItem moves a single highlight between items,
 * remembered by id. Buttons are kept by id and group bodies by group id for lookup later. All
 * drawing is done in paintEvent overrides on custom widgets, not through style sheets.
 */
#include "gui/app/CTaskPanel.h"

#include "gui/command/CommandIds.h"
#include "gui/ribbon/CCommandImages.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

// Built once, on first use. Order here is the order on screen and the order the items are visited
// elsewhere. Each group gives its id, an icon name, its items (id and icon name) and whether its
// body starts expanded.
const QList<CTaskPanel::Group>& CTaskPanel::Groups() {
    static const QList<Group> groups = {
        {CommandIds::TaskGroupKeywordIdeas,
         "help-hint",
         {
             {CommandIds::TaskNewsIdeas, "news-subscribe"},
             {CommandIds::TaskProductIdeas, "view-barcode"},
             {CommandIds::TaskMarketplaceIdeas, "view-financial-list"},
             {CommandIds::TaskSocialIdeas, "im-user"},
             {CommandIds::TaskRankedTitleIdeas, "go-top"},
             {CommandIds::TaskSemanticIdeas, "format-text-bold"},
             {CommandIds::TaskSuggestionIdeas, "edit-find"},
         },
         true},
        {CommandIds::TaskGroupKeywordLibrary,
         "folder-documents",
         {
             {CommandIds::TaskPrimaryKeywords, "view-list-text"},
             {CommandIds::TaskSecondaryKeywords, "view-list-text"},
             {CommandIds::TaskMiscellaneousKeywords, "view-list-text"},
             {CommandIds::TaskNegativeKeywords, "view-list-text"},
             {CommandIds::TaskScratchPad, "document-edit"},
         },
         true},
        {CommandIds::TaskGroupKeywordResearch,
         "help-contents",
         {
             {CommandIds::TaskStrategyIntroduction, "help-about"},
             {CommandIds::TaskStrategyTargetMarket, "office-chart-pie"},
             {CommandIds::TaskStrategyKeywordResearch, "edit-find"},
             {CommandIds::TaskStrategyCompetition, "office-chart-bar"},
         },
         true},
    };
    return groups;
}

namespace {

// The panel paints its own parts: a style sheet would send every widget under
// it through rule matching when it is built, sized and painted.
const QColor kPanelBackground(0xdf, 0xe9, 0xf5);
const QColor kBodyBackground(0xf4, 0xf8, 0xfc);
const QColor kBodyBorder(0xc7, 0xd8, 0xed);

// A group's caption: bold blue text on a gradient that fades to the right.
class CGroupCaption : public QLabel {
public:
    // Sets a bold font and a caption colour, with an indent of half an 'x' width.
    CGroupCaption(const QString& text, QWidget* parent) : QLabel(text, parent) {
        QFont f = font();
        f.setBold(true);
        setFont(f);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, QColor(0x15, 0x42, 0x8b));
        setPalette(pal);
        setContentsMargins(8, 6, 8, 6);
        // What a framed label indents its text by.
        setIndent(fontMetrics().horizontalAdvance(u'x') / 2);
    }

protected:
    // The inner scope ends this painter before QLabel::paintEvent opens its own on the same
    // widget, since two active painters on one widget conflict. The gradient is drawn first so the
    // text lands on top.
    void paintEvent(QPaintEvent* e) override {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            QLinearGradient fade(0, 0, width(), 0);
            fade.setColorAt(0, Qt::white);
            fade.setColorAt(1, kBodyBorder);
            p.setPen(Qt::NoPen);
            p.setBrush(fade);
            p.drawRoundedRect(QRectF(rect()), 3, 3);
        }
        QLabel::paintEvent(e);
    }
};

// The items' box: a light fill framed left, right and below.
class CGroupBody : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The rectangle is raised by one pixel and only the left, bottom and right edges are drawn,
    // leaving the top open where the body meets the caption.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kBodyBackground);
        p.setPen(kBodyBorder);
        const QRect r = rect().adjusted(0, -1, 0, 0);
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.bottomRight(), r.topRight());
    }
};

} // namespace

// An item: icon and caption on the left, underlined under the mouse; the
// highlighted item sits on a yellow field, the one with the keyboard in a
// blue frame.
class CTaskItemButton : public QPushButton {
public:
    // Without WA_Hover the widget gets no HoverEnter/HoverLeave events, and the underline would
    // not follow the mouse.
    explicit CTaskItemButton(QWidget* parent) : QPushButton(parent) { setAttribute(Qt::WA_Hover); }

    // The highlight makes room for its frame when the layout next measures
    // the item, which it does not do for a highlight alone: a highlight set
    // before the panel is first laid out gets the room, later ones draw
    // inside the room there is, so the list does not move under the mouse.
    void SetHighlighted(bool on) {
        m_bHighlighted = on;
        m_size = QSize();
        update();
    }

    // Cached in m_size until SetHighlighted or a font or style change clears it. For example, a
    // 16×16 icon and an 80×14 caption, highlighted without focus, give 16+4+80+2×(6+1) = 114 by
    // max(16,14)+2×(3+1) = 24.
    QSize sizeHint() const override {
        if (!m_size.isValid()) {
            const QSize icon = this->icon().isNull() ? QSize(0, 0) : iconSize() + QSize(4, 0);
            const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
            // The extra pixel of frame is counted only when highlighted and not focused, the same
            // case in which paintEvent shrinks the content.
            const int frame = m_bHighlighted && !hasFocus() ? 1 : 0;
            m_size = QSize(icon.width() + caption.width() + 2 * (kPadX + frame),
                           qMax(icon.height(), caption.height()) + 2 * (kPadY + frame));
        }
        return m_size;
    }
    // Keeps the layout from squeezing an item below the room its caption and frame need.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const bool focus = hasFocus();
        QRect content = rect().adjusted(kPadX, kPadY, -kPadX, -kPadY);
        // The highlight's colours win over the focus frame when both apply.
        if (m_bHighlighted || focus) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(m_bHighlighted ? QColor(0xe3, 0xb9, 0x47) : QColor(0x1f, 0x6f, 0xc5));
            p.setBrush(m_bHighlighted ? QBrush(QColor(0xff, 0xe3, 0x8a)) : QBrush(Qt::NoBrush));
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
            p.restore();
            if (m_bHighlighted && !focus)
                content.adjust(1, 1, -1, -1);
        }
        const bool hot = underMouse();
        // The icon is drawn dimmed when disabled and active when the button has the keyboard.
        const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled : focus ? QIcon::Active : QIcon::Normal;
        if (!icon().isNull()) {
            const QPixmap pixmap = icon().pixmap(iconSize(), devicePixelRatioF(), mode);
            const QSize size = pixmap.deviceIndependentSize().toSize();
            const QRect at(content.x(), content.y() + (content.height() - size.height()) / 2, size.width(),
                           size.height());
            p.drawPixmap(at, pixmap);
            // The caption starts 4 pixels after the icon, the same gap sizeHint adds to the icon
            // width.
            content.setLeft(at.right() + 1 + 4);
        }
        QFont f = font();
        f.setUnderline(hot);
        p.setFont(f);
        p.setPen(hot ? QColor(0x06, 0x45, 0xad) : QColor(0x1e, 0x39, 0x5b));
        int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
        // Follows the style on whether access-key underlines are shown.
        if (!style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this))
            flags |= Qt::TextHideMnemonic;
        p.drawText(content, flags, text());
    }
    bool event(QEvent* e) override {
        // The caption changes look under the mouse.
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
            update();
        return QPushButton::event(e);
    }
    // A new font or style changes the caption's size, so the cached hint is dropped.
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            m_size = QSize();
        QPushButton::changeEvent(e);
    }

private:
    static constexpr int kPadX = 6;
    static constexpr int kPadY = 3;
    bool m_bHighlighted = false;
    mutable QSize m_size;
};

// texts(id) gives a pair: first the caption, second the tooltip. The inner content widget takes
// the same object name as the panel.
CTaskPanel::CTaskPanel(TextSource texts, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TaskPanel"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPanelBackground);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("TaskPanel"));
    content->setAutoFillBackground(true);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(10);

    for (const Group& g : Groups()) {
        auto* box = new QWidget(content);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->setSpacing(0);
        auto* caption = new CGroupCaption(texts(g.id).first, box);
        caption->setObjectName(QStringLiteral("GroupCaption"));
        boxLayout->addWidget(caption);
        auto* body = new CGroupBody(box);
        body->setObjectName(QStringLiteral("GroupBody"));
        auto* bodyLayout = new QVBoxLayout(body);
        bodyLayout->setContentsMargins(4, 4, 4, 4);
        bodyLayout->setSpacing(1);
        for (const Item& it : g.items) {
            auto* b = new CTaskItemButton(body);
            b->setObjectName(QStringLiteral("task%1").arg(it.id));
            const auto [text, tip] = texts(it.id);
            // Captions are plain text: an ampersand is shown, not an access key.
            b->setText(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
            b->setToolTip(tip);
            b->setStatusTip(tip);
            b->setIcon(CCommandImages::Named(QLatin1String(it.icon)));
            b->setFlat(true);
            b->setCursor(Qt::PointingHandCursor);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            const int id = it.id;
            // The id is captured by value, so each button reports its own item.
            connect(b, &QPushButton::clicked, this, [this, id] { Q_EMIT ItemClicked(id); });
            bodyLayout->addWidget(b);
            m_items.insert(id, b);
        }
        // A group's body starts hidden or shown as its table entry says.
        body->setVisible(g.expanded);
        m_groupBodies.insert(g.id, body);
        boxLayout->addWidget(body);
        layout->addWidget(box);
    }
    layout->addStretch(1);
}

// value() gives a null pointer for an id with no button, so an unknown id only clears the old
// highlight and is still stored as the highlighted id.
void CTaskPanel::SetHighlightedItem(int id) {
    if (CTaskItemButton* old = m_items.value(m_nHighlighted))
        old->SetHighlighted(false);
    m_nHighlighted = id;
    if (CTaskItemButton* b = m_items.value(id))
        b->SetHighlighted(true);
}

bool CTaskPanel::IsGroupExpanded(int groupId) const {
    QWidget* body = m_groupBodies.value(groupId);
    // isHidden is used, not isVisible, so the answer does not depend on whether the panel itself
    // is on screen.
    return body && !body->isHidden();
}

QPushButton* CTaskPanel::ItemButton(int id) const {
    return m_items.value(id);
}
