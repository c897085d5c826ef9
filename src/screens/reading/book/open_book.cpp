#include "open_book.h"

#include "screens/reading/pages/page_paper.h"

#include "service/byte_wipe.h"
#include "screens/reading/pages/page_marks.h"

#include <QPdfDocumentRenderOptions>

#include <cmath>

namespace velira {

// The only place the reader's threads are made: one draws pages, the other
// reads text, so a long search never holds back the page being turned to.
OpenBook::OpenBook()
    : m_pageWorker(QStringLiteral("bookPages"))
    , m_textWorker(QStringLiteral("bookText"))
{
}

OpenBook::~OpenBook()
{
    m_document.close();
    m_buffer.close();
    wipe(m_bytes); // never shared: the buffer only points at it
    m_buffer.setBuffer(nullptr);
}

void OpenBook::open(QByteArray bytes)
{
    m_bytes = std::move(bytes);
    m_buffer.setBuffer(&m_bytes);
    m_buffer.open(QIODevice::ReadOnly);
    m_document.load(&m_buffer);
}

int findPageTurn(QPdfDocument &document, int page, QList<QRectF> words)
{
    if (words.isEmpty()) {
        const QString text = document.getAllText(page).text();
        for (const QPolygonF &shape : document.getSelectionAtIndex(page, 0, int(std::min<qsizetype>(text.size(), 200))).bounds())
            words.append(shape.boundingRect());
    }
    if (words.isEmpty())
        return 0;
    const QSizeF points = document.pagePointSize(page);
    const int width = 256;
    const QImage shown = document.render(page, QSize(width, int(std::lround(width * points.height() / points.width()))));
    return turnFromWords(shown, points, words);
}

QList<QRectF> OpenBook::picturesOf(int page)
{
    return m_pictures.of(page, [this](int page) {
        const QMutexLocker lock(&m_engine);
        const QSizeF points = m_document.pagePointSize(page);
        if (points.isEmpty())
            return QImage();
        return m_document.render(
            page, QSize(smallPageWidth, int(std::lround(smallPageWidth * points.height() / points.width()))));
    });
}

QImage drawPageImage(QPdfDocument &document, const PageImageKey &key)
{
    if (key.clip.isNull())
        return document.render(key.page, key.size);
    // The engine scales a clipped drawing by (clip side - 1) / image side
    // (QtPdf 6.4); the size asked for makes up for it.
    const QRect clip = key.clip;
    const qreal wide = clip.width() > 1 ? qreal(clip.width()) / (clip.width() - 1) : 1.0;
    const qreal tall = clip.height() > 1 ? qreal(clip.height()) / (clip.height() - 1) : 1.0;
    QPdfDocumentRenderOptions options;
    options.setScaledSize(
        QSize(int(std::lround(key.size.width() * wide)), int(std::lround(key.size.height() * tall))));
    options.setScaledClipRect(clip);
    return document.render(key.page, clip.size(), options);
}

PageRenderFunction pageRenderer(std::shared_ptr<OpenBook> book)
{
    return [book = std::move(book)](const PageImageKey &key) {
        const QMutexLocker lock(&book->engine());
        return drawPageImage(*book->document(), key);
    };
}

} // namespace velira
