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

// The smallest window the layout keeps whole: every bar and control in
// it, the pages with room to be read.
constexpr QSize minimumWindowSize(400, 600);

// On a screen whose free area (the screen less the taskbar) is `available`:
// the comfortable size, centred, when it fits; otherwise the whole free
// area, maximised, so that no bar falls under the taskbar (a 1366 x 768
// laptop, or 1920 x 1080 at 150 %, which is 1280 x 720).
WindowPlacement placeWindow(QSize comfortable, const QRect &available);

// Shows `window` placed on the screen it is on, at its size hint, never
// smaller than minimumWindowSize.
void openMainWindow(QWidget &window);

} // namespace velira
