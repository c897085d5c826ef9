// libFuzzer target over every decoder of service answers. The first byte
// picks the decoder, the next two the HTTP status; the rest is the body.
#include "service/assistant_reply.h"
#include "service/catalog_payload.h"
#include "service/payload_decoding.h"
#include "service/service_errors.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int selector = data[0] % 5;
    const int status = 100 + (data[1] << 8 | data[2]) % 500;
    const QByteArray body(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    try {
        const velira::Json payload = velira::decodePayload(status, body);
        switch (selector) {
        case 0:
            break;
        case 1: {
            const auto catalog = velira::catalogFromPayload(payload);
            for (const auto &book : catalog.books)
                (void)book.title.size();
            break;
        }
        case 2:
            (void)velira::bookList(payload);
            break;
        case 3:
            (void)velira::orderList(payload);
            break;
        case 4:
            (void)velira::AssistantReply::fromJson(payload);
            break;
        }
    } catch (const velira::ServiceError &) {
        // Refusals are the expected outcome for most inputs.
    }
    return 0;
}
