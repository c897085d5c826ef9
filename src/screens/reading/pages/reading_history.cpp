/*
 * Keeps two stacks of places: going back or forward takes the last place off one and pushes the
 * current place on the other, so the steps can be retraced.
 */
#include "reading_history.h"

namespace velira {

namespace {

void push(QList<ReadingPlace> &places, ReadingPlace place)
{
    // The same place twice in a row is one step.
    if (!places.isEmpty() && places.constLast() == place)
        return;
    places.append(place);
    if (places.size() > ReadingHistory::depth)
        places.removeFirst();
}

} // namespace

void ReadingHistory::jumped(ReadingPlace from, ReadingPlace to)
{
    // A jump within the page leaves the forward places and a standing offer as they were.
    if (from.page == to.page)
        return;
    push(m_back, from);
    m_forward.clear();
    m_offer = from;
}

std::optional<ReadingPlace> ReadingHistory::back(ReadingPlace current)
{
    if (m_back.isEmpty())
        return std::nullopt;
    const ReadingPlace place = m_back.takeLast();
    push(m_forward, current);
    m_offer.reset();
    return place;
}

std::optional<ReadingPlace> ReadingHistory::forward(ReadingPlace current)
{
    if (m_forward.isEmpty())
        return std::nullopt;
    const ReadingPlace place = m_forward.takeLast();
    push(m_back, current);
    m_offer.reset();
    return place;
}

std::optional<ReadingPlace> ReadingHistory::takeOffer(ReadingPlace current)
{
    if (!m_offer)
        return std::nullopt;
    // A standing offer equals the last place in m_back: jumped sets both, and back and forward
    // drop the offer.
    return back(current);
}

void ReadingHistory::clear()
{
    m_back.clear();
    m_forward.clear();
    m_offer.reset();
}

} // namespace velira
