#pragma once

#include "book_work.h"
#include "screens/reading/links/book_links.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace velira {

class OpenBook;

// The book's own links and printed page numbers, read once a book on its
// text worker once its first page is drawn: the labels under the engine's
// lock, a few pages a hold, then the links from the bytes with qpdf (which
// needs no lock). Until they come a book has neither.
class BookLinkSource : public QObject
{
    Q_OBJECT
public:
    explicit BookLinkSource(QObject *parent = nullptr);
    ~BookLinkSource() override;

    // Forgets the last book; nothing is read until read() is called.
    void setBook(std::shared_ptr<OpenBook> book, int pageCount);
    // Reads the labels and links of the book, once.
    void read();

    const QStringList &labels() const { return m_labels; }
    QList<BookLink> linksOn(int page) const { return m_links.value(page); }
    bool linksRead() const { return m_linksRead; }

    // Pages read a hold of the engine.
    static constexpr int labelsPerHold = 64;

Q_SIGNALS:
    void labelsRead(const QStringList &labels);
    void linksChanged();

private:
    struct Found
    {
        QStringList labels;
        QList<QList<BookLink>> links;
        bool hasLinks = false;
    };

    std::shared_ptr<OpenBook> m_book;
    int m_pageCount = 0;
    bool m_asked = false;
    StopFlag m_stop = newStopFlag();
    QStringList m_labels;
    QList<QList<BookLink>> m_links;
    bool m_linksRead = false;
};

} // namespace velira
