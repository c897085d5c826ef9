/*
 * Gives screen readers a text interface for the label inside a conversation bubble. A factory
 * hands out the interface for such labels, and the text and selection are read from the label
 * while the caret is kept by the bubble. Questions about lines and positions on the screen are
 * answered by laying the text out again in the label's font and width. Offsets are UTF-16
 * positions in the whole text, with each line break counting as one.
 */
#include "bubble_text_accessible.h"

#include "assistant_bubble.h"

#include <QLabel>
#include <QTextLayout>

#include <algorithm>
#include <mutex>

namespace velira {

namespace {

// Returning nullptr leaves the object to Qt's other factories, so labels elsewhere keep their
// usual interface. Qt's accessibility cache owns the interface returned.
QAccessibleInterface *bubbleTextAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String("QLabel") || !object || !object->isWidgetType())
        return nullptr;
    // The bubble's one label is its text (asked for while it is being made,
    // before the bubble holds it).
    if (!qobject_cast<AssistantBubble *>(object->parent()))
        return nullptr;
    return new BubbleTextAccessible(static_cast<QLabel *>(object));
}

} // namespace

// Rebuilds the wrapping with QTextLayout, as QLabel does not expose its own. The three lists run
// in parallel, one entry per shown line: the offset of its first character, its box, and the x of
// each caret position, the last two in label coordinates. Nothing is cached, so each call follows
// the current text, font and width at the cost of a full layout.
ShownLines shownLines(const QLabel *label)
{
    ShownLines lines;
    const QString text = label->text();
    const QRect area = label->contentsRect();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Each paragraph wraps on its own; its line break ends its last line.
    qreal y = 0;
    int paragraphStart = 0;
    // Splitting an empty text still gives one empty paragraph, so the lists hold at least one
    // entry; lineAround() indexes them without a check and depends on that.
    for (const QString &paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, label->font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // At least 1 pixel, so a label that has no width yet still gets its lines.
            line.setLineWidth(std::max(1, area.width()));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            lines.starts << paragraphStart + line.textStart();
            lines.boxes << line.rect().toAlignedRect().translated(area.topLeft());
            QList<qreal> edges;
            // The end is included: a line of n characters has n + 1 edges, and character k lies
            // between edges k and k + 1.
            for (int at = line.textStart(); at <= line.textStart() + line.textLength(); ++at)
                edges << line.cursorToX(at) + area.left();
            lines.edges << edges;
        }
        // A paragraph without a laid-out line gets a box of no width and one edge, so the caret
        // can still be placed there.
        if (layout.lineCount() == 0) {
            const qreal height = label->fontMetrics().height();
            lines.starts << paragraphStart;
            lines.boxes << QRect(QPoint(area.left(), area.top() + int(y)), QSize(0, int(height)));
            lines.edges << QList<qreal> { qreal(area.left()) };
            y += height;
        }
        // The extra 1 is the line break that split() removed: in "ab\ncd" the second paragraph
        // starts at 2 + 1 = 3.
        paragraphStart += int(paragraph.size()) + 1;
    }
    return lines;
}

BubbleTextAccessible::BubbleTextAccessible(QLabel *label)
    : QAccessibleWidget(label, QAccessible::EditableText)
{
}

// Must run before a bubble's label is first asked for its interface, since Qt keeps the one it
// created for an object. Repeated calls register nothing more.
void BubbleTextAccessible::install()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(bubbleTextAccessible); });
}

QLabel *BubbleTextAccessible::label() const
{
    return static_cast<QLabel *>(widget());
}

QString BubbleTextAccessible::plain() const
{
    return label()->text();
}

void *BubbleTextAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The caller casts the void pointer straight to the text interface, so it must be converted to
    // that base first; with several bases the addresses can differ.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State BubbleTextAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString BubbleTextAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return plain();
    return QAccessibleWidget::text(kind);
}

void BubbleTextAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // A label has at most one selection, numbered 0. Any other index, or no selection, reports the
    // empty range 0 to 0.
    if (selectionIndex != 0 || !label()->hasSelectedText())
        return;
    *startOffset = label()->selectionStart();
    *endOffset = *startOffset + int(label()->selectedText().size());
}

int BubbleTextAccessible::selectionCount() const
{
    return label()->hasSelectedText() ? 1 : 0;
}

// With a single selection to hold, adding one replaces the current one.
void BubbleTextAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void BubbleTextAccessible::removeSelection(int selectionIndex)
{
    // A selection of length 0 at the caret clears the highlight.
    if (selectionIndex == 0)
        label()->setSelection(cursorPosition(), 0);
}

void BubbleTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // QLabel takes a length, not an end: offsets 3 and 8 become a start of 3 and a length of 5.
    if (selectionIndex == 0)
        label()->setSelection(startOffset, endOffset - startOffset);
}

int BubbleTextAccessible::cursorPosition() const
{
    const auto *bubble = qobject_cast<const AssistantBubble *>(label()->parent());
    return bubble ? bubble->caret() : 0;
}

void BubbleTextAccessible::setCursorPosition(int position)
{
    if (auto *bubble = qobject_cast<AssistantBubble *>(label()->parent()))
        bubble->setCaret(position);
}

QString BubbleTextAccessible::text(int startOffset, int endOffset) const
{
    const QString all = plain();
    startOffset = std::clamp(startOffset, 0, int(all.size()));
    // A negative end means the end of the text. The start is clamped first because it is the lower
    // bound here, so an end before the start gives an empty string.
    endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

void BubbleTextAccessible::lineAround(int offset, int *startOffset, int *endOffset) const
{
    const ShownLines lines = shownLines(label());
    const int size = characterCount();
    offset = std::clamp(offset, 0, size);
    qsizetype line
        = std::upper_bound(lines.starts.cbegin(), lines.starts.cend(), offset) - lines.starts.cbegin() - 1;
    line = std::max<qsizetype>(0, line);
    *startOffset = lines.starts[line];
    *endOffset = line + 1 < lines.starts.size() ? lines.starts[line + 1] : size;
}

QString BubbleTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int *startOffset, int *endOffset) const
{
    // Characters, words and the other units are left to Qt's default, which works from text() and
    // characterCount().
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    lineAround(offset, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString BubbleTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                               int *startOffset, int *endOffset) const
{
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
    int start = 0;
    int end = 0;
    lineAround(offset, &start, &end);
    // Nothing comes before the first line, which is reported as -1 for both offsets.
    if (start == 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // One before the start is the last position of the previous line, be it a line break or a
    // wrapped character.
    lineAround(start - 1, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString BubbleTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                              int *startOffset, int *endOffset) const
{
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
    int start = 0;
    int end = 0;
    lineAround(offset, &start, &end);
    if (end >= characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The end of a line is excluded from it, so it is the first offset of the next.
    lineAround(end, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

int BubbleTextAccessible::characterCount() const
{
    return int(plain().size());
}

QRect BubbleTextAccessible::characterRect(int offset) const
{
    const ShownLines lines = shownLines(label());
    // Searched from the last line back, so the first start not above the offset is the right line.
    // A negative offset matches none and gives an empty rectangle.
    for (qsizetype i = lines.starts.size() - 1; i >= 0; --i) {
        if (offset < lines.starts[i])
            continue;
        const QList<qreal> &edges = lines.edges[i];
        // The offset of a line break, or one past the end, stops at the last edge. In "ab\ncd",
        // offset 2 gives edge 2 with no edge after it, so the rectangle is 1 pixel wide.
        const qsizetype at = std::min<qsizetype>(offset - lines.starts[i], edges.size() - 1);
        const qreal left = edges[at];
        const qreal right = at + 1 < edges.size() ? edges[at + 1] : left;
        const QRect box = lines.boxes[i];
        const QRect local(int(left), box.top(), std::max(1, int(right - left)), box.height());
        return QRect(label()->mapToGlobal(local.topLeft()), local.size());
    }
    return {};
}

int BubbleTextAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = label()->mapFromGlobal(point);
    const ShownLines lines = shownLines(label());
    // The height picks the line, then the first right edge beyond the point picks the character. A
    // point left of the line gives its first character, one to the right gives the offset after
    // its last, and one above or below the text gives -1.
    for (qsizetype i = 0; i < lines.starts.size(); ++i) {
        if (local.y() < lines.boxes[i].top() || local.y() > lines.boxes[i].bottom())
            continue;
        const QList<qreal> &edges = lines.edges[i];
        for (qsizetype at = 0; at + 1 < edges.size(); ++at) {
            if (local.x() < edges[at + 1])
                return lines.starts[i] + int(at);
        }
        return lines.starts[i] + int(edges.size()) - 1;
    }
    return -1;
}

void BubbleTextAccessible::scrollToSubstring(int, int) { }

QString BubbleTextAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    return {};
}

} // namespace velira
