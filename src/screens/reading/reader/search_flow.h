#pragma once

#include "screens/reading/book/book_search.h"

#include <QObject>

namespace velira {

class PageView;
class ReaderSearchBar;

// Searching as the reader sees it: what is typed in the search bar starts
// a search from the page being read, its hits are laid over the pages, and
// stepping through them (Enter, F3, their Shift forms) brings each into
// view, saying when the step went round the end of the book.
class SearchFlow : public QObject
{
    Q_OBJECT
public:
    SearchFlow(BookSearch &search, ReaderSearchBar &bar, PageView &pages, QObject *parent = nullptr);

    // Shows the bar with the keyboard in its field.
    void open();
    // Hides the bar and clears the search; false when it was not open.
    bool close();
    // To the next hit (`direction` 1) or the previous one (-1).
    void step(int direction);

private:
    void showStep(BookSearch::Step step, int direction);

    BookSearch &m_search;
    ReaderSearchBar &m_bar;
    PageView &m_pages;
    // Where the view stood after the last step through the hits.
    int m_pageAfterStep = -1;
};

} // namespace velira
