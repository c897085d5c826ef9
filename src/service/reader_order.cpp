/*
 * Reads one order from a JSON object, with the key list shared between shape() and fromJson().
 */
#include "reader_order.h"

namespace velira {

namespace {

constexpr JsonKeys keys("reference", "external_reference", "title", "amount", "status", "created_at");

} // namespace

const JsonShape &ReaderOrder::shape()
{
    static const JsonShape read = keys.shape();
    return read;
}

ReaderOrder ReaderOrder::fromJson(const Json &object)
{
    static const QString defaultTitle = QStringLiteral("Pedido VELIRA");

    ReaderOrder order;
    const Json *reference = jsonValue(object, keys["reference"]);
    // The second key is tried just when the first yields no value; with neither, the reference
    // stays empty.
    if (!reference)
        reference = jsonValue(object, keys["external_reference"]);
    order.reference = reference ? jsonText(*reference) : QString();
    order.title = jsonTextField(object, keys["title"], defaultTitle);
    // Without an amount the field keeps the struct's initial 0.
    if (const Json *amount = jsonValue(object, keys["amount"]))
        order.amount = jsonNumber(*amount);
    order.status = jsonTextField(object, keys["status"]);
    order.createdAt = jsonTextField(object, keys["created_at"]);
    return order;
}

} // namespace velira
