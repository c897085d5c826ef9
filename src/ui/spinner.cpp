/*
 * Paints a turning arc over a faint ring, driven by one endless animation. m_turn runs a phase
 * from 0 to 1; each new value asks for a repaint, and paintEvent() derives the picture from the
 * phase and the widget's current size. Showing the widget starts the animation and hiding it stops
 * it, so a hidden spinner asks for no repaints.
 */
#include "spinner.h"

#include "theme.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace velira {

namespace {
constexpr int turnMilliseconds = 1400;
}

Spinner::Spinner(int diameter, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_colour(Theme::accentGold)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Carregando"));
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(1.0);
    m_turn.setDuration(turnMilliseconds);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void Spinner::setColor(const QColor &colour)
{
    m_colour = colour;
    update();
}

void Spinner::setDiameter(int diameter)
{
    m_diameter = diameter;
    // The size policy is fixed, so the layout has to be told to ask sizeHint() again.
    updateGeometry();
    update();
}

bool Spinner::isAnimating() const
{
    return m_turn.state() == QAbstractAnimation::Running;
}

QSize Spinner::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void Spinner::paintEvent(QPaintEvent *)
{
    const qreal phase = m_turn.currentValue().toReal();
    const qreal side = qMin(width(), height());
    const qreal pen = qMax(2.0, side / 10.0);
    // A pen draws to both sides of its line, so the ring is inset by half the pen's width: at 28
    // pixels the pen is 2.8 and the ring 25.2 wide, starting at 1.4.
    const QRectF ring(QPointF((width() - side) / 2 + pen / 2, (height() - side) / 2 + pen / 2),
                      QSizeF(side - pen, side - pen));

    // The arc grows and shrinks twice per turn while the whole ring turns,
    // which reads as continuous progress.
    const qreal breathe = (1 - std::cos(phase * 4 * std::numbers::pi)) / 2;   // 0..1
    const qreal span = 40 + 220 * breathe;                           // degrees
    // At phase 0.25 breathe is 1, giving a span of 260 and a start of -270. At phase 1 the start
    // is -720, the same place as 0, so the loop has no jump.
    const qreal start = -phase * 360 * 2 - breathe * 90;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor track = m_colour;
    track.setAlphaF(0.15f);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(ring);
    painter.setPen(QPen(m_colour, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, counter-clockwise; the minus makes this one run
    // clockwise.
    painter.drawArc(ring, qRound(start * 16), qRound(-span * 16));
}

void Spinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_turn.start();
}

void Spinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_turn.stop();
}

} // namespace velira
