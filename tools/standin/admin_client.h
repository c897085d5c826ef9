#pragma once

#include "standin_options.h"

namespace velira::standin {

// `velira-standin admin ...`: sends one command to the running stand-in found
// through <state>/admin.json. Returns the process exit code.
int runAdminClient(const AdminOptions &options);

} // namespace velira::standin
