#pragma once

// Shared by the start-up timing driver and the programs it launches: one
// clock (CLOCK_MONOTONIC through steady_clock, the same in every process of
// the machine) and one line format, "<what> <nanoseconds since spawn>".

#include <QByteArray>

#include <chrono>
#include <cstdio>

namespace velira::startup {

inline qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline void report(const char *what, qint64 spawnedAtNs)
{
    std::printf("%s %lld\n", what, static_cast<long long>(nowNs() - spawnedAtNs));
    std::fflush(stdout);
}

} // namespace velira::startup
