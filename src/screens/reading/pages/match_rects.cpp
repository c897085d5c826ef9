#include "match_rects.h"

#include <algorithm>

namespace velira {

namespace {

// Two boxes lie on one line when each one's middle height lies within the
// other: letters of one line differ in height, never by that much.
bool onOneLine(const QRectF &line, const QRectF &box)
{
    const qreal lineMiddle = line.center().y();
    const qreal boxMiddle = box.center().y();
    return (boxMiddle >= line.top() && boxMiddle <= line.bottom())
        || (lineMiddle >= box.top() && lineMiddle <= box.bottom());
}

} // namespace

QList<QRectF> matchRects(const QList<QRectF> &boxes, TextMatch match)
{
    QList<QRectF> rects;
    const int from = std::max(0, match.from);
    const int to = std::min(int(boxes.size()), match.to);
    for (int at = from; at < to; ++at) {
        const QRectF &box = boxes.at(at);
        if (box.isEmpty())
            continue;
        if (!rects.isEmpty() && onOneLine(rects.constLast(), box))
            rects.last() = rects.constLast().united(box);
        else
            rects.append(box);
    }
    return rects;
}

} // namespace velira
