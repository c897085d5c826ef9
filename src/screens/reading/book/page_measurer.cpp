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
    m_turns.clear();
    m_turnsAsked.clear();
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
                const QMutexLocker hold(&book.engine());
                for (const int end = std::min(count, page + measuredPerHold); page < end; ++page)
                    sizes.append(book.document()->pagePointSize(page));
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

std::optional<int> PageMeasurer::turn(int page)
{
    if (!m_book || page < 0 || page >= m_pageCount)
        return 0;
    const auto known = m_turns.constFind(page);
    if (known != m_turns.cend())
        return *known;
    if (m_turnsAsked.contains(page))
        return std::nullopt;
    m_turnsAsked.insert(page);
    // Finding it draws the page small, with the engine held: never here.
    runOnBook<int>(
        m_book, m_book->textWorker(), this, m_stop,
        [page](OpenBook &book, const std::atomic_bool &, const auto &send) {
            const QMutexLocker hold(&book.engine());
            send(findPageTurn(*book.document(), page));
        },
        [this, page](int turn) {
            m_turnsAsked.remove(page);
            m_turns.insert(page, turn);
            Q_EMIT turnFound(page, turn);
        });
    return std::nullopt;
}

bool PageMeasurer::isIdle() const
{
    return !m_sizesPending && m_turnsAsked.isEmpty() && (!m_book || m_book->textWorker().isIdle());
}

} // namespace velira
