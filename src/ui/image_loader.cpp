#include "image_loader.h"

#include "tls_trust.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

namespace velira {

namespace {

constexpr int maximumRedirects = 5;

QString cacheKey(const QUrl &url, int decodeWidth)
{
    return QString::number(decodeWidth) + u' ' + url.toString(QUrl::FullyEncoded);
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"https" || scheme == u"http");
}

// Aborted on the next turn of the event loop, so a reply is never aborted
// from inside one of its own signals.
void abortSoon(QNetworkReply *reply)
{
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

} // namespace

struct ImageLoader::Job
{
    quint64 id = 0;
    QString key;
    QUrl url;
    int decodeWidth = 0;
    QPointer<QNetworkReply> reply;
    QByteArray bytes;
    bool refused = false; // over the size limit, too slow or redirected off https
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
    m_decoders.waitForDone();
    for (const auto &job : std::as_const(m_jobs)) {
        if (job->reply) {
            QObject::disconnect(job->reply, nullptr, this, nullptr);
            job->reply->abort();
        }
    }
}

ImageReply *ImageLoader::load(const QUrl &url, int decodeWidth, QObject *requester)
{
    auto *reply = new ImageReply(url, requester);
    const QString key = cacheKey(url, decodeWidth);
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
        job->url = url;
        job->decodeWidth = decodeWidth;
        m_jobs.insert(key, job);
        startDownload(job);
    }
    job->waiting.append(reply);
    connect(reply, &QObject::destroyed, this, [this, id = job->id] { release(id); });
    return reply;
}

void ImageLoader::startDownload(const std::shared_ptr<Job> &job)
{
    QNetworkRequest request(job->url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    request.setRawHeader("Accept", "image/png, image/jpeg, image/*;q=0.8");
    trustAlso(request, m_options.trustedCertificates);

    QNetworkReply *reply = m_http.get(request);
    job->reply = reply;

    connect(reply, &QNetworkReply::redirected, this, [job, reply](const QUrl &target) {
        if (target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
            emit reply->redirectAllowed();
        } else {
            job->refused = true;
            abortSoon(reply);
        }
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, job, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_options.maximumBytes) {
            job->refused = true;
            abortSoon(reply);
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, job, reply] {
        const QByteArray chunk = reply->readAll();
        if (job->refused)
            return;
        job->bytes += chunk;
        if (job->bytes.size() > m_options.maximumBytes) {
            job->refused = true;
            job->bytes.clear();
            abortSoon(reply);
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [job](qint64 received, qint64 total) {
        const auto waiting = job->waiting;
        for (const QPointer<ImageReply> &requester : waiting) {
            if (requester)
                emit requester->progress(received, total);
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, job] { downloadEnded(job, true); });

    // Lives with the reply; covers the whole exchange, redirects included.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [job, reply] {
        job->refused = true;
        reply->abort();
    });
    timer->start(m_options.timeLimit);
}

void ImageLoader::downloadEnded(const std::shared_ptr<Job> &job, bool)
{
    QNetworkReply *reply = job->reply;
    job->reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    QObject::disconnect(reply, nullptr, this, nullptr);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!job->refused && reply->error() == QNetworkReply::NoError) {
        job->bytes += reply->readAll();
        if (job->bytes.size() > m_options.maximumBytes)
            job->refused = true;
    }
    if (job->refused || reply->error() != QNetworkReply::NoError || status < 200 || status > 299
        || job->bytes.isEmpty()) {
        finish(job, {});
        return;
    }

    job->decoding = true;
    const QByteArray bytes = std::exchange(job->bytes, {});
    m_decoders.start([this, id = job->id, bytes, width = job->decodeWidth, limits = m_options] {
        const QImage image = decode(bytes, width, limits);
        QMetaObject::invokeMethod(
            this, [this, id, image] { decoded(id, image); }, Qt::QueuedConnection);
    });
}

std::shared_ptr<ImageLoader::Job> ImageLoader::jobById(quint64 jobId) const
{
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
    if (!image.isNull())
        m_memory.insert(job->key, new QImage(image), image.sizeInBytes());
    finish(job, image);
}

void ImageLoader::finish(const std::shared_ptr<Job> &job, const QImage &image)
{
    if (m_jobs.value(job->key) == job)
        m_jobs.remove(job->key);
    // A requester may start or drop other loads from its handler.
    const auto waiting = std::exchange(job->waiting, {});
    for (const QPointer<ImageReply> &reply : waiting) {
        if (!reply)
            continue;
        reply->m_image = image;
        reply->m_finished = true;
        emit reply->finished();
    }
    if (m_jobs.isEmpty())
        emit idle();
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
    if (QNetworkReply *reply = job->reply) {
        job->reply = nullptr;
        QObject::disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    if (m_jobs.isEmpty())
        emit idle();
}

QImage ImageLoader::decode(const QByteArray &bytes, int decodeWidth, const ImageLoaderOptions &limits)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The header alone tells the size: a picture too large to hold is
    // refused before a single pixel is allocated.
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.width() > limits.maximumSide || stored.height() > limits.maximumSide
        || qint64(stored.width()) * stored.height() > limits.maximumPixels)
        return {};

    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize shown = turned ? stored.transposed() : stored;
    if (decodeWidth > 0 && shown.width() > decodeWidth) {
        const int height = qMax(1, qRound(qreal(shown.height()) * decodeWidth / shown.width()));
        const QSize target(decodeWidth, height);
        reader.setScaledSize(turned ? target.transposed() : target);
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

} // namespace velira
