#pragma once

// The probes' application: reports, once for each widget it watches, when
// the first frame that painted the widget is complete (every widget of that
// pass drawn and the window flushed), not when its paint event begins. The
// minimal window and the application are timed the same way.

#include "startup_clock.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <vector>

namespace velira::startup {

class FrameClock final : public QApplication
{
public:
    FrameClock(int &argc, char **argv, qint64 spawnedAtNs)
        : QApplication(argc, argv)
        , m_spawnedAt(spawnedAtNs)
    {
    }

    // Reports `what` after the first frame that paints `widget`; quits the
    // application after it when `quitAfter`.
    void watch(QWidget *widget, const char *what, bool quitAfter)
    {
        m_watches.push_back({ widget, what, quitAfter });
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Other threads' events come here too; frames are this thread's.
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        if (event->type() == QEvent::Paint) {
            for (Watch &watch : m_watches) {
                if (!watch.painted && watch.widget == receiver) {
                    watch.painted = true;
                    // The frame ends with the event that sent the paint events
                    // (an expose or an update request), not with this one.
                    watch.frameDepth = m_outsidePaints;
                }
            }
        }
        const int depth = int(m_stack.size());
        m_stack.push_back(event->type());
        if (event->type() != QEvent::Paint)
            m_outsidePaints = depth;
        const bool handled = QApplication::notify(receiver, event);
        m_stack.pop_back();
        m_outsidePaints = innermostNonPaint();
        reportFinishedFrames(depth);
        return handled;
    }

private:
    struct Watch
    {
        QPointer<QWidget> widget;
        const char *what;
        bool quitAfter;
        bool painted = false;
        bool reported = false;
        int frameDepth = 0;
    };

    // The depth of the innermost event under way that is not a paint.
    int innermostNonPaint() const
    {
        for (int depth = int(m_stack.size()) - 1; depth >= 0; --depth) {
            if (m_stack[size_t(depth)] != QEvent::Paint)
                return depth;
        }
        return 0;
    }

    // Called as the event at `depth` has been handled.
    void reportFinishedFrames(int depth)
    {
        for (Watch &watch : m_watches) {
            if (!watch.painted || watch.reported || depth > watch.frameDepth)
                continue;
            watch.reported = true;
            report(watch.what, m_spawnedAt);
            if (watch.quitAfter)
                QTimer::singleShot(0, this, &QCoreApplication::quit);
        }
    }

    qint64 m_spawnedAt;
    std::vector<QEvent::Type> m_stack; // the events under way, outermost first
    int m_outsidePaints = 0;
    std::vector<Watch> m_watches;
};

} // namespace velira::startup
