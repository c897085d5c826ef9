/*
 * Reads a book's page labels and links on its text worker and reports them in two messages, labels
 * first. setBook() stops the last run and clears its results. read() then starts the single run
 * for the current book.
 */
#include "book_link_source.h"

#include "open_book.h"

#include <QMutexLocker>
#include <QPdfDocument>

namespace velira {

BookLinkSource::BookLinkSource(QObject *parent)
    : QObject(parent)
{
}

BookLinkSource::~BookLinkSource()
{
    *m_stop = true;
}

void BookLinkSource::setBook(std::shared_ptr<OpenBook> book, int pageCount)
{
    *m_stop = true;
    // A new flag, as the old one must stay set for the run still holding it.
    m_stop = newStopFlag();
    m_book = std::move(book);
    m_pageCount = m_book ? pageCount : 0;
    m_asked = false;
    m_linksRead = false;
    const bool had = !m_labels.isEmpty() || !m_links.isEmpty();
    m_labels.clear();
    m_links.clear();
    if (had) {
        Q_EMIT labelsRead(m_labels);
        Q_EMIT linksChanged();
    }
}

void BookLinkSource::read()
{
    // Without a book or pages m_asked stays false, so a later call can still read.
    if (m_asked || !m_book || m_pageCount <= 0)
        return;
    m_asked = true;
    runOnBook<Found>(
        m_book, m_book->textWorker(), this, m_stop,
        [count = m_pageCount](OpenBook &book, const std::atomic_bool &stop, const auto &send) {
            Found labels;
            for (int page = 0; page < count && !stop;) {
                QMutexLocker hold(&book.engine());
                // 150 pages take three holds: 0 to 63, 64 to 127, 128 to 149; a stop is noticed
                // between them.
                for (const int end = std::min(count, page + labelsPerHold); page < end; ++page)
                    labels.labels.append(book.document()->pageLabel(page));
                hold.unlock();
                book.textWorker().giveWay();
            }
            if (stop)
                return;
            send(std::move(labels));
            Found links;
            links.links = readBookLinks(book.bytes(), count, {}, &stop, {}, [&book] { book.textWorker().giveWay(); });
            // Tells the handler these are the links, even when the list is empty.
            links.hasLinks = true;
            if (!stop)
                send(std::move(links));
        },
        [this](Found found) {
            if (found.hasLinks) {
                m_links = std::move(found.links);
                m_linksRead = true;
                Q_EMIT linksChanged();
            } else {
                m_labels = std::move(found.labels);
                Q_EMIT labelsRead(m_labels);
            }
        });
}

} // namespace velira
