#pragma once

#include "json_shape.h"

#include <QList>
#include <QString>

namespace velira {

// One book of the showcase or of the reader's library.
struct PremiumBook
{
    QString id;
    QString title;
    QString category;
    QString cover;
    bool available = false;
    QString amazon;
    QString amazonAlt;
    double price = 0;
    QString checkoutUrl;
    bool pdfAvailable = false;
    QString author;

    // Never fails: missing keys, nulls and wrongly typed values take the
    // defaults.
    static PremiumBook fromJson(const Json &object);
    // What fromJson reads of a book.
    static const JsonShape &shape();

    friend bool operator==(const PremiumBook &, const PremiumBook &) = default;
};

using BookList = QList<PremiumBook>;

} // namespace velira
