#pragma once

class QWidget;

namespace velira {

class ImageLoader;

// Makes `loader` the picture loader of `window` and of every widget and
// dialog opened from it. The loader must outlive the window.
void attachImageLoader(QWidget *window, ImageLoader *loader);

// The loader attached to `widget`'s window, or to a window it was opened
// from (dialogs); null when none is attached.
ImageLoader *imageLoaderFor(const QWidget *widget);

} // namespace velira
