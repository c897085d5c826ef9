/*
 * Gives reader tests a scripted HTTPS service, a book with known search hits and chapters, and a
 * table of failing replies with the message expected for each. A test scripts a reply on the
 * server, and the client, pointed at that server's address, fetches it. The failure rows and the
 * failure limits are built around the same three-page book, so they have to change together.
 */
#pragma once

#include "service/pdf_fetch.h"
#include "scripted_server.h"
#include "service/premium_api.h"
#include "test_pdf.h"

#include <QNetworkAccessManager>
#include <QTest>

#include <chrono>
#include <memory>

// Has to stand outside the namespace; it lets a ScriptedReply be stored in a QVariant and so be a
// test data column.
Q_DECLARE_METATYPE(velira::ScriptedReply)

namespace velira {

inline const QByteArray readerPath = "/api/premium-mobile.php";

// The reader's service: the scripted HTTPS server and a client that trusts it.
struct ReaderService
{
    // Declared first because members are built in order: the initialiser of api calls options(),
    // which reads the server's address, and is also handed http.
    ScriptedServer server { testCertificates().server };
    QNetworkAccessManager http;
    PremiumApi api { http, QStringLiteral("0.7.1"), QStringLiteral("13"), options() };

    PremiumApiOptions options() const
    {
        PremiumApiOptions options;
        options.site = server.baseUrl().toString();
        options.trustedCertificates = testCertificates().caCertificates();
        return options;
    }

    void serve(const QByteArray &pdf) { server.script("GET", readerPath, pdfReply(pdf)); }

    // Static, so failureRows can build replies without starting a service. The header says PDF
    // whatever the bytes are.
    static ScriptedReply pdfReply(const QByteArray &pdf)
    {
        ScriptedReply reply;
        reply.headers.append({ QByteArray("Content-Type"), QByteArray("application/pdf") });
        reply.body = pdf;
        return reply;
    }
};

// A book with known text and an outline: "agulha" on pages 3 and 9 (1-based),
// chapters at pages 1, 5 and 10.
inline TestPdf bookWithOutline(int pages = 12)
{
    TestPdf pdf = TestPdf::numbered(pages);
    // Needs a book of at least three pages, as index 2 is written without a check. Books of three
    // to eight pages get only this hit.
    pdf.pages[2].append(QStringLiteral("Uma agulha no palheiro."));
    if (pages >= 9) {
        pdf.pages[8].append(QStringLiteral("Outra agulha aqui."));
    }
    // Chapter starts are 0-based and held to the last page: with 6 pages the second stays at 4 and
    // the third moves from 9 to 5.
    pdf.outline = { { QStringLiteral("Capitulo Um"), 0 },
                    { QStringLiteral("Capitulo Dois"), std::min(4, pages - 1) },
                    { QStringLiteral("Capitulo Tres"), std::min(9, pages - 1) } };
    return pdf;
}

// The ways a book can fail to open: the reply, and the text the reader
// shows. Meant for limits of 300 ms of silence and a size of the good
// book's plus 1 KB.
inline void failureRows()
{
    // Call this from a _data slot; the test then fetches "reply" and "message" by these names.
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    const QByteArray pdf = TestPdf::numbered(3).bytes();
    TestPdf locked = TestPdf::numbered(2);
    locked.userPassword = "segredo";
    const QString slow = QStringLiteral("O serviço VELIRA demorou demais para responder. "
                                        "Verifique sua conexão e tente novamente.");
    const QString notPdf
        = QStringLiteral("O arquivo recebido não é um PDF. Tente novamente em alguns minutos.");

    QTest::newRow("401 with a message")
        << ScriptedReply::json(401, R"({"message":"Sessão expirada. Entre novamente."})")
        << QStringLiteral("Sessão expirada. Entre novamente.");
    QTest::newRow("404 empty") << ScriptedReply::json(404, "")
                               << QStringLiteral("Não foi possível concluir a operação.");
    QTest::newRow("404 with a message")
        << ScriptedReply::json(404, R"({"message":"O arquivo desta obra está em preparação editorial."})")
        << QStringLiteral("O arquivo desta obra está em preparação editorial.");
    QTest::newRow("HTML page")
        << ScriptedReply::text(200, "<html><body>Login</body></html>").withHeader("Content-Type", "text/html")
        << notPdf;
    QTest::newRow("200 JSON message")
        << ScriptedReply::json(200, R"({"message":"Leitura indisponível agora."})")
        << QStringLiteral("Leitura indisponível agora.");
    // Labelled as PDF but without PDF bytes, it expects the same message as the HTML page: the
    // label alone is not enough.
    QTest::newRow("PDF type, other bytes") << ReaderService::pdfReply(QByteArray(2048, 'x')) << notPdf;
    QTest::newRow("truncated") << ReaderService::pdfReply(pdf.left(pdf.size() / 2)).cutShortAt(pdf.size())
                               << QStringLiteral(
                                      "A conexão com o serviço VELIRA foi interrompida. Tente novamente.");
    // Unlike the truncated row, this reply is complete in itself and keeps the start of a real
    // PDF, so the fault expected is in the file, not the connection.
    QTest::newRow("damaged") << ReaderService::pdfReply(pdf.left(200))
                             << QStringLiteral("O arquivo desta obra está danificado e não pode ser aberto.");
    QTest::newRow("password")
        << ReaderService::pdfReply(locked.bytes())
        << QStringLiteral("Este PDF está protegido por senha e não pode ser aberto no Leitor VELIRA.");
    QTest::newRow("silence") << ReaderService::pdfReply(pdf).stalledAfter(100) << slow;
    QTest::newRow("silence before the head") << ScriptedReply::neverAnswer() << slow;
    // The 64 KB of padding goes well past the 1 KB of room in failureLimits. The 0 MB in the text
    // goes with that tiny limit, so a larger one can change the message.
    QTest::newRow("too large") << ReaderService::pdfReply(pdf + QByteArray(64 * 1024, ' '))
                               << QStringLiteral(
                                      "Este livro passa de 0 MB e não pode ser aberto no Leitor VELIRA.");
}

inline PdfFetchLimits failureLimits()
{
    PdfFetchLimits limits;
    limits.silence = std::chrono::milliseconds(300);
    // Measured from the same book failureRows serves, so the whole book fits and the padded one
    // doesn't.
    limits.size = TestPdf::numbered(3).bytes().size() + 1024;
    return limits;
}

} // namespace velira
