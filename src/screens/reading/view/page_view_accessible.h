#pragma once

#include "ui/scroll_area_accessible.h"

namespace velira {

class PageReading;
class PageView;

// What assistive technology sees of the page view: a read-only document
// named "Página N de M" whose text is the page being read (the book
// model's PageReading),
// with the places of its characters on screen, so screen readers read it
// with their own voice and braille and magnifiers follow the caret.
// Nothing here copies: there is no editable-text interface, whose copy a
// screen reader could ask for.
class PageViewAccessible : public ScrollAreaAccessible, public QAccessibleTextInterface
{
public:
    explicit PageViewAccessible(PageView *view);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    PageView *view() const;
    // The reading, asked to take the text from now on.
    PageReading &reading() const;
};

// Makes every PageView use PageViewAccessible. Once per process; the later
// calls do nothing.
void installPageViewAccessible();

// Tells assistive technology what changes in `reading`, shown by `view`:
// its text, caret, selection, name and description.
void tellAccessibility(PageView *view, PageReading *reading);

} // namespace velira
