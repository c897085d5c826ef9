#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <chrono>
#include <functional>

namespace velira {

// The limits of a book's download (PremiumApi::fetchPdf).
struct PdfFetchLimits
{
    // No byte for this long ends the download.
    std::chrono::milliseconds silence { 30000 };
    qint64 size = qint64(512) * 1024 * 1024;
    // Shown every buffer the download lets go of, already wiped (tests).
    std::function<void(QByteArrayView)> releasing;
};

// Whether `bytes` open like a PDF file ("%PDF-" within the first kilobyte).
bool looksLikePdf(const QByteArray &bytes);

} // namespace velira
