#pragma once

#include "screens/reading/links/book_outline.h"

#include <QObject>

#include <atomic>
#include <memory>

namespace velira {

class OpenBook;

// Reads the outline of the open book from its bytes (qpdf, no engine) on
// the book's text worker, once asked: after page 1 is drawn, as a long
// book's outline takes longer than its first page. Its own job, which
// lets the short jobs queued meanwhile run between its steps.
class OutlineLoader : public QObject
{
    Q_OBJECT
public:
    explicit OutlineLoader(QObject *parent = nullptr);
    ~OutlineLoader() override;

    // nullptr: none; the outline of the book before is no longer wanted.
    void setBook(std::shared_ptr<OpenBook> book);
    // Reads the outline, once a book.
    void load();
    bool isLoading() const { return m_loading; }
    // The outline of the book has been read and told.
    bool isRead() const { return m_book && m_asked && !m_loading; }

Q_SIGNALS:
    void outlineRead(const QList<velira::OutlineEntry> &entries);

private:
    void stop();

    std::shared_ptr<OpenBook> m_book;
    bool m_asked = false;
    bool m_loading = false;
    std::shared_ptr<std::atomic_bool> m_stop;
};

} // namespace velira
