/*
 * Turns a key sequence into Portuguese text. Each combination is built on its own, modifiers first
 * and then the key, with a fixed table of names consulted before Qt's; an empty sequence gives an
 * empty string.
 */
#include "key_names.h"

#include <QStringList>

namespace velira {

namespace {

// The key alone, without its modifiers; empty where Qt's own name is the one.
QString ownName(int key)
{
    switch (key) {
    case Qt::Key_Right:
        return QStringLiteral("Seta para a direita");
    case Qt::Key_Left:
        return QStringLiteral("Seta para a esquerda");
    case Qt::Key_Up:
        return QStringLiteral("Seta para cima");
    case Qt::Key_Down:
        return QStringLiteral("Seta para baixo");
    case Qt::Key_PageDown:
        return QStringLiteral("Page Down");
    case Qt::Key_PageUp:
        return QStringLiteral("Page Up");
    case Qt::Key_Space:
        return QStringLiteral("Barra de espaço");
    case Qt::Key_Home:
        return QStringLiteral("Home");
    case Qt::Key_End:
        return QStringLiteral("End");
    case Qt::Key_Escape:
        return QStringLiteral("Esc");
    // The main Enter key and the keypad's have separate codes in Qt but share one name here.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("Enter");
    case Qt::Key_Tab:
        return QStringLiteral("Tab");
    case Qt::Key_Backspace:
        return QStringLiteral("Backspace");
    case Qt::Key_Delete:
        return QStringLiteral("Delete");
    case Qt::Key_Insert:
        return QStringLiteral("Insert");
    default:
        return {};
    }
}

QString combinationName(QKeyCombination combination)
{
    // In the order Windows writes them.
    QString name;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::MetaModifier)
        name += QStringLiteral("Win+");
    if (modifiers & Qt::ControlModifier)
        name += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier)
        name += QStringLiteral("Alt+");
    if (modifiers & Qt::ShiftModifier)
        name += QStringLiteral("Shift+");
    const int key = int(combination.key());
    const QString own = ownName(key);
    // With Ctrl and the plus key, the name is already "Ctrl+" and the table has no entry, so Qt's
    // "+" completes "Ctrl++"; Shift and Space take the table's name instead, giving "Shift+Barra
    // de espaço". PortableText keeps Qt's part the same whatever the system language.
    name += own.isEmpty() ? QKeySequence(key).toString(QKeySequence::PortableText) : own;
    return name;
}

} // namespace

QString keyName(const QKeySequence &keys)
{
    QStringList names;
    for (int i = 0; i < keys.count(); ++i)
        names.append(combinationName(keys[i]));
    return names.join(QStringLiteral(", "));
}

} // namespace velira
