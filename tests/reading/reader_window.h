#pragma once

#include "reader_fixture.h"
#include "recording_speaker.h"
#include "screens/reading/book/book_download.h"
#include "screens/reading/reader/pdf_reader_screen.h"
#include "screens/reading/reader/reader_body.h"
#include "screens/reading/view/page_view.h"
#include "ui/page_stack.h"

#include <QApplication>
#include <QImage>
#include <QSpinBox>
#include <QTest>

namespace velira {

// How orange `area` of `image` is on average, as red less blue: the search
// marks are orange, the papers are not.
inline double orangeness(const QImage &image, const QRect &area)
{
    double sum = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += c.red() - c.blue();
            ++count;
        }
    }
    return count ? sum / count : 0;
}

inline PremiumBook readableBook(QString title = QStringLiteral("O Jardim das Horas"))
{
    PremiumBook book;
    book.id = QStringLiteral("42");
    book.title = std::move(title);
    book.available = true;
    book.pdfAvailable = true;
    return book;
}

// A window with a page stack, as the application has, at a given size. Its
// speaker only writes down what it is asked to say.
struct ReaderWindow
{
    QWidget window;
    PageStack *stack = nullptr;
    QWidget *base = nullptr;
    RecordingSpeaker *speaker = new RecordingSpeaker(&window);

    explicit ReaderWindow(QSize size = { 1280, 800 })
    {
        window.resize(size);
        stack = new PageStack(&window);
        stack->resize(size);
        base = new QWidget;
        stack->setBase(base);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    PdfReaderScreen *open(PremiumApi &api, PdfFetchLimits limits = {}, PremiumBook book = readableBook())
    {
        auto *screen = new PdfReaderScreen(api, std::move(book), limits);
        stack->push(screen);
        screen->setFocus();
        return screen;
    }

    static bool ready(PdfReaderScreen *screen)
    {
        return QTest::qWaitFor(
            [screen] { return screen->body()->download().state() == BookDownload::State::Ready; });
    }

    static QString pageText(PdfReaderScreen *screen)
    {
        return screen->findChild<QSpinBox *>(QStringLiteral("readerPageField"))->text();
    }
};

// The opening of most reader tests: the scripted service answers the book's
// address, and the book is opened in a reader window.
struct ServedReader
{
    ReaderService service;
    ReaderWindow shown;
    PdfReaderScreen *screen = nullptr;

    // Nothing served or opened yet: for tests that script the service or the
    // speaker themselves, then call open().
    explicit ServedReader(QSize size = { 1280, 800 })
        : shown(size)
    {
    }

    // `reply` served, and `book` opened at once.
    explicit ServedReader(const ScriptedReply &reply, PremiumBook book = readableBook(),
                          QSize size = { 1280, 800 }, PdfFetchLimits limits = {})
        : shown(size)
    {
        service.server.script("GET", readerPath, reply);
        open(limits, std::move(book));
    }

    // `pdf` served as the service sends a book, and `book` opened at once.
    explicit ServedReader(const QByteArray &pdf, PremiumBook book = readableBook(),
                          QSize size = { 1280, 800 })
        : ServedReader(ReaderService::pdfReply(pdf), std::move(book), size)
    {
    }

    // Opens the book again in a new reader screen above the window's page.
    PdfReaderScreen *open(PdfFetchLimits limits = {}, PremiumBook book = readableBook())
    {
        screen = shown.open(service.api, limits, std::move(book));
        return screen;
    }

    bool ready() const { return ReaderWindow::ready(screen); }
    PageView *pages() const { return screen->body()->pages(); }
};

} // namespace velira
