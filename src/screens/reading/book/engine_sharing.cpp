/*
 * Sleeps the calling thread briefly once enough work has built up since the last pause.
 */
#include "engine_sharing.h"

#include <QThread>

#include <algorithm>

namespace velira {

void EngineSharing::afterHold()
{
    if (!m_sincePause.isValid()) {
        m_sincePause.start();
        return;
    }
    const qint64 worked = m_sincePause.nsecsElapsed() / 1000;
    // The threshold is 16 * 1000 / 4 = 4000 microseconds; shorter work keeps adding up, since the
    // timer is not restarted here.
    if (worked < holdMs * 1000 / 4)
        return;
    QThread::usleep(std::max<qint64>(500, worked / 8));
    m_sincePause.start();
}

} // namespace velira
