// The protected reader against the stand-in's 300-page book over TLS,
// offscreen: "Ler agora" to the first page painted, beside (a) a plain
// download of the same address that discards its bytes plus (b) opening the
// same bytes from memory and rendering page 1 at the same width; then every
// page turn through the book (median, p99) and the peak resident memory
// beside the file's size; page turns on the "Original" and "Noite" papers,
// and the thumbnail panel's memory. Prints figures only.
#include "bench_figures.h"
#include "open_reader.h"
#include "page_stack.h"
#include "pdf_document_view.h"
#include "pdf_page_view.h"
#include "pdf_reader_screen.h"
#include "premium_api.h"
#include "reader_paper_figures.h"
#include "reader_document.h"
#include "standin_launcher.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPdfDocument>
#include <QSslConfiguration>
#include <QTest>

#include <QCoroTask>

#include <algorithm>
#include <cstdio>

using namespace velira;

namespace {

constexpr int runs = 5;
const QString bookId = QStringLiteral("105"); // 300 pages

// (a) The same address, the same headers and trust, bytes thrown away.
double plainDownloadMs(QNetworkAccessManager &http, PremiumApi &api, qint64 &size)
{
    QNetworkRequest request(api.readerUri(bookId));
    for (const auto &[name, value] : api.authHeaders())
        request.setRawHeader(name, value);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(api.options().trustedCertificates);
    request.setSslConfiguration(ssl);
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *reply = http.get(request);
    size = 0;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] { size += reply->readAll().size(); });
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 60000))
        return -1;
    size += reply->readAll().size();
    const double ms = clock.nsecsElapsed() / 1e6;
    reply->deleteLater();
    return ms;
}

// (b) Open from memory and render page 1 at `width` device pixels.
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
    const QImage image = document.render(0, QSize(width, int(width * points.height() / points.width())));
    const double ms = clock.nsecsElapsed() / 1e6;
    return image.isNull() ? -1 : ms;
}

QByteArray bookBytes(QNetworkAccessManager &http, PremiumApi &api)
{
    QNetworkRequest request(api.readerUri(bookId));
    for (const auto &[name, value] : api.authHeaders())
        request.setRawHeader(name, value);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(api.options().trustedCertificates);
    request.setSslConfiguration(ssl);
    QNetworkReply *reply = http.get(request);
    (void)QTest::qWaitFor([reply] { return reply->isFinished(); }, 120000);
    const QByteArray bytes = reply->readAll();
    reply->deleteLater();
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    StandinLauncher standin;
    if (!standin.start())
        return 1;
    PremiumApiOptions options;
    options.site = standin.site();
    options.trustedCertificates = QSslCertificate::fromPath(standin.caCertificatePath());
    QNetworkAccessManager http;
    PremiumApi api(http, QStringLiteral("0.7.1"), QStringLiteral("13"), options);
    try {
        QCoro::waitFor(api.login(QStringLiteral("leitora@velira.com.br"), QStringLiteral("velira123")));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "login failed: %s\n", error.what());
        return 1;
    }

    // The stand-in draws the book on its first read; that is not ours to time.
    const QByteArray bytes = bookBytes(http, api);
    if (!bytes.startsWith("%PDF-")) {
        std::fprintf(stderr, "no book\n");
        return 1;
    }

    QWidget window;
    window.resize(1280, 800);
    auto *stack = new PageStack(&window);
    stack->resize(window.size());
    stack->setBase(new QWidget);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);

    PremiumBook book;
    book.id = bookId;
    book.title = QStringLiteral("Cartografia do Silêncio");
    book.available = book.pdfAvailable = true;

    QList<double> ours, plain, local;
    int pageWidth = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        double firstPaint = -1;
        openReader(stack->base(), api, book); // what "Ler agora" calls
        auto *screen = qobject_cast<PdfReaderScreen *>(stack->top());
        PdfPageView *pages = screen->documentView()->pages();
        double downloaded = -1;
        double ready = -1;
        QObject::connect(&screen->documentView()->source(), &ReaderDocument::progressChanged, pages,
                         [&](qint64 received, qint64 total) {
                             if (received == total)
                                 downloaded = clock.nsecsElapsed() / 1e6;
                         });
        QObject::connect(&screen->documentView()->source(), &ReaderDocument::stateChanged, pages,
                         [&](ReaderDocument::State state) {
                             if (state == ReaderDocument::State::Ready)
                                 ready = clock.nsecsElapsed() / 1e6;
                         });
        QObject::connect(pages, &PdfPageView::pagePainted, pages, [&](int page) {
            if (page == 0 && firstPaint < 0 && pages->isSharp())
                firstPaint = clock.nsecsElapsed() / 1e6;
        });
        (void)QTest::qWaitFor([&] { return firstPaint >= 0; }, 120000);
        ours.append(firstPaint);
        std::printf("run %d: bytes in %.1f ms, document shown %.1f ms, page 1 painted %.1f ms\n", run + 1,
                    downloaded, ready, firstPaint);
        pageWidth = int(pages->pageRectInView(0).width() * pages->devicePixelRatioF());

        if (run == runs - 1) {
            // Every page turn through the book, each until the page is drawn sharp.
            QList<double> turns;
            for (int page = 1; page < pages->pageCount(); ++page) {
                QElapsedTimer turn;
                turn.start();
                QTest::keyClick(pages, Qt::Key_Right);
                (void)QTest::qWaitFor([&] { return pages->isSharp() && pages->currentPage() == page; }, 10000);
                turns.append(turn.nsecsElapsed() / 1e6);
            }
            std::printf("page turns: %lld, median %.1f ms, p99 %.1f ms, slowest %.1f ms\n",
                        qint64(turns.size()), median(turns), percentile(turns, 0.99),
                        *std::max_element(turns.begin(), turns.end()));
            std::printf("pages kept rendered at the end: %lld\n", qint64(pages->renderedPages().size()));
            printPaperTurns(pages);
        }
        stack->pop();
        (void)QTest::qWaitFor([&] { return stack->depth() == 0; });
        QCoreApplication::processEvents();

        qint64 size = 0;
        plain.append(plainDownloadMs(http, api, size));
        local.append(openAndRenderMs(bytes, pageWidth));
    }

    const double a = median(plain);
    const double b = median(local);
    const double o = median(ours);
    std::printf("book: %.1f MB, %d px page width\n", bytes.size() / 1048576.0, pageWidth);
    std::printf("(a) plain download, bytes discarded: median %.1f ms\n", a);
    std::printf("(b) open from memory + render page 1: median %.1f ms\n", b);
    std::printf("ours, openReader to first page painted: median %.1f ms = %.2f x (a + b) (aim <= 1.2)\n", o,
                (a + b) > 0 ? o / (a + b) : 0);
    const double peak = peakResidentMb();
    std::printf("peak RSS %.1f MB beside the file %.1f MB: file + %.1f MB (aim <= file + 150 MB)\n", peak,
                bytes.size() / 1048576.0, peak - bytes.size() / 1048576.0);
    printRecolourCost(bytes, 4, pageWidth); // page 5 has a picture
    printThumbnailFootprint();

    return 0;
}
