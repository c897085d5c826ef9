/*
 * Hashes access codes with salted PBKDF2, checks codes against the stored text, makes random hex
 * strings and compares secrets. hashAccessCode() writes its parameters into the text it returns,
 * and verifyAccessCode() reads them back and derives again with the same ones. Malformed stored
 * text gives false, while a failing generator or derivation throws.
 */
#include "credentials.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <stdexcept>
#include <vector>

namespace velira::standin {

namespace {

// Applies to new hashes. Verification takes the count from the stored text, so changing this keeps
// older hashes valid, but it must stay within the range verifyAccessCode() accepts.
constexpr int kIterations = 120000;
constexpr std::size_t kHashBytes = 32;

std::string toHex(const unsigned char *data, std::size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 0x0f]);
    }
    return out;
}

// Empty input succeeds with an empty result, so callers must check for that themselves. After a
// failure `out` may hold the bytes decoded so far.
bool fromHex(std::string_view hex, std::vector<unsigned char> &out)
{
    if (hex.size() % 2 != 0)
        return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [ptr, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // from_chars() stops at the first character it can't use, so "4g" yields 4 with the
        // pointer one short; the pointer test rejects it.
        if (ec != std::errc() || ptr != hex.data() + i + 2)
            return false;
        out.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

std::vector<unsigned char> derive(std::string_view code, const std::vector<unsigned char> &salt,
                                  int iterations, std::size_t length)
{
    std::vector<unsigned char> out(length);
    if (PKCS5_PBKDF2_HMAC(code.data(), static_cast<int>(code.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data())
        != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

} // namespace

std::string randomHex(std::size_t bytes)
{
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1)
        throw std::runtime_error("the random generator failed");
    return toHex(buffer.data(), buffer.size());
}

std::string hashAccessCode(std::string_view code)
{
    // A fresh salt makes two hashes of the same code differ, so they can't be matched by comparing
    // text.
    std::vector<unsigned char> salt(16);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw std::runtime_error("the random generator failed");
    const auto hash = derive(code, salt, kIterations, kHashBytes);
    return "pbkdf2-sha256$" + std::to_string(kIterations) + "$" + toHex(salt.data(), salt.size()) + "$"
        + toHex(hash.data(), hash.size());
}

bool verifyAccessCode(std::string_view code, std::string_view stored)
{
    constexpr std::string_view prefix = "pbkdf2-sha256$";
    if (stored.substr(0, prefix.size()) != prefix)
        return false;
    stored.remove_prefix(prefix.size());
    const auto first = stored.find('$');
    // A missing first separator carries through to `second`, so one test covers both. In
    // "120000$ab12$cd34" they sit at 6 and 11.
    const auto second = first == std::string_view::npos ? first : stored.find('$', first + 1);
    if (second == std::string_view::npos)
        return false;

    int iterations = 0;
    const auto iterText = stored.substr(0, first);
    auto [ptr, ec] = std::from_chars(iterText.data(), iterText.data() + iterText.size(), iterations);
    // The number must fill its whole field, and the range limits how much work a stored text can
    // demand.
    if (ec != std::errc() || ptr != iterText.data() + iterText.size() || iterations < 1000
        || iterations > 10000000)
        return false;

    std::vector<unsigned char> salt;
    std::vector<unsigned char> expected;
    // The hash must not be empty: comparing zero bytes counts as equal, and any code would then
    // match.
    if (!fromHex(stored.substr(first + 1, second - first - 1), salt)
        || !fromHex(stored.substr(second + 1), expected) || salt.empty() || expected.empty())
        return false;

    const auto actual = derive(code, salt, iterations, expected.size());
    return CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
}

bool sameSecret(std::string_view a, std::string_view b)
{
    // Two empty secrets do not match. Equal lengths are also required because the comparison reads
    // a.size() bytes from both.
    if (a.size() != b.size() || a.empty())
        return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace velira::standin
