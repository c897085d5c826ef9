#pragma once

#include "screens/reading/book/book_work.h"
#include "sentence_splitter.h"

#include <QList>
#include <QObject>
#include <QRectF>

#include <memory>

namespace velira {

class OpenBook;

// Where a sentence said aloud stands: its lines on one page, in points from
// the page's top left.
struct SpokenMark
{
    int page = -1;
    QList<QRectF> rects;

    friend bool operator==(const SpokenMark &, const SpokenMark &) = default;
};

// The sentences that begin on one page, each with its marks.
struct SpokenPage
{
    int page = -1; // -1: no sentence begins on any page up to the book's end
    QList<Sentence> sentences;
    QList<QList<SpokenMark>> marks; // one list a sentence
};

// The book's text as it is read aloud, taken from the engine on the book's
// text worker: the user-interface thread never waits for the engine, and a
// run of pages without text (scans, pictures) is passed over there.
class SpokenPages : public QObject
{
    Q_OBJECT
public:
    explicit SpokenPages(QObject *parent = nullptr);
    ~SpokenPages() override;

    // nullptr: none. A search under way for the last book is dropped.
    void setBook(std::shared_ptr<OpenBook> book);
    bool hasBook() const { return m_book != nullptr; }
    int pageCount() const { return m_pageCount; }

    // Looks for the first page from `from` on where a sentence begins;
    // found() follows, unless cancel() comes first. A new search replaces
    // the one under way.
    void find(int from);
    void cancel();
    bool isFinding() const { return m_finding; }

Q_SIGNALS:
    void found(const velira::SpokenPage &page);

private:
    std::shared_ptr<OpenBook> m_book;
    int m_pageCount = 0;
    bool m_finding = false;
    StopFlag m_stop;
};

} // namespace velira
