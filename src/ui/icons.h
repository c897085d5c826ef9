#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QStringList>
#include <QStringView>

namespace velira {

// Bundled Material icons (":/icons/<name>.svg"), tinted to any colour and
// drawn sharp at every size and device pixel ratio. "<name>" is the filled
// style, "<name>_outline" the outlined one (see resources/icons/NOTICE).
// In the icon's Disabled mode the tint is drawn at reduced opacity. When
// asked for a size that is not square, the square glyph is placed by
// `alignment` (buttons use a wide icon size with the glyph at the left to
// open a gap before their text).
QIcon icon(QStringView name, const QColor &colour, Qt::Alignment alignment = Qt::AlignCenter);

// The same for a button that stays pressed while on: tinted `on` then.
QIcon toggleIcon(QStringView name, const QColor &off, const QColor &on);

// One tinted picture of `logicalSize` x `logicalSize` logical pixels.
// A name that is not bundled gives a null pixmap.
QPixmap iconPixmap(QStringView name, const QColor &colour, int logicalSize,
                   qreal devicePixelRatio = 1.0);

bool hasIcon(QStringView name);
QStringList iconNames();

} // namespace velira
