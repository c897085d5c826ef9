/*
 * Presents the page view to screen readers as a read-only document whose text is the one its
 * model's PageReading holds. Questions from Qt reach an interface object made by the factory
 * below, which answers from the reading; character boxes pass through the view's own mark geometry
 * to become screen rectangles. News travels the other way, as signals of the reading are turned
 * into accessibility events on the view. PageView's constructor installs the factory, and its
 * setModel() connects the signals for the reading of the model it is given.
 */
#include "page_view_accessible.h"

#include "page_view.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/page_reading.h"
#include "ui/announcer.h"

#include <memory>
#include <mutex>

namespace velira {

namespace {

// Qt asks with the class name from the meta-object, hence the namespace in the comparison. Null
// means this factory has no answer, and Qt goes on to other factories and base class names.
QAccessibleInterface *pageViewAccessible(const QString &className, QObject *object)
{
    // Asked before the scroll area's name, so this one answers for the view.
    if (className == QLatin1String("velira::PageView")) {
        if (auto *view = qobject_cast<PageView *>(object))
            return new PageViewAccessible(view);
    }
    return nullptr;
}

// `unit` runs from its first offset up to, not including, its second: (4, 9) gives the five
// characters from 4. A negative start stands for no unit; the text is then empty and the offsets
// are handed on as they came.
QString unitText(const PageText &page, std::pair<int, int> unit, int *startOffset, int *endOffset)
{
    *startOffset = unit.first;
    *endOffset = unit.second;
    if (unit.first < 0)
        return {};
    return page.text.mid(unit.first, unit.second - unit.first);
}

} // namespace

PageViewAccessible::PageViewAccessible(PageView *view)
    : ScrollAreaAccessible(view)
{
}

// The cast holds because the constructor accepts nothing but a PageView.
PageView *PageViewAccessible::view() const
{
    return static_cast<PageView *>(widget());
}

// Text, caret, selection and name are all reached through here, so want() has been called on the
// reading before any of them is looked at.
PageReading &PageViewAccessible::reading() const
{
    PageReading &reading = *view()->model()->reading();
    reading.want();
    return reading;
}

QAccessible::Role PageViewAccessible::role() const
{
    return QAccessible::Document;
}

// Read-only and selectable together: the text can be marked and walked through with a caret, but
// not edited.
QAccessible::State PageViewAccessible::state() const
{
    QAccessible::State state = ScrollAreaAccessible::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
}

QString PageViewAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        // An empty name falls back to the scroll area's own text, while a description is returned
        // even when empty.
        if (const QString name = reading().name(); !name.isEmpty())
            return name;
        break;
    case QAccessible::Description:
        return reading().description();
    default:
        break;
    }
    return ScrollAreaAccessible::text(t);
}

void *PageViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast comes before the conversion to void*: the text interface is a base with an address
    // of its own, which may differ from `this`.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return ScrollAreaAccessible::interface_cast(type);
}

void PageViewAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    const auto &selections = reading().selections();
    // An index out of range yields the empty range 0 to 0.
    const bool there = selectionIndex >= 0 && selectionIndex < selections.size();
    *startOffset = there ? selections.at(selectionIndex).first : 0;
    *endOffset = there ? selections.at(selectionIndex).second : 0;
}

int PageViewAccessible::selectionCount() const
{
    return int(reading().selections().size());
}

void PageViewAccessible::addSelection(int startOffset, int endOffset)
{
    reading().addSelection(startOffset, endOffset);
}

void PageViewAccessible::removeSelection(int selectionIndex)
{
    reading().removeSelection(selectionIndex);
}

void PageViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    reading().setSelection(selectionIndex, startOffset, endOffset);
}

int PageViewAccessible::cursorPosition() const
{
    return reading().caret();
}

void PageViewAccessible::setCursorPosition(int position)
{
    reading().setCaret(position);
}

QString PageViewAccessible::text(int startOffset, int endOffset) const
{
    const QString &all = reading().text().text;
    // Any pair of offsets is made a valid range, a negative end meaning the end of the text. With
    // ten characters, (3, -1) gives 3 to 10, and (8, 5) gives nothing, as the end is raised to 8.
    startOffset = std::clamp(startOffset, 0, int(all.size()));
    endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

QString PageViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int *startOffset, int *endOffset) const
{
    const PageText &page = reading().text();
    return unitText(page, pageTextUnitBefore(page, offset, boundaryType), startOffset, endOffset);
}

QString PageViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int *startOffset, int *endOffset) const
{
    const PageText &page = reading().text();
    return unitText(page, pageTextUnitAfter(page, offset, boundaryType), startOffset, endOffset);
}

QString PageViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int *startOffset, int *endOffset) const
{
    const PageText &page = reading().text();
    return unitText(page, pageTextUnit(page, offset, boundaryType), startOffset, endOffset);
}

