#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSizeF>

#include <atomic>
#include <memory>
#include <optional>

namespace velira {

class OpenBook;

// What the pages of a book measure, found on the book's text worker: their
// sizes (the first few at once, the rest in the background) and the
// rotation the book gives each page (see PageMark::rotation), looked for
// when asked.
class PageMeasurer : public QObject
{
    Q_OBJECT
public:
    // Pages measured at once when a book is set; the rest are measured
    // later: measuring a long book takes longer than drawing its first page.
    static constexpr int measuredFirst = 8;

    explicit PageMeasurer(QObject *parent = nullptr);
    ~PageMeasurer() override;

    // The sizes of every page of `book` (nullptr: none): the first ones
    // measured, the others taken to be like the last of those until
    // measureTheRest() has measured them.
    QList<QSizeF> setBook(std::shared_ptr<OpenBook> book);
    // Some sizes are still guesses.
    bool sizesPending() const { return m_sizesPending; }
    // Measures the pages not measured yet, once; sizesMeasured follows.
    void measureTheRest();

    // The rotation of `page` when known; else it is looked for and
    // rotationFound tells.
    std::optional<int> rotation(int page);

    // Nothing is being measured or looked for.
    bool isIdle() const;

Q_SIGNALS:
    void sizesMeasured(const QList<QSizeF> &sizes);
    void rotationFound(int page, int rotation);

private:
    void stop();

    std::shared_ptr<OpenBook> m_book;
    int m_pageCount = 0;
    bool m_sizesPending = false;
    bool m_measuring = false;
    QSet<int> m_rotationsAsked;
    std::shared_ptr<std::atomic_bool> m_stop; // of the work on this book
};

} // namespace velira
