#pragma once

#include "page_image_cache.h"

#include <QBuffer>
#include <QByteArray>
#include <QMutex>
#include <QPdfDocument>

#include <memory>

namespace velira {

// The bytes of a book and the engine's document reading them, in memory
// only. Shared with the drawing of its pages, so closing the reader never
// waits for a page being drawn: the last owner closes the document and
// wipes the bytes.
class OpenBook
{
public:
    OpenBook() = default;
    ~OpenBook();
    OpenBook(const OpenBook &) = delete;
    OpenBook &operator=(const OpenBook &) = delete;

    // Takes `bytes` over and opens them; the document tells how it went.
    void open(QByteArray bytes);
    QPdfDocument *document() { return &m_document; }
    // Held around every use of the engine off the user-interface thread:
    // the engine is not safe to enter from two threads at once, and the
    // drawing of pages and the search both run on workers.
    QMutex &engine() { return m_engine; }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfDocument m_document;
    QMutex m_engine;
};

// Draws pages of `book` for a PageImageCache (on its worker thread).
PageRenderFunction pageRenderer(std::shared_ptr<OpenBook> book);

// The turn the book gives `page` (0, 90, 180 or 270), which the engine does
// not tell: found from `words` (as the engine reports them; the page's
// first words when empty) on a small drawing of the page. Off the
// user-interface thread, call with the engine held.
int pageTurn(QPdfDocument &document, int page, QList<QRectF> words = {});

} // namespace velira
