#include "money.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace velira {

namespace {

// Decimal digits of m * 2^shift, exactly (an integer-valued double may be
// far beyond 64 bits).
QString integerDigits(std::uint64_t m, int shift)
{
    constexpr std::uint32_t base = 1000000000;
    std::vector<std::uint32_t> limbs{std::uint32_t(m % base), std::uint32_t(m / base % base),
                                     std::uint32_t(m / base / base)};
    for (int i = 0; i < shift; ++i) {
        std::uint32_t carry = 0;
        for (auto &limb : limbs) {
            const std::uint64_t doubled = std::uint64_t(limb) * 2 + carry;
            limb = std::uint32_t(doubled % base);
            carry = std::uint32_t(doubled / base);
        }
        if (carry)
            limbs.push_back(carry);
    }
    while (limbs.size() > 1 && limbs.back() == 0)
        limbs.pop_back();
    QString digits = QString::number(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it)
        digits += QStringLiteral("%1").arg(*it, 9, 10, QLatin1Char('0'));
    return digits;
}

} // namespace

QString money(double value)
{
    if (!std::isfinite(value))
        value = 0;
    const bool negative = value < 0;

    // |value| = m * 2^e exactly, with m below 2^53.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    const auto m = std::uint64_t(std::ldexp(fraction, 53));
    const int e = exponent - 53;

    QString whole;
    std::uint64_t cents = 0;
    if (e >= 0) {
        whole = integerDigits(m, e);   // already a whole number of reais
    } else {
        // cents = |value| * 100 rounded; 100 * m stays below 2^60.
        const std::uint64_t scaled = m * 100;
        const int k = -e;
        if (k < 64) {
            const std::uint64_t unit = std::uint64_t(1) << k;
            cents = scaled >> k;
            const std::uint64_t rest = scaled & (unit - 1);
            const std::uint64_t half = unit >> 1;
            // A tie goes to the larger value: up in magnitude when positive.
            if (rest > half || (rest == half && !negative))
                ++cents;
        }
        whole = QString::number(cents / 100);
        cents %= 100;
    }
    const bool showSign = negative && (whole != QLatin1String("0") || cents != 0);
    return QStringLiteral("R$ ") + (showSign ? QStringLiteral("-") : QString()) + whole
           + QLatin1Char(',') + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}

} // namespace velira
