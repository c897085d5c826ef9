#pragma once

#include "book_work.h"
#include "screens/reading/pages/page_text.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <memory>

namespace velira {

class OpenBook;

// The one source of the pages' text with their characters' places, for
// the screen reader's text and whatever else reads a page: asked for by
// page, most urgent first (the page being read, then the next); a page no
// longer asked for is dropped before its reading starts. Pages are read on
// the book's text worker ahead of its queue, so a whole-book job (a search,
// the measuring) lets them in between its own steps. What has been read is
// kept within a byte budget, the pages asked for now last to go.
class PageTextSource : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 defaultBudget = qint64(4) * 1024 * 1024;

    explicit PageTextSource(qint64 budget = defaultBudget, QObject *parent = nullptr);
    ~PageTextSource() override;

    // nullptr: none. What was read or asked for the last book is dropped.
    void setBook(std::shared_ptr<OpenBook> book, int pageCount);
    // The pages wanted now, most urgent first; replaces what was asked.
    void want(const QList<int> &pages);
    // The text of `page` once read; nullptr until then.
    const PageText *text(int page) const;
    // Nothing is being read or waiting to be.
    bool isIdle() const;
    qint64 bytes() const { return m_bytes; }
    qint64 budget() const { return m_budget; }

    // What a page's text costs in memory.
    static qint64 bytesOf(const PageText &text);

Q_SIGNALS:
    void textReady(int page);

public:
    struct Queue;

private:
    void keep(int page, PageText text);
    void trim();

    std::shared_ptr<OpenBook> m_book;
    std::shared_ptr<Queue> m_queue;
    StopFlag m_stop;
    int m_pageCount = 0;
    qint64 m_budget;
    qint64 m_bytes = 0;
    QList<int> m_wanted;
    QHash<int, PageText> m_texts;
    QList<int> m_order; // least recently read or wanted first
};

} // namespace velira
