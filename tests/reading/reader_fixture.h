#pragma once

#include "premium_api.h"
#include "scripted_server.h"
#include "test_pdf.h"

#include <QNetworkAccessManager>

#include <chrono>
#include <memory>

namespace velira {

inline const QByteArray readerPath = "/api/premium-mobile.php";

// The reader's service: the scripted HTTPS server and a client that trusts it.
struct ReaderService {
  ScriptedServer server{testCertificates().server};
  QNetworkAccessManager http;
  PremiumApi api{http, QStringLiteral("0.7.1"), QStringLiteral("13"), options()};

  PremiumApiOptions options() const {
    PremiumApiOptions options;
    options.site = server.baseUrl().toString();
    options.trustedCertificates = testCertificates().caCertificates();
    return options;
  }

  void serve(const QByteArray &pdf) { server.script("GET", readerPath, pdfReply(pdf)); }

  static ScriptedReply pdfReply(const QByteArray &pdf) {
    ScriptedReply reply;
    reply.headers.append({QByteArray("Content-Type"), QByteArray("application/pdf")});
    reply.body = pdf;
    return reply;
  }
};

// A book with known text and an outline: "agulha" on pages 3 and 9 (1-based),
// chapters at pages 1, 5 and 10.
inline TestPdf bookWithOutline(int pages = 12) {
  TestPdf pdf = TestPdf::numbered(pages);
  pdf.pages[2].append(QStringLiteral("Uma agulha no palheiro."));
  if (pages >= 9) {
    pdf.pages[8].append(QStringLiteral("Outra agulha aqui."));
  }
  pdf.outline = {{QStringLiteral("Capitulo Um"), 0},
                 {QStringLiteral("Capitulo Dois"), std::min(4, pages - 1)},
                 {QStringLiteral("Capitulo Tres"), std::min(9, pages - 1)}};
  return pdf;
}

} // namespace velira
