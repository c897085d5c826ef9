#pragma once

#include "screens/reading/pages/page_marks.h"

#include <QObject>

namespace velira {

class BookModel;
class PageView;
class ReadAloud;

// Keeps the pages and the reading together: marks the sentence being said
// and brings it into view, turning pages with it; scrolling it out of view
// by hand moves the reading to the first sentence of the new place.
class ReadAloudFollower : public QObject
{
    Q_OBJECT
public:
    // The sentence's marks take the rotations of `book`'s pages; they are
    // laid over `pages`, which shows that book.
    ReadAloudFollower(ReadAloud &reading, BookModel &book, PageView &pages, QObject *parent = nullptr);

private:
    void follow();
    void scrolled();
    // The sentence's part on its first page; an empty mark when none.
    PageMark firstMark() const;

    ReadAloud &m_reading;
    BookModel &m_book;
    PageView &m_pages;
    bool m_following = false;
};

} // namespace velira
