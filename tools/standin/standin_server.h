#pragma once

#include "standin_options.h"

namespace velira::standin {

// Serves until SIGINT or SIGTERM; returns the process exit code. Those two
// signals must already be blocked in every thread (see main).
int runServer(const ServerOptions &options);

} // namespace velira::standin
