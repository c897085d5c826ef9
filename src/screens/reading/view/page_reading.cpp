/*
 * Keeps the text a screen reader reads, with its caret and selections, in step with the page
 * shown. Nothing is taken until want() is called; after that setPage() asks for a page and the one
 * after it through take(), the book's text worker reads them, and keep() stores the results and
 * announces those of the current page. Changing the book raises the old stop flag and starts a new
 * one.
 */
#include "page_reading.h"

#include "screens/reading/book/read_page_text.h"

namespace velira {

namespace {

const PageText noText;

} // namespace

PageReading::PageReading(QObject *parent)
    : QObject(parent)
{
}

PageReading::~PageReading()
{
    if (m_stop)
        *m_stop = true;
}

void PageReading::setBook(std::shared_ptr<OpenBook> book, int pageCount)
{
    if (m_stop)
        *m_stop = true;
    // A new flag, because the old one must stay raised for work still running on the last book.
    m_stop = newStopFlag();
    const QString before = text().text;
    m_book = std::move(book);
    m_pageCount = m_book ? pageCount : 0;
    m_texts.clear();
    m_keptOrder.clear();
    // Requests for the last book no longer count, or the same page numbers of the new one would
    // never be asked for.
    m_asked.clear();
    // No page, so that a setPage(0) to follow isn't taken for a repeat. m_wanted stays as it was.
    m_page = -1;
    m_caret = 0;
    m_selections.clear();
    if (!before.isEmpty())
        Q_EMIT textChanged(before, QString());
    Q_EMIT nameChanged();
}

void PageReading::setPage(int page)
{
    if (page == m_page)
        return;
    // Read while m_page is still the old page, since text() and description() depend on it.
    const QString before = text().text;
    const QString describedBefore = description();
    m_page = page;
    m_caret = 0;
    const bool hadSelections = !m_selections.isEmpty();
    m_selections.clear();
    if (m_wanted) {
        take(page);
        take(page + 1); // read on without waiting
    }
    Q_EMIT nameChanged();
    // A page already kept has its text here at once; otherwise this is empty and keep() announces
    // the text later.
    const QString after = text().text;
    if (after != before)
        Q_EMIT textChanged(before, after);
    if (description() != describedBefore)
        Q_EMIT descriptionChanged();
    if (hadSelections)
        Q_EMIT selectionChanged();
    Q_EMIT caretMoved(0);
}

void PageReading::want()
{
    if (m_wanted)
        return;
    m_wanted = true;
    take(m_page);
    // Before a page is set, m_page is -1: the line above does nothing and this one takes page 0.
    take(m_page + 1);
}

// The reference points into m_texts, so it must not be held across calls that add or drop texts.
const PageText &PageReading::text() const
{
    const auto found = m_texts.constFind(m_page);
    return found == m_texts.cend() ? noText : *found;
}

QString PageReading::name() const
{
    if (m_pageCount <= 0 || m_page < 0)
        return {};
    return QStringLiteral("Página %1 de %2").arg(m_page + 1).arg(m_pageCount);
}

QString PageReading::description() const
{
    // Waits for the text to be taken, so a page still on its way isn't called empty.
    if (isTaken() && text().isEmpty())
        return QStringLiteral("Esta página não tem texto legível");
    return {};
}

void PageReading::setCaret(int offset)
{
    const int length = int(text().text.size());
    // With 120 characters, offset 120 already turns the page, and the caret stays until setPage()
    // puts it at 0. On the last page it stops at 120. Until the text is taken the length is 0, so
    // the offset becomes 0.
    if (offset >= length && isTaken() && m_page + 1 < m_pageCount) {
        Q_EMIT turnTo(m_page + 1);
        return;
    }
    offset = std::clamp(offset, 0, length);
    if (offset == m_caret)
        return;
    m_caret = offset;
    Q_EMIT caretMoved(offset);
}

std::pair<int, int> PageReading::clamped(int start, int end) const
{
    const int length = int(text().text.size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    // Ends may come in either order: in a text of 6 characters, 9 and 4 become 4 and 6.
    return { std::min(start, end), std::max(start, end) };
}

void PageReading::addSelection(int start, int end)
{
    m_selections.append(clamped(start, end));
    Q_EMIT selectionChanged();
}

void PageReading::removeSelection(int index)
{
    if (index < 0 || index >= m_selections.size())
        return;
    m_selections.remove(index);
    Q_EMIT selectionChanged();
}

void PageReading::setSelection(int index, int start, int end)
{
    if (index < 0 || index >= m_selections.size())
        return;
    m_selections[index] = clamped(start, end);
    Q_EMIT selectionChanged();
}

void PageReading::take(int page)
{
    // Leaves out pages outside the book, those already kept and those asked for, so a page isn't
    // read twice at once.
    if (!m_book || page < 0 || page >= m_pageCount || m_texts.contains(page) || m_asked.contains(page))
        return;
    m_asked.insert(page);
    runOnBook<PageText>(
        m_book, m_book->textWorker(), this, m_stop,
        [page](OpenBook &book, const std::atomic_bool &stop, const auto &send) {
            PageText text = readPageText(book, page, stop);
            // A text cut short by the stop flag is dropped, not stored as the whole page.
            if (!stop)
                send(std::move(text));
        },
        [this, page](PageText taken) {
            m_asked.remove(page);
            keep(page, std::move(taken));
        });
}

void PageReading::keep(int page, PageText taken)
{
    const bool read = page == m_page;
    const QString describedBefore = description();
    m_texts.insert(page, std::move(taken));
    m_keptOrder.removeAll(page);
    m_keptOrder.append(page);
    // Drops the oldest beyond `kept`, but never the page being read or the next. With pages 3 to 8
    // kept and page 9 arriving, 3 goes; if the reader is back on page 3, then 3 and 4 are passed
    // over and 5 goes.
    for (qsizetype at = 0; m_keptOrder.size() > kept && at < m_keptOrder.size();) {
        const int old = m_keptOrder.at(at);
        if (old == m_page || old == m_page + 1) {
            ++at;
            continue;
        }
        m_texts.remove(old);
        m_keptOrder.remove(at);
    }
    // A page read ahead is stored silently.
    if (!read)
        return;
    if (!text().text.isEmpty())
        Q_EMIT textChanged(QString(), text().text);
    if (description() != describedBefore)
        Q_EMIT descriptionChanged();
    Q_EMIT caretMoved(m_caret);
}

} // namespace velira
