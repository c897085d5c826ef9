#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velira::standin {

// Hex text of `bytes` random bytes from OpenSSL; throws when the generator fails.
std::string randomHex(std::size_t bytes);

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", so the sample accounts
// never hold a readable access code.
std::string hashAccessCode(std::string_view code);
bool verifyAccessCode(std::string_view code, std::string_view stored);

// Constant-time comparison for tokens and the admin key.
bool sameSecret(std::string_view a, std::string_view b);

} // namespace velira::standin
