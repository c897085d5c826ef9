#pragma once

#include "json_shape.h"

#include <QList>
#include <QString>

namespace velira {

// One purchase order of the logged-in reader, as the service sends it.
struct ReaderOrder
{
    QString reference;
    QString title;
    double amount = 0;
    QString status;
    QString createdAt;

    static ReaderOrder fromJson(const Json &object);
    // What fromJson reads of an order.
    static const JsonShape &shape();

    friend bool operator==(const ReaderOrder &, const ReaderOrder &) = default;
};

using OrderList = QList<ReaderOrder>;

} // namespace velira
