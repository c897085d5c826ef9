/*
 * Fetches one body and signals it once. The constructor sends the request and connects the
 * handlers, chunks gather in m_bytes, and ended() judges the outcome and emits finished(). A
 * broken limit sets m_refused, which makes ended() report a failure whatever the reply says.
 * abort() and ended() both take m_reply out first, so whichever runs second finds null and does
 * nothing.
 */
#include "image_download.h"

#include <QPointer>

#include "image_loader.h"
#include "service/tls_trust.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <utility>

namespace velira {

namespace {

constexpr int maximumRedirects = 5;

// Aborted on the next turn of the event loop, so a reply is never aborted
// from inside one of its own signals.
void abortSoon(QNetworkReply *reply)
{
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

} // namespace

ImageDownload::ImageDownload(QNetworkAccessManager &http, const QUrl &url, const ImageLoaderOptions &limits,
                             QObject *parent)
    : QObject(parent)
    , m_maximumBytes(limits.maximumBytes)
{
    QNetworkRequest request(url);
    // With this policy each redirect waits until redirectAllowed() is emitted, which leaves the
    // decision to the handler below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    request.setRawHeader("Accept", "image/png, image/jpeg, image/*;q=0.8");
    trustAlso(request, limits.trustedCertificates);

    QNetworkReply *reply = http.get(request);
    m_reply = reply;
    // The reply may outlive this download (it goes later): the flag is set
    // only while this download is there.
    refuseOtherHosts(*reply, [self = QPointer<ImageDownload>(this)] {
        if (self)
            self->m_refused = true;
    });

    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl &target) {
        if (target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
            Q_EMIT reply->redirectAllowed();
        } else {
            m_refused = true;
            abortSoon(reply);
        }
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        // A server may leave the length out, so this only stops an oversized body early; the count
        // in the readyRead handler enforces the limit.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_maximumBytes) {
            m_refused = true;
            abortSoon(reply);
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        // Read even after a refusal, since the queued abort comes later and data may still arrive
        // until then.
        const QByteArray chunk = reply->readAll();
        if (m_refused)
            return;
        m_bytes += chunk;
        if (m_bytes.size() > m_maximumBytes) {
            m_refused = true;
            m_bytes.clear();
            abortSoon(reply);
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, &ImageDownload::progress);
    connect(reply, &QNetworkReply::finished, this, &ImageDownload::ended);

    // Lives with the reply; covers the whole exchange, redirects included.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, reply] {
        // Set before the abort, because abort() makes the reply emit finished(), and ended() reads
        // the flag during that call.
        m_refused = true;
        reply->abort();
    });
    timer->start(limits.timeLimit);
}

ImageDownload::~ImageDownload()
{
    abort();
}

void ImageDownload::abort()
{
    QNetworkReply *reply = std::exchange(m_reply, nullptr);
    if (!reply)
        return;
    // Disconnected before the abort, so the signals the reply emits while stopping do not reach
    // this object.
    QObject::disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
}

void ImageDownload::ended()
{
    QNetworkReply *reply = std::exchange(m_reply, nullptr);
    if (!reply)
        return;
    // This runs inside the reply's own signal, so the reply can only be deleted later.
    reply->deleteLater();
    QObject::disconnect(reply, nullptr, this, nullptr);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!m_refused && reply->error() == QNetworkReply::NoError) {
        // Bytes may remain that no readyRead announced, so the size is checked once more after
        // taking them.
        m_bytes += reply->readAll();
        if (m_bytes.size() > m_maximumBytes)
            m_refused = true;
    }
    // The status is 0 when no HTTP answer came. An empty body fails even with a 200, as empty
    // bytes are how finished() reports failure.
    const bool failed = m_refused || reply->error() != QNetworkReply::NoError || status < 200 || status > 299
        || m_bytes.isEmpty();
    Q_EMIT finished(failed ? QByteArray() : std::exchange(m_bytes, {}));
}

} // namespace velira
