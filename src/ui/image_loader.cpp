/*
 * Loads pictures in three stages: memory cache, download, decode on a thread pool. load() answers
 * from the cache or attaches its reply to a Job, one for each address and width, so equal requests
 * share the work. downloadEnded() hands the bytes to the pool, decoded() takes the image back on
 * the loader's thread and caches it, and finish() passes it to the waiting replies. A pool task
 * gets copies and the job's id, never the Job itself. release() ends a download whose replies are
 * all gone.
 */
#include "image_loader.h"

#include "decode_image.h"
#include "image_download.h"

#include <QThread>

#include <utility>

namespace velira {

namespace {

QString cacheKey(const QUrl &url, int decodeWidth)
{
    // The width is part of the key because the cache holds decoded images: one address at two
    // widths makes two entries and two jobs.
    return QString::number(decodeWidth) + u' ' + url.toString(QUrl::FullyEncoded);
}

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() && url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
}

} // namespace

// The download's handlers share ownership, so a Job can outlive its entry in m_jobs.
struct ImageLoader::Job
{
    // Once a job is gone a later one may have the same key, so late results and destroyed replies
    // name their job by this number.
    quint64 id = 0;
    QString key;
    int decodeWidth = 0;
    QPointer<ImageDownload> download;
    bool decoding = false;
    QList<QPointer<ImageReply>> waiting;
};

ImageLoaderOptions ImageLoaderOptions::standard(QList<QSslCertificate> trustedCertificates)
{
    ImageLoaderOptions options;
    options.trustedCertificates = std::move(trustedCertificates);
    return options;
}

ImageReply::ImageReply(QUrl url, QObject *requester)
    : QObject(requester)
    , m_url(std::move(url))
{
}

ImageLoader::ImageLoader(ImageLoaderOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    // Without a set number, one core is left free within the bounds 1 and 2: 1 or 2 ideal threads
    // give 1, and 8 give 2.
    const int threads = m_options.decodeThreads > 0 ? m_options.decodeThreads
                                                    : qBound(1, QThread::idealThreadCount() - 1, 2);
    m_decoders.setMaxThreadCount(threads);
    // Where the platform honours it, decoding yields to the window.
    m_decoders.setThreadPriority(QThread::LowPriority);
    m_memory.setMaxCost(m_options.memoryCacheBytes);
}

ImageLoader::~ImageLoader()
{
    // No decode may post its result to a loader being torn down.
    m_decoders.clear();
    // Running tasks use the loader to post their result, so they must end first; calls already
    // posted are dropped with their receiver.
    m_decoders.waitForDone();
    for (const auto &job : std::as_const(m_jobs)) {
        if (job->download)
            job->download->abort();
    }
}

QUrl ImageLoader::secureAddress(const QUrl &url)
{
    if (url.scheme().compare(u"http", Qt::CaseInsensitive) != 0)
        return url;
    // Pictures in clear would show anyone on the network which books a
    // reader owns, and let them swap the pictures: the same host, over https.
    QUrl secure = url;
    secure.setScheme(QStringLiteral("https"));
    // Port 80 is the plain http port, and -1 means the scheme's default. Another explicit port,
    // such as 8080, is kept.
    if (secure.port() == 80)
        secure.setPort(-1);
    return secure;
}

ImageReply *ImageLoader::load(const QUrl &requested, int decodeWidth, QObject *requester)
{
    auto *reply = new ImageReply(requested, requester);
    const QUrl url = secureAddress(requested);
    const QString key = cacheKey(url, decodeWidth);
    // A reply from the cache is finished on return, as is one for a refused address below. No
    // finished() follows, so the caller has to check its state first.
    if (const QImage *cached = m_memory.object(key)) {
        reply->m_image = *cached;
        reply->m_finished = true;
        return reply;
    }
    if (!isWebAddress(url)) {
        reply->m_finished = true;
        return reply;
    }

    std::shared_ptr<Job> job = m_jobs.value(key);
    if (!job) {
        job = std::make_shared<Job>();
        job->id = m_nextJobId++;
        job->key = key;
        job->decodeWidth = decodeWidth;
        m_jobs.insert(key, job);
        startDownload(job, url);
    }
    job->waiting.append(reply);
    // Captures the id, not the job, because this connection lasts as long as the reply and would
    // keep the job alive. For a job already finished, release() finds nothing and returns.
    connect(reply, &QObject::destroyed, this, [this, id = job->id] { release(id); });
    return reply;
}

