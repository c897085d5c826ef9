/*
 * Keeps page images within a byte budget and has a worker draw the missing ones. want fills the
 * shared queue and startWork starts a job, drawQueued, which takes keys until none is left and
 * posts each image back for accept to store. The cache and the job both hold Shared, so a job can
 * outlive the cache. Two counters mark stale work: generation for images, run for jobs. The
 * images, the wanted list and the byte count are not touched by the worker and need no lock.
 */
#include "page_image_cache.h"

#include "service/worker_thread.h"

#include <QCoreApplication>
#include <QMutex>
#include <QHash>

#include <optional>

namespace velira {

// What the user-interface thread and the drawing share. `owner` is read and
// written on the user-interface thread only.
struct PageImageCache::Shared
{
    // Guards all the fields below except owner.
    QMutex mutex;
    QList<PageImageKey> queue;
    std::optional<PageImageKey> drawing;
    quint64 drawingGeneration = 0;
    // Drawn, on their way back, with the generation they were drawn for.
    QHash<PageImageKey, quint64> delivering;
    // True from the start of a job until it finds nothing to do; meanwhile startWork starts no
    // second one.
    bool working = false;
    quint64 run = 0; // of the drawing job started last; an older one stops
    quint64 generation = 0;
    PageRenderFunction render;
    PageImageTreatment treatment;
    PageImageCache *owner = nullptr;
};

PageImageCache::PageImageCache(qint64 budget, QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
    , m_budget(budget)
{
    m_shared->owner = this;
}

PageImageCache::~PageImageCache()
{
    // A posted image looks owner up before calling accept, so from here on it is dropped instead
    // of reaching a destroyed cache.
    m_shared->owner = nullptr;
    QMutexLocker lock(&m_shared->mutex);
    m_shared->queue.clear();
    m_shared->render = {};
    m_shared->treatment = {};
    ++m_shared->generation;
}

void PageImageCache::setRenderer(PageRenderFunction render, WorkerThread *worker)
{
    m_worker = render ? worker : nullptr;
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->queue.clear();
        m_shared->render = std::move(render);
        ++m_shared->generation;
        // A job queued on the last worker may never run: that worker goes
        // with its book.
        ++m_shared->run;
        // The older job returns on seeing run changed and leaves this flag alone, so it is cleared
        // here; otherwise startWork would refuse every new job.
        m_shared->working = false;
    }
    m_images.clear();
    m_wanted.clear();
    m_bytes = 0;
}

void PageImageCache::setTreatment(quint32 variant, PageImageTreatment treatment)
{
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->queue.clear();
        m_shared->treatment = std::move(treatment);
        // An image still being drawn with the last treatment now carries an older generation, and
        // accept refuses it.
        ++m_shared->generation;
    }
    m_variant = variant;
    for (auto it = m_images.begin(); it != m_images.end();) {
        if (it.key().variant != variant) {
            m_bytes -= it.key().bytes();
            it = m_images.erase(it);
        } else {
            ++it;
        }
    }
}

void PageImageCache::want(const QList<PageImageKey> &keys)
{
    // One tick a call: images wanted together share a lastWanted, which trim compares to find the
    // oldest.
    ++m_tick;
    m_wanted = keys;
    QList<PageImageKey> missing;
    for (const PageImageKey &key : keys) {
        const auto held = m_images.find(key);
        if (held != m_images.end())
            held->lastWanted = m_tick;
        else if (!missing.contains(key))
            missing.append(key);
    }
    {
        QMutexLocker lock(&m_shared->mutex);
        // Under way or on its way back: not asked for twice. One drawn for
        // an older generation (the paper changed and back) would be dropped
        // on arrival, so it is asked for again.
        const quint64 generation = m_shared->generation;
        missing.removeIf([this, generation](const PageImageKey &key) {
            const auto delivering = m_shared->delivering.constFind(key);
            if (delivering != m_shared->delivering.cend() && *delivering == generation)
                return true;
            return m_shared->drawing == key && m_shared->drawingGeneration == generation;
        });
        m_shared->queue = missing;
    }
    startWork();
    trim();
}

QList<PageImageKey> PageImageCache::queued() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->queue;
}

bool PageImageCache::isIdle() const
{
    // Keys waiting behind a running job count as well, as working stays true until the queue is
    // empty; delivering covers images posted but not yet accepted.
    QMutexLocker lock(&m_shared->mutex);
    return !m_shared->working && m_shared->delivering.isEmpty();
}

void PageImageCache::startWork()
{
    QMutexLocker lock(&m_shared->mutex);
    // A running job looks at the queue again before each image, so new keys need no second job.
    if (m_shared->working || m_shared->queue.isEmpty() || !m_shared->render || !m_worker)
        return;
    m_shared->working = true;
    // The job holds shared and not this, so it can go on when the cache is gone.
    m_worker->start([shared = m_shared, run = ++m_shared->run] { drawQueued(shared, run); });
}

