/*
 * Runs an asynchronous refresh action when the user pulls down at the top of a scroll area, by
 * wheel or left-button drag, or presses F5. An event filter on the viewport turns the movement
 * into a progress from 0 to 1, which the indicator shows as a sliding disc with a growing arc. At
 * the threshold start() launches refresh(), which shows the spinner, awaits the action and ends in
 * finish(). While m_refreshing is set, pull input is ignored and further calls to refresh() wait
 * for the run in progress.
 */
#include "pull_to_refresh.h"

#include "service/next_emission.h"
#include "spinner.h"
#include "theme.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>


namespace velira {

// A dark disc over the top of the page: it slides down with the pull and
// holds a turning spinner while the refresh runs.
class PullIndicator : public QWidget
{
public:
    static constexpr int diameter = 40;
    static constexpr int travel = 56;

    explicit PullIndicator(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("pullIndicator"));
        // The disc lies over the scroll area, so clicks and drags must pass through it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(diameter, diameter);
        setAccessibleName(QStringLiteral("Atualizando"));
        m_spinner = new Spinner(22, this);
        m_spinner->move((diameter - 22) / 2, (diameter - 22) / 2);
        m_spinner->hide();
        hide();
    }

    Spinner *spinner() const { return m_spinner; }

    void place(qreal progress, bool spinning)
    {
        QWidget *host = parentWidget();
        // Progress 0 puts the disc just above the top edge at y = -40, 0.5 gives -40 + 38 = -2,
        // and 1 gives -40 + 76 = 36.
        const int y = -diameter + int((travel + diameter / 2) * qBound(0.0, progress, 1.0));
        move((host->width() - diameter) / 2, y);
        m_progress = progress;
        m_spinner->setVisible(spinning);
        setVisible(spinning || progress > 0);
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(Theme::faintGold), 1));
        painter.setBrush(QColor::fromRgba(Theme::darkPanel));
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        if (!m_spinner->isVisible()) {
            // The pull so far, as an arc that closes at the threshold.
            QPen arc(QColor::fromRgba(Theme::accentGold), 2.5);
            arc.setCapStyle(Qt::RoundCap);
            painter.setPen(arc);
            const QRectF box = QRectF(rect()).adjusted(10, 10, -10, -10);
            // Qt counts arc angles in sixteenths of a degree: the arc starts at twelve o'clock (90
            // * 16), and the negative span runs clockwise. A progress of 0.25 gives -1440, a
            // quarter turn.
            painter.drawArc(box, 90 * 16, -int(360 * 16 * qBound(0.0, m_progress, 1.0)));
        }
    }

private:
    Spinner *m_spinner = nullptr;
    qreal m_progress = 0;
};

PullToRefresh::PullToRefresh(QAbstractScrollArea *area, Action onRefresh,
                             std::chrono::milliseconds settle)
    : QObject(area)
    , m_area(area)
    , m_onRefresh(std::move(onRefresh))
{
    m_indicator = new PullIndicator(area);
    m_watchedArea = area;
    m_watchedViewport = area->viewport();
    area->viewport()->installEventFilter(this);
    area->installEventFilter(this);

    // Only the page on screen answers F5: a hidden page's shortcut is inactive.
    m_shortcut = new QShortcut(QKeySequence(Qt::Key_F5), area);
    m_shortcut->setContext(Qt::WindowShortcut);
    connect(m_shortcut, &QShortcut::activated, this, &PullToRefresh::start);

    m_settle.setSingleShot(true);
    m_settle.setInterval(settle);
    // A wheel has no release event, so a pause of this length counts as letting go. A drag in
    // progress keeps its own progress.
    connect(&m_settle, &QTimer::timeout, this, [this] {
        m_wheel = 0;
        if (!m_dragging)
            setProgress(0);
    });
}

PullToRefresh::~PullToRefresh() = default;

QWidget *PullToRefresh::indicator() const
{
    return m_indicator;
}

bool PullToRefresh::atTop() const
{
    QScrollBar *bar = m_area->verticalScrollBar();
    return bar->value() <= bar->minimum();
}

