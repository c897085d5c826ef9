#pragma once

#include "page_stack.h"
#include "pdf_document_view.h"
#include "pdf_page_view.h"
#include "pdf_reader_screen.h"
#include "reader_document.h"
#include "reader_fixture.h"
#include "recording_speaker.h"

#include <QApplication>
#include <QSpinBox>
#include <QTest>

namespace velira {

inline PremiumBook readableBook(QString title = QStringLiteral("O Jardim das Horas")) {
  PremiumBook book;
  book.id = QStringLiteral("42");
  book.title = std::move(title);
  book.available = true;
  book.pdfAvailable = true;
  return book;
}

// A window with a page stack, as the application has, at a given size. Its
// speaker only writes down what it is asked to say.
struct ReaderWindow {
  QWidget window;
  PageStack *stack = nullptr;
  QWidget *base = nullptr;
  RecordingSpeaker *speaker = new RecordingSpeaker(&window);

  explicit ReaderWindow(QSize size = {1280, 800}) {
    window.resize(size);
    stack = new PageStack(&window);
    stack->resize(size);
    base = new QWidget;
    stack->setBase(base);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
  }

  PdfReaderScreen *open(PremiumApi &api, PdfFetchLimits limits = {},
                        PremiumBook book = readableBook()) {
    auto *screen = new PdfReaderScreen(api, std::move(book), limits);
    stack->push(screen);
    screen->setFocus();
    return screen;
  }

  static bool ready(PdfReaderScreen *screen) {
    return QTest::qWaitFor([screen] {
      return screen->documentView()->source().state() == ReaderDocument::State::Ready;
    });
  }

  static QString pageText(PdfReaderScreen *screen) {
    return screen->findChild<QSpinBox *>(QStringLiteral("readerPageField"))->text();
  }
};

} // namespace velira
