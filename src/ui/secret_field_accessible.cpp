/*
 * Answers a screen reader's questions about a line edit with the real length, caret and selection,
 * but with bullets where the characters would be. The content is read just for its size, so an
 * offset into the bullets is the same offset in the field. Caret and selection calls go straight
 * to the QLineEdit, and no state is kept here.
 */
#include "secret_field_accessible.h"

#include <QLineEdit>

namespace velira {

SecretFieldAccessible::SecretFieldAccessible(QLineEdit *field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{
}

QLineEdit *SecretFieldAccessible::field() const
{
    return static_cast<QLineEdit *>(widget());
}

void *SecretFieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The text interface is the second base class, so the pointer has to be converted before it
    // goes out as void*.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State SecretFieldAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    // Set whatever the echo mode, so the field stays a password field while its text is shown.
    state.passwordEdit = true;
    state.readOnly = field()->isReadOnly();
    return state;
}

QString SecretFieldAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return QString(field()->text().size(), bullet);
    return QAccessibleWidget::text(kind);
}

void SecretFieldAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !field()->hasSelectedText())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = field()->selectionEnd();
}

int SecretFieldAccessible::selectionCount() const
{
    return field()->hasSelectedText() ? 1 : 0;
}

void SecretFieldAccessible::addSelection(int startOffset, int endOffset)
{
    // A line edit has one selection at most, so adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

void SecretFieldAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->deselect();
}

void SecretFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // QLineEdit takes a length, not an end: offsets 2 to 5 become start 2, length 3.
    if (selectionIndex == 0)
        field()->setSelection(startOffset, endOffset - startOffset);
}

int SecretFieldAccessible::cursorPosition() const
{
    return field()->cursorPosition();
}

void SecretFieldAccessible::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

QString SecretFieldAccessible::text(int startOffset, int endOffset) const
{
    const int count = characterCount();
    // A negative end means the whole rest: with 8 characters, (3, -1) gives 5 bullets, and (6, 20)
    // is cut to 2.
    startOffset = qBound(0, startOffset, count);
    endOffset = endOffset < 0 ? count : qBound(startOffset, endOffset, count);
    return QString(endOffset - startOffset, bullet);
}

int SecretFieldAccessible::characterCount() const
{
    return int(field()->text().size());
}

QRect SecretFieldAccessible::characterRect(int) const
{
    return {};
}

int SecretFieldAccessible::offsetAtPoint(const QPoint &) const
{
    return -1;
}

void SecretFieldAccessible::scrollToSubstring(int, int) { }

QString SecretFieldAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    return {};
}

} // namespace velira
