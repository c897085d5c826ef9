/*
 * Reads the outline once per book in a job on the text worker and tells the result by signal. A
 * stop flag, raised when the book changes or the loader goes, ends the job's interest to this
 * object.
 */
#include "outline_loader.h"

#include "screens/reading/book/book_work.h"

namespace velira {

OutlineLoader::OutlineLoader(QObject *parent)
    : QObject(parent)
{
}

OutlineLoader::~OutlineLoader()
{
    stop();
}

void OutlineLoader::stop()
{
    if (m_stop)
        *m_stop = true;
    m_stop.reset();
}

void OutlineLoader::setBook(std::shared_ptr<OpenBook> book)
{
    stop();
    m_book = std::move(book);
    m_asked = false;
    m_loading = false;
}

void OutlineLoader::load()
{
    if (!m_book || m_asked)
        return;
    m_asked = true;
    m_loading = true;
    m_stop = newStopFlag();
    // Read here, before the job starts, so the job carries only the number.
    const int pageCount = m_book->document()->pageCount();
    runOnBook<QList<OutlineEntry>>(
        m_book, m_book->textWorker(), this, m_stop,
        [pageCount](OpenBook &book, const std::atomic_bool &stop, const auto &send) {
            WorkerThread &worker = book.textWorker();
            QList<OutlineEntry> entries
                = readBookOutline(book.bytes(), pageCount, {}, &stop, {}, [&worker] { worker.giveWay(); });
            // A stopped reading may be cut short, so its entries are not sent.
            if (!stop)
                send(std::move(entries));
        },
        [this](QList<OutlineEntry> entries) {
            m_loading = false;
            Q_EMIT outlineRead(entries);
        });
}

} // namespace velira
