#include "page_measurer.h"

#include "book_work.h"
#include "open_book.h"

namespace velira {

namespace {

// Pages measured per hold of the engine, so a page being drawn waits little.
constexpr int measuredPerHold = 32;

} // namespace

PageMeasurer::PageMeasurer(QObject *parent)
    : QObject(parent)
{
}

PageMeasurer::~PageMeasurer()
{
    stop();
}

void PageMeasurer::stop()
{
    if (m_stop)
        *m_stop = true;
    m_stop.reset();
}

QList<QSizeF> PageMeasurer::setBook(std::shared_ptr<OpenBook> book)
{
    stop();
    m_book = std::move(book);
    m_rotationsAsked.clear();
    m_measuring = false;
    QList<QSizeF> sizes;
    if (m_book) {
        m_stop = newStopFlag();
        // One call each, from this thread: QtPdf serialises them itself.
        QPdfDocument *document = m_book->document();
        m_pageCount = document->pageCount();
        for (int page = 0; page < std::min(m_pageCount, measuredFirst); ++page)
            sizes.append(document->pagePointSize(page));
        while (sizes.size() < m_pageCount)
            sizes.append(sizes.constLast());
    } else {
        m_pageCount = 0;
    }
    m_sizesPending = sizes.size() > measuredFirst;
    return sizes;
}

void PageMeasurer::measureTheRest()
{
    if (!m_sizesPending || m_measuring || !m_book)
        return;
    m_measuring = true;
    runOnBook<QList<QSizeF>>(
        m_book, m_book->textWorker(), this, m_stop,
        [count = m_pageCount](OpenBook &book, const std::atomic_bool &stop, const auto &send) {
            QList<QSizeF> sizes;
            for (int page = 0; page < count && !stop;) {
                QMutexLocker hold(&book.engine());
                for (const int end = std::min(count, page + measuredPerHold); page < end; ++page)
                    sizes.append(book.document()->pagePointSize(page));
                hold.unlock();
                book.textWorker().giveWay();
            }
            if (!stop)
                send(std::move(sizes));
        },
        [this](QList<QSizeF> sizes) {
            m_measuring = false;
            m_sizesPending = false;
            Q_EMIT sizesMeasured(sizes);
        });
}

std::optional<int> PageMeasurer::rotation(int page)
{
    if (!m_book || page < 0 || page >= m_pageCount)
        return 0;
    // Kept by the book itself, found by whichever asked first (this, or the
    // search from its hits' words).
    if (const std::optional<int> known = m_book->knownRotation(page))
        return known;
    if (m_rotationsAsked.contains(page))
        return std::nullopt;
    m_rotationsAsked.insert(page);
    // Finding it draws the page small, with the engine held: never here.
    runSoonOnBook<int>(
        m_book, m_book->textWorker(), this, m_stop,
        [page](OpenBook &book, const std::atomic_bool &, const auto &send) { send(book.rotationOf(page)); },
        [this, page](int rotation) {
            m_rotationsAsked.remove(page);
            Q_EMIT rotationFound(page, rotation);
        });
    return std::nullopt;
}

bool PageMeasurer::isIdle() const
{
    return !m_sizesPending && m_rotationsAsked.isEmpty() && (!m_book || m_book->textWorker().isIdle());
}

} // namespace velira
