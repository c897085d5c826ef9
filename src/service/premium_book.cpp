/*
 * Reads one book from a JSON object, replacing what is missing with defaults. shape() and
 * fromJson() draw on the same key list, so a key added to the reader must be in that list too.
 */
#include "premium_book.h"

#include "settings.h"

namespace velira {

namespace {

constexpr JsonKeys keys("id", "item_id", "title", "category", "cover", "available", "active", "amazon",
                        "amazon_alt", "price", "checkout_url", "pdf_available", "author");

// Book flags are strict: only the boolean true (or, for "active" and
// "pdf_available", the integer 1) counts.
bool isStrictTrue(const Json *value, bool acceptOne)
{
    // A missing flag counts as false. With `acceptOne`, 1 and 1.0 count as true, while 2 and the
    // text "true" do not.
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (acceptOne && value->is_number())
        return value->get<double>() == 1.0;
    return false;
}

} // namespace

const JsonShape &PremiumBook::shape()
{
    static const JsonShape read = keys.shape();
    return read;
}

PremiumBook PremiumBook::fromJson(const Json &object)
{
    static const QString defaultCategory = QStringLiteral("VELIRA");
    static const QString defaultAuthor = houseAuthorName();

    PremiumBook book;
    const Json *id = jsonValue(object, keys["id"]);
    // "item_id" is consulted just when "id" yields no value; if both are there, "id" wins.
    if (!id)
        id = jsonValue(object, keys["item_id"]);
    book.id = id ? jsonText(*id) : QString();
    book.title = jsonTextField(object, keys["title"]);
    book.category = jsonTextField(object, keys["category"], defaultCategory);
    book.cover = jsonTextField(object, keys["cover"]);
    // Either flag is enough: "available": false with "active": 1 still gives an available book,
    // whereas "available": 1 alone does not.
    book.available = isStrictTrue(jsonValue(object, keys["available"]), false)
        || isStrictTrue(jsonValue(object, keys["active"]), true);
    book.amazon = jsonTextField(object, keys["amazon"]);
    book.amazonAlt = jsonTextField(object, keys["amazon_alt"]);
    if (const Json *price = jsonValue(object, keys["price"]))
        book.price = jsonNumber(*price);
    book.checkoutUrl = jsonTextField(object, keys["checkout_url"]);
    book.pdfAvailable = isStrictTrue(jsonValue(object, keys["pdf_available"]), true);
    book.author = jsonTextField(object, keys["author"], defaultAuthor);
    return book;
}

} // namespace velira
