/*
 * Draws an 18-pixel spinner of eight dots on a ring. While playing, a 90 ms timer steps the
 * brightest dot around, so one full turn takes 720 ms. When stopped, every dot shows at one faint
 * opacity.
 */
#include "gui/app/CBusyIndicator.h"

#include <QPainter>
#include <QTimer>
#include <QtMath>

CBusyIndicator::CBusyIndicator(QWidget* parent) : QWidget(parent), m_pTimer(new QTimer(this)) {
    setFixedSize(18, 18);
    m_pTimer->setInterval(90);
    connect(m_pTimer, &QTimer::timeout, this, [this] {
        m_nFrame = (m_nFrame + 1) % 8;
        update();
    });
}

void CBusyIndicator::Play() {
    m_pTimer->start();
}

void CBusyIndicator::Stop() {
    m_pTimer->stop();
    m_nFrame = 0;
    update();
}

bool CBusyIndicator::IsPlaying() const {
    return m_pTimer->isActive();
}

void CBusyIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2.0, height() / 2.0);
    for (int i = 0; i < 8; ++i) {
        const double a = (i * 45.0) * M_PI / 180.0;
        // age counts how many steps ago dot i was the lead. At frame 3, dot 3 has age 0 and full
        // opacity, while dot 4 has age 7 and an alpha of about 0.22.
        const int age = (m_nFrame - i + 8) % 8;
        QColor col(0x2b, 0x57, 0x9a);
        col.setAlphaF(IsPlaying() ? 1.0 - age / 9.0 : 0.25);
        p.setBrush(col);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c + QPointF(6 * qCos(a), 6 * qSin(a)), 1.6, 1.6);
    }
}
