#pragma once

#include "json_shape.h"

#include <QString>

namespace velira {

// The remote configuration that comes with every catalog answer. A
// default-constructed value is the configuration used before any answer.
struct ReaderAppConfig
{
    bool maintenance = false;
    bool noticeEnabled = false;
    QString notice;
    bool updatesEnabled = false;
    QString minimumVersion;
    QString minimumBuild;
    QString updateUrl;
    bool purchasesEnabled = true;

    static ReaderAppConfig fromJson(const Json &object);
    // What fromJson reads of the configuration.
    static const JsonShape &shape();

    friend bool operator==(const ReaderAppConfig &, const ReaderAppConfig &) = default;
};

size_t qHash(const ReaderAppConfig &config, size_t seed = 0) noexcept;

} // namespace velira
