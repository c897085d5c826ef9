#pragma once

#include <QImage>

namespace art {

// The reader's brand mark: an open book whose two pages rise as a V, with a
// sparkle above, in gold on a transparent ground. 512 x 512.
QImage brandMark();

// The assistant's avatar: a gold sparkle cluster on a warm dark disc, made
// to be cropped to a circle. 512 x 512.
QImage assistantAvatar();

// The application's icon at `side` pixels: the mark on a black disc with a
// thin gold rim, as the brand is shown in the application, on a
// transparent ground.
QImage applicationIcon(int side);

} // namespace art
