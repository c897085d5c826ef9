#include "image_loader_lookup.h"

#include "image_loader.h"

#include <QPointer>
#include <QWidget>

namespace velira {

namespace {

// A child of the window, so the attachment ends with it.
class ImageLoaderHolder : public QObject
{
    Q_OBJECT
public:
    ImageLoaderHolder(ImageLoader *loader, QObject *parent)
        : QObject(parent)
        , loader(loader)
    {
    }
    QPointer<ImageLoader> loader;
};

} // namespace

void attachImageLoader(QWidget *window, ImageLoader *loader)
{
    window = window->window();
    delete window->findChild<ImageLoaderHolder *>(QString(), Qt::FindDirectChildrenOnly);
    new ImageLoaderHolder(loader, window);
}

ImageLoader *imageLoaderFor(const QWidget *widget)
{
    // Only windows hold a loader: climb from window to the window that
    // opened it.
    for (const QWidget *window = widget ? widget->window() : nullptr; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (auto *holder = window->findChild<ImageLoaderHolder *>(QString(), Qt::FindDirectChildrenOnly))
            return holder->loader;
    }
    return nullptr;
}

} // namespace velira

#include "image_loader_lookup.moc"
