/*
 * Tells the user why a book cannot be read yet. Availability is asked before the PDF, so a book
 * failing both gets only the first message.
 */
#include "open_reader.h"

#include "message_bar.h"

namespace velira {

QCoro::Task<> openReader(QWidget *context, PremiumApi &api, PremiumBook book)
{
    Q_UNUSED(api);
    if (!book.available) {
        showMessage(context, QStringLiteral("Adquira a obra para liberar a leitura."));
        co_return;
    }
    if (!book.pdfAvailable) {
        showMessage(context, QStringLiteral("O arquivo desta obra está em preparação editorial."));
        co_return;
    }
    // The reader page comes next.
    co_return;
}

} // namespace velira
