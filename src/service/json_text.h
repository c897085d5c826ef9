#pragma once

#include <nlohmann/json.hpp>

#include <QString>

namespace velira {

using Json = nlohmann::json;

// The text form of a JSON value: a text unchanged, an integer in decimal
// digits, any other number in its usual decimal form, a boolean as
// "true"/"false", anything else as its JSON text.
QString jsonText(const Json &value);

// Lenient boolean: booleans as they are, numbers by being non-zero,
// "1/true/yes/on" and "0/false/no/off" (trimmed, any case), else `fallback`.
bool jsonBool(const Json &value, bool fallback = false);

// A decimal number written with a point and an optional exponent, white
// space around it ignored; 0 for anything that does not parse.
double jsonNumber(const Json &value);

// The value under `key` of an object, or nullptr when the key is missing,
// its value is null, or `object` is not an object.
const Json *jsonValue(const Json &object, const char *key);

// Text field with a default: missing or null gives `fallback`.
QString jsonTextField(const Json &object, const char *key, const QString &fallback = {});

} // namespace velira
