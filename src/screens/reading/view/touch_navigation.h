#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QTimer>

#include <deque>

class QTouchEvent;

namespace velira {

// Turns the fingers on a touch screen into what a reader expects of a page:
// one finger drags the pages and lets them glide on after a flick; two
// fingers pinch to zoom around the point between them; a touch that barely
// moves is a tap, which only stops a glide (the toolkit gives the view the
// keyboard on its own). The view only moves and zooms as told.
class TouchNavigation : public QObject
{
    Q_OBJECT
public:
    // Fastest glide, in pixels per second, however quick the flick.
    static constexpr qreal maximumSpeed = 6000;
    // Slower than this, a released finger just stops.
    static constexpr qreal minimumFlick = 250;

    explicit TouchNavigation(QObject *parent = nullptr);

    // Takes a TouchBegin, TouchUpdate, TouchEnd or TouchCancel meant for the
    // view; points are in the view's coordinates.
    void handle(const QTouchEvent &event);
    // Ends a glide at once (a key, the wheel, a new page).
    void stop();
    bool isGliding() const { return m_glide.isActive(); }

Q_SIGNALS:
    // Move the pages by `delta` on screen: they follow the finger.
    void panned(QPointF delta);
    // Scale the zoom by `factor`, keeping what lies under `centre` there.
    void pinched(qreal factor, QPointF centre);

private:
    struct Sample
    {
        qint64 time;
        QPointF position;
    };

    void follow(QPointF position, qint64 time);
    void pinch(QPointF first, QPointF second);
    void release(qint64 time);
    void glideStep();

    enum class Mode { Idle, Pressed, Panning, Pinching };
    Mode m_mode = Mode::Idle;
    int m_finger = -1;
    QPointF m_start;
    QPointF m_last;
    std::deque<Sample> m_samples;
    qreal m_lastSpread = 0;
    QPointF m_lastCentre;
    QPointF m_velocity;
    QTimer m_glide;
    QElapsedTimer m_glideClock;
};

} // namespace velira
