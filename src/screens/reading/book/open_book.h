#pragma once

#include "engine_lock.h"
#include "screens/reading/pages/page_image_cache.h"
#include "screens/reading/pages/page_pictures.h"
#include "service/freed_memory.h"
#include "service/worker_thread.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QPdfDocument>

#include <memory>
#include <optional>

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
    // The book's bytes, unchanged while it is open: what reads them on its
    // own (qpdf) needs neither the engine nor its lock.
    const QByteArray &bytes() const { return m_bytes; }
    // QtPdf serialises each call into the engine itself (one lock for the
    // whole library), so a single call from the user-interface thread (the
    // outline, the first pages' sizes, the text read aloud) is safe and
    // waits at most for one call of a worker. Our workers hold this lock
    // around each of their runs of calls, so drawing a page, measuring and
    // searching share it instead of interleaving. The user-interface
    // thread never holds it: painting may need a thread that waits for it.
    EngineLock &engine() { return m_engine; }

    // Draws the pages.
    WorkerThread &pageWorker() { return m_pageWorker; }
    // Measures the pages, searches, reads the pages' text and finds their
    // rotations.
    WorkerThread &textWorker() { return m_textWorker; }

    // The picture areas of `page` (fractions of it), found once on a small
    // drawing; on a worker, with the engine free.
    QList<QRectF> picturesOf(int page);
    // The engine's text of `page` (lines ended by "\r\n"), the one reading
    // of it for the search, the screen reader's text, reading aloud and the
    // rotations: read once, kept within textBudget. On a worker, with the
    // engine free (it is held for the one call).
    QString textOf(int page);
    static constexpr qint64 textBudget = qint64(4) * 1024 * 1024;
    // The rotation of `page` (see findPageRotation), found once, from
    // `words` when given; on a worker, with the engine free.
    int rotationOf(int page, const QList<QRectF> &words = {});
    // The rotation of `page` when it has been found; from any thread.
    std::optional<int> knownRotation(int page);

private:
    // First, so it goes last: once the engine, the bytes, the pages' text
    // and the workers' last jobs have freed what they took, the allocator
    // hands it back to the system instead of keeping it (per thread arena)
    // for a next book that may never come.
    struct ReturnFreedMemory
    {
        bool opened = false;
        ~ReturnFreedMemory()
        {
            if (opened)
                returnFreedMemory();
        }
    } m_returnMemory;
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfDocument m_document;
    EngineLock m_engine;
    PagePictures m_pictures;
    QMutex m_memo; // guards what follows, never held with the engine
    QHash<int, QString> m_texts;
    QList<int> m_textOrder; // oldest first
    qint64 m_textBytes = 0;
    QHash<int, int> m_rotations;
    WorkerThread m_pageWorker;
    WorkerThread m_textWorker;
};

// Draws pages of `book` for a PageImageCache (on its worker thread).
PageRenderFunction pageRenderer(std::shared_ptr<OpenBook> book);
// The image `key` asks for, drawn by the engine (held by the caller).
QImage drawPageImage(QPdfDocument &document, const PageImageKey &key);

// The rotation the book gives `page` (0, 90, 180 or 270), which the engine
// does not tell: found from `words` (as the engine reports them) on a small
// drawing of the page; 0 without words. On a worker, with the engine held.
int findPageRotation(QPdfDocument &document, int page, const QList<QRectF> &words);

} // namespace velira
