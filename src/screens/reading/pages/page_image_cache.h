#pragma once

#include "page_image_key.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

namespace velira {

class WorkerThread;


// Draws one image. Runs on a worker thread, one call at a time.
using PageRenderFunction = std::function<QImage(const PageImageKey &key)>;
// Turns a drawn image into the one shown (another paper, say). Runs on the
// worker thread right after the drawing; its images are told apart by the
// key's variant.
using PageImageTreatment = std::function<QImage(QImage image, const PageImageKey &key)>;

// The page images of a document and the queue that makes them, counted in
// bytes. The view says which images it wants, most urgent first; a request
// it no longer wants is dropped before it starts, one already drawing is
// dropped when it ends. Images are kept within a byte budget, those wanted
// now before the others, the least recently wanted going first. Drawing
// happens off the user-interface thread; nothing here waits on it.
class PageImageCache : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 defaultBudget = qint64(128) * 1024 * 1024;

    explicit PageImageCache(qint64 budget = defaultBudget, QObject *parent = nullptr);
    // Returns at once; a drawing under way ends on its own and is dropped.
    ~PageImageCache() override;

    // Clears everything; images are drawn by `render` on `worker`, which
    // must stay while `render` does (it is the book's). nullptr stops
    // drawing.
    void setRenderer(PageRenderFunction render, WorkerThread *worker);
    // Images of other variants are dropped; the wanted ones are drawn again.
    void setTreatment(quint32 variant, PageImageTreatment treatment);
    quint32 variant() const { return m_variant; }

    // The images wanted now, most urgent first. Replaces the queue.
    void want(const QList<PageImageKey> &keys);
    // Images already made or under way are not asked for again.
    QList<PageImageKey> queued() const;
    // Nothing is drawn or on its way back.
    bool isIdle() const;

    const QImage *find(const PageImageKey &key) const;
    // Every image held for `page`, of any size.
    QList<PageImageKey> keysOfPage(int page) const;
    QList<int> pages() const;
    // Lets go of the images of pages out of [first, last], but for `spared`.
    void dropPagesOutside(int first, int last, const QList<PageImageKey> &spared = {});

    qint64 bytes() const { return m_bytes; }
    qint64 budget() const { return m_budget; }

    void clear();

Q_SIGNALS:
    void imageReady(const velira::PageImageKey &key);

private:
    struct Shared;
    static void drawQueued(const std::shared_ptr<Shared> &shared, quint64 run);
    void startWork();
    void accept(const PageImageKey &key, quint64 generation, QImage image);
    void trim();

    std::shared_ptr<Shared> m_shared;
    WorkerThread *m_worker = nullptr;
    qint64 m_budget;
    qint64 m_bytes = 0;
    quint32 m_variant = 0;
    quint64 m_tick = 0;
    struct Held
    {
        QImage image;
        quint64 lastWanted = 0;
    };
    QHash<PageImageKey, Held> m_images;
    QList<PageImageKey> m_wanted;
};

} // namespace velira
