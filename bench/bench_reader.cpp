// The protected reader against the stand-in's 300-page book over TLS,
// offscreen: "Ler agora" to the first page painted, beside (a) a plain
// download of the same address that discards its bytes plus (b) opening the
// same bytes from memory and rendering page 1 at the same width; then every
// page turn through the book (median, p99), the same on two pages a row,
// page turns after reading each
// page for 300 ms, and the peak resident memory
// beside the file's size; page turns on the "Original" and "Noite" papers,
// and the thumbnail panel's memory; from the end of a scroll-bar drag across
// the book to the pages in view painted; the peak memory at 800 %; and on a
// generated 1,000-page book served locally, the first page the same way and
// how late a 1 ms timer on the user-interface thread runs while a search
// reads the whole book, beside the same timer with nothing running, and a
// word with accents searched typed exactly (accents told apart) beside
// typed without them (accents ignored); and on a
// generated 300-page book set close, a search for "a": how long until it
// has read the book and placed the hits in view, the longest a probe
// thread waited for the engine meanwhile, and the same timer's lateness;
// on a generated book with links, a click on a link to its destination
// painted sharp beside a page turn through the same book;
// and, last, on a generated 1,000-page book set close (a sentence a line),
// how soon the page's text reaches the accessible interface after 90 fast
// turns and during a search, and how soon the first sentence is said
// during a search.
// Prints figures only.
#include "bench_figures.h"
#include "reader_baselines.h"
#include "dense_pdf.h"
#include "linked_pdf.h"
#include "reader_link_figures.h"
#include "reader_paper_figures.h"
#include "reader_search_figures.h"
#include "reader_text_figures.h"
#include "screens/reading/book/book_download.h"
#include "screens/reading/reader/open_reader.h"
#include "screens/reading/reader/pdf_reader_screen.h"
#include "screens/reading/reader/reader_body.h"
#include "screens/reading/view/page_view.h"
#include "scripted_server.h"
#include "service/premium_api.h"
#include "standin_launcher.h"
#include "test_certificates.h"
#include "test_pdf.h"
#include "ui/allocator_policy.h"
#include "ui/page_stack.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPdfDocument>
#include <QPointer>
#include <QScrollBar>
#include <QSslConfiguration>
#include <QTest>
#include <QTimer>

#include <QCoroTask>

#include <algorithm>
#include <cstdio>

using namespace velira;

namespace {

constexpr int runs = 5;
const QString bookId = QStringLiteral("105"); // 300 pages

QByteArray bookBytes(QNetworkAccessManager &http, PremiumApi &api, const QString &id)
{
    QNetworkRequest request(api.readerUri(id));
    for (const auto &[name, value] : api.authHeaders())
        request.setRawHeader(name, value);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(api.options().trustedCertificates);
    request.setSslConfiguration(ssl);
    QNetworkReply *reply = http.get(request);
    (void)waitPrecisely([reply] { return reply->isFinished(); }, 120000);
    const QByteArray bytes = reply->readAll();
    reply->deleteLater();
    return bytes;
}

PremiumBook readable(QString id, QString title)
{
    PremiumBook book;
    book.id = std::move(id);
    book.title = std::move(title);
    book.available = book.pdfAvailable = true;
    return book;
}

// "Ler agora" to page 1 painted sharp, in ms; leaves the reader open.
double openToFirstPage(PageStack *stack, PremiumApi &api, const PremiumBook &book, bool verbose, int run)
{
    QElapsedTimer clock;
    clock.start();
    double firstPaint = -1;
    openReader(stack->base(), api, book); // what "Ler agora" calls
    auto *screen = qobject_cast<PdfReaderScreen *>(stack->top());
    PageView *pages = screen->body()->pages();
    double downloaded = -1;
    double ready = -1;
    QObject::connect(&screen->body()->download(), &BookDownload::progressChanged, pages,
                     [&](qint64 received, qint64 total) {
                         if (received == total)
                             downloaded = clock.nsecsElapsed() / 1e6;
                     });
    QObject::connect(&screen->body()->download(), &BookDownload::stateChanged, pages,
                     [&](BookDownload::State state) {
                         if (state == BookDownload::State::Ready)
                             ready = clock.nsecsElapsed() / 1e6;
                     });
    const QMetaObject::Connection painted
        = QObject::connect(pages, &PageView::pagePainted, pages, [&](int page) {
              if (page == 0 && firstPaint < 0 && pages->isSharp())
                  firstPaint = clock.nsecsElapsed() / 1e6;
          });
    (void)waitPrecisely([&] { return firstPaint >= 0; }, 120000);
    QObject::disconnect(painted);
    if (verbose)
        std::printf("run %d: bytes in %.1f ms, document shown %.1f ms, page 1 painted %.1f ms\n", run + 1,
                    downloaded, ready, firstPaint);
    return firstPaint;
}

PageView *pagesOf(PageStack *stack)
{
    return qobject_cast<PdfReaderScreen *>(stack->top())->body()->pages();
}

// Returns once the closed reader is gone: its screen deleted and its book
// let go by every job, so nothing of it runs while a baseline is timed.
void closeReader(PageStack *stack)
{
    auto *screen = qobject_cast<PdfReaderScreen *>(stack->top());
    const QPointer<PdfReaderScreen> open(screen);
    const std::weak_ptr<OpenBook> book = screen ? screen->body()->download().book() : nullptr;
    stack->pop();
    const auto gone = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return stack->depth() == 0 && !open && book.expired();
    };
    if (!waitPrecisely(gone, 20000))
        std::fprintf(stderr, "the closed reader is still there\n");
    QCoreApplication::processEvents();
}

