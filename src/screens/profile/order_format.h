#pragma once

#include <QColor>
#include <QString>

namespace velira {

// How an order's fields read on the profile page. Pure; never fail.

// An ISO 8601 calendar date, optionally with a time of day and a zone
// (extended or compact form), as "dd/MM/yyyy". A date with a zone is the
// date of that moment in UTC; without one, the date as written. Any other
// text, a date that is not in the calendar included, comes back unchanged.
QString readerDate(const QString &text);

// The order status in words: the known statuses in Portuguese, any other
// status as received, "Em processamento" for none.
QString orderStatus(const QString &status);

// Green for approved, red for cancelled, refunded or rejected, gold for
// everything else.
QColor orderTone(const QString &status);

} // namespace velira
