#pragma once

#include <Qt>

#include <chrono>
#include <functional>
#include <optional>

namespace velira {

// Whether the application's coming back calls for a refresh. Only a return
// counts: active after having been inactive, hidden or suspended, not the
// first activation at start; and one refresh on return at most every two
// seconds, however often the platform reports it.
class ResumeWatch
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit ResumeWatch(Clock clock);

    // One change of the application's state; true when it is a return.
    bool isReturn(Qt::ApplicationState state);
    // True, and the throttle started anew, unless a refresh on return was
    // allowed less than two seconds ago.
    bool allowRefresh();

private:
    Clock m_clock;
    std::optional<std::chrono::steady_clock::time_point> m_lastRefresh;
    bool m_left = false;
};

} // namespace velira
