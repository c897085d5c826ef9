#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

namespace velira {

struct ImageLoaderOptions;

// One picture's bytes from a web address, within the loader's limits. The
// request carries no headers but Accept; redirects are followed only to
// https; a certificate made out to another host, a body over the size limit, an exchange (redirects included) over
// the time limit or an answer other than 2xx is a failure.
class ImageDownload : public QObject
{
    Q_OBJECT
public:
    // Starts at once.
    ImageDownload(QNetworkAccessManager &http, const QUrl &url, const ImageLoaderOptions &limits,
                  QObject *parent = nullptr);
    ~ImageDownload() override;

    // Stops the download; nothing is signalled after it.
    void abort();

Q_SIGNALS:
    void progress(qint64 received, qint64 total);
    // The whole body; empty after a failure.
    void finished(const QByteArray &bytes);

private:
    void ended();

    QPointer<QNetworkReply> m_reply;
    QByteArray m_bytes;
    qint64 m_maximumBytes = 0;
    bool m_refused = false; // over the size limit, too slow, redirected off https or another host's
};

} // namespace velira
