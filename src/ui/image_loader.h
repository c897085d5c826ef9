#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QSslCertificate>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <chrono>
#include <memory>

namespace velira {

struct ImageLoaderOptions
{
    // Authorities trusted besides the system's (the same list the service
    // client trusts).
    QList<QSslCertificate> trustedCertificates;
    // From the request to the last byte, redirects included.
    std::chrono::milliseconds timeLimit { 15000 };
    // Larger bodies, and pictures with a side or an area beyond these, fail
    // before anything is decoded.
    qint64 maximumBytes = 8 * 1024 * 1024;
    int maximumSide = 12000;
    qint64 maximumPixels = 40'000'000;
    // Decoded pictures kept in memory, in bytes.
    qint64 memoryCacheBytes = 96 * 1024 * 1024;
    // Where the downloaded bytes are kept between runs; empty for no disk cache.
    QString diskCacheDirectory;
    qint64 diskCacheBytes = 200 * 1024 * 1024;
    // 0: one fewer than the processor's cores (at least 1, at most 2), so
    // decoding never takes every core from the user-interface thread.
    int decodeThreads = 0;

    // The production values, with the disk cache in the user's cache folder.
    static ImageLoaderOptions standard(QList<QSslCertificate> trustedCertificates);
};

// One requester's wait for a picture. It belongs to the requester (its
// QObject parent), so it ends with it and the loader never calls into a
// requester that is gone.
class ImageReply : public QObject
{
    Q_OBJECT
public:
    bool isFinished() const { return m_finished; }
    // The decoded picture; null when loading failed.
    QImage image() const { return m_image; }
    QUrl url() const { return m_url; }

signals:
    void progress(qint64 received, qint64 total);
    void finished();

private:
    friend class ImageLoader;
    ImageReply(QUrl url, QObject *requester);

    QUrl m_url;
    QImage m_image;
    bool m_finished = false;
};

// Loads public pictures from web addresses, decoded to a given width off the
// user-interface thread. One loader serves the whole run: requests for the
// same address and width share one download and one decode, decoded
// pictures stay in a memory cache bounded in bytes, and the downloaded bytes
// in a disk cache of plain files (whatever the server says about caching:
// a picture at an address is taken not to change). Requests carry no headers but Accept; redirects are
// followed only to https; a body over the size limit, a picture too large
// to decode, a time-out or an answer other than 2xx is a failure.
class ImageLoader : public QObject
{
    Q_OBJECT
public:
    explicit ImageLoader(ImageLoaderOptions options = {}, QObject *parent = nullptr);
    ~ImageLoader() override;

    // Starts loading `url` at `decodeWidth` pixels wide (0: as it is; a
    // narrower picture is not enlarged). The reply is a child of
    // `requester`; deleting it stops the wait. A picture found in the memory
    // cache comes back already finished, without a signal: check
    // isFinished() first.
    ImageReply *load(const QUrl &url, int decodeWidth, QObject *requester);

    // Downloads and decodes under way.
    int activeCount() const { return int(m_jobs.size()); }
    const ImageLoaderOptions &options() const { return m_options; }

    // Decodes `bytes` at `decodeWidth` within the size limits; null when
    // the bytes are no picture or too large a one. Thread-safe.
    static QImage decode(const QByteArray &bytes, int decodeWidth, const ImageLoaderOptions &limits);

    // The file that keeps the bytes of `url` in the disk cache.
    QString diskCacheFile(const QUrl &url) const;

signals:
    // Every download and decode has ended.
    void idle();

private:
    struct Job;

    void lookOnDisk(const std::shared_ptr<Job> &job);
    void lookedOnDisk(quint64 jobId, const QImage &image);
    void startDownload(const std::shared_ptr<Job> &job);
    void downloadEnded(const std::shared_ptr<Job> &job, bool ok);
    void decoded(quint64 jobId, const QImage &image);
    void finish(const std::shared_ptr<Job> &job, const QImage &image);
    void release(quint64 jobId);
    std::shared_ptr<Job> jobById(quint64 jobId) const;

    ImageLoaderOptions m_options;
    QNetworkAccessManager m_http;
    QThreadPool m_decoders;
    QCache<QString, QImage> m_memory;
    QHash<QString, std::shared_ptr<Job>> m_jobs;
    quint64 m_nextJobId = 1;
    int m_diskWrites = 0;
};

} // namespace velira
