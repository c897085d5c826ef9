// Real books in the real reader, offscreen, served over TLS by the scripted
// service: for each PDF named on the command line (scripts/bench.sh takes
// them from Debian's documentation packages), "Ler agora" to page 1 painted
// sharp beside a plain download plus the engine alone opening the same
// bytes and rendering page 1 at the same width; the peak resident memory of
// one opening; the resident memory before the first opening, after closing
// it and after six openings and closings; the time to read its outline.
// Prints figures only.
#include "bench_figures.h"
#include "reader_baselines.h"
#include "screens/reading/book/book_download.h"
#include "screens/reading/book/open_book.h"
#include "screens/reading/links/book_outline.h"
#include "screens/reading/reader/open_reader.h"
#include "screens/reading/reader/pdf_reader_screen.h"
#include "screens/reading/reader/reader_body.h"
#include "screens/reading/view/page_view.h"
#include "scripted_server.h"
#include "service/premium_api.h"
#include "test_certificates.h"
#include "ui/allocator_policy.h"
#include "ui/page_stack.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPdfDocument>
#include <QSslConfiguration>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace velira;

namespace {

constexpr int cycles = 6;

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

struct Opening
{
    double firstPageMs = -1;
    int pageWidth = 0;
};

// "Ler agora" to page 1 painted sharp; leaves the reader open once its
// outline is read.
Opening openToFirstPage(PageStack *stack, PremiumApi &api, const PremiumBook &book)
{
    QElapsedTimer clock;
    clock.start();
    Opening opening;
    openReader(stack->base(), api, book); // what "Ler agora" calls
    auto *screen = qobject_cast<PdfReaderScreen *>(stack->top());
    PageView *pages = screen->body()->pages();
    const QMetaObject::Connection painted
        = QObject::connect(pages, &PageView::pagePainted, pages, [&](int page) {
              if (page == 0 && opening.firstPageMs < 0 && pages->isSharp())
                  opening.firstPageMs = clock.nsecsElapsed() / 1e6;
          });
    (void)waitPrecisely([&] { return opening.firstPageMs >= 0; }, 120000);
    QObject::disconnect(painted);
    // The outline, read after page 1, counts in the open's peak.
    (void)waitPrecisely([&] { return screen->body()->outlineRead(); }, 120000);
    opening.pageWidth = int(pages->pageRectInView(0).width() * pages->devicePixelRatioF());
    return opening;
}

// Closes the reader and waits until the book and what it owns are gone.
void closeReader(PageStack *stack)
{
    auto *screen = qobject_cast<PdfReaderScreen *>(stack->top());
    const std::weak_ptr<OpenBook> book = screen->body()->download().book();
    stack->pop();
    (void)waitPrecisely(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return stack->depth() == 0 && book.expired();
        },
        60000);
    QCoreApplication::processEvents();
}

void measure(PageStack *stack, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("real book %s: cannot be read\n", qPrintable(path));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const QString name = QFileInfo(path).fileName();

    ScriptedServer server(testCertificates().server);
    ScriptedReply reply;
    reply.headers.append({ QByteArray("Content-Type"), QByteArray("application/pdf") });
    reply.body = bytes;
    server.script("GET", "/api/premium-mobile.php", reply);
    PremiumApiOptions options;
    options.site = server.baseUrl().toString();
    options.trustedCertificates = testCertificates().caCertificates();
    QNetworkAccessManager http;
    PremiumApi api(http, QStringLiteral("0.7.1"), QStringLiteral("13"), options);
    PremiumBook book;
    book.id = QStringLiteral("1");
    book.title = name;
    book.available = book.pdfAvailable = true;

    const double before = residentMb();
    QList<double> ours, plain, engine;
    double peak = 0;
    double afterFirst = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        resetPeakResident();
        const Opening opening = openToFirstPage(stack, api, book);
        QCoreApplication::processEvents();
        peak = std::max(peak, peakResidentMb());
        closeReader(stack);
        if (cycle == 0)
            afterFirst = residentMb();
        ours.append(opening.firstPageMs);
        plain.append(plainDownloadMs(http, api, book.id));
        engine.append(openAndRenderMs(bytes, opening.pageWidth));
    }
    const double after = residentMb();
    const double sum = median(plain) + median(engine);
    std::printf("real book %s: page 1 in %.0f ms (engine alone %.0f ms, download %.0f ms: %.2f x), peak %.0f MB "
                "(file %.1f MB), after closing %.0f MB (before opening %.0f MB), after %d cycles %.0f MB\n",
                qPrintable(name), median(ours), median(engine), median(plain), sum > 0 ? median(ours) / sum : 0,
                peak, bytes.size() / 1048576.0, afterFirst, before, cycles, after);
    // The outline from the bytes alone, as the reader reads it after page 1.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    QElapsedTimer clock;
    clock.start();
    const qsizetype entries = readBookOutline(bytes, document.pageCount()).size();
    std::printf("real book %s: outline of %lld entries read in %.1f ms (%d pages)\n", qPrintable(name),
                qint64(entries), clock.nsecsElapsed() / 1e6, document.pageCount());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    returnLargeBlocksToSystem(); // as the application does
    QApplication app(argc, argv);
    const QStringList paths = app.arguments().mid(1);
    if (paths.isEmpty()) {
        std::printf("real books: none named (scripts/bench.sh downloads them)\n");
        return 0;
    }
    QWidget window;
    window.resize(1280, 800);
    auto *stack = new PageStack(&window);
    stack->resize(window.size());
    stack->setBase(new QWidget);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    for (const QString &path : paths)
        measure(stack, path);
    return 0;
}
