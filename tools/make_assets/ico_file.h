#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace art {

// A Windows icon file (.ico) holding the given square pictures, each stored
// as PNG, the form Windows reads since Vista. Sides from 1 to 256; an
// empty result when a picture does not fit.
QByteArray icoFile(const QList<QImage> &pictures);

} // namespace art
