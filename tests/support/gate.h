#pragma once

#include <QObject>

#include <QCoroSignal> // tests wait for it with qCoro(gate, &Gate::opened)

namespace velira {

// A switch the test flips by hand, so asynchronous work ends exactly when
// the test says, without timers.
class Gate : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    void open() { Q_EMIT opened(); }

Q_SIGNALS:
    void opened();
};

} // namespace velira
