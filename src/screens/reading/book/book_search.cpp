#include "book_search.h"

#include "book_work.h"
#include "engine_sharing.h"
#include "open_book.h"
#include "screens/reading/pages/match_rects.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QPdfSelection>

#include <algorithm>
#include <utility>

namespace velira {

// One search's work on the book, carried from one job of the worker to the
// next: the user-interface thread only touches what the mutex guards.
struct BookSearch::Run
{
    QString text;
    SearchOptions options;
    int from = 0;
    int pageCount = 0;

    QMutex mutex;
    // Pages whose hits are to be located first; a job runs while `working`.
    QList<int> wanted;
    bool working = true;

    // The worker's own.
    int read = 0; // pages read, from `from` on
    QHash<int, QList<TextMatch>> unlocated; // page: its hits not located yet, in its text
    EngineSharing engineSharing;

    bool isRead(int page) const { return (page - from + pageCount) % pageCount < read; }
};

namespace {

// The hits of the search in `page`'s text, in order, with their lines of
// context. The text is folded and compared with the engine free.
QList<TextMatch> findInText(BookSearch::Run &run, OpenBook &book, int page, QList<SearchResult> &results)
{
    const QString pageText = book.textOf(page);
    run.engineSharing.afterHold();
    const QList<TextMatch> found
        = findMatches(foldPageText(pageText, run.options.exactAccents), run.text, run.options);
    results = searchResultsOf(page, pageText, found);
    return found;
}

// Locates the next hits of `page` for as long as the engine may be held at
// once. The engine answers one hit at a time, a few milliseconds each on a
// page full of text; QPdfSearchModel, the one call that answers a page's hits
// together, holds QtPdf's own lock for the whole page (about 100 ms on a page
// set close), which would stall drawing just the same.
void locateSome(BookSearch::Run &run, OpenBook &book, int page, BookSearch::News &news)
{
    QList<TextMatch> &places = run.unlocated[page];
    BookSearch::Located located;
    located.page = page;
    {
        const QMutexLocker lock(&book.engine());
        QElapsedTimer held;
        held.start();
        qint64 longest = 0;
        qsizetype done = 0;
        while (done < places.size()) {
            const qint64 before = held.nsecsElapsed();
            const TextMatch match = places.at(done);
            const QPdfSelection place
                = book.document()->getSelectionAtIndex(page, match.from, match.to - match.from);
            ++done;
            QList<QRectF> boxes;
            for (const QPolygonF &shape : place.bounds())
                boxes.append(shape.boundingRect());
            PageMark mark;
            mark.page = page;
            // The engine's boxes may be a letter each: one mark a line.
            mark.rects = matchRects(boxes, { 0, int(boxes.size()) });
            located.marks.append(mark);
            longest = std::max(longest, held.nsecsElapsed() - before);
            if (held.nsecsElapsed() + longest > qint64(EngineSharing::holdMs) * 1000000)
                break;
        }
        places.remove(0, done);
    }
    run.engineSharing.afterHold();
    int rotation = 0;
    if (const std::optional<int> known = book.knownRotation(page)) {
        rotation = *known;
    } else {
        QList<QRectF> words;
        for (const PageMark &mark : std::as_const(located.marks))
            words += mark.rects;
        rotation = book.rotationOf(page, words);
        run.engineSharing.afterHold();
    }
    for (PageMark &mark : located.marks)
        mark.rotation = rotation;
    if (places.isEmpty())
        run.unlocated.remove(page);
    news.located.append(std::move(located));
}

// Reads the pages in order and locates their hits, the wanted pages' first,
// sharing the time with the reading; ends when every page is read and nothing
// wanted is left to locate.
template<typename Send>
void work(BookSearch::Run &run, OpenBook &book, const std::atomic_bool &stop, const Send &send)
{
    BookSearch::News news;
    QElapsedTimer sent;
    sent.start();
    const auto flush = [&] {
        if (!news.read.isEmpty() || !news.located.isEmpty())
            send(std::exchange(news, {}));
        sent.restart();
    };
    bool locateNext = true;
    while (!stop) {
        int wanted = -1;
        {
            QMutexLocker lock(&run.mutex);
            for (qsizetype i = 0; i < run.wanted.size() && wanted < 0;) {
                const int page = run.wanted.at(i);
                if (run.unlocated.contains(page))
                    wanted = page;
                else if (run.isRead(page))
                    run.wanted.remove(i);
                else
                    ++i;
            }
            if (wanted < 0 && run.read >= run.pageCount) {
                run.working = false;
                lock.unlock();
                flush();
                return;
            }
        }
        if (wanted >= 0 && (locateNext || run.read >= run.pageCount)) {
            locateSome(run, book, wanted, news);
        } else {
            const int page = (run.from + run.read) % run.pageCount;
            QList<SearchResult> results;
            QList<TextMatch> places = findInText(run, book, page, results);
            ++run.read;
            news.read.append({ page, int(places.size()) });
            news.results.append(std::move(results));
            if (!places.isEmpty()) {
                const bool few = places.size() <= BookSearch::locatedAtOnce;
                run.unlocated.insert(page, std::move(places));
                while (few && run.unlocated.contains(page) && !stop)
                    locateSome(run, book, page, news);
            }
        }
        locateNext = !locateNext;
        if (sent.elapsed() >= BookSearch::batchMs)
            flush();
        // What is asked to come first (the page being read's text, the
        // sentence to read aloud) comes now, between two of our pages.
        book.textWorker().giveWay();
    }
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
    m_book = std::move(book);
    m_pageCount = m_book ? pageCount : 0;
    clear();
}

void BookSearch::cancel()
{
    if (m_stop)
        *m_stop = true;
    m_stop.reset();
    m_run.reset();
}

void BookSearch::clear()
{
    cancel();
    m_text.clear();
    m_counts.assign(size_t(m_pageCount), -1);
    m_located.assign(size_t(m_pageCount), {});
    m_hitCount = 0;
    m_currentPage = -1;
    m_currentOnPage = -1;
    m_searched = 0;
    m_waiting = 0;
    m_results.restart(m_pageCount);
    Q_EMIT marksCleared();
    Q_EMIT changed();
}

void BookSearch::setText(const QString &text, int fromPage, SearchOptions options)
{
    clear();
    m_text = text.simplified();
    m_options = options;
    if (m_text.isEmpty() || !m_book || m_pageCount == 0) {
        m_searched = m_pageCount;
        Q_EMIT changed();
        return;
    }
    m_run = std::make_shared<Run>();
    m_run->text = m_text;
    m_run->options = m_options;
    m_run->from = std::clamp(fromPage, 0, m_pageCount - 1);
    m_run->pageCount = m_pageCount;
    m_stop = newStopFlag();
    startWork();
    Q_EMIT changed();
}

void BookSearch::startWork()
{
    runOnBook<News>(
        m_book, m_book->textWorker(), this, m_stop,
        [run = m_run](OpenBook &book, const std::atomic_bool &stop, const auto &send) {
            work(*run, book, stop, send);
        },
        [this](News news) { addNews(news); });
}

void BookSearch::want(const QList<int> &pages)
{
    if (!m_run)
        return;
    QList<int> worth;
    for (const int page : pages) {
        const bool located = isRead(page) && m_located[size_t(page)].size() >= m_counts[size_t(page)];
        if (page >= 0 && page < m_pageCount && !located && !worth.contains(page))
            worth.append(page);
    }
    const QMutexLocker lock(&m_run->mutex);
    m_run->wanted = worth;
    if (m_run->working || worth.isEmpty())
        return;
    m_run->working = true;
    startWork();
}

void BookSearch::addNews(const News &news)
{
    for (qsizetype i = 0; i < news.read.size(); ++i) {
        const auto &[page, count] = news.read.at(i);
        int &known = m_counts[size_t(page)];
        if (known >= 0)
            continue;
        known = count;
        m_results.addPage(page, news.results.at(i));
        m_hitCount += count;
        ++m_searched;
    }
    QList<int> marked;
    for (const Located &located : news.located) {
        m_located[size_t(located.page)] += located.marks;
        if (!marked.contains(located.page))
            marked.append(located.page);
    }
    if (!marked.isEmpty())
        Q_EMIT marksChanged(marked);
    if (m_waiting != 0) {
        const int direction = m_waiting;
        const Step result = step(direction, m_waitingFrom);
        if (result != Step::Waiting)
            Q_EMIT stepped(result, direction);
    }
    Q_EMIT changed();
}

int BookSearch::current() const
{
    if (m_currentPage < 0)
        return -1;
    int before = 0;
    for (int page = 0; page < m_currentPage; ++page)
        before += std::max(0, m_counts[size_t(page)]);
    return before + m_currentOnPage;
}

std::optional<PageMark> BookSearch::currentHit() const
{
    if (m_currentPage < 0)
        return std::nullopt;
    const QList<PageMark> &located = m_located[size_t(m_currentPage)];
    if (m_currentOnPage < located.size())
        return located.at(m_currentOnPage);
    PageMark hit;
    hit.page = m_currentPage;
    return hit;
}

QList<PageMark> BookSearch::hits() const
{
    QList<PageMark> all;
    for (const QList<PageMark> &onPage : m_located)
        all += onPage;
    return all;
}

QList<PageMark> BookSearch::marksOnPage(int page) const
{
    if (page < 0 || page >= m_pageCount)
        return {};
    QList<PageMark> marks = m_located[size_t(page)];
    if (page == m_currentPage && m_currentOnPage < marks.size())
        marks[m_currentOnPage].style = MarkStyle::CurrentHit;
    return marks;
}

bool BookSearch::makeCurrent(int page, int onPage)
{
    if (!isRead(page) || onPage < 0 || onPage >= m_counts[size_t(page)])
        return false;
    m_waiting = 0;
    const int left = m_currentPage;
    m_currentPage = page;
    m_currentOnPage = onPage;
    Q_EMIT marksChanged(left >= 0 && left != page ? QList<int> { left, page } : QList<int> { page });
    Q_EMIT changed();
    return true;
}

BookSearch::Step BookSearch::step(int direction, int readPage)
{
    m_waiting = 0;
    if (m_text.isEmpty() || m_pageCount == 0)
        return Step::Nothing;
    direction = direction > 0 ? 1 : -1;
    // Page by page from the one being read; on it, past the current hit.
    int page = std::clamp(readPage, 0, m_pageCount - 1);
    bool wrapped = false;
    for (int walked = 0; walked <= m_pageCount; ++walked) {
        if (!isRead(page)) {
            m_waiting = direction;
            m_waitingFrom = readPage;
            return Step::Waiting;
        }
        const int count = m_counts[size_t(page)];
        const int next = walked == 0 && page == m_currentPage ? m_currentOnPage + direction
            : direction > 0                                   ? 0
                                                              : count - 1;
        if (next >= 0 && next < count) {
            const int left = m_currentPage;
            m_currentPage = page;
            m_currentOnPage = next;
            Q_EMIT marksChanged(left >= 0 && left != page ? QList<int> { left, page } : QList<int> { page });
            Q_EMIT changed();
            return wrapped ? Step::Wrapped : Step::Moved;
        }
        page += direction;
        if (page == m_pageCount || page < 0) {
            page = page < 0 ? m_pageCount - 1 : 0;
            wrapped = true;
        }
    }
    return Step::Nothing;
}

} // namespace velira
