/*
 * Loads a PDF held in memory and answers for its pages: their text, rotation, picture areas and
 * drawn images. Texts and rotations are looked up under m_memo first, and the engine is locked
 * only on a miss. The two locks are taken one after the other, never nested, so a lookup does not
 * wait for a drawing to end. findPageRotation and drawPageImage take no lock themselves and rely
 * on their caller holding the engine.
 */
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
    // Closed from the top down: the document reads through the buffer and the buffer reads
    // m_bytes, so both must be done before the bytes are wiped.
    m_document.close();
    m_buffer.close();
    wipe(m_bytes); // never shared: the buffer only points at it
    m_buffer.setBuffer(nullptr);
}

void OpenBook::open(QByteArray bytes)
{
    m_returnMemory.opened = true;
    m_bytes = std::move(bytes);
    // QBuffer accepts another array only while closed, so this comes before its open(). It keeps a
    // pointer to m_bytes, not a copy.
    m_buffer.setBuffer(&m_bytes);
    m_buffer.open(QIODevice::ReadOnly);
    m_document.load(&m_buffer);
}

int findPageRotation(QPdfDocument &document, int page, const QList<QRectF> &words)
{
    if (words.isEmpty())
        return 0;
    const QSizeF points = document.pagePointSize(page);
    const int width = 256;
    // The height follows the page's proportions: a page of 595 by 842 points is drawn 256 by 362
    // pixels.
    const QImage shown = document.render(page, QSize(width, int(std::lround(width * points.height() / points.width()))));
    return rotationFromWords(shown, points, words);
}

QString OpenBook::textOf(int page)
{
    {
        const QMutexLocker memo(&m_memo);
        const auto known = m_texts.constFind(page);
        if (known != m_texts.cend())
            return *known;
    }
    QString text;
    {
        const QMutexLocker hold(&m_engine);
        text = m_document.getAllText(page).text();
    }
    const QMutexLocker memo(&m_memo);
    // No lock was held between the lookup and here, so another thread may have stored this page
    // meanwhile. Storing it again would list it twice in m_textOrder and count its bytes twice.
    if (!m_texts.contains(page)) {
        m_texts.insert(page, text);
        m_textOrder.append(page);
        m_textBytes += text.size() * qint64(sizeof(QChar));
        // Drops the pages read longest ago, however recently they were looked up. The page just
        // added stays even if it alone exceeds the budget.
        while (m_textBytes > textBudget && m_textOrder.size() > 1)
            m_textBytes -= m_texts.take(m_textOrder.takeFirst()).size() * qint64(sizeof(QChar));
    }
    return text;
}

int OpenBook::rotationOf(int page, const QList<QRectF> &words)
{
    if (const std::optional<int> known = knownRotation(page))
        return *known;
    QList<QRectF> found = words;
    if (found.isEmpty()) {
        // The page's first words.
        const qsizetype length = std::min<qsizetype>(textOf(page).size(), 200);
        // Taken only after textOf() has returned, because textOf() locks the engine itself and a
        // QMutex locked twice by one thread deadlocks.
        const QMutexLocker hold(&m_engine);
        for (const QPolygonF &shape : m_document.getSelectionAtIndex(page, 0, int(length)).bounds())
            found.append(shape.boundingRect());
    }
    int rotation = 0;
    {
        const QMutexLocker hold(&m_engine);
        rotation = findPageRotation(m_document, page, found);
    }
    const QMutexLocker memo(&m_memo);
    m_rotations.insert(page, rotation);
    return rotation;
}

std::optional<int> OpenBook::knownRotation(int page)
{
    const QMutexLocker memo(&m_memo);
    const auto known = m_rotations.constFind(page);
    // An unknown page gives nullopt rather than 0, because 0 is a valid rotation.
    if (known == m_rotations.cend())
        return std::nullopt;
    return *known;
}

QList<QRectF> OpenBook::picturesOf(int page)
{
    return m_pictures.of(page, [this](int page) {
        const QMutexLocker lock(&m_engine);
        const QSizeF points = m_document.pagePointSize(page);
        // Without a width the height below would divide by zero, so such a page yields a null
        // image.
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
    // For a clip 101 wide and a page 1000 wide, 1000 * 101 / 100 asks for 1010, which the engine's
    // 100 / 101 brings back to 1000. A side of 1 keeps the factor 1.0, as it would divide by zero.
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
    // The function owns a share of the book, so the book stays open for as long as the function is
    // kept.
    return [book = std::move(book)](const PageImageKey &key) {
        const QMutexLocker lock(&book->engine());
        return drawPageImage(*book->document(), key);
    };
}

} // namespace velira