void PullToRefresh::setProgress(qreal progress)
{
    m_progress = qBound(0.0, progress, 1.0);
    // During a refresh the disc stays at its full travel with the spinner, whatever progress is
    // set.
    if (!m_refreshing)
        m_indicator->place(m_progress, false);
}

bool PullToRefresh::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedArea) {
        // The disc is centred by hand, so a new width means placing it again in its present state.
        if (event->type() == QEvent::Resize && !m_area.isNull())
            m_indicator->place(m_refreshing ? 1.0 : m_progress, m_refreshing);
        return false;
    }
    if (watched != m_watchedViewport.data() || m_refreshing || m_area.isNull())
        return false;
    switch (event->type()) {
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Touchpads may report exact pixels; devices that do not are measured by wheel angle.
        const int delta = !wheel->pixelDelta().isNull() ? wheel->pixelDelta().y()
                                                        : wheel->angleDelta().y();
        // Scrolling down, or a page not yet at its top, ends the pull, so steps from separate
        // pulls do not add up.
        if (delta <= 0 || !atTop()) {
            m_wheel = 0;
            setProgress(0);
            return false;
        }
        m_wheel += delta;
        // Restarted by every upward step, so the timeout counts from the last one.
        m_settle.start();
        if (m_wheel >= wheelThreshold) {
            m_wheel = 0;
            start();
        } else {
            setProgress(qreal(m_wheel) / wheelThreshold);
        }
        // The event is left to the scroll area, so ordinary scrolling goes on as usual.
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A drag counts as a pull only if it begins with the page at its top.
        if (mouse->button() == Qt::LeftButton && atTop()) {
            m_dragging = true;
            m_dragStart = int(mouse->position().y());
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Dragging above the starting point gives a negative value, which setProgress() clamps to
        // 0.
        if (m_dragging && (mouse->buttons() & Qt::LeftButton))
            setProgress(qreal(int(mouse->position().y()) - m_dragStart) / dragThreshold);
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_dragging || mouse->button() != Qt::LeftButton)
            return false;
        m_dragging = false;
        // Distance is judged at release, so pulling past the threshold and back again cancels the
        // refresh.
        if (int(mouse->position().y()) - m_dragStart >= dragThreshold)
            start();
        else
            setProgress(0);
        return false;
    }
    default:
        return false;
    }
}

void PullToRefresh::start()
{
    // Detached: the pull's task finishes on its own.
    [](QPointer<PullToRefresh> self) -> QCoro::Task<> {
        // The pointer is a parameter and not a capture: parameters are copied into the coroutine
        // frame, while captures would die with the temporary lambda at the first suspension.
        if (self)
            co_await self->refresh();
    }(this);
}

QCoro::Task<> PullToRefresh::refresh()
{
    // The action may outlast the page, so after the await this guard decides whether the object
    // may still be touched.
    QPointer<PullToRefresh> self(this);
    if (m_refreshing) {
        // A second caller starts no second action; the next emission is the one finish() sends
        // when the current run ends.
        co_await nextEmission(this, &PullToRefresh::refreshingChanged);
        co_return;
    }
    m_refreshing = true;
    m_settle.stop();
    m_wheel = 0;
    m_progress = 0;
    m_indicator->place(1.0, true);
    Q_EMIT refreshingChanged(true);

    // The action's own copy keeps its captures alive while it runs.
    const Action action = m_onRefresh;
    if (action) {
        try {
            co_await action();
        } catch (...) {
            // A failed refresh shows its failure on the page, not here.
        }
    }
    if (self)
        self->finish();
}

void PullToRefresh::finish()
{
    // Cleared before the signal, so a slot that calls refresh() starts a new run instead of
    // waiting for one that is over.
    m_refreshing = false;
    // A button released during the refresh was ignored by the event filter, so the drag has to be
    // ended here.
    m_dragging = false;
    m_indicator->place(0, false);
    Q_EMIT refreshingChanged(false);
}

void PullToRefresh::setShortcutEnabled(bool enabled)
{
    // Affects F5 alone; pulling by wheel or drag still refreshes.
    m_shortcut->setEnabled(enabled);
}

} // namespace velira
