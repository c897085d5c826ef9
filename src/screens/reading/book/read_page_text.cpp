/*
 * Turns the engine's text of one page into lines with boxes, and these into a PageText. The text
 * is split at its line ends, the offset of each line being noted; the engine is then asked for the
 * boxes of those ranges in short holds of its lock. The lines are last put in reading order and
 * given to pageTextOf() with a way to measure characters.
 */
#include "read_page_text.h"

#include "engine_sharing.h"
#include "open_book.h"

#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QPdfSelection>

namespace velira {

PageText readPageText(OpenBook &book, int page, const std::atomic_bool &stop)
{
    QPdfDocument &document = *book.document();
    const QString all = book.textOf(page);
    // The engine ends lines with "\r\n"; a screen reader expects "\n".
    QList<PageTextLine> lines;
    // Offsets count in the engine's own text, line ends included, as getSelectionAtIndex() is
    // asked by them.
    QList<int> starts;
    for (qsizetype at = 0; at <= all.size();) {
        qsizetype end = at;
        while (end < all.size() && all.at(end) != u'\r' && all.at(end) != u'\n')
            ++end;
        lines.append({ all.mid(at, end - at), {} });
        starts.append(int(at));
        // "\r\n" is one line end: in "ab\r\ncd" the lines start at 0 and 4.
        if (end < all.size() && all.at(end) == u'\r' && end + 1 < all.size() && all.at(end + 1) == u'\n')
            ++end;
        at = end + 1;
    }
    while (!lines.isEmpty() && lines.constLast().text.isEmpty()) {
        lines.removeLast();
        starts.removeLast();
    }
    // A box a line: a box a character would be one engine call each, and
    // each call reads the whole page again.
    EngineSharing sharing;
    QElapsedTimer held;
    for (qsizetype line = 0; line < lines.size() && !stop;) {
        {
            const QMutexLocker hold(&book.engine());
            held.start();
            // `line` outlives the hold, so the next one goes on where this one ended.
            for (; line < lines.size() && held.elapsed() < EngineSharing::holdMs; ++line) {
                const int length = int(lines.at(line).text.size());
                if (length == 0)
                    continue;
                for (const QPolygonF &run :
                     document.getSelectionAtIndex(page, starts.at(line), length).bounds())
                    lines[line].runs.append(run.boundingRect());
            }
        }
        sharing.afterHold();
    }
    // A page with only some of its boxes is thrown away.
    if (stop)
        return {};
    const QFontMetricsF metrics(QFont(QStringLiteral("Sans Serif"), 12));
    return pageTextOf(inReadingOrder(std::move(lines)),
                      [&metrics](QChar c) { return metrics.horizontalAdvance(c); });
}

} // namespace velira
