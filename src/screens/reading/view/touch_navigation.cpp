/*
 * Turns touch events into pan and pinch signals, and lets the pages glide on after a flick. The
 * number of fingers down picks the path in handle: two go to pinch, one to follow, none to
 * release. follow collects timed samples, release makes a velocity from them, and glideStep keeps
 * emitting panned from the timer until the speed runs out or a new touch stops it.
 */
#include "touch_navigation.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

namespace velira {

namespace {

// Only the last moments of a drag say how fast the finger left.
constexpr qint64 sampleWindowMs = 100;
// Touch timestamps come in whole milliseconds and moves can arrive together.
constexpr qint64 shortestSpanMs = 16;
// Share of the speed a glide keeps after one second.
constexpr qreal keptPerSecond = 0.04;
// The decay alone would not reach zero, so a glide ends below this speed.
constexpr qreal stopSpeed = 20;

qreal length(QPointF point)
{
    return std::hypot(point.x(), point.y());
}

} // namespace

TouchNavigation::TouchNavigation(QObject *parent)
    : QObject(parent)
{
    m_glide.setInterval(16);
    m_glide.setTimerType(Qt::PreciseTimer);
    connect(&m_glide, &QTimer::timeout, this, &TouchNavigation::glideStep);
}

void TouchNavigation::stop()
{
    m_glide.stop();
    m_velocity = {};
}

void TouchNavigation::handle(const QTouchEvent &event)
{
    const qint64 time = qint64(event.timestamp());
    QList<const QEventPoint *> down;
    for (const QEventPoint &point : event.points()) {
        if (point.state() != QEventPoint::Released)
            down.append(&point);
    }
    // A cancelled touch ends without release, so it starts no glide.
    if (event.type() == QEvent::TouchCancel) {
        m_mode = Mode::Idle;
        stop();
        return;
    }
    if (event.type() == QEvent::TouchBegin) {
        // A touch on gliding pages stops them.
        stop();
        m_mode = Mode::Pressed;
        // Matches no finger, so the first point below sets the start position and clears old
        // samples.
        m_finger = -1;
    }
    if (down.size() >= 2) {
        if (m_mode != Mode::Pinching) {
            m_mode = Mode::Pinching;
            // Zero means nothing measured yet: the first call to pinch only records spread and
            // centre.
            m_lastSpread = 0;
        }
        pinch(down[0]->position(), down[1]->position());
        return;
    }
    if (down.size() == 1) {
        const QEventPoint &point = *down.first();
        if (m_mode == Mode::Pinching || point.id() != m_finger) {
            // One finger left of a pinch carries on dragging from where it is.
            if (m_mode == Mode::Pinching)
                m_mode = Mode::Panning;
            // A new finger starts from its own position; measured from the old one, the pages
            // would jump.
            m_finger = point.id();
            m_start = m_last = point.position();
            m_samples.clear();
        }
        follow(point.position(), time);
        return;
    }
    if (event.type() == QEvent::TouchEnd || down.isEmpty())
        release(time);
}

void TouchNavigation::follow(QPointF position, qint64 time)
{
    if (m_mode == Mode::Pressed) {
        const int threshold = QGuiApplication::styleHints()->startDragDistance();
        // m_last stays at the start until the threshold is passed, so the first pan covers the
        // whole way: with a threshold of 10, a move to 6 emits nothing and one to 12 emits 12.
        if (length(position - m_start) < threshold)
            return;
        m_mode = Mode::Panning;
    }
    const QPointF delta = position - m_last;
    m_last = position;
    m_samples.push_back({ time, position });
    // Two samples are always left, as release needs two for a speed.
    while (m_samples.size() > 2 && time - m_samples.front().time > sampleWindowMs)
        m_samples.pop_front();
    if (!delta.isNull())
        Q_EMIT panned(delta);
}

void TouchNavigation::pinch(QPointF first, QPointF second)
{
    const qreal spread = length(first - second);
    const QPointF centre = (first + second) / 2.0;
    if (m_lastSpread > 0 && spread > 0) {
        // The pages move with the fingers' midpoint and scale around it.
        if (centre != m_lastCentre)
            Q_EMIT panned(centre - m_lastCentre);
        // The factor is relative to the last event: fingers going from 200 to 250 apart give 1.25.
        if (!qFuzzyCompare(spread, m_lastSpread))
            Q_EMIT pinched(spread / m_lastSpread, centre);
    }
    m_lastSpread = spread;
    m_lastCentre = centre;
}

void TouchNavigation::release(qint64 time)
{
    const Mode mode = m_mode;
    m_mode = Mode::Idle;
    if (mode != Mode::Panning || m_samples.size() < 2)
        return;
    const Sample &first = m_samples.front();
    const Sample &last = m_samples.back();
    // A finger held still before lifting lets go of no speed.
    if (time - last.time > sampleWindowMs)
        return;
    // 120 pixels in 80 ms make 1500 a second. The lower bound prevents a division by zero and wild
    // speeds from moves that arrive together.
    const qreal seconds = qreal(std::max(last.time - first.time, shortestSpanMs)) / 1000.0;
    QPointF velocity = (last.position - first.position) / seconds;
    const qreal speed = length(velocity);
    if (speed < minimumFlick)
        return;
    // Scales both axes alike, so the direction is kept.
    if (speed > maximumSpeed)
        velocity *= maximumSpeed / speed;
    m_velocity = velocity;
    m_glideClock.start();
    m_glide.start();
}

void TouchNavigation::glideStep()
{
    // Steps follow the time really passed, so late ticks do not slow the glide; the cap of 0.1 s
    // prevents a leap after a stall. At speed 1000, a tick of 16 ms moves 16 pixels and leaves a
    // speed of about 950.
    const qreal seconds = std::clamp(qreal(m_glideClock.restart()) / 1000.0, 0.001, 0.1);
    const QPointF step = m_velocity * seconds;
    m_velocity *= std::pow(keptPerSecond, seconds);
    if (length(m_velocity) < stopSpeed)
        stop();
    if (!step.isNull())
        Q_EMIT panned(step);
}

} // namespace velira
