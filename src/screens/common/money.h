#pragma once

#include <QString>

namespace velira {

// "R$ " and the amount with exactly two decimals after a decimal comma, no
// grouping. The exact value the double holds is rounded to the nearest
// hundredth, ties towards the larger value: 0.125 gives "R$ 0,13", while
// 1.005 (stored just below) gives "R$ 1,00".
QString money(double value);

} // namespace velira
