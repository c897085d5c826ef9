// libFuzzer target over every decoder of service answers. The first byte
// picks the decoder, the next two the HTTP status; the rest is the body.
// Each answer is decoded from the whole parse and from the parse in the
// decoder's shape: the two must give the same records or the same failure.
#include "service/assistant_reply.h"
#include "service/catalog_payload.h"
#include "service/payload_decoding.h"
#include "service/service_errors.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace {

struct Outcome
{
    QStringList records;
    const std::type_info *failure = nullptr;
    QString text;
    bool tooLarge = false;

    bool operator==(const Outcome &other) const
    {
        return records == other.records && failure == other.failure && text == other.text;
    }
};

QString bookText(const velira::PremiumBook &b)
{
    return QStringList{b.id, b.title, b.category, b.cover, QString::number(b.available), b.amazon, b.amazonAlt,
                       QString::number(b.price, 'g', 17), b.checkoutUrl, QString::number(b.pdfAvailable),
                       b.author}
        .join(u'|');
}

Outcome decode(int selector, int status, const QByteArray &body, bool shaped)
{
    using namespace velira;
    Outcome outcome;
    const JsonShape *shapes[] = {&refusalShape(), &catalogShape(), &bookListShape(), &orderListShape(),
                                 &AssistantReply::shape()};
    try {
        const Json payload = decodePayload(status, body, shaped ? *shapes[selector] : JsonShape::whole());
        switch (selector) {
        case 0:
            if (const Json *message = refusalMessage(payload))
                outcome.records << jsonText(*message);
            break;
        case 1: {
            const auto catalog = catalogFromPayload(payload);
            for (const auto &book : catalog.books)
                outcome.records << bookText(book);
            outcome.records << QString::number(qHash(catalog.config)) << catalog.config.notice;
            break;
        }
        case 2:
            for (const auto &book : bookList(payload))
                outcome.records << bookText(book);
            break;
        case 3:
            for (const auto &order : orderList(payload))
                outcome.records << order.reference << order.title << QString::number(order.amount, 'g', 17)
                                << order.status << order.createdAt;
            break;
        case 4: {
            const AssistantReply reply = AssistantReply::fromJson(payload);
            outcome.records << reply.reply << reply.sessionId << reply.disclosure << reply.suggestions;
            break;
        }
        }
    } catch (const TooLargeError &) {
        outcome.tooLarge = true;
    } catch (const ServiceError &e) {
        // Refusals are the expected outcome for most inputs.
        outcome.failure = &typeid(e);
        outcome.text = e.text();
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int selector = data[0] % 5;
    const int status = 100 + (data[1] << 8 | data[2]) % 500;
    const QByteArray body(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    const Outcome whole = decode(selector, status, body, false);
    const Outcome shaped = decode(selector, status, body, true);
    // A list over the entry bound is refused by the shaped parse alone.
    if (!shaped.tooLarge && !(whole == shaped))
        __builtin_trap();
    return 0;
}
