// The plain yardsticks the reader's first page is timed against: the same
// download thrown away, and the engine alone opening the same bytes and
// drawing page 1.
#pragma once

#include <QByteArray>
#include <QString>

class QNetworkAccessManager;

namespace velira {

class PremiumApi;

// (a) The same address, the same headers and trust, bytes thrown away; in
// ms, -1 when it did not end within a minute.
double plainDownloadMs(QNetworkAccessManager &http, PremiumApi &api, const QString &id);
// (b) Open from memory and render page 1 at `width` device pixels; in ms.
double openAndRenderMs(const QByteArray &bytes, int width);

} // namespace velira
