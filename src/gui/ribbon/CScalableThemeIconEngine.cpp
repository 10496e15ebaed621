/*
 * Serves one of two icons per request, chosen by For() from the pixel extent asked for. At or
 * below m_nLargestThemed the themed icon is used, and above it the vector icon. paint and
 * scaledPixmap count the extent in device pixels, so a 32-pixel rect at ratio 2 asks for 64 and
 * gets the vector icon when the threshold is 48. pixmap counts logical pixels only.
 */
#include "gui/ribbon/CScalableThemeIconEngine.h"

#include <QPainter>

CScalableThemeIconEngine::CScalableThemeIconEngine(const QIcon& themed, const QString& vectorFile,
                                                   int largestThemedSize)
    : m_themed(themed), m_vector(vectorFile), m_nLargestThemed(largestThemedSize) {}

void CScalableThemeIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                                     QIcon::State state) {
    // A painter without a device counts as ratio 1.
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int extent = qRound(qMin(rect.width(), rect.height()) * scale);
    For(extent).paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap CScalableThemeIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return For(qMin(size.width(), size.height())).pixmap(size, 1.0, mode, state);
}

QPixmap CScalableThemeIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                               qreal scale) {
    const int extent = qRound(qMin(size.width(), size.height()) * scale);
    return For(extent).pixmap(size, scale, mode, state);
}

QSize CScalableThemeIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    const int extent = qMin(size.width(), size.height());
    // Above the threshold the vector icon is taken to fill any size, so the request comes back
    // unchanged.
    return extent <= m_nLargestThemed ? m_themed.actualSize(size, mode, state) : size;
}

QList<QSize> CScalableThemeIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    QList<QSize> sizes = m_themed.availableSizes(mode, state);
    // 64 by 64 is listed so callers see a size beyond the themed ones.
    sizes.append(QSize(64, 64));
    return sizes;
}

QIconEngine* CScalableThemeIconEngine::clone() const {
    // The copy keeps both icons and the threshold.
    return new CScalableThemeIconEngine(*this);
}
