#include "book_search.h"

#include "book_work.h"
#include "open_book.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPdfSelection>

namespace velira {

namespace {

// Every place of `text` on `page`, with the rectangles the engine gives.
QList<PageMark> findOnPage(QPdfDocument *document, int page, const QString &text)
{
    QList<PageMark> found;
    const QString pageText = document->getAllText(page).text();
    for (qsizetype at = pageText.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
         at = pageText.indexOf(text, at + text.size(), Qt::CaseInsensitive)) {
        const QPdfSelection place = document->getSelectionAtIndex(page, int(at), int(text.size()));
        PageMark mark;
        mark.page = page;
        for (const QPolygonF &shape : place.bounds())
            mark.rects.append(shape.boundingRect());
        if (!mark.rects.isEmpty())
            found.append(mark);
    }
    if (!found.isEmpty()) {
        QList<QRectF> words;
        for (const PageMark &mark : std::as_const(found))
            words += mark.rects;
        const int turn = findPageTurn(*document, page, words);
        for (PageMark &mark : found)
            mark.turn = turn;
    }
    return found;
}

} // namespace

BookSearch::BookSearch(QObject *parent)
    : QObject(parent)
{
}

BookSearch::~BookSearch()
{
    cancel();
}

void BookSearch::setBook(std::shared_ptr<OpenBook> book, int pageCount)
{
    clear();
    m_book = std::move(book);
    m_pageCount = m_book ? pageCount : 0;
}

void BookSearch::cancel()
{
    if (m_stop)
        *m_stop = true;
    m_stop.reset();
}

void BookSearch::clear()
{
    cancel();
    m_text.clear();
    m_hits.clear();
    m_current = -1;
    m_searched = 0;
    m_waiting = 0;
    Q_EMIT changed();
}

void BookSearch::setText(const QString &text, int fromPage)
{
    clear();
    m_text = text.simplified();
    if (m_text.isEmpty() || !m_book || m_pageCount == 0) {
        m_searched = m_pageCount;
        Q_EMIT changed();
        return;
    }
    m_fromPage = std::clamp(fromPage, 0, m_pageCount - 1);
    m_stop = newStopFlag();
    runOnBook<QList<PageHits>>(
        m_book, m_book->textWorker(), this, m_stop,
        [text = m_text, from = m_fromPage, count = m_pageCount](OpenBook &book, const std::atomic_bool &stop,
                                                               const auto &send) {
            // Pages go to the user-interface thread a frame's worth at a
            // time: one message per page would keep it busy redrawing the
            // count.
            QList<PageHits> batch;
            QElapsedTimer sent;
            sent.start();
            for (int i = 0; i < count && !stop; ++i) {
                const int page = (from + i) % count;
                QList<PageMark> found;
                {
                    const QMutexLocker lock(&book.engine());
                    found = findOnPage(book.document(), page, text);
                }
                batch.append({ page, std::move(found) });
                if (sent.elapsed() < batchMs && i + 1 < count)
                    continue;
                send(std::exchange(batch, {}));
                sent.restart();
            }
        },
        [this](QList<PageHits> pages) { addPages(std::move(pages)); });
    Q_EMIT changed();
}

void BookSearch::addPages(QList<PageHits> pages)
{
    for (const auto &[page, found] : std::as_const(pages)) {
        ++m_searched;
        if (found.isEmpty())
            continue;
        const auto at = std::upper_bound(m_hits.begin(), m_hits.end(), page,
                                         [](int p, const PageMark &hit) { return p < hit.page; });
        const int index = int(at - m_hits.begin());
        m_hits.insert(index, found.size(), PageMark());
        std::copy(found.begin(), found.end(), m_hits.begin() + index);
        if (m_current >= index)
            m_current += int(found.size());
    }
    if (m_waiting != 0) {
        const int direction = m_waiting;
        m_waiting = 0;
        const Step result = step(direction, m_waitingFrom);
        if (result != Step::Waiting)
            Q_EMIT stepped(result, direction);
    }
    Q_EMIT changed();
}

QList<PageMark> BookSearch::marks() const
{
    QList<PageMark> marks = m_hits;
    if (m_current >= 0 && m_current < marks.size())
        marks[m_current].style = MarkStyle::CurrentHit;
    return marks;
}

BookSearch::Step BookSearch::step(int direction, int readPage)
{
    const int count = int(m_hits.size());
    int next = -1;
    if (m_current >= 0 && m_hits.at(m_current).page == readPage) {
        next = m_current + direction;
    } else if (direction > 0) {
        const auto at = std::lower_bound(m_hits.cbegin(), m_hits.cend(), readPage,
                                         [](const PageMark &hit, int p) { return hit.page < p; });
        next = int(at - m_hits.cbegin());
    } else {
        const auto at = std::upper_bound(m_hits.cbegin(), m_hits.cend(), readPage,
                                         [](int p, const PageMark &hit) { return p < hit.page; });
        next = int(at - m_hits.cbegin()) - 1;
    }
    bool wrapped = false;
    if (next < 0 || next >= count) {
        // The pages on the way may not have been read yet.
        if (!isComplete()) {
            m_waiting = direction;
            m_waitingFrom = readPage;
            return Step::Waiting;
        }
        if (count == 0)
            return Step::Nothing;
        next = direction > 0 ? 0 : count - 1;
        wrapped = true;
    }
    m_current = next;
    Q_EMIT changed();
    return wrapped ? Step::Wrapped : Step::Moved;
}

} // namespace velira
