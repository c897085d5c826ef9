/*
 * Reads the remote configuration from JSON and hashes it. Flags fall back to a value given per key
 * and texts are trimmed, both through small helpers, over a key list shared with shape().
 */
#include "reader_app_config.h"

#include <QHashFunctions>

namespace velira {

namespace {

constexpr JsonKeys keys("maintenance", "notice_enabled", "notice", "updates_enabled", "minimum_version",
                        "minimum_build", "update_url", "purchases_enabled");

bool flag(const Json &object, const char *key, bool fallback)
{
    const Json *value = jsonValue(object, key);
    // The fallback serves twice: for an absent key, and as jsonBool's own fallback for the value
    // found.
    return value ? jsonBool(*value, fallback) : fallback;
}

QString trimmedText(const Json &object, const char *key)
{
    return jsonTextField(object, key).trimmed();
}

} // namespace

const JsonShape &ReaderAppConfig::shape()
{
    static const JsonShape read = keys.shape();
    return read;
}

ReaderAppConfig ReaderAppConfig::fromJson(const Json &object)
{
    ReaderAppConfig config;
    config.maintenance = flag(object, keys["maintenance"], false);
    config.noticeEnabled = flag(object, keys["notice_enabled"], false);
    config.notice = trimmedText(object, keys["notice"]);
    config.updatesEnabled = flag(object, keys["updates_enabled"], false);
    config.minimumVersion = trimmedText(object, keys["minimum_version"]);
    config.minimumBuild = trimmedText(object, keys["minimum_build"]);
    config.updateUrl = trimmedText(object, keys["update_url"]);
    // The one flag that falls back to true: an answer that leaves the key out keeps purchases on,
    // as in a default-constructed configuration.
    config.purchasesEnabled = flag(object, keys["purchases_enabled"], true);
    return config;
}

size_t qHash(const ReaderAppConfig &config, size_t seed) noexcept
{
    // Covers the same fields as operator==, so equal configurations hash alike. A field added to
    // the struct joins the comparison by itself but must be listed here by hand.
    return qHashMulti(seed, config.maintenance, config.noticeEnabled, config.notice,
                      config.updatesEnabled, config.minimumVersion, config.minimumBuild,
                      config.updateUrl, config.purchasesEnabled);
}

} // namespace velira
