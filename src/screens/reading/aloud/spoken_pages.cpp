#include "spoken_pages.h"

#include <QHash>
#include <QPdfDocument>
#include <QPdfSelection>

namespace velira {

namespace {

// One box per line of a sentence, from the boxes of its glyphs.
QList<QRectF> lineBoxes(const QList<QPolygonF> &bounds)
{
    QList<QRectF> lines;
    for (const QPolygonF &glyphs : bounds) {
        const QRectF box = glyphs.boundingRect();
        if (!lines.isEmpty()) {
            QRectF &line = lines.last();
            const qreal middle = box.center().y();
            if (middle >= line.top() && middle <= line.bottom() && box.left() >= line.left()) {
                line |= box;
                continue;
            }
        }
        lines.append(box);
    }
    return lines;
}

// On the worker: the first page from `from` on where a sentence begins,
// the engine held one call at a time.
SpokenPage findSpokenPage(OpenBook &book, int from, int count, const std::atomic_bool &stop)
{
    QPdfDocument &document = *book.document();
    QHash<int, QString> texts;
    const auto textOf = [&](int page) {
        const auto known = texts.constFind(page);
        if (known != texts.cend())
            return *known;
        const QString text = book.textOf(page);
        texts.insert(page, text);
        return text;
    };
    for (int page = std::max(0, from); page < count && !stop; ++page) {
        SpokenPage found;
        found.sentences = sentencesStartingOn(page, count, textOf);
        if (found.sentences.isEmpty()) {
            texts.remove(page);
            continue;
        }
        found.page = page;
        for (const Sentence &sentence : std::as_const(found.sentences)) {
            QList<SpokenMark> marks;
            for (const SentencePart &part : sentence.parts) {
                const QMutexLocker hold(&book.engine());
                const QPdfSelection selection
                    = document.getSelectionAtIndex(part.page, int(part.start), int(part.end - part.start));
                marks.append({ part.page, lineBoxes(selection.bounds()) });
            }
            found.marks.append(marks);
        }
        return found;
    }
    return {};
}

} // namespace

SpokenPages::SpokenPages(QObject *parent)
    : QObject(parent)
{
}

SpokenPages::~SpokenPages()
{
    cancel();
}

void SpokenPages::setBook(std::shared_ptr<OpenBook> book)
{
    cancel();
    m_book = std::move(book);
    // One call, from this thread: QtPdf serialises it with the workers' calls.
    m_pageCount = m_book ? m_book->document()->pageCount() : 0;
}

void SpokenPages::find(int from)
{
    cancel();
    if (!m_book)
        return;
    m_finding = true;
    m_stop = newStopFlag();
    // Ahead of a search under way: the sentence to say is waited for.
    runSoonOnBook<SpokenPage>(
        m_book, m_book->textWorker(), this, m_stop,
        [from, count = m_pageCount](OpenBook &book, const std::atomic_bool &stop, const auto &send) {
            SpokenPage found = findSpokenPage(book, from, count, stop);
            if (!stop)
                send(std::move(found));
        },
        [this](SpokenPage found) {
            m_finding = false;
            Q_EMIT this->found(found);
        });
}

void SpokenPages::cancel()
{
    if (m_stop)
        *m_stop = true;
    m_stop.reset();
    m_finding = false;
}

} // namespace velira
