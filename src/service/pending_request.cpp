/*
 * Defines out of line the notifier destructor that its header declares.
 */
#include "pending_request.h"

namespace velira {

PendingNotifier::~PendingNotifier() = default;

} // namespace velira
