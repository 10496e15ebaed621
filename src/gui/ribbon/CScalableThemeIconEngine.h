#pragma once

#include <QIcon>
#include <QIconEngine>

// A theme icon drawn by the theme's own small pictures up to the size the
// theme has them, and from its vector file above that (the theme scales
// fixed-size folders only down, never up). Nothing is rendered until a size
// is asked for.
class CScalableThemeIconEngine : public QIconEngine {
public:
    CScalableThemeIconEngine(const QIcon& themed, const QString& vectorFile, int largestThemedSize);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override { return QStringLiteral("CScalableThemeIconEngine"); }
    bool isNull() override { return m_themed.isNull() && m_vector.isNull(); }

private:
    const QIcon& For(int extent) const { return extent <= m_nLargestThemed ? m_themed : m_vector; }

    QIcon m_themed;
    QIcon m_vector;
    int m_nLargestThemed;
};
