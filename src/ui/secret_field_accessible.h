#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace velira {

// A secret field as a screen reader meets it: a password field whose text
// is one bullet per character, shown on screen or not. The caret and the
// selection are the field's own, so moving through it still works.
class SecretFieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    static constexpr QChar bullet { 0x2022 };

    explicit SecretFieldAccessible(QLineEdit *field);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QLineEdit *field() const;
};

} // namespace velira
