#include "app/CRibbonPage.h"

#include "app/CRibbonGroup.h"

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

void CRibbonPage::Arrange() {
    // Start wide; compact from the right while the groups overflow.
    int total = 2 * kMargin;
    QList<int> widths;
    widths.reserve(m_groups.size());
    for (CRibbonGroup* g : m_groups) {
        g->SetCompact(false);
        widths.append(g->sizeHint().width());
        total += widths.last();
    }
    for (qsizetype i = m_groups.size() - 1; i >= 0 && total > width(); --i) {
        if (!m_groups[i]->CanCompact())
            continue;
        m_groups[i]->SetCompact(true);
        const int w = m_groups[i]->sizeHint().width();
        total += w - widths[i];
        widths[i] = w;
    }
    int x = kMargin;
    for (qsizetype i = 0; i < m_groups.size(); ++i) {
        m_groups[i]->setGeometry(x, 0, widths[i], CRibbonGroup::kHeight);
        x += widths[i];
    }
}
