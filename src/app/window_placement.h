#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace velira {

// Where the main window opens.
struct WindowPlacement
{
    QRect geometry; // the window's own (normal) geometry
    bool maximised = false;
};

// The smallest comfortable window: every bar and control in it, the pages
// with room to be read. A screen's free area can be lower (1180 x 800 at
// 150 % is 787 x 533, 1920 x 1080 at 200 % is 960 x 540): there the window
// may be as small as that area, the bars stay whole and the pages scroll.
constexpr QSize minimumWindowSize(400, 600);

// The minimum size of the main window on a screen whose free area is
// `available`: minimumWindowSize, never larger than that area.
QSize minimumWindowSizeOn(const QRect &available);

// On a screen whose free area (the screen less the taskbar) is `available`:
// the comfortable size, centred, when it fits; otherwise the whole free
// area, maximised, so that no bar falls under the taskbar (a 1366 x 768
// laptop, or 1920 x 1080 at 150 %, which is 1280 x 720).
WindowPlacement placeWindow(QSize comfortable, const QRect &available);

// Shows `window` placed on the screen it is on, at its size hint, never
// smaller than minimumWindowSizeOn() that screen's free area.
void openMainWindow(QWidget &window);

} // namespace velira
