// Prints the resident memory after each of twenty openings and closings of
// a heavy book (40 pages, each under a large picture), against the
// scripted service: reader_memory_cycles.
#include "reader_window.h"
#include "screens/reading/book/open_book.h"
#include "ui/allocator_policy.h"

#include <QAbstractButton>
#include <QFile>

#include <cstdio>
#include <malloc.h>

using namespace velira;

namespace {

qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    returnLargeBlocksToSystem(); // as the application does
    QApplication app(argc, argv);
    TestPdf book = TestPdf::numbered(40);
    book.pictureSide = 290;
    const QByteArray bytes = book.bytes();
    ServedReader reader;
    reader.service.serve(bytes);
    std::printf("book: %.1f MB\nbefore: %lld MB\n", bytes.size() / 1048576.0, residentKilobytes() / 1024);
    for (int cycle = 1; cycle <= 20; ++cycle) {
        PdfReaderScreen *screen = reader.open();
        (void)reader.ready();
        PageView *pages = reader.pages();
        const std::weak_ptr<OpenBook> book = screen->body()->download().book();
        (void)QTest::qWaitFor([pages] { return pages->isSharp(); });
        pages->zoomIn();
        pages->zoomIn();
        (void)QTest::qWaitFor([pages] { return pages->isSharp(); });
        pages->goToPage(20);
        (void)QTest::qWaitFor([pages] { return pages->isSharp(); });
        screen->titleBar()->backButton()->click();
        (void)QTest::qWaitFor([&] { return reader.shown.stack->depth() == 0; });
        // Let deferred deletions and the last drawings finish.
        for (int turn = 0; turn < 20; ++turn) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        (void)QTest::qWaitFor([&] { return book.expired(); });
        const qint64 resident = residentKilobytes();
        // What the allocator keeps for reuse, apart from what is still in use.
        malloc_trim(0);
        std::printf("cycle %2d: %lld MB (%lld MB once the allocator gives back its free memory)%s\n", cycle,
                    resident / 1024, residentKilobytes() / 1024,
                    book.expired() ? "" : " - the book is still held");
    }
    return 0;
}
