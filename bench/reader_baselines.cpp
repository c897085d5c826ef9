/*
 * Two separate stopwatches for the benchmarks: one times a whole HTTP download whose bytes are
 * dropped as they arrive, the other times Qt's PDF engine from a memory buffer to a drawn image.
 * Both return milliseconds, or -1 in place of a figure.
 */
#include "reader_baselines.h"

#include "bench_figures.h"
#include "service/premium_api.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPdfDocument>
#include <QSslConfiguration>

namespace velira {

double plainDownloadMs(QNetworkAccessManager &http, PremiumApi &api, const QString &id)
{
    QNetworkRequest request(api.readerUri(id));
    for (const auto &[name, value] : api.authHeaders())
        request.setRawHeader(name, value);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(api.options().trustedCertificates);
    request.setSslConfiguration(ssl);
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *reply = http.get(request);
    // Emptying the reply at each readyRead keeps the body from piling up in memory during the
    // transfer.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] { reply->readAll(); });
    if (!waitPrecisely([reply] { return reply->isFinished(); }, 60000))
        return -1;
    reply->readAll();
    const double ms = clock.nsecsElapsed() / 1e6;
    reply->deleteLater();
    return ms;
}

double openAndRenderMs(const QByteArray &bytes, int width)
{
    QElapsedTimer clock;
    clock.start();
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    const QSizeF points = document.pagePointSize(0);
    // The height follows the page's own proportions: 595 x 842 points at width 1000 gives 1415
    // pixels, the fraction cut off.
    const QImage image = document.render(0, QSize(width, int(width * points.height() / points.width())));
    const double ms = clock.nsecsElapsed() / 1e6;
    return image.isNull() ? -1 : ms;
}

} // namespace velira
