#pragma once

#include "screens/reading/book/book_search.h"

#include <QObject>
#include <QTimer>

#include <chrono>

namespace velira {

class BookModel;
class PageView;
class ReaderSearchBar;
class SearchResultsPanel;

// Searching as the reader sees it: what is put in the search bar starts
// a search from the page being read, its hits are laid over the pages, and
// stepping through them (Enter, F3, their Shift forms) brings each into
// view, saying when the step went round the end of the book; the page of
// the hit stepped to is then the page being read (the screen reader's too,
// on the right of a pair), and the page left the place jumped from. A word of one
// or two letters is found nearly everywhere: it is searched on Enter or
// after a pause in the typing, never on each letter.
class SearchFlow : public QObject
{
    Q_OBJECT
public:
    // Shorter texts wait for Enter or the pause.
    static constexpr int typedAtOnce = 3;
    static constexpr std::chrono::milliseconds defaultPause { 700 };

    SearchFlow(BookModel &book, ReaderSearchBar &bar, PageView &pages, QObject *parent = nullptr);

    // Shows the bar with the keyboard in its field.
    void open();
    // Hides the bar and clears the search; false when it was not open.
    bool close();
    // To the next hit (`direction` 1) or the previous one (-1).
    void step(int direction);
    // Goes to the result of `row` in the list, a jump like a step.
    void choose(int row);
    // The list of results whose choices lead to them.
    void showResultsIn(SearchResultsPanel *panel);
    // Shows the list beside the pages (the bar open), the keyboard in it
    // when it has results; or hides it.
    void toggleResults();

    std::chrono::milliseconds pause() const { return m_pause.intervalAsDuration(); }
    void setPause(std::chrono::milliseconds pause) { m_pause.setInterval(pause); }

private:
    void onTextChanged(const QString &text);
    void startSearch();
    // A switch of the bar turned: remembered for the run, searched again.
    void changeOptions(SearchOptions options);
    void showStep(BookSearch::Step step, int direction);
    void showMarks(const QList<int> &pages);
    void reveal();
    // Asks the hits on the pages in view, and the current one, to be located.
    void wantInView();
    // The hit stepped to is in view: its page is the one being read.
    void arrived();

    BookModel &m_book;
    BookSearch &m_search;
    ReaderSearchBar &m_bar;
    PageView &m_pages;
    SearchResultsPanel *m_results = nullptr;
    // Runs while a short text waits to be searched.
    QTimer m_pause;
    QString m_waitingText;
    // Where the view stood after the last step through the hits.
    int m_pageAfterStep = -1;
    // The current hit is to be brought into view once it is located.
    bool m_revealing = false;
    // The page being read before the step.
    int m_leftPage = -1;
};

} // namespace velira
