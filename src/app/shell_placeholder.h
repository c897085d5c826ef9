#pragma once

#include "velira_premium_app.h"

namespace velira {

// Stands in for the main window while it is not built yet, and says so
// ("Em construção"). It offers only what the session needs: logging in
// and out.
ShellHandle makeShellPlaceholder(const ShellInputs &inputs);

} // namespace velira
