#include "chip.h"

#include "icons.h"
#include "theme.h"

namespace velira {

Chip::Chip(const QString &text, const QString &iconName, QWidget *parent)
    : QPushButton(text, parent)
{
    setProperty("chip", true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    if (!iconName.isEmpty()) {
        // A wider box with the glyph at its left opens a gap before the text.
        setIcon(velira::icon(iconName, QColor(Theme::accentGold), Qt::AlignLeft | Qt::AlignVCenter));
        setIconSize(QSize(16 + 4, 16));
    }
}

} // namespace velira
