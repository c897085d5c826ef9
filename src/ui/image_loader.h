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
    // Decoded pictures kept in memory, in bytes. Nothing is kept on disk:
    // the covers of a reader's library would tell anybody at the same
    // computer which books they own.
    qint64 memoryCacheBytes = 96 * 1024 * 1024;
    // 0: one fewer than the processor's cores (at least 1, at most 2), so
    // decoding never takes every core from the user-interface thread.
    int decodeThreads = 0;

    // The production values.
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

Q_SIGNALS:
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
// same address and width share one download (ImageDownload, with its
// limits) and one decode (decodeImage), decoded pictures stay in a memory
// cache bounded in bytes for the run (a picture at an address is taken not
// to change while it lasts). A failed download or a picture too large to
// decode ends with a null image.
class ImageLoader : public QObject
{
    Q_OBJECT
public:
    explicit ImageLoader(ImageLoaderOptions options = {}, QObject *parent = nullptr);
    ~ImageLoader() override;

    // Starts loading `url` at `decodeWidth` pixels wide (0: as it is; a
    // narrower picture is not enlarged). Only https is fetched: an http
    // address is fetched as secureAddress() gives it, anything else fails.
    // The reply is a child of `requester`; deleting it stops the wait. A
    // picture found in the memory cache comes back already finished,
    // without a signal: check isFinished() first.
    ImageReply *load(const QUrl &url, int decodeWidth, QObject *requester);

    // An http address as https on the same host (port 80 becoming 443, any
    // other port kept); every other address unchanged.
    static QUrl secureAddress(const QUrl &url);

    // Downloads and decodes under way.
    int activeCount() const { return int(m_jobs.size()); }
    const ImageLoaderOptions &options() const { return m_options; }

Q_SIGNALS:
    // Every download and decode has ended.
    void idle();

private:
    struct Job;

    void startDownload(const std::shared_ptr<Job> &job, const QUrl &url);
    void downloadEnded(const std::shared_ptr<Job> &job, const QByteArray &bytes);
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
};

} // namespace velira
