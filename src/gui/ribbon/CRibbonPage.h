#pragma once

#include <QList>
#include <QWidget>

class CRibbonGroup;

// The body of one ribbon tab: its groups from left to right. When the
// groups do not fit, they turn compact from the right until they do.
class CRibbonPage : public QWidget {
    Q_OBJECT
public:
    CRibbonPage(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return m_strCaption; }
    CRibbonGroup* AddGroup(const QString& caption);
    const QList<CRibbonGroup*>& Groups() const { return m_groups; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Arrange();

    QString m_strCaption;
    QList<CRibbonGroup*> m_groups;
};
