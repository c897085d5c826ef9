/*
 * Takes chosen key presses from one widget before it handles them and sends copies to another. The
 * filter is a child of the source and holds the target weakly, so either widget may go first.
 */
#include "key_forwarding.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace velira {

namespace {

class KeyForwarder : public QObject
{
public:
    KeyForwarder(QWidget *from, QWidget *to, const QList<Qt::Key> &keys)
        : QObject(from)
        , m_to(to)
        , m_keys(keys)
    {
        from->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_to)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift and the keypad flag pass, so Shift+Page Down still goes across with its modifiers.
        if (!m_keys.contains(Qt::Key(key->key())) || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       ushort(key->count()));
        QCoreApplication::sendEvent(m_to, &copy);
        // Consumed even if the target ignored the copy.
        return true;
    }

private:
    QPointer<QWidget> m_to;
    QList<Qt::Key> m_keys;
};

} // namespace

void forwardKeys(QWidget *from, QWidget *to, const QList<Qt::Key> &keys)
{
    new KeyForwarder(from, to, keys);
}

} // namespace velira