struct FirstPage
{
    double ours = 0;
    double plain = 0;
    double local = 0;
    int pageWidth = 0;
};

// `runs` openings, each beside a plain download and a local open + render.
// The last opening stays open when `keepOpen`.
FirstPage firstPage(PageStack *stack, QNetworkAccessManager &http, PremiumApi &api, const PremiumBook &book,
                    const QByteArray &bytes, bool verbose, bool keepOpen)
{
    QList<double> ours, plain, local;
    FirstPage figures;
    for (int run = 0; run < runs; ++run) {
        ours.append(openToFirstPage(stack, api, book, verbose, run));
        PageView *pages = pagesOf(stack);
        figures.pageWidth = int(pages->pageRectInView(0).width() * pages->devicePixelRatioF());
        if (!(keepOpen && run == runs - 1))
            closeReader(stack);
        plain.append(plainDownloadMs(http, api, book.id));
        local.append(openAndRenderMs(bytes, figures.pageWidth));
    }
    figures.ours = median(ours);
    figures.plain = median(plain);
    figures.local = median(local);
    return figures;
}

void printFirstPage(const char *name, const FirstPage &figures)
{
    const double sum = figures.plain + figures.local;
    std::printf("first page: %.2f x (a + b) on %s (ours %.1f ms, a plain download %.1f ms, b open + render "
                "page 1 %.1f ms; aim <= 1.2)\n",
                sum > 0 ? figures.ours / sum : 0, name, figures.ours, figures.plain, figures.local);
}

// From letting go of the scroll bar after a drag across the whole book to
// the pages then in view painted sharp.
void printDragToPainted(PageView *pages)
{
    QList<double> times;
    for (int drag = 0; drag < 3; ++drag) {
        QScrollBar *bar = pages->verticalScrollBar();
        const bool down = bar->value() < bar->maximum() / 2;
        bar->setSliderDown(true);
        for (int step = 1; step <= 60; ++step) {
            bar->setValue(down ? bar->maximum() * step / 60 : bar->maximum() * (60 - step) / 60);
            QCoreApplication::processEvents();
        }
        bar->setSliderDown(false);
        QElapsedTimer clock;
        clock.start();
        double painted = -1;
        const QMetaObject::Connection connection
            = QObject::connect(pages, &PageView::pagePainted, pages, [&] {
                  if (painted < 0 && pages->isSharp())
                      painted = clock.nsecsElapsed() / 1e6;
              });
        (void)waitPrecisely([&] { return painted >= 0; }, 20000);
        QObject::disconnect(connection);
        times.append(painted);
    }
    std::printf("drag to painted: %.1f ms (median of %lld drags across the book, slowest %.1f ms)\n",
                median(times), qint64(times.size()), *std::max_element(times.begin(), times.end()));
}

// The peak resident memory while pages are read at 800 %, from the opening on.
void printZoomPeak(PageStack *stack, PremiumApi &api, const PremiumBook &book, double fileMb)
{
    resetPeakResident();
    openToFirstPage(stack, api, book, false, 0);
    PageView *pages = pagesOf(stack);
    pages->setZoom(8.0);
    for (int page = 0; page < 12; ++page) {
        pages->goToPage(page);
        (void)waitPrecisely([&] { return pages->isSharp(); }, 20000);
        // Across the page too: its right half is other tiles.
        pages->horizontalScrollBar()->setValue(pages->horizontalScrollBar()->maximum());
        (void)waitPrecisely([&] { return pages->isSharp(); }, 20000);
        pages->horizontalScrollBar()->setValue(0);
    }
    const double peak = peakResidentMb();
    std::printf("zoom 800%%: peak RSS file + %.1f MB (aim <= 150; peak %.1f MB, file %.1f MB, 12 pages read "
                "across)\n",
                peak - fileMb, peak, fileMb);
    closeReader(stack);
}

} // namespace

