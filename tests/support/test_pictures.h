#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

namespace velira {

// A PNG of `size` filled with `colour`.
QByteArray solidPng(QSize size, QColor colour);
// A PNG whose pixels are noise, so it does not compress: about 3 bytes a pixel.
QByteArray noisyPng(QSize size);
// A well-formed PNG header announcing `size`, followed by a token of pixel
// data: what a picture of absurd dimensions looks like before decoding.
QByteArray pngHeaderOnly(QSize size);

} // namespace velira
