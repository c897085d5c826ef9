/*
 * Turns loosely typed JSON values into the text, booleans and numbers that callers want, falling
 * back to a default instead of failing on an unexpected kind. Field lookups go through jsonValue,
 * which folds a missing key, a null and a non-object into nullptr, and jsonTextField hands what it
 * finds to jsonText. jsonBool also relies on jsonText, to compare words, while jsonNumber checks
 * the spelling of a text itself before converting it. Nothing is kept between calls.
 */
#include "json_text.h"

#include <charconv>
#include <vector>
#include <cmath>

namespace velira {

namespace {

// Counts the outermost container as level 1: 64 nested arrays are still written out, 65 give the
// placeholder.
constexpr int maximumTextDepth = 64;

// True when `value` nests containers deeper than `limit`, found without
// recursion: the writer recurses, and a hostile answer can nest millions deep.
bool nestsDeeperThan(const Json &value, int limit)
{
    // The pending nodes live on the heap, so depth can't exhaust the call stack. Scalars are never
    // pushed, as they can't add a level.
    std::vector<std::pair<const Json *, int>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > limit)
            return true;
        if (node->is_structured()) {
            for (const Json &child : *node) {
                if (child.is_structured())
                    pending.emplace_back(&child, depth + 1);
            }
        }
    }
    return false;
}

// Expects a word already trimmed and in lower case, as jsonBool prepares it.
bool isTrue(const QString &word)
{
    return word == u"1" || word == u"true" || word == u"yes" || word == u"on";
}

bool isFalse(const QString &word)
{
    return word == u"0" || word == u"false" || word == u"no" || word == u"off";
}

// Accepts [+-]digits[.digits][(e|E)[+-]digits] and [+-].digits[...]; no
// "inf", "nan", hexadecimal or thousands separators.
bool isDecimalNumber(std::string_view text)
{
    std::size_t i = 0;
    // Moves `i` past a run of digits and returns its length, so 0 means there was none.
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits on either side of the point will do: "5." and ".5" pass, "." and "+" don't.
    if (mantissa == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    // Anything left over, as in "12abc" or "1,5", refuses the whole text.
    return i == text.size();
}

} // namespace

QString jsonText(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::string: {
        const auto &text = value.get_ref<const std::string &>();
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    case Json::value_t::number_integer:
        return QString::number(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return QString::number(value.get<std::uint64_t>());
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::array:
    case Json::value_t::object:
        if (nestsDeeperThan(value, maximumTextDepth))
            return value.is_array() ? QStringLiteral("[…]") : QStringLiteral("{…}");
        [[fallthrough]];
    default:
        // Decimals keep nlohmann's shortest round-trip form (39.9 stays
        // "39.9"); containers and null come out as their JSON text.
        return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

bool jsonBool(const Json &value, bool fallback)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0.0;
    if (value.is_null())
        return fallback;
    // A container goes through here too; its JSON text matches no word, so it ends in `fallback`.
    const QString word = jsonText(value).trimmed().toLower();
    if (isTrue(word))
        return true;
    if (isFalse(word))
        return false;
    return fallback;
}

double jsonNumber(const Json &value)
{
    double result = 0;
    if (value.is_number()) {
        result = value.get<double>();
    } else if (value.is_string()) {
        const std::string text = QString::fromStdString(value.get<std::string>()).trimmed().toStdString();
        if (!isDecimalNumber(text))
            return 0;
        std::string_view digits(text);
        // std::from_chars takes a leading minus but not a plus: "+2.5" is read as "2.5". The check
        // above has already refused a second sign.
        if (!digits.empty() && digits.front() == '+')
            digits.remove_prefix(1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
        // A number out of a double's range, such as "1e999", is reported as an error here and
        // gives 0.
        if (error != std::errc() || end != digits.data() + digits.size())
            return 0;
    }
    // An overflowing exponent would give infinity; an amount can't be that.
    return std::isfinite(result) ? result : 0;
}

const Json *jsonValue(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    // Points into `object`, so it is good only while that value lives and the member stays in
    // place.
    return &*found;
}

QString jsonTextField(const Json &object, const char *key, const QString &fallback)
{
    const Json *value = jsonValue(object, key);
    // An empty text is a value like any other and doesn't bring in `fallback`.
    return value ? jsonText(*value) : fallback;
}

} // namespace velira
