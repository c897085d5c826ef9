#pragma once

#include "velira_premium_app.h"

namespace velira {

// Builds the main window for the root: a PremiumShell with the real login
// screen. Hand it to VeliraPremiumApp as its shell factory.
ShellHandle makePremiumShell(const ShellInputs &inputs);

} // namespace velira
