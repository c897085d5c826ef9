#pragma once

#include <QObject>

#include <utility>

namespace velira {

// The page being read and the place the reader jumped from. The view tells
// which row of pages is in view (one page, or a pair); the page being read
// is one of them: the first, unless the reader was taken to the other (a
// screen reader reading on, a search hit on the right of a pair).
class PageNavigator : public QObject
{
    Q_OBJECT
public:
    explicit PageNavigator(QObject *parent = nullptr);

    // A book of `pageCount` pages, from its start; 0: none.
    void reset(int pageCount);
    int pageCount() const { return m_pageCount; }

    // The page being read; -1 without pages.
    int currentPage() const { return m_page; }
    // The first and the last page of the row in view.
    std::pair<int, int> row() const { return m_row; }
    // Where the reader was before the last jump; -1 before any.
    int jumpedFrom() const { return m_jumpedFrom; }

    // The view shows the row [first, last]: the page being read stays when
    // it is in it, else it is the row's first.
    void showRow(int first, int last);
    // Reading on to `page`: read where it stands when it is in the row in
    // view, else the view is asked to go there.
    void readOn(int page);
    // The reader goes to `page` by name (the page field, the outline, a
    // thumbnail): the view is asked to go there, and the page being read
    // now is the place jumped from.
    void jump(int page);
    // The reader was taken from `from` to `page` (a hit stepped to), which
    // is now in view: it is the page being read.
    void jumped(int from, int page);

Q_SIGNALS:
    void currentPageChanged(int page);
    void rowChanged(int first, int last);
    // The view is to bring `page` into view.
    void goRequested(int page);
    // A jump from the page `from` to `page`: told by jump() before the view
    // is asked to move, by jumped() after it moved.
    void jumpMade(int from, int page);

private:
    void setPage(int page);

    int m_pageCount = 0;
    int m_page = -1;
    std::pair<int, int> m_row { -1, -1 };
    int m_jumpedFrom = -1;
};

} // namespace velira
