#pragma once

#include "json_shape.h"

#include <QByteArray>

namespace velira {

// True when `bytes` are well-formed UTF-8 (no overlongs, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(const QByteArray &bytes);

// The most entries a list the decoders read may keep: as many as the
// answer's bound holds of books of the usual size (about 500 bytes; a
// 50,000-book catalog is about 25 MB). Each entry becomes a record, so a
// list of millions of empty objects would cost gigabytes however small
// its text.
inline constexpr std::size_t listEntryLimit = std::size_t(64) * 1024 * 1024 / 512;

// Turns a received answer into a JSON object: the body as UTF-8, trimmed;
// empty gives {}; a JSON value that is not an object gives {}. Only what
// `shape` reads is kept; the rest is dropped as it is parsed. A body that is
// not UTF-8 throws DecodingError; one that is not JSON throws
// PremiumApiException with the status; a list over `listEntryLimit` throws
// TooLargeError with the status.
Json decodePayload(int statusCode, const QByteArray &body, const JsonShape &shape = JsonShape::whole());

// The service's own words in a refused answer: its "message", or nullptr
// when it has none; and what that reads of an answer.
const Json *refusalMessage(const Json &payload);
const JsonShape &refusalShape();

// What an answer that cannot be read says: the redirected address for
// 301, 302, 307 and 308, the unavailable service for any other status.
QString unreadableAnswerText(int statusCode);

} // namespace velira
