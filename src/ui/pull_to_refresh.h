#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QCoroTask>

#include <functional>

class QAbstractScrollArea;
class QShortcut;

namespace velira {

class PullIndicator;

// Pull-to-refresh for a desktop scrolling page. Pulling past the top starts
// the refresh: the vertical wheel or touchpad turned up while the page is
// already at its top, a drag downwards with the mouse (touch screens arrive
// as such drags), or F5 while the page is shown. The page can always be
// pulled, also when its content is shorter than the window. A spinner
// stands at the top until the action's task has completed; a pull while it
// runs is ignored.
class PullToRefresh : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<QCoro::Task<>()>;

    // How far to pull: wheel units (120 per notch) or touchpad pixels, and
    // pixels for a drag.
    static constexpr int wheelThreshold = 240;
    static constexpr int dragThreshold = 110;
    // A pull that stops short of the threshold is forgotten after this pause.
    static constexpr std::chrono::milliseconds standardSettle{450};

    PullToRefresh(QAbstractScrollArea *area, Action onRefresh,
                  std::chrono::milliseconds settle = standardSettle);
    ~PullToRefresh() override;

    bool isRefreshing() const { return m_refreshing; }
    // F5 is on by default; a window that binds F5 itself turns it off here
    // (two bindings of one key leave both silent).
    void setShortcutEnabled(bool enabled);
    // How far the current pull has gone, 0 to 1.
    qreal progress() const { return m_progress; }
    QWidget *indicator() const;

    // Runs the action unless it is already running; completes when the
    // running one has.
    QCoro::Task<> refresh();

Q_SIGNALS:
    void refreshingChanged(bool refreshing);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool atTop() const;
    void setProgress(qreal progress);
    void start();
    void finish();

    QPointer<QAbstractScrollArea> m_area;
    // The watched objects as plain objects: while the area is being
    // destroyed it is no longer a scroll area, and the filter must not ask.
    const QObject *m_watchedArea = nullptr;
    QPointer<QObject> m_watchedViewport;
    Action m_onRefresh;
    PullIndicator *m_indicator = nullptr;
    QShortcut *m_shortcut = nullptr;
    QTimer m_settle;
    bool m_refreshing = false;
    qreal m_progress = 0;
    int m_wheel = 0;
    bool m_dragging = false;
    int m_dragStart = 0;
};

} // namespace velira
