#pragma once

#include <QElapsedTimer>

namespace velira {

// How work that reads many pages shares the book's engine with the drawing
// of pages: it holds the engine at most holdMs at a time, and once it has
// worked a few milliseconds, in one hold or in short ones back to back, it
// pauses so that a drawing waiting for the engine takes it (QMutex is not
// fair: without a pause the worker takes it again before the waiting
// thread wakes). The pause is an eighth of the time worked, so that a busy
// machine, slower to wake the waiting thread, gets a longer one.
class EngineSharing
{
public:
    static constexpr int holdMs = 16;

    // Called after each hold, with the engine free.
    void afterHold();

private:
    QElapsedTimer m_sincePause;
};

} // namespace velira
