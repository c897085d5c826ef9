#include "reader_app_config.h"

#include <QHashFunctions>

namespace velira {

namespace {

bool flag(const Json &object, const char *key, bool fallback)
{
    const Json *value = jsonValue(object, key);
    return value ? jsonBool(*value, fallback) : fallback;
}

QString trimmedText(const Json &object, const char *key)
{
    return jsonTextField(object, key).trimmed();
}

} // namespace

ReaderAppConfig ReaderAppConfig::fromJson(const Json &object)
{
    ReaderAppConfig config;
    config.maintenance = flag(object, "maintenance", false);
    config.noticeEnabled = flag(object, "notice_enabled", false);
    config.notice = trimmedText(object, "notice");
    config.updatesEnabled = flag(object, "updates_enabled", false);
    config.minimumVersion = trimmedText(object, "minimum_version");
    config.minimumBuild = trimmedText(object, "minimum_build");
    config.updateUrl = trimmedText(object, "update_url");
    config.purchasesEnabled = flag(object, "purchases_enabled", true);
    return config;
}

size_t qHash(const ReaderAppConfig &config, size_t seed) noexcept
{
    return qHashMulti(seed, config.maintenance, config.noticeEnabled, config.notice,
                      config.updatesEnabled, config.minimumVersion, config.minimumBuild,
                      config.updateUrl, config.purchasesEnabled);
}

} // namespace velira
