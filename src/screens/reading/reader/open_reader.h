#pragma once

#include "service/premium_book.h"

#include <QCoroTask>

class QWidget;

namespace velira {

class PremiumApi;

// Opens `book` in the protected reader, pushed on the page stack of
// `context`'s window, and completes when the reader has closed. A book that
// is not released, or whose file is not ready, gets its message in the
// message bar instead and the task completes at once. Callers need not
// await it.
QCoro::Task<> openReader(QWidget *context, PremiumApi &api, PremiumBook book);

} // namespace velira