void ImageLoader::startDownload(const std::shared_ptr<Job> &job, const QUrl &url)
{
    auto *download = new ImageDownload(m_http, url, m_options, this);
    job->download = download;
    connect(download, &ImageDownload::progress, this, [job](qint64 received, qint64 total) {
        // Walks a copy: a handler may destroy a reply, and release() then changes the job's own
        // list.
        const auto waiting = job->waiting;
        for (const QPointer<ImageReply> &requester : waiting) {
            if (requester)
                Q_EMIT requester->progress(received, total);
        }
    });
    connect(download, &ImageDownload::finished, this,
            [this, job](const QByteArray &bytes) { downloadEnded(job, bytes); });
}

void ImageLoader::downloadEnded(const std::shared_ptr<Job> &job, const QByteArray &bytes)
{
    // Called from the download's own signal, so it is deleted later.
    if (ImageDownload *download = std::exchange(job->download, nullptr))
        download->deleteLater();
    if (bytes.isEmpty()) {
        finish(job, {});
        return;
    }

    job->decoding = true;
    m_decoders.start([this, id = job->id, bytes, width = job->decodeWidth, limits = m_options] {
        const QImage image = decodeImage(bytes, width, limits);
        // Still on the pool thread here; the queued call moves the result to the loader's thread.
        QMetaObject::invokeMethod(
            this, [this, id, image] { decoded(id, image); }, Qt::QueuedConnection);
    });
}

std::shared_ptr<ImageLoader::Job> ImageLoader::jobById(quint64 jobId) const
{
    // m_jobs is sorted out by key, so looking for an id means walking through it.
    for (const auto &job : m_jobs) {
        if (job->id == jobId)
            return job;
    }
    return {};
}

void ImageLoader::decoded(quint64 jobId, const QImage &image)
{
    const std::shared_ptr<Job> job = jobById(jobId);
    if (!job)
        return;
    // The cost is in bytes, like the cache's limit. The cache owns its copy and may drop it at
    // once if it is too big, so the replies get `image` itself. A failed decode is not cached, and
    // a later load tries again.
    if (!image.isNull())
        m_memory.insert(job->key, new QImage(image), image.sizeInBytes());
    finish(job, image);
}

void ImageLoader::finish(const std::shared_ptr<Job> &job, const QImage &image)
{
    // Removed before anything is signalled, so a handler asking for the same picture starts a new
    // job instead of joining this finished one. The comparison spares a later job under the same
    // key.
    if (m_jobs.value(job->key) == job)
        m_jobs.remove(job->key);
    // A requester may start or drop other loads from its handler.
    const auto waiting = std::exchange(job->waiting, {});
    for (const QPointer<ImageReply> &reply : waiting) {
        // An earlier handler in this loop may have destroyed this reply.
        if (!reply)
            continue;
        reply->m_image = image;
        reply->m_finished = true;
        Q_EMIT reply->finished();
    }
    // Checked after the handlers, as one of them may have started another load.
    if (m_jobs.isEmpty())
        Q_EMIT idle();
}

void ImageLoader::release(quint64 jobId)
{
    const std::shared_ptr<Job> job = jobById(jobId);
    if (!job)
        return;
    // The reply being destroyed is already null here.
    job->waiting.removeIf([](const QPointer<ImageReply> &reply) { return reply.isNull(); });
    if (!job->waiting.isEmpty() || job->decoding)
        return;
    // Nobody waits any more: stop the download. A decode under way still
    // ends in the memory cache.
    m_jobs.remove(job->key);
    if (ImageDownload *download = std::exchange(job->download, nullptr)) {
        // An aborted download signals nothing, so finish() will not run for this job; its removal
        // and idle() are therefore handled here.
        download->abort();
        download->deleteLater();
    }
    if (m_jobs.isEmpty())
        Q_EMIT idle();
}

} // namespace velira
