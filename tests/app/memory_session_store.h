#pragma once

#include "app/session/session_store.h"
#include "service/deadline.h"

#include <QMap>
#include <QStringList>

#include <deque>
#include <memory>

namespace velira {

// A session store in memory whose answers the test controls: each kind of
// operation can answer at once, fail, or be held until the test releases
// it (held and never released = never answering). No timers: the test
// decides when a held answer comes.
//
// Ordering comes from the real PremiumSessionStore queue above it, so
// tests of the session lifecycle exercise that queue too.
class MemorySessionStore final : public PremiumSessionStore
{
public:
    enum class Kind { Read, Write, DeleteAll };
    enum class Behaviour { Answer, Fail, Hold };

    MemorySessionStore() = default;
    explicit MemorySessionStore(QMap<QString, QString> initial)
        : entries(std::move(initial))
    {
    }

    void setBehaviour(Kind kind, Behaviour behaviour);
    void setAll(Behaviour behaviour);

    // Operations that have reached the backend and wait for release.
    int heldCount() const { return int(m_held.size()); }
    // Lets the oldest held operation answer; false when none is held.
    bool releaseNext();

    // What is stored now.
    QMap<QString, QString> entries;
    // Operations in the order they reached the backend, e.g.
    // "read premium_token", "write premium_email", "deleteAll".
    QStringList log;

protected:
    QCoro::Task<std::optional<QString>> readNow(QString key) override;
    QCoro::Task<> writeNow(QString key, QString value) override;
    QCoro::Task<> deleteAllNow() override;

private:
    struct Gate
    {
        bool open = false;
        PendingNotifier signal;
    };

    // Waits for release when this kind is held; throws when it fails.
    QCoro::Task<> admit(Kind kind);

    QMap<Kind, Behaviour> m_behaviour;
    std::deque<std::shared_ptr<Gate>> m_held;
};

} // namespace velira
