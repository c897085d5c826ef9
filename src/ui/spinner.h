/*
 * Declares a fixed-size widget that runs its own animation: there is no start or stop call, as
 * showing and hiding do that. The colour and diameter can change while it turns, and each change
 * repaints it.
 */
#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

namespace velira {

// A small circular progress indicator that turns without end while shown.
class Spinner : public QWidget
{
    Q_OBJECT
public:
    explicit Spinner(int diameter = 28, QWidget *parent = nullptr);

    void setColor(const QColor &colour);
    QColor color() const { return m_colour; }
    void setDiameter(int diameter);
    int diameter() const { return m_diameter; }

    bool isAnimating() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    QColor m_colour;
    QVariantAnimation m_turn;
};

} // namespace velira
