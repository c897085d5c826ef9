/*
 * Turns the navigator's signals and the scroll bar's movement into history entries and two buttons
 * laid over the pages. A place is a page and a fraction of its height, so it does not depend on
 * the zoom. Recorded jumps and moves by hand reach the history through separate slots, told apart
 * by the page last arrived at. Moves made here go through goTo, which raises a flag so that those
 * slots ignore them. Changes to the history, the labels or the earlier place end in showOffers,
 * which brings the buttons up to date.
 */
#include "reader_jumps.h"

#include "screens/reading/book/book_model.h"
#include "ui/plain_text.h"
#include "screens/reading/book/page_navigator.h"
#include "screens/reading/pages/page_labels.h"
#include "screens/reading/view/page_view.h"
#include "screens/reading/view/reader_keys.h"
#include "screens/reading/view/reader_preferences.h"

#include <QEvent>
#include <QPushButton>
#include <QScrollBar>

namespace velira {

namespace {

// The button belongs to the widget it lies over and stays hidden until showOffers has a place for
// it. A click does not give it the keyboard, which only Tab can.
QPushButton *offerButton(const QString &name, QWidget *over)
{
    auto *button = new QPushButton(over);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    button->hide();
    return button;
}

} // namespace

ReaderJumps::ReaderJumps(BookModel &book, PageView &pages, QObject *parent)
    : QObject(parent)
    , m_book(book)
    , m_pages(pages)
    , m_backOffer(offerButton(QStringLiteral("readerBackOffer"), &pages))
    , m_continueOffer(offerButton(QStringLiteral("readerContinueOffer"), &pages))
{
    PageNavigator *navigator = book.navigator();
    connect(navigator, &PageNavigator::jumpMade, this, &ReaderJumps::recordJump);
    connect(navigator, &PageNavigator::currentPageChanged, this, &ReaderJumps::pageChanged);
    connect(&book, &BookModel::bookChanged, this, &ReaderJumps::bookOpened);
    connect(pages.verticalScrollBar(), &QScrollBar::valueChanged, this, &ReaderJumps::scrolled);
    connect(m_backOffer, &QPushButton::clicked, this, [this] {
        if (const auto place = m_history.takeOffer(placeOn(m_book.navigator()->currentPage())))
            goTo(*place);
        m_pages.setFocus(Qt::OtherFocusReason);
    });
    connect(m_continueOffer, &QPushButton::clicked, this, [this] {
        // Taken out before jumping, because recordJump resets m_earlier while the jump is under
        // way.
        const std::optional<ReadingPlace> place = std::exchange(m_earlier, std::nullopt);
        if (place)
            m_book.navigator()->jump(place->page); // kept for going back, as any jump
        // The jump leads to the page only; goTo then moves down to the kept fraction without
        // adding a second history entry.
        if (place && place->down > 0)
            goTo(*place);
        m_pages.setFocus(Qt::OtherFocusReason);
    });
    m_backOffer->setToolTip(withKeysOf(QStringLiteral("Voltar"), ReaderAction::GoBack));
    pages.installEventFilter(this);
}

void ReaderJumps::setLabels(const QStringList &labels)
{
    m_labels = labels;
    showOffers();
}

bool ReaderJumps::back()
{
    const auto place = m_history.back(placeOn(m_book.navigator()->currentPage()));
    if (place)
        goTo(*place);
    return place.has_value();
}

bool ReaderJumps::forward()
{
    const auto place = m_history.forward(placeOn(m_book.navigator()->currentPage()));
    if (place)
        goTo(*place);
    return place.has_value();
}

// The book's key must be set before this runs, since the earlier place is looked up by it; labels
// must come after, as they are cleared here.
void ReaderJumps::bookOpened()
{
    m_history.clear();
    m_labels.clear();
    m_arrived = -1;
    m_lastFrom = -1;
    m_earlier.reset();
    if (m_book.pageCount() > 0) {
        if (!m_preferences)
            m_preferences = &ReaderPreferences::of(&m_pages);
        // The first page is never offered, nor a page beyond the end: with 200 pages, indexes 1 to
        // 199 qualify.
        const std::optional<ReadingPlace> earlier = m_preferences->placeIn(m_key);
        if (earlier && earlier->page > 0 && earlier->page < m_book.pageCount())
            m_earlier = earlier;
    }
    showOffers();
}

void ReaderJumps::recordJump(int from, int to)
{
    if (m_moving || from < 0)
        return;
    // A search step tells its arrival again once its hit is placed.
    if (from == m_lastFrom && to == m_arrived)
        return;
    // Told before the view moves: where it is now is the place left; else
    // (told after) the place it last rested at.
    const ReadingPlace left = m_pages.currentPage() == from ? placeOn(from)
        : m_settled.page == from                          ? m_settled
                                                          : ReadingPlace { from, 0 };
    m_history.jumped(left, { to, 0 });
    m_lastFrom = from;
    m_arrived = to;
    m_earlier.reset();
    showOffers();
}

void ReaderJumps::pageChanged(int page)
{
    // The page change a jump itself causes is no move by hand: after a jump from 4 to 20, a change
    // to 20 is ignored, while 21 withdraws the offers.
    if (m_moving || page == m_arrived || page < 0)
        return;
    // Moved on by hand: the offers go.
    m_arrived = -1;
    m_lastFrom = -1;
    m_history.movedByHand();
    m_earlier.reset();
    showOffers();
}

void ReaderJumps::scrolled()
{
    // Where the view rests is known once the event that moved it is over:
    // a jump told after the view moved still finds the place it left.
    if (m_settling)
        return;
    // One queued call serves all the scroll steps made before it runs.
    m_settling = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_settling = false;
            const int page = m_book.navigator()->currentPage();
            if (page < 0)
                return;
            m_settled = placeOn(page);
            // The place kept for the next time this book is opened, once
            // the place offered from before is taken or let go.
            if (m_preferences && !m_earlier && !m_key.isEmpty())
                m_preferences->setPlaceIn(m_key, m_settled);
        },
        Qt::QueuedConnection);
}

