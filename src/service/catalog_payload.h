#pragma once

#include "premium_book.h"
#include "reader_app_config.h"
#include "reader_order.h"

namespace velira {

// The decoded catalog answer: the showcase and the remote configuration.
struct PremiumCatalogPayload
{
    BookList books;
    ReaderAppConfig config;
};

// Decoders of the service's list answers. Each throws DecodingError when
// its entry is present but of the wrong kind; inside a record nothing fails.
BookList bookList(const Json &payload);
OrderList orderList(const Json &payload);
PremiumCatalogPayload catalogFromPayload(const Json &payload);

// What each of them reads of an answer.
const JsonShape &bookListShape();
const JsonShape &orderListShape();
const JsonShape &catalogShape();

} // namespace velira
