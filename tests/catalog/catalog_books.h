/*
 * Supplies the books that catalog tests and screenshots display. A caller names only the fields
 * that matter to it in a BookShape, and makeBook() turns that into a full PremiumBook with a fixed
 * category and author. manyBooks() uses the same path to fill long lists whose ids, titles and
 * prices follow from the index alone, so repeated runs show the same content.
 */
#pragma once

#include "service/premium_book.h"

#include <QStringList>

namespace velira {

// Books for the catalog tests, built field by field.
struct BookShape
{
    QString id = QStringLiteral("b1");
    // Sets both the available and the pdfAvailable flag of the book; the two cannot be made to
    // differ through this struct.
    bool available = false;
    QString checkoutUrl = {};
    QString amazon = {};
    QString amazonAlt = {};
    double price = 0;
    QString title = QStringLiteral("O Jardim das Horas");
};

inline PremiumBook makeBook(const BookShape &metrics)
{
    PremiumBook book;
    book.id = metrics.id;
    book.title = metrics.title;
    book.category = QStringLiteral("Romance");
    book.author = QStringLiteral("Helena Duarte");
    book.available = metrics.available;
    book.pdfAvailable = metrics.available;
    book.checkoutUrl = metrics.checkoutUrl;
    book.amazon = metrics.amazon;
    book.amazonAlt = metrics.amazonAlt;
    book.price = metrics.price;
    return book;
}

inline const QString checkout = QStringLiteral("https://velira.com.br/checkout?item=b1");
inline const QString amazonUrl = QStringLiteral("https://www.amazon.com.br/dp/B0VELIRA01");
inline const QString amazonAltUrl = QStringLiteral("https://www.amazon.com.br/dp/B0VELIRA02");

// `count` books "livro-0", "livro-1", ... that cycle through the card's
// action rows.
inline BookList manyBooks(int count)
{
    // Four titles for four action rows, so title and row stay paired: book 5 has the long title,
    // as 5 % 4 = 1, and both shop links. The long one shows how a card copes with wrapping.
    static const QStringList titles = {
        QStringLiteral("O Jardim das Horas"),
        QStringLiteral(
            "Contos do Cerrado: histórias de quem vive entre veredas, buritis e estradas de terra"),
        QStringLiteral("A Cartógrafa do Silêncio"),
        QStringLiteral("Manual do Leitor Noturno"),
    };
    BookList books;
    books.reserve(count);
    for (int i = 0; i < count; ++i) {
        BookShape metrics;
        metrics.id = QStringLiteral("livro-%1").arg(i);
        metrics.title = titles[i % titles.size()];
        switch (i % 4) {
        case 0:
            metrics.available = true;
            break;
        case 1:
            metrics.checkoutUrl = checkout;
            metrics.amazon = amazonUrl;
            metrics.price = 39.9;
            break;
        case 2:
            metrics.checkoutUrl = checkout;
            metrics.price = 24.5;
            break;
        default:
            metrics.amazonAlt = amazonAltUrl;
            metrics.price = 54;
            break;
        }
        books << makeBook(metrics);
    }
    return books;
}

} // namespace velira