int PageViewAccessible::characterCount() const
{
    return int(reading().text().text.size());
}

// The box is wrapped in a mark of one rectangle so that the view places it exactly as it places
// marks, with the page's rotation, zoom and scroll applied.
QRect PageViewAccessible::characterRect(int offset) const
{
    const PageReading &read = reading();
    const QList<QRectF> &boxes = read.text().boxes;
    // The offset just past the last character, where a caret may stand, has no box and gets an
    // empty rectangle.
    if (offset < 0 || offset >= boxes.size() || boxes.at(offset).isNull())
        return {};
    PageMark mark;
    mark.page = read.page();
    mark.rects = { boxes.at(offset) };
    mark.rotation = view()->model()->pageRotation(read.page()).value_or(0);
    const QRect inView = view()->markRectInView(mark);
    return QRect(view()->viewport()->mapToGlobal(inView.topLeft()), inView.size());
}

int PageViewAccessible::offsetAtPoint(const QPoint &point) const
{
    const PageReading &read = reading();
    const QList<QRectF> &boxes = read.text().boxes;
    PageMark mark;
    mark.page = read.page();
    mark.rotation = view()->model()->pageRotation(read.page()).value_or(0);
    // The point is brought into the viewport once, instead of taking each box out to the screen.
    const QPoint inView = view()->viewport()->mapFromGlobal(point);
    // Where boxes overlap, the lowest offset wins; a point on no character gives -1.
    for (qsizetype at = 0; at < boxes.size(); ++at) {
        if (boxes.at(at).isEmpty())
            continue;
        mark.rects = { boxes.at(at) };
        if (view()->markRectInView(mark).contains(inView))
            return int(at);
    }
    return -1;
}

void PageViewAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    const PageReading &read = reading();
    const QList<QRectF> &boxes = read.text().boxes;
    PageMark mark;
    mark.page = read.page();
    mark.rotation = view()->model()->pageRotation(read.page()).value_or(0);
    // The end is exclusive and both ends are held to the boxes there are: with five boxes, (-2, 9)
    // visits 0 to 4.
    for (int at = std::max(0, startIndex); at < endIndex && at < boxes.size(); ++at) {
        if (!boxes.at(at).isEmpty())
            mark.rects.append(boxes.at(at));
    }
    // A range without a single visible box leaves the view where it is.
    if (!mark.rects.isEmpty())
        view()->reveal(mark);
}

// The whole text is reported as one run without attributes, stretched to `offset` when that lies
// beyond the end.
QString PageViewAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = std::max(offset, characterCount());
    return {};
}

void installPageViewAccessible()
{
    // Each PageView constructed calls this, yet the factory is registered once per process.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(pageViewAccessible); });
}

// `view` is the context of every connection, so they end with whichever of the two objects goes
// first.
void tellAccessibility(PageView *view, PageReading *reading)
{
    QObject::connect(reading, &PageReading::textChanged, view,
                     [view](const QString &before, const QString &after) {
                         // The change is told as a replacement from offset 0 of the whole old text
                         // by the new.
                         QAccessibleTextUpdateEvent event(view, 0, before, after);
                         QAccessible::updateAccessibility(&event);
                     });
    QObject::connect(reading, &PageReading::caretMoved, view, [view](int offset) {
        QAccessibleTextCursorEvent event(view, offset);
        QAccessible::updateAccessibility(&event);
    });
    QObject::connect(reading, &PageReading::selectionChanged, view, [view, reading] {
        const auto &selections = reading->selections();
        // The event carries one range, so only the first selection is told; 0 to 0 says there is
        // none.
        const std::pair<int, int> first = selections.isEmpty() ? std::pair(0, 0) : selections.constFirst();
        QAccessibleTextSelectionEvent event(view, first.first, first.second);
        QAccessible::updateAccessibility(&event);
    });
    // `was` holds the page of the last name change. It is shared because a lambda's captures are
    // const, while the number pointed to can still be changed.
    QObject::connect(reading, &PageReading::nameChanged, view, [view, reading, was = std::make_shared<int>(-1)] {
        QAccessibleEvent event(view, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
        // A screen reader does not say the focused page's new name on its
        // own: a page turned under the focus is said ("Página 3 de 8").
        const int before = std::exchange(*was, reading->page());
        // The first page to arrive is not announced, since `was` starts at -1, nor is a new name
        // for the same page. Going from page 2 to 3 is, if the view has the focus; without it the
        // page is still remembered.
        if (before >= 0 && reading->page() >= 0 && before != reading->page() && view->hasFocus())
            announce(view, reading->name());
    });
    QObject::connect(reading, &PageReading::descriptionChanged, view, [view] {
        QAccessibleEvent event(view, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    });
}

} // namespace velira