void ReaderJumps::goTo(ReadingPlace place)
{
    m_moving = true;
    // The fraction becomes a distance down the page: 0.25 on a page 800 high gives 200.
    m_pages.goToSpot(place.page, place.down * m_pages.pagePointSize(place.page).height());
    m_moving = false;
    m_arrived = m_pages.currentPage();
    m_lastFrom = -1;
    showOffers();
}

ReadingPlace ReaderJumps::placeOn(int page) const
{
    const QRectF box = m_pages.layout().pageRect(page);
    if (page < 0 || box.height() <= 0)
        return { std::max(0, page), 0 };
    // With the page's top at 3000, a height of 1000 and the scroll bar at 3250, this is 0.25. A
    // view starting above the page gives a negative figure, clamped to 0.
    const qreal down = (m_pages.verticalScrollBar()->value() - box.top()) / box.height();
    return { page, std::clamp(down, 0.0, 1.0) };
}

void ReaderJumps::showOffers()
{
    const std::optional<ReadingPlace> back = m_history.offer();
    if (back)
        m_backOffer->setText(mnemonicFree(backToPageText(m_labels, back->page)));
    m_backOffer->setVisible(back.has_value());
    if (m_earlier)
        m_continueOffer->setText(mnemonicFree(continueFromPageText(m_labels, m_earlier->page)));
    m_continueOffer->setVisible(m_earlier.has_value());
    // Placed last, since the buttons' sizes follow the texts just set.
    placeOffers();
}

void ReaderJumps::placeOffers()
{
    const int margin = 12;
    // The viewport's geometry is in the pages' coordinates, the same ones the buttons, as their
    // children, are moved in.
    const QRect room = m_pages.viewport()->geometry();
    m_continueOffer->adjustSize();
    m_continueOffer->move(room.left() + margin, room.top() + margin);
    m_continueOffer->raise();
    m_backOffer->adjustSize();
    m_backOffer->move(room.left() + margin, room.bottom() - margin - m_backOffer->height());
    m_backOffer->raise();
}

bool ReaderJumps::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_pages && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placeOffers();
    // The event is only observed, so the pages still handle it themselves.
    return QObject::eventFilter(watched, event);
}

} // namespace velira
