#include "payload_decoding.h"

#include "service_errors.h"

#include <QChar>

#include <cstring>

namespace velira {

bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Catalog answers are mostly ASCII: skip eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t chunk;
            std::memcpy(&chunk, p, 8);
            if (chunk & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length;
        char32_t minimum;
        char32_t code;
        if ((c & 0xE0) == 0xC0) {
            length = 2; minimum = 0x80; code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3; minimum = 0x800; code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4; minimum = 0x10000; code = c & 0x07;
        } else {
            return false;
        }
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

namespace {

// Decodes the code point that starts at `p` (known valid UTF-8).
char32_t codePointAt(const unsigned char *p, int *length)
{
    if (p[0] < 0x80) { *length = 1; return p[0]; }
    if ((p[0] & 0xE0) == 0xC0) { *length = 2; return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F); }
    if ((p[0] & 0xF0) == 0xE0) {
        *length = 3;
        return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    }
    *length = 4;
    return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6
        | (p[3] & 0x3F);
}

bool isTrimmable(char32_t code)
{
    // White space as QString::trimmed sees it, plus the byte-order mark.
    return code == 0xFEFF || QChar::isSpace(code);
}

// The body without leading and trailing white space, as a byte range, so a
// large answer is not copied into UTF-16 and back.
std::pair<const char *, const char *> trimmedRange(const QByteArray &body)
{
    const auto *begin = reinterpret_cast<const unsigned char *>(body.constData());
    const auto *end = begin + body.size();
    while (begin < end) {
        int length = 1;
        if (!isTrimmable(codePointAt(begin, &length)))
            break;
        begin += length;
    }
    while (end > begin) {
        const unsigned char *last = end - 1;
        while (last > begin && (*last & 0xC0) == 0x80)
            --last;
        int length = 1;
        if (!isTrimmable(codePointAt(last, &length)))
            break;
        end = last;
    }
    return {reinterpret_cast<const char *>(begin), reinterpret_cast<const char *>(end)};
}

constexpr JsonKeys refusalKeys("message");

} // namespace

const Json *refusalMessage(const Json &payload)
{
    return jsonValue(payload, refusalKeys["message"]);
}

const JsonShape &refusalShape()
{
    static const JsonShape read = refusalKeys.shape();
    return read;
}

QString unreadableAnswerText(int statusCode)
{
    switch (statusCode) {
    case 301:
    case 302:
    case 307:
    case 308:
        return QStringLiteral("O endereço de acesso VELIRA foi redirecionado. Tente novamente em alguns minutos.");
    default:
        return QStringLiteral("O serviço de acesso VELIRA está temporariamente indisponível. "
                              "Tente novamente em alguns minutos.");
    }
}

Json decodePayload(int statusCode, const QByteArray &body, const JsonShape &shape)
{
    if (!isValidUtf8(body))
        throw DecodingError(QStringLiteral("A resposta do serviço VELIRA chegou com caracteres ilegíveis. "
                                           "Tente novamente em alguns minutos."));
    const auto [begin, end] = trimmedRange(body);
    if (begin == end)
        return Json::object();
    // The JSON reader takes a NUL byte for the end of its input; for us it
    // is just a byte that makes the text not JSON.
    if (std::memchr(begin, '\0', std::size_t(end - begin)))
        throw PremiumApiException(unreadableAnswerText(statusCode), statusCode);
    // Syntax errors and numbers too large for a double alike: the text
    // can't be read as JSON.
    ShapedJson parsed = readJson(begin, end, shape, listEntryLimit);
    switch (parsed.outcome) {
    case ShapedJson::Outcome::NotJson:
        throw PremiumApiException(unreadableAnswerText(statusCode), statusCode);
    case ShapedJson::Outcome::TooManyEntries:
        throw TooLargeError(qint64(listEntryLimit) * 512, statusCode);
    case ShapedJson::Outcome::Read:
        break;
    }
    if (!parsed.value.is_object())
        return Json::object();
    return std::move(parsed.value);
}

} // namespace velira
