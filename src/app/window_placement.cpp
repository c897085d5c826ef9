/*
 * Works out the main window's opening geometry and smallest size from a screen's free area alone,
 * then applies both before showing the window.
 */
#include "window_placement.h"

#include <QScreen>
#include <QWidget>

namespace velira {

WindowPlacement placeWindow(QSize comfortable, const QRect &available)
{
    if (available.isEmpty())
        return { QRect(QPoint(0, 0), comfortable), false };
    if (comfortable.width() > available.width() || comfortable.height() > available.height())
        return { available, true };
    QRect geometry(QPoint(0, 0), comfortable);
    // An 1180 x 800 window on a free area of 1920 x 1040 at 0, 0 lands at 370, 120.
    geometry.moveCenter(available.center());
    return { geometry, false };
}

QSize minimumWindowSizeOn(const QRect &available)
{
    return available.isEmpty() ? minimumWindowSize : minimumWindowSize.boundedTo(available.size());
}

void openMainWindow(QWidget &window)
{
    const QScreen *screen = window.screen();
    // Without a screen the rectangle stays empty, which both helpers take as unknown: minimum 400
    // x 600, not maximised.
    const QRect available = screen ? screen->availableGeometry() : QRect();
    window.setMinimumSize(minimumWindowSizeOn(available));
    const WindowPlacement place = placeWindow(window.sizeHint(), available);
    window.setGeometry(place.geometry);
    if (place.maximised)
        window.showMaximized();
    else
        window.show();
}

} // namespace velira
