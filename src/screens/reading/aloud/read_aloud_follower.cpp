/*
 * Ties the page view to the sentence being read, in both directions. A new sentence makes follow()
 * draw its marks and bring it into view, while a scroll by hand reaches scrolled(), which tells
 * the reading to go on from the new place. m_following marks the scrolling that follow() itself
 * causes.
 */
#include "read_aloud_follower.h"

#include "read_aloud.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/view/page_view.h"

#include <QScrollBar>

#include <algorithm>

namespace velira {

ReadAloudFollower::ReadAloudFollower(ReadAloud &reading, BookModel &book, PageView &pages, QObject *parent)
    : QObject(parent)
    , m_reading(reading)
    , m_book(book)
    , m_pages(pages)
{
    connect(&m_reading, &ReadAloud::sentenceChanged, this, &ReadAloudFollower::follow);
    connect(m_pages.verticalScrollBar(), &QScrollBar::valueChanged, this, &ReadAloudFollower::scrolled);
    connect(m_pages.horizontalScrollBar(), &QScrollBar::valueChanged, this, &ReadAloudFollower::scrolled);
    // Laid out again, the view keeps a spot of its own; the sentence is
    // brought back into view, and the reading stays where it was.
    connect(&m_pages, &PageView::relaidOut, this, [this] {
        const ReadAloud::State state = m_reading.state();
        if (state == ReadAloud::State::Speaking || state == ReadAloud::State::Paused)
            follow();
    });
    // Marks are laid unrotated until the page's rotation is known.
    connect(&m_book, &BookModel::pageRotationFound, this, [this](int page) {
        const QList<ReadAloud::Mark> marks = m_reading.marks();
        if (std::any_of(marks.cbegin(), marks.cend(), [page](const ReadAloud::Mark &mark) { return mark.page == page; }))
            follow();
    });
}

PageMark ReadAloudFollower::firstMark() const
{
    const QList<ReadAloud::Mark> marks = m_reading.marks();
    if (marks.isEmpty())
        return {};
    const int page = marks.constFirst().page;
    return { page, marks.constFirst().rects, MarkStyle::ReadAloud, m_book.pageRotation(page).value_or(0) };
}

void ReadAloudFollower::follow()
{
    QList<PageMark> marks;
    for (const ReadAloud::Mark &mark : m_reading.marks())
        marks.append({ mark.page, mark.rects, MarkStyle::ReadAloud, m_book.pageRotation(mark.page).value_or(0) });
    // Sent even when the list is empty, which takes away the marks of the last sentence.
    m_pages.setMarks(MarkLayer::ReadAloud, marks);
    if (marks.isEmpty())
        return;
    // reveal() can move the scroll bars, whose valueChanged calls scrolled() before reveal()
    // returns. Without the flag, following a sentence would count as a move by the reader.
    m_following = true;
    m_pages.reveal(marks.constFirst());
    m_following = false;
}

void ReadAloudFollower::scrolled()
{
    if (m_following || m_pages.isRelayingOut())
        return;
    const ReadAloud::State state = m_reading.state();
    if (state != ReadAloud::State::Speaking && state != ReadAloud::State::Paused)
        return;
    // A nudge that keeps the sentence on screen changes nothing.
    const QRect shown = m_pages.markRectInView(firstMark());
    // An empty rectangle counts as out of view, so the scroll is then taken as a move.
    if (!shown.isEmpty() && m_pages.viewport()->rect().intersects(shown))
        return;
    // While speaking, the reading goes there once the current sentence ends; while paused, when it
    // is resumed.
    const auto [page, top] = m_pages.topOfView();
    m_reading.moveTo(page, top);
}

} // namespace velira
