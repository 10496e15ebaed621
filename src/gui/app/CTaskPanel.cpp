#include "gui/app/CTaskPanel.h"

#include "gui/command/CommandIds.h"
#include "gui/ribbon/CCommandImages.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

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

CTaskPanel::CTaskPanel(TextSource texts, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TaskPanel"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral(
        "#TaskPanel { background: #dfe9f5; }"
        "QLabel#GroupCaption { font-weight: bold; color: #15428b; padding: 6px 8px; background: "
        "qlineargradient("
        "x1:0, y1:0, x2:1, y2:0, stop:0 #ffffff, stop:1 #c7d8ed); border-radius: 3px; }"
        "QWidget#GroupBody { background: #f4f8fc; border: 1px solid #c7d8ed; border-top: none; }"
        "QPushButton { border: none; padding: 3px 6px; text-align: left; color: #1e395b; }"
        "QPushButton:hover { color: #0645ad; text-decoration: underline; }"
        // The item the keyboard is on shows it plainly.
        "QPushButton:focus { border: 1px solid #1f6fc5; border-radius: 2px; padding: 2px 5px; }"
        "QPushButton[highlighted=\"true\"] { background: #ffe38a; border: 1px solid #e3b947; border-radius: "
        "2px; }"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("TaskPanel"));
    content->setAttribute(Qt::WA_StyledBackground, true);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(10);

    for (const Group& g : Groups()) {
        auto* box = new QWidget(content);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->setSpacing(0);
        auto* caption = new QLabel(texts(g.id).first, box);
        caption->setObjectName(QStringLiteral("GroupCaption"));
        boxLayout->addWidget(caption);
        auto* body = new QWidget(box);
        body->setObjectName(QStringLiteral("GroupBody"));
        body->setAttribute(Qt::WA_StyledBackground, true);
        auto* bodyLayout = new QVBoxLayout(body);
        bodyLayout->setContentsMargins(4, 4, 4, 4);
        bodyLayout->setSpacing(1);
        for (const Item& it : g.items) {
            auto* b = new QPushButton(body);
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
            connect(b, &QPushButton::clicked, this, [this, id] { Q_EMIT ItemClicked(id); });
            bodyLayout->addWidget(b);
            m_items.insert(id, b);
        }
        body->setVisible(g.expanded);
        m_groupBodies.insert(g.id, body);
        boxLayout->addWidget(body);
        layout->addWidget(box);
    }
    layout->addStretch(1);
}

void CTaskPanel::SetHighlightedItem(int id) {
    if (QPushButton* old = m_items.value(m_nHighlighted)) {
        old->setProperty("highlighted", false);
        old->style()->unpolish(old);
        old->style()->polish(old);
    }
    m_nHighlighted = id;
    if (QPushButton* b = m_items.value(id)) {
        b->setProperty("highlighted", true);
        b->style()->unpolish(b);
        b->style()->polish(b);
    }
}

bool CTaskPanel::IsGroupExpanded(int groupId) const {
    QWidget* body = m_groupBodies.value(groupId);
    return body && !body->isHidden();
}
