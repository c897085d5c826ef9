#pragma once

#include <QList>

#include <optional>

namespace velira {

// A place in the book: its page (0-based) and how far down it the reader
// was, as a share of its height (0 at its top).
struct ReadingPlace
{
    int page = 0;
    qreal down = 0;

    friend bool operator==(const ReadingPlace &, const ReadingPlace &) = default;
};

// Where the reader was before each jump (a link, an outline entry, a
// thumbnail, the page field, Home or End, a search step), for going back
// and forward, and the offer back ("Voltar à página xi") that stands after
// a jump until the reader moves on by hand. Turning pages, scrolling and
// zooming are no jumps and record nothing.
class ReadingHistory
{
public:
    // Places kept each way; the oldest go first.
    static constexpr int depth = 100;

    // A jump from `from` to `to`: `from` is where back returns; whatever
    // was forward is gone. A jump to the page being read records nothing.
    void jumped(ReadingPlace from, ReadingPlace to);
    // Where back goes from `current` (kept for forward); nothing when
    // there is nowhere to go back to.
    std::optional<ReadingPlace> back(ReadingPlace current);
    std::optional<ReadingPlace> forward(ReadingPlace current);
    bool canGoBack() const { return !m_back.isEmpty(); }
    bool canGoForward() const { return !m_forward.isEmpty(); }

    // The place the offer back leads to, while it stands.
    std::optional<ReadingPlace> offer() const { return m_offer; }
    // The reader turned a page or scrolled: the offer goes.
    void movedByHand() { m_offer.reset(); }
    // The offer taken: the same as back.
    std::optional<ReadingPlace> takeOffer(ReadingPlace current);

    void clear();

private:
    QList<ReadingPlace> m_back; // the last is where back goes
    QList<ReadingPlace> m_forward; // the last is where forward goes
    std::optional<ReadingPlace> m_offer;
};

} // namespace velira
