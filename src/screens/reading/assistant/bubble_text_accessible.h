#pragma once

#include <QAccessibleWidget>
#include <QList>
#include <QRect>

class QLabel;

namespace velira {

// The lines a bubble's text is shown in: where each begins in the text and
// the box it takes in the label.
struct ShownLines
{
    QList<int> starts;
    QList<QRect> boxes;
    QList<QList<qreal>> edges; // x of each character's left edge, per line
};

ShownLines shownLines(const QLabel *label);

// A bubble's words as a screen reader reads a document: read-only text
// with a caret (the bubble's own), read by character, word and line.
class BubbleTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit BubbleTextAccessible(QLabel *label);

    // The factory that gives every bubble's text this interface.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(QAccessible::Text kind) const override;
    QString text(int startOffset, int endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QLabel *label() const;
    QString plain() const;
    // The line holding `offset` as [start, end).
    void lineAround(int offset, int *startOffset, int *endOffset) const;
};

} // namespace velira
