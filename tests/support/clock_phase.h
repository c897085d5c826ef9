#pragma once

#include <QDeadlineTimer>
#include <QTest>

namespace velira {

// Qt's coarse timers move their expiry up to 5 % towards a round point of
// the monotonic clock, so whether a limit fires early depends on the clock's
// position inside its second. Starting the limited work at a chosen position
// makes such an early firing happen on every run instead of now and then:
// a limit of 5 s started at about 400 ms past a second is rounded down by
// 250 ms. Processes events until the clock is between `fromMs` and `toMs`
// past a whole second; false if it never got there.
inline bool waitForClockPhase(int fromMs, int toMs)
{
    const auto phase = [] { return int(QDeadlineTimer::current(Qt::PreciseTimer).deadline() % 1000); };
    return QTest::qWaitFor(
        [&] {
            const int now = phase();
            return now >= fromMs && now <= toMs;
        },
        3000);
}

} // namespace velira