void PageImageCache::drawQueued(const std::shared_ptr<Shared> &shared, quint64 run)
{
    for (;;) {
        PageImageKey key;
        PageRenderFunction render;
        PageImageTreatment treatment;
        quint64 generation = 0;
        {
            QMutexLocker lock(&shared->mutex);
            // After setRenderer another job may already be using this state, so this one leaves
            // without changing it.
            if (shared->run != run)
                return;
            shared->drawing.reset();
            if (shared->queue.isEmpty() || !shared->render) {
                // Cleared under the lock that found the queue empty: keys from want are either
                // seen by this check, or startWork finds no job working and starts one.
                shared->working = false;
                return;
            }
            key = shared->queue.takeFirst();
            shared->drawing = key;
            // Copied under the lock, because setRenderer and setTreatment may replace both during
            // the drawing, which runs unlocked.
            render = shared->render;
            treatment = shared->treatment;
            generation = shared->generation;
            shared->drawingGeneration = generation;
        }
        QImage image = render(key);
        if (treatment && !image.isNull())
            image = treatment(std::move(image), key);
        QMutexLocker lock(&shared->mutex);
        // Entered before the next round resets drawing, so want finds the key in one of the two at
        // every moment. Null images are posted too, which gets their entry removed again.
        shared->delivering.insert(key, generation);
        // The functions' copies go back with the image: what they hold (the
        // open book) is let go on the user-interface thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [shared, key, generation, image = std::move(image), render = std::move(render),
             treatment = std::move(treatment)]() mutable {
                render = {};
                treatment = {};
                {
                    QMutexLocker lock(&shared->mutex);
                    // A drawing of the same key for a newer generation may be on its way too.
                    const auto delivering = shared->delivering.constFind(key);
                    if (delivering != shared->delivering.cend() && *delivering == generation)
                        shared->delivering.erase(delivering);
                }
                if (PageImageCache *owner = shared->owner)
                    owner->accept(key, generation, std::move(image));
            },
            Qt::QueuedConnection);
    }
}

void PageImageCache::accept(const PageImageKey &key, quint64 generation, QImage image)
{
    {
        QMutexLocker lock(&m_shared->mutex);
        // clear, setRenderer and setTreatment each raise the generation, so an image begun before
        // one of them ends here.
        if (generation != m_shared->generation)
            return;
    }
    // Scrolled or zoomed past while it was drawn: dropped.
    if (image.isNull() || !m_wanted.contains(key))
        return;
    // The insert below replaces an image held under the same key, so its bytes leave the count
    // first.
    if (const auto held = m_images.constFind(key); held != m_images.cend())
        m_bytes -= key.bytes();
    m_images.insert(key, Held { std::move(image), m_tick });
    m_bytes += key.bytes();
    trim();
    // trim may have thrown out the very image just stored, when it does not fit the budget; nobody
    // is told of it then.
    if (m_images.contains(key))
        Q_EMIT imageReady(key);
}

void PageImageCache::trim()
{
    // With the default budget of 134217728 bytes, 16 images of 1000 x 2000 pixels (8000000 bytes
    // each) fit; a 17th brings the sum to 136000000 and one goes.
    while (m_bytes > m_budget && !m_images.isEmpty()) {
        // The least recently wanted of those not wanted now; else the least
        // urgent of the wanted ones.
        auto victim = m_images.end();
        for (auto it = m_images.begin(); it != m_images.end(); ++it) {
            if (m_wanted.contains(it.key()))
                continue;
            if (victim == m_images.end() || it->lastWanted < victim->lastWanted)
                victim = it;
        }
        if (victim == m_images.end()) {
            // Each image held is a wanted one at this point, so the search from the least urgent
            // end finds a victim; wanted keys not drawn yet are passed over.
            for (qsizetype at = m_wanted.size() - 1; at >= 0; --at) {
                victim = m_images.find(m_wanted.at(at));
                if (victim != m_images.end())
                    break;
            }
        }
        m_bytes -= victim.key().bytes();
        m_images.erase(victim);
    }
}

// The pointer leads into the hash and holds only until m_images next changes, so use it at once
// and do not keep it.
const QImage *PageImageCache::find(const PageImageKey &key) const
{
    const auto held = m_images.constFind(key);
    return held == m_images.cend() ? nullptr : &held->image;
}

QList<PageImageKey> PageImageCache::keysOfPage(int page) const
{
    QList<PageImageKey> keys;
    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it) {
        if (it.key().page == page)
            keys.append(it.key());
    }
    return keys;
}

QList<int> PageImageCache::pages() const
{
    QList<int> pages;
    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it) {
        if (!pages.contains(it.key().page))
            pages.append(it.key().page);
    }
    return pages;
}

void PageImageCache::dropPagesOutside(int first, int last, const QList<PageImageKey> &spared)
{
    for (auto it = m_images.begin(); it != m_images.end();) {
        if ((it.key().page < first || it.key().page > last) && !spared.contains(it.key())) {
            m_bytes -= it.key().bytes();
            it = m_images.erase(it);
        } else {
            ++it;
        }
    }
}

void PageImageCache::clear()
{
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->queue.clear();
        // A job under way keeps working set and ends by itself on the empty queue. The renderer
        // stays, so a later want fills the cache again.
        ++m_shared->generation;
    }
    m_images.clear();
    m_wanted.clear();
    m_bytes = 0;
}

} // namespace velira
