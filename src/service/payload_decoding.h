#pragma once

#include "json_text.h"

#include <QByteArray>

namespace velira {

// True when `bytes` are well-formed UTF-8 (no overlongs, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(const QByteArray &bytes);

// Turns a received answer into a JSON object: the body as UTF-8, trimmed;
// empty gives {}; a JSON value that is not an object gives {}. A body that is
// not UTF-8 throws DecodingError; one that is not JSON throws
// PremiumApiException with the status.
Json decodePayload(int statusCode, const QByteArray &body);

// What an answer that cannot be read says: the redirected address for
// 301, 302, 307 and 308, the unavailable service for any other status.
QString unreadableAnswerText(int statusCode);

} // namespace velira
