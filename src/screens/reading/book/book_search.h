#pragma once

#include "screens/reading/pages/page_marks.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

namespace velira {

class OpenBook;

// The places of a word in a book, found page by page off the user-interface
// thread, starting at the page being read and going round to it. Hits come
// in as they are found, kept in page order; the count is partial until every
// page has been read. One of them may be the current one.
class BookSearch : public QObject
{
    Q_OBJECT
public:
    enum class Step { Moved, Wrapped, Waiting, Nothing };
    Q_ENUM(Step)

    // Longest a found page waits to be reported, in ms.
    static constexpr int batchMs = 16;

    explicit BookSearch(QObject *parent = nullptr);
    ~BookSearch() override;

    void setBook(std::shared_ptr<OpenBook> book, int pageCount);
    // Starts again for `text` from `fromPage`; empty text clears.
    void setText(const QString &text, int fromPage);
    void clear();

    QString text() const { return m_text; }
    const QList<PageMark> &hits() const { return m_hits; }
    int current() const { return m_current; }
    bool isComplete() const { return m_searched >= m_pageCount; }
    int pagesSearched() const { return m_searched; }
    int pageCount() const { return m_pageCount; }
    // The hits with the current one styled as such.
    QList<PageMark> marks() const;

    // Makes current the next hit (`direction` 1) or the previous one (-1)
    // from the page being read; a hit not found yet is waited for.
    Step step(int direction, int readPage);

Q_SIGNALS:
    // New hits, another page read, or a new current hit.
    void changed();
    // A step that waited for its hit has found it (or wrapped).
    void stepped(velira::BookSearch::Step step, int direction);

private:
    void cancel();
    using PageHits = std::pair<int, QList<PageMark>>;
    void addPages(QList<PageHits> pages);

    std::shared_ptr<OpenBook> m_book;
    int m_pageCount = 0;
    QString m_text;
    QList<PageMark> m_hits;
    int m_current = -1;
    int m_searched = 0;
    int m_fromPage = 0;
    std::shared_ptr<std::atomic_bool> m_stop; // of the run under way
    int m_waiting = 0; // the direction of a step waiting for a hit
    int m_waitingFrom = 0;
};

} // namespace velira