int main(int argc, char **argv)
{
    returnLargeBlocksToSystem(); // as the application does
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
    const QByteArray bytes = bookBytes(http, api, bookId);
    if (!bytes.startsWith("%PDF-")) {
        std::fprintf(stderr, "no book\n");
        return 1;
    }
    const double fileMb = bytes.size() / 1048576.0;

    QWidget window;
    window.resize(1280, 800);
    auto *stack = new PageStack(&window);
    stack->resize(window.size());
    stack->setBase(new QWidget);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);

    const PremiumBook book = readable(bookId, QStringLiteral("Cartografia do Silêncio"));
    const FirstPage standinFigures = firstPage(stack, http, api, book, bytes, true, true);
    {
        PageView *pages = pagesOf(stack);
        const QList<double> turns = turnThroughBook(pages);
        std::printf("page turns: %lld, median %.1f ms, p99 %.1f ms, slowest %.1f ms\n", qint64(turns.size()),
                    median(turns), percentile(turns, 0.99), *std::max_element(turns.begin(), turns.end()));
        std::printf("pages kept rendered at the end: %lld\n", qint64(pages->renderedPages().size()));
        printTwoPageTurns(pages, turns);
        printPaperTurns(pages);
        printTurnsAfterReading(pages);
        printDragToPainted(pages);
        closeReader(stack);
    }

    std::printf("book: %.1f MB, %d px page width\n", fileMb, standinFigures.pageWidth);
    printFirstPage("the stand-in's 300 pages", standinFigures);
    const double peak = peakResidentMb();
    std::printf("peak RSS %.1f MB beside the file %.1f MB: file + %.1f MB (aim <= file + 150 MB)\n", peak,
                fileMb, peak - fileMb);
    printZoomPeak(stack, api, book, fileMb);

    // A generated 1,000-page book, served locally over TLS.
    TestPdf generated = TestPdf::numbered(1000);
    for (const int page : { 99, 519, 899 })
        generated.pages[page].append(QStringLiteral("Uma agulha no palheiro."));
    for (int page = 0; page < 1000; page += 10) // folded or not, the same places
        generated.pages[page].append(QStringLiteral("A casa do coração. CORAÇÃO de leão."));
    const QByteArray thousand = generated.bytes();
    ScriptedServer server(testCertificates().server);
    ScriptedReply reply;
    reply.headers.append({ QByteArray("Content-Type"), QByteArray("application/pdf") });
    reply.body = thousand;
    server.script("GET", "/api/premium-mobile.php", reply);
    PremiumApiOptions localOptions;
    localOptions.site = server.baseUrl().toString();
    localOptions.trustedCertificates = testCertificates().caCertificates();
    QNetworkAccessManager localHttp;
    PremiumApi local(localHttp, QStringLiteral("0.7.1"), QStringLiteral("13"), localOptions);
    const PremiumBook big = readable(QStringLiteral("1000"), QStringLiteral("Mil páginas"));
    printFirstPage("a generated 1,000 pages",
                   firstPage(stack, localHttp, local, big, thousand, false, true));
    printSearchLateness(qobject_cast<PdfReaderScreen *>(stack->top()));
    printFoldedSearch(qobject_cast<PdfReaderScreen *>(stack->top()));
    closeReader(stack);

    // A 300-page book set close, on the same server.
    reply.body = densePdf(300).bytes();
    server.script("GET", "/api/premium-mobile.php", reply);
    openToFirstPage(stack, local, readable(QStringLiteral("300"), QStringLiteral("Páginas cerradas")), false,
                    0);
    printCommonWordSearch(qobject_cast<PdfReaderScreen *>(stack->top()));
    closeReader(stack);

    // A book with its own links, shaped like a LaTeX manual, on the same server.
    reply.body = LinkedPdf::sampleBook(16, 165).bytes();
    server.script("GET", "/api/premium-mobile.php", reply);
    openToFirstPage(stack, local, readable(QStringLiteral("181"), QStringLiteral("Livro com links")), false, 0);
    printLinkJump(qobject_cast<PdfReaderScreen *>(stack->top()));
    closeReader(stack);

    printRecolourCost(bytes, 4, standinFigures.pageWidth); // page 5 has a picture
    printThumbnailFootprint();

    // Last, so the memory it leaves behind is in no figure above. A
    // 1,000-page book set close, on the same server: the page's text after
    // fast turns and during a search, the first sentence during a search.
    reply.body = denseBookInSentences(1000);
    server.script("GET", "/api/premium-mobile.php", reply);
    openToFirstPage(stack, local, readable(QStringLiteral("1001"), QStringLiteral("Mil páginas cerradas")), false,
                    0);
    printPageTextFigures(qobject_cast<PdfReaderScreen *>(stack->top()));
    closeReader(stack);

    return 0;
}
