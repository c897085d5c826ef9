#include "reader_order.h"

namespace velira {

ReaderOrder ReaderOrder::fromJson(const Json &object)
{
    static const QString defaultTitle = QStringLiteral("Pedido VELIRA");

    ReaderOrder order;
    const Json *reference = jsonValue(object, "reference");
    if (!reference)
        reference = jsonValue(object, "external_reference");
    order.reference = reference ? jsonText(*reference) : QString();
    order.title = jsonTextField(object, "title", defaultTitle);
    if (const Json *amount = jsonValue(object, "amount"))
        order.amount = jsonNumber(*amount);
    order.status = jsonTextField(object, "status");
    order.createdAt = jsonTextField(object, "created_at");
    return order;
}

} // namespace velira
