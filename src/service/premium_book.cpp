#include "premium_book.h"

#include "settings.h"

namespace velira {

namespace {

// Book flags are strict: only the boolean true (or, for "active" and
// "pdf_available", the integer 1) counts.
bool isStrictTrue(const Json *value, bool acceptOne)
{
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (acceptOne && value->is_number())
        return value->get<double>() == 1.0;
    return false;
}

} // namespace

PremiumBook PremiumBook::fromJson(const Json &object)
{
    static const QString defaultCategory = QStringLiteral("VELIRA");
    static const QString defaultAuthor = houseAuthorName();

    PremiumBook book;
    const Json *id = jsonValue(object, "id");
    if (!id)
        id = jsonValue(object, "item_id");
    book.id = id ? jsonText(*id) : QString();
    book.title = jsonTextField(object, "title");
    book.category = jsonTextField(object, "category", defaultCategory);
    book.cover = jsonTextField(object, "cover");
    book.available = isStrictTrue(jsonValue(object, "available"), false)
        || isStrictTrue(jsonValue(object, "active"), true);
    book.amazon = jsonTextField(object, "amazon");
    book.amazonAlt = jsonTextField(object, "amazon_alt");
    if (const Json *price = jsonValue(object, "price"))
        book.price = jsonNumber(*price);
    book.checkoutUrl = jsonTextField(object, "checkout_url");
    book.pdfAvailable = isStrictTrue(jsonValue(object, "pdf_available"), true);
    book.author = jsonTextField(object, "author", defaultAuthor);
    return book;
}

} // namespace velira
