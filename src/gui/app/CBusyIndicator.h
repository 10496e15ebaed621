#pragma once

#include <QWidget>

class QTimer;

// The small spinner of the status bar that turns while lookups run.
class CBusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit CBusyIndicator(QWidget* parent = nullptr);
    void Play();
    // Stops and rewinds to the first frame.
    void Stop();
    bool IsPlaying() const;
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer* m_pTimer;
    int m_nFrame = 0;
};
