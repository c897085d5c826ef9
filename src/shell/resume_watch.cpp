/*
 * Two separate gates: isReturn() reports a departure once, at the next activation, and
 * allowRefresh() spaces refreshes; a refused call leaves the old timestamp, so refusals don't
 * prolong the wait.
 */
#include "resume_watch.h"

#include <utility>

namespace velira {

namespace {

constexpr auto throttle = std::chrono::seconds(2);

} // namespace

ResumeWatch::ResumeWatch(Clock clock)
    : m_clock(std::move(clock))
{
}

bool ResumeWatch::isReturn(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive) {
        m_left = true;
        return false;
    }
    return std::exchange(m_left, false);
}

bool ResumeWatch::allowRefresh()
{
    const auto now = m_clock();
    if (m_lastRefresh && now - *m_lastRefresh < throttle)
        return false;
    m_lastRefresh = now;
    return true;
}

} // namespace velira
