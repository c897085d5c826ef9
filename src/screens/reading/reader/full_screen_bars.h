#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace velira {

// When the bars around the pages show in full screen, where the page has
// the screen: they show on entering it, when the pointer reaches the top
// of the screen or a key is pressed, and hide again `hideAfter` after the
// last input, unless they are in use (the pointer over them, the keyboard
// in them, a menu of theirs open), which `inUse` tells.
class FullScreenBars : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultHideAfter { 2500 };

    explicit FullScreenBars(std::function<bool()> inUse, QObject *parent = nullptr);

    // Full screen began (the bars show for a moment) or ended (they stay).
    void setActive(bool active);
    bool isActive() const { return m_active; }
    bool shown() const { return m_shown; }

    // The pointer moved; `atTop`: to the top edge of the screen.
    void pointerMoved(bool atTop);
    void keyPressed();
    // A click or a turn of the wheel: the bars stay a while longer if shown.
    void otherInput();

    std::chrono::milliseconds hideAfter() const { return m_hide.intervalAsDuration(); }
    void setHideAfter(std::chrono::milliseconds delay) { m_hide.setInterval(delay); }

Q_SIGNALS:
    void shownChanged(bool shown);

private:
    void show();
    void setShown(bool shown);
    void timedOut();

    std::function<bool()> m_inUse;
    QTimer m_hide;
    bool m_active = false;
    bool m_shown = true;
};

} // namespace velira
