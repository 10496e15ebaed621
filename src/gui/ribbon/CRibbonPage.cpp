#include "gui/ribbon/CRibbonPage.h"

#include "gui/ribbon/CRibbonGroup.h"

#include <QEvent>

#include <set>

namespace {
constexpr int kMargin = 4;
}

CRibbonPage::CRibbonPage(const QString& caption, QWidget* parent) : QWidget(parent), m_strCaption(caption) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

CRibbonGroup* CRibbonPage::AddGroup(const QString& caption) {
    auto* group = new CRibbonGroup(caption, this);
    m_groups.append(group);
    return group;
}

QSize CRibbonPage::sizeHint() const {
    int w = 2 * kMargin;
    for (CRibbonGroup* g : m_groups)
        w += g->sizeHint().width();
    return {w, CRibbonGroup::kHeight};
}

QSize CRibbonPage::minimumSizeHint() const {
    return {0, CRibbonGroup::kHeight};
}

void CRibbonPage::resizeEvent(QResizeEvent*) {
    Arrange();
}

void CRibbonPage::showEvent(QShowEvent*) {
    // Controls measured while the page was hidden did not tell their group.
    for (CRibbonGroup* g : std::as_const(m_groups))
        g->Relayout();
    Arrange();
}

bool CRibbonPage::event(QEvent* e) {
    // A group changed its width.
    if (e->type() == QEvent::LayoutRequest) {
        Arrange();
        return true;
    }
    return QWidget::event(e);
}

void CRibbonPage::Arrange() {
    // Every group in full when they fit. Otherwise groups shrink a step at a
    // time: a group whose saving alone makes the page fit (the one that
    // changes least), else the one that saves most. Only the final levels
    // are applied.
    const qsizetype n = m_groups.size();
    QList<CRibbonGroup::Level> levels(n, CRibbonGroup::Full);
    QList<int> widths(n);
    int total = 2 * kMargin;
    for (qsizetype i = 0; i < n; ++i) {
        widths[i] = m_groups[i]->WidthAt(CRibbonGroup::Full);
        total += widths[i];
    }
    for (CRibbonGroup::Level level : {CRibbonGroup::SmallButtons, CRibbonGroup::PicturesOnly}) {
        std::multiset<std::pair<int, qsizetype>> gains; // saving, group
        for (qsizetype i = 0; i < n && total > width(); ++i) {
            const int gain = widths[i] - m_groups[i]->WidthAt(level);
            if (gain > 0)
                gains.insert({gain, i});
        }
        while (total > width() && !gains.empty()) {
            auto pick = gains.lower_bound({total - width(), 0});
            if (pick == gains.end())
                pick = std::prev(gains.end());
            const auto [gain, i] = *pick;
            gains.erase(pick);
            levels[i] = level;
            widths[i] -= gain;
            total -= gain;
        }
    }
    // A group folds only when the page needs it: a step taken early may be
    // needless once a later one saved more, so groups unfold again, the
    // most folded first, while the page still fits.
    for (bool unfolded = true; unfolded;) {
        unfolded = false;
        for (CRibbonGroup::Level from : {CRibbonGroup::PicturesOnly, CRibbonGroup::SmallButtons}) {
            const CRibbonGroup::Level to =
                from == CRibbonGroup::PicturesOnly ? CRibbonGroup::SmallButtons : CRibbonGroup::Full;
            for (qsizetype i = 0; i < n; ++i) {
                if (levels[i] != from)
                    continue;
                const int grown = m_groups[i]->WidthAt(to);
                if (total - widths[i] + grown > width())
                    continue;
                total += grown - widths[i];
                widths[i] = grown;
                levels[i] = to;
                unfolded = true;
            }
        }
    }
    int x = kMargin;
    for (qsizetype i = 0; i < n; ++i) {
        m_groups[i]->SetLevel(levels[i]);
        m_groups[i]->setGeometry(x, 0, widths[i], CRibbonGroup::kHeight);
        x += widths[i];
    }
}
