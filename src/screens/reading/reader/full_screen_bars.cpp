/*
 * Decides when the bars show from a flag and a single-shot timer: input that counts restarts the
 * timer, and its timeout hides the bars or, while they are in use, waits another interval. Outside
 * full screen they stay shown and input is ignored.
 */
#include "full_screen_bars.h"

namespace velira {

FullScreenBars::FullScreenBars(std::function<bool()> inUse, QObject *parent)
    : QObject(parent)
    , m_inUse(std::move(inUse))
    , m_hide(this)
{
    m_hide.setObjectName(QStringLiteral("fullScreenBarsHide"));
    m_hide.setSingleShot(true);
    m_hide.setInterval(defaultHideAfter);
    connect(&m_hide, &QTimer::timeout, this, &FullScreenBars::timedOut);
}

void FullScreenBars::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_hide.stop();
    if (active)
        show(); // a moment, to say how to leave
    else
        setShown(true);
}

void FullScreenBars::pointerMoved(bool atTop)
{
    if (!m_active)
        return;
    if (atTop || m_shown)
        show();
}

void FullScreenBars::keyPressed()
{
    if (m_active)
        show();
}

void FullScreenBars::otherInput()
{
    if (m_active && m_shown)
        show();
}

void FullScreenBars::show()
{
    setShown(true);
    m_hide.start();
}

void FullScreenBars::timedOut()
{
    if (!m_active)
        return;
    // In use: asked again a moment later.
    if (m_inUse && m_inUse()) {
        // The timer fires once per start, so without this the bars would stay until the next
        // input.
        m_hide.start();
        return;
    }
    setShown(false);
}

void FullScreenBars::setShown(bool shown)
{
    // Entering full screen with the bars already shown emits nothing.
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged(shown);
}

} // namespace velira
