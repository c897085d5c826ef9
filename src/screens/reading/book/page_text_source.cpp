/*
 * Keeps the text of a book's pages in a cache bounded by bytes and fills it in the background.
 * want() puts the pages not yet held into a queue under a mutex and starts a job on the book's
 * text worker if none is running. The job takes one page at a time, reads it with readPageText()
 * and hands it to keep(), which stores it, trims the cache and emits textReady(). setBook()
 * replaces both the queue and the stop flag, so a job of the former book cannot take pages of the
 * new one.
 */
#include "page_text_source.h"

#include "open_book.h"
#include "read_page_text.h"

#include <QMutex>

namespace velira {

// What the user-interface thread and the reading share.
struct PageTextSource::Queue
{
    QMutex mutex;
    QList<int> wanted; // not read yet, most urgent first
    bool reading = false; // a job is queued or under way
};

PageTextSource::PageTextSource(qint64 budget, QObject *parent)
    : QObject(parent)
    , m_queue(std::make_shared<Queue>())
    , m_budget(budget)
{
}

PageTextSource::~PageTextSource()
{
    if (m_stop)
        *m_stop = true;
}

void PageTextSource::setBook(std::shared_ptr<OpenBook> book, int pageCount)
{
    if (m_stop)
        *m_stop = true;
    // A new flag instead of clearing the old one: the former job must still find its own set.
    m_stop = newStopFlag();
    // The job of the last book, if any, holds the last queue.
    m_queue = std::make_shared<Queue>();
    m_book = std::move(book);
    m_pageCount = m_book ? pageCount : 0;
    m_wanted.clear();
    m_texts.clear();
    m_order.clear();
    m_bytes = 0;
}

qint64 PageTextSource::bytesOf(const PageText &text)
{
    // With a qreal of 8 bytes, 1000 characters and 1000 boxes cost 2000 + 32000 = 34000 bytes.
    return qint64(text.text.size()) * qint64(sizeof(QChar)) + qint64(text.boxes.size()) * qint64(sizeof(QRectF));
}

const PageText *PageTextSource::text(int page) const
{
    const auto found = m_texts.constFind(page);
    return found == m_texts.cend() ? nullptr : &*found;
}

bool PageTextSource::isIdle() const
{
    const QMutexLocker lock(&m_queue->mutex);
    return !m_queue->reading;
}

void PageTextSource::want(const QList<int> &pages)
{
    m_wanted.clear();
    QList<int> unread;
    for (const int page : pages) {
        if (page < 0 || page >= m_pageCount || m_wanted.contains(page))
            continue;
        m_wanted.append(page);
        if (m_texts.contains(page)) {
            m_order.removeAll(page);
            m_order.append(page);
        } else {
            unread.append(page);
        }
    }
    if (!m_book)
        return;
    QMutexLocker lock(&m_queue->mutex);
    // A running job takes its next page from this list, so replacing it is enough to change the
    // order; an empty one ends the job after its present page.
    m_queue->wanted = unread;
    if (m_queue->reading || unread.isEmpty())
        return;
    m_queue->reading = true;
    lock.unlock();
    // One job reads the wanted pages one by one, taking each time the most
    // urgent one left: a page asked for and then left is never read.
    runSoonOnBook<std::pair<int, PageText>>(
        m_book, m_book->textWorker(), this, m_stop,
        [queue = m_queue](OpenBook &book, const std::atomic_bool &stop, const auto &send) {
            for (;;) {
                int page = -1;
                {
                    const QMutexLocker lock(&queue->mutex);
                    if (queue->wanted.isEmpty() || stop) {
                        // Cleared under the lock that found the list empty, so a want() coming
                        // right after starts a new job and its pages are not left waiting.
                        queue->reading = false;
                        return;
                    }
                    page = queue->wanted.takeFirst();
                }
                PageText text = readPageText(book, page, stop);
                // A stopped reading gives an empty text, which must not be kept as the page's.
                if (!stop)
                    send({ page, std::move(text) });
            }
        },
        [this](std::pair<int, PageText> read) { keep(read.first, std::move(read.second)); });
}

void PageTextSource::keep(int page, PageText text)
{
    const auto old = m_texts.constFind(page);
    // A page asked for again while it is being read is read twice; the first text's cost goes
    // before the second's is added.
    if (old != m_texts.cend())
        m_bytes -= bytesOf(*old);
    m_bytes += bytesOf(text);
    m_texts.insert(page, std::move(text));
    m_order.removeAll(page);
    m_order.append(page);
    trim();
    Q_EMIT textReady(page);
}

void PageTextSource::trim()
{
    // With a budget of 100 and pages 3, 4 and 5 at 40 bytes each, 3 wanted, `at` passes 3 and 4
    // goes, leaving 80. Wanted pages alone may exceed the budget.
    for (qsizetype at = 0; m_bytes > m_budget && at < m_order.size();) {
        const int page = m_order.at(at);
        if (m_wanted.contains(page)) {
            ++at;
            continue;
        }
        m_bytes -= bytesOf(m_texts.take(page));
        m_order.remove(at);
    }
}

} // namespace velira
