#pragma once

#include "service/byte_wipe.h"
#include "service/http_exchange.h"

#include <QByteArray>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>

class QObject;

namespace velira {

class PremiumApi;

struct PdfFetchLimits
{
    // No byte for this long ends the download.
    std::chrono::milliseconds silence { 30000 };
    qint64 size = qint64(512) * 1024 * 1024;
    // Shown every buffer the download lets go of, already wiped (tests).
    std::function<void(QByteArrayView)> releasing;
};

// Reads the PDF at `url` into memory through the service client's own
// authorised path, with exactly `headers`. Throws a ServiceError whose text
// is what the reader shows: the service's "message" for a refusal, a time-out
// on silence, a file too large, cut short, or not a PDF at all.
// `progress` gets (received, announced or -1); `owner`'s destruction aborts.
QCoro::Task<QByteArray> fetchPdf(PremiumApi &api, QUrl url, HeaderList headers, PdfFetchLimits limits,
                                 std::function<void(qint64, qint64)> progress, QObject *owner);

// Whether `bytes` open like a PDF file ("%PDF-" within the first kilobyte).
bool looksLikePdf(const QByteArray &bytes);

} // namespace velira
