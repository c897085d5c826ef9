/*
 * Decodes the book, order and catalog answers of the service, and gives for each the shape of what
 * its decoder reads. One template does the work for both kinds of list, and the catalog adds the
 * configuration to its books. Decoders and shapes name the same keys, so they have to change
 * together.
 */
#include "catalog_payload.h"

#include "service_errors.h"

namespace velira {

namespace {

constexpr JsonKeys keys("books", "orders", "config");

// Gives an empty list when jsonValue() finds no entry, but throws when the entry is there and is
// not an array. From two objects with a number between them come two records, in their order.
template<typename Record>
QList<Record> recordList(const Json &payload, const char *key)
{
    const Json *list = jsonValue(payload, key);
    if (!list)
        return {};
    if (!list->is_array())
        throw DecodingError(QStringLiteral("A resposta do serviço VELIRA veio em um formato inesperado. "
                                           "Tente novamente em alguns minutos."));
    QList<Record> records;
    records.reserve(qsizetype(list->size()));
    for (const Json &element : *list) {
        // Elements that are not objects are skipped without notice.
        if (element.is_object())
            records.append(Record::fromJson(element));
    }
    return records;
}

} // namespace

BookList bookList(const Json &payload)
{
    return recordList<PremiumBook>(payload, keys["books"]);
}

OrderList orderList(const Json &payload)
{
    return recordList<ReaderOrder>(payload, keys["orders"]);
}

PremiumCatalogPayload catalogFromPayload(const Json &payload)
{
    PremiumCatalogPayload catalog;
    catalog.books = bookList(payload);
    // Without this entry the catalog keeps a default ReaderAppConfig. One of the wrong kind fails
    // the whole catalog, books already decoded included.
    if (const Json *config = jsonValue(payload, keys["config"])) {
        if (!config->is_object())
            throw DecodingError(QStringLiteral("A configuração enviada pelo serviço VELIRA veio em um "
                                               "formato inesperado. Tente novamente em alguns minutos."));
        catalog.config = ReaderAppConfig::fromJson(*config);
    }
    return catalog;
}

const JsonShape &bookListShape()
{
    static const JsonShape books = JsonShape::list(PremiumBook::shape());
    static const JsonShape read = JsonShape::object({{keys["books"], &books}});
    return read;
}

const JsonShape &orderListShape()
{
    static const JsonShape orders = JsonShape::list(ReaderOrder::shape());
    static const JsonShape read = JsonShape::object({{keys["orders"], &orders}});
    return read;
}

const JsonShape &catalogShape()
{
    static const JsonShape books = JsonShape::list(PremiumBook::shape());
    static const JsonShape read
        = JsonShape::object({{keys["books"], &books}, {keys["config"], &ReaderAppConfig::shape()}});
    return read;
}

} // namespace velira
