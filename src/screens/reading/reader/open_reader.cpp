/*
 * Checks the book, pushes a reader for it and suspends until that reader has closed.
 */
#include "open_reader.h"

#include "pdf_reader_screen.h"
#include "ui/message_bar.h"
#include "ui/page_stack.h"

#include <QPointer>

namespace velira {

QCoro::Task<> openReader(QWidget *context, PremiumApi &api, PremiumBook book)
{
    // Asked first: a book that is neither released nor ready gets the purchase message.
    if (!book.available) {
        showMessage(context, QStringLiteral("Adquira a obra para liberar a leitura."));
        co_return;
    }
    if (!book.pdfAvailable) {
        showMessage(context, QStringLiteral("O arquivo desta obra está em preparação editorial."));
        co_return;
    }
    PageStack *stack = PageStack::of(context);
    // Outside a page stack the task ends without a message.
    if (!stack)
        co_return;
    auto *reader = new PdfReaderScreen(api, std::move(book));
    stack->push(reader);
    reader->setFocus();
    // The stack may go with the window; waitClosed ends then too.
    co_await stack->waitClosed(reader);
}

} // namespace velira
