#pragma once

#include "engine_lock.h"
#include "screens/reading/pages/page_image_cache.h"
#include "screens/reading/pages/page_pictures.h"
#include "service/worker_thread.h"

#include <QBuffer>
#include <QByteArray>
#include <QPdfDocument>

#include <memory>

namespace velira {

// The bytes of a book, the engine's document reading them (in memory only)
// and the two threads that work on it. Shared with that work, so closing
// the reader never waits for it: the last owner, always on the
// user-interface thread, closes the document and wipes the bytes.
class OpenBook
{
public:
    OpenBook();
    ~OpenBook();
    OpenBook(const OpenBook &) = delete;
    OpenBook &operator=(const OpenBook &) = delete;

    // Takes `bytes` over and opens them; the document tells how it went.
    void open(QByteArray bytes);
    QPdfDocument *document() { return &m_document; }
    // QtPdf serialises each call into the engine itself (one lock for the
    // whole library), so a single call from the user-interface thread (the
    // outline, the first pages' sizes, the text read aloud) is safe and
    // waits at most for one call of a worker. Our workers hold this lock
    // around each of their runs of calls, so drawing a page, measuring and
    // searching take turns instead of interleaving. The user-interface
    // thread never holds it: painting may need a thread that waits for it.
    EngineLock &engine() { return m_engine; }

    // Draws the pages.
    WorkerThread &pageWorker() { return m_pageWorker; }
    // Measures the pages, searches and finds the pages' turns.
    WorkerThread &textWorker() { return m_textWorker; }

    // The picture areas of `page` (fractions of it), found once on a small
    // drawing; on a worker, with the engine free.
    QList<QRectF> picturesOf(int page);

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfDocument m_document;
    EngineLock m_engine;
    PagePictures m_pictures;
    WorkerThread m_pageWorker;
    WorkerThread m_textWorker;
};

// Draws pages of `book` for a PageImageCache (on its worker thread).
PageRenderFunction pageRenderer(std::shared_ptr<OpenBook> book);
// The image `key` asks for, drawn by the engine (held by the caller).
QImage drawPageImage(QPdfDocument &document, const PageImageKey &key);

// The turn the book gives `page` (0, 90, 180 or 270), which the engine does
// not tell: found from `words` (as the engine reports them; the page's
// first words when empty) on a small drawing of the page. On a worker, with
// the engine held.
int findPageTurn(QPdfDocument &document, int page, QList<QRectF> words = {});

} // namespace velira
