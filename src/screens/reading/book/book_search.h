#pragma once

#include "screens/reading/pages/page_marks.h"
#include "screens/reading/pages/search_folding.h"
#include "screens/reading/pages/search_results.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velira {

class OpenBook;

// The places of a word in a book, found page by page off the user-interface
// thread, starting at the page being read and going round to it. Every page's
// text is read first, which gives the count and the order of the hits; where
// each hit lies on its page is asked of the engine one hit at a time, so a
// page full of hits is located only when it is wanted (in view, or stepped
// to). The count is partial until every page has been read. One hit may be
// the current one.
class BookSearch : public QObject
{
    Q_OBJECT
public:
    enum class Step { Moved, Wrapped, Waiting, Nothing };
    Q_ENUM(Step)

    // Longest a found page waits to be reported, in ms.
    static constexpr int batchMs = 16;
    // Pages with up to this many hits are located as they are read.
    static constexpr int locatedAtOnce = 24;

    explicit BookSearch(QObject *parent = nullptr);
    ~BookSearch() override;

    void setBook(std::shared_ptr<OpenBook> book, int pageCount);
    // Starts again for `text` from `fromPage`, compared as `options` say;
    // empty text clears.
    void setText(const QString &text, int fromPage, SearchOptions options = {});
    void clear();

    QString text() const { return m_text; }
    SearchOptions options() const { return m_options; }
    // Every hit with its line of context, in book order, filled in as the
    // pages are read.
    SearchResultsModel &results() { return m_results; }
    int hitCount() const { return m_hitCount; }
    // The current hit's place among all hits, -1 when there is none.
    int current() const;
    // The current hit; its rectangles are empty until it is located.
    std::optional<PageMark> currentHit() const;
    // Every hit located so far, in page order (as many as hitCount() once
    // all are located).
    QList<PageMark> hits() const;
    bool isComplete() const { return m_searched >= m_pageCount; }
    int pagesSearched() const { return m_searched; }
    int pageCount() const { return m_pageCount; }
    // The hits located on `page`, the current one styled as such.
    QList<PageMark> marksOnPage(int page) const;
    // Locates the hits on `pages` first (those in view, the one stepped to).
    void want(const QList<int> &pages);

    // Makes current the next hit (`direction` 1) or the previous one (-1)
    // from the page being read. Every page between is read first: the step
    // waits for them.
    Step step(int direction, int readPage);
    // Makes current the `onPage`-th hit of `page` (a result chosen from the
    // list); false when the page has no such hit.
    bool makeCurrent(int page, int onPage);

Q_SIGNALS:
    // Another page read, or a new current hit.
    void changed();
    // The marks of `pages` changed (hits located, the current hit moved).
    void marksChanged(const QList<int> &pages);
    // Every mark gone.
    void marksCleared();
    // A step that waited for its hit has found it (or wrapped).
    void stepped(velira::BookSearch::Step step, int direction);

public:
    // What the search reports from its worker.
    struct Located
    {
        int page = -1;
        QList<PageMark> marks; // the page's next hits, in order
    };
    struct News
    {
        QList<std::pair<int, int>> read; // page, its hit count
        QList<QList<SearchResult>> results; // of each page read, beside `read`
        QList<Located> located;
    };
    struct Run;

private:
    void cancel();
    void addNews(const News &news);
    void startWork();
    bool isRead(int page) const { return page >= 0 && page < m_pageCount && m_counts[size_t(page)] >= 0; }

    std::shared_ptr<OpenBook> m_book;
    int m_pageCount = 0;
    QString m_text;
    SearchOptions m_options;
    SearchResultsModel m_results;
    // Per page: its hit count (-1 until read) and the hits located on it.
    std::vector<int> m_counts;
    std::vector<QList<PageMark>> m_located;
    int m_hitCount = 0;
    int m_currentPage = -1;
    int m_currentOnPage = -1;
    int m_searched = 0;
    std::shared_ptr<Run> m_run; // of the search under way
    std::shared_ptr<std::atomic_bool> m_stop; // of the run under way
    int m_waiting = 0; // the direction of a step waiting for a hit
    int m_waitingFrom = 0;
};

} // namespace velira
