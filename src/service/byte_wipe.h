#pragma once

#include <QByteArray>

namespace velira {

// Overwrites `bytes` in place with zeros, in a way the compiler keeps.
void wipe(QByteArray &bytes);

} // namespace velira
