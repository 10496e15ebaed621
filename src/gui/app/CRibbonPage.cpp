/*
 * Lays out a ribbon tab's groups side by side at the fixed ribbon height and shrinks groups in
 * levels when the page is too narrow. Arrange runs on every resize and whenever a group posts a
 * layout request. It is the only place that sets the groups' levels and geometry.
 */
#include "app/CRibbonPage.h"

#include "app/CRibbonGroup.h"

#include <QEvent>

#include <algorithm>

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

// A zero width lets the page be squeezed; Arrange then shrinks the groups.
QSize CRibbonPage::minimumSizeHint() const {
    return {0, CRibbonGroup::kHeight};
}

void CRibbonPage::resizeEvent(QResizeEvent*) {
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
    // Every group in full when they fit. Otherwise the groups shrink a step
    // at a time, those that gain the most first, until the page fits; only
    // the final levels are applied.
    const qsizetype n = m_groups.size();
    QList<CRibbonGroup::Level> levels(n, CRibbonGroup::Full);
    QList<int> widths(n);
    int total = 2 * kMargin;
    for (qsizetype i = 0; i < n; ++i) {
        widths[i] = m_groups[i]->WidthAt(CRibbonGroup::Full);
        total += widths[i];
    }
    for (CRibbonGroup::Level level : {CRibbonGroup::SmallButtons, CRibbonGroup::PicturesOnly}) {
        if (total <= width())
            break;
        // Gains are measured from each group's current width, so at PicturesOnly a group still at
        // Full can drop straight down. Example: a page 500 wide, full widths 200, 200 and 150 plus
        // 8 of margins, gives 558. SmallButtons widths of 150, 190 and 150 give gains of 50 and
        // 10, applied largest first: 508, then 498, which fits, so PicturesOnly is never tried.
        QList<std::pair<int, qsizetype>> gains; // gain, group
        for (qsizetype i = 0; i < n; ++i) {
            const int gain = widths[i] - m_groups[i]->WidthAt(level);
            if (gain > 0)
                gains.append({gain, i});
        }
        // The sort is stable, so among equal gains the left groups shrink first.
        std::stable_sort(gains.begin(), gains.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [gain, i] : gains) {
            if (total <= width())
                break;
            levels[i] = level;
            widths[i] -= gain;
            total -= gain;
        }
    }
    int x = kMargin;
    for (qsizetype i = 0; i < n; ++i) {
        m_groups[i]->SetLevel(levels[i]);
        m_groups[i]->setGeometry(x, 0, widths[i], CRibbonGroup::kHeight);
        x += widths[i];
    }
}
