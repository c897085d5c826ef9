#pragma once

#include <QImage>

namespace art {

// The reader's brand mark: an open book whose two pages rise as a V, with a
// sparkle above, in gold on a transparent ground. 512 x 512.
QImage brandMark();

// The assistant's avatar: a gold sparkle cluster on a warm dark disc, made
// to be cropped to a circle. 512 x 512.
QImage assistantAvatar();

} // namespace art
