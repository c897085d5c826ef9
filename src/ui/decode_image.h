#pragma once

#include <QImage>

class QByteArray;

namespace velira {

struct ImageLoaderOptions;

// `bytes` decoded at `decodeWidth` pixels wide (0: as it is; a narrower
// picture is not enlarged), turned upright; null when the bytes are no
// picture or too large a one for `limits`. Thread-safe.
QImage decodeImage(const QByteArray &bytes, int decodeWidth, const ImageLoaderOptions &limits);

} // namespace velira
