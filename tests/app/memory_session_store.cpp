/*
 * Stores entries in a map, with each read, write or delete-all passing through admit() before it
 * touches them. Operations log themselves first, so held and failed ones show in the log too,
 * while a failed write leaves the map as it was. releaseNext() lets held operations go, oldest
 * first.
 */
#include "memory_session_store.h"

#include <QCoroSignal>

namespace velira {

void MemorySessionStore::setBehaviour(Kind kind, Behaviour behaviour)
{
    m_behaviour[kind] = behaviour;
}

void MemorySessionStore::setAll(Behaviour behaviour)
{
    for (const Kind kind : { Kind::Read, Kind::Write, Kind::DeleteAll })
        m_behaviour[kind] = behaviour;
}

bool MemorySessionStore::releaseNext()
{
    if (m_held.empty())
        return false;
    // The local copy keeps the gate alive through the emission. Popping first means that code run
    // by the signal finds the queue already without this gate.
    const auto gate = m_held.front();
    m_held.pop_front();
    gate->open = true;
    Q_EMIT gate->signal.settled();
    return true;
}

QCoro::Task<> MemorySessionStore::admit(Kind kind)
{
    // Read once on entry, so a later setBehaviour() does not change an operation already held.
    const Behaviour behaviour = m_behaviour.value(kind, Behaviour::Answer);
    if (behaviour == Behaviour::Hold) {
        auto gate = std::make_shared<Gate>();
        m_held.push_back(gate);
        co_await qCoro(&gate->signal, &PendingNotifier::settled);
    }
    if (behaviour == Behaviour::Fail)
        throw SessionStoreError(QStringLiteral("falha simulada do cofre"));
}

QCoro::Task<std::optional<QString>> MemorySessionStore::readNow(QString key)
{
    log.append(QStringLiteral("read ") + key);
    co_await admit(Kind::Read);
    if (!entries.contains(key))
        co_return std::nullopt;
    co_return entries.value(key);
}

QCoro::Task<> MemorySessionStore::writeNow(QString key, QString value)
{
    log.append(QStringLiteral("write ") + key);
    co_await admit(Kind::Write);
    entries.insert(key, value);
}

QCoro::Task<> MemorySessionStore::deleteAllNow()
{
    log.append(QStringLiteral("deleteAll"));
    co_await admit(Kind::DeleteAll);
    entries.clear();
}

} // namespace velira
