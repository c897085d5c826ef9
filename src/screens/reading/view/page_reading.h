#pragma once

#include "screens/reading/book/book_work.h"
#include "screens/reading/pages/page_text.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <memory>
#include <utility>

namespace velira {

class OpenBook;

// What a screen reader reads of the book: the text of the page being read,
// taken from the engine on the book's text worker and kept for a few
// pages, with a caret and selections of its own. The text is only taken
// once something has asked for it, so a reader without assistive
// technology costs the engine nothing. It is never put on the clipboard.
class PageReading : public QObject
{
    Q_OBJECT
public:
    // Pages whose text is kept.
    static constexpr int kept = 6;

    explicit PageReading(QObject *parent = nullptr);
    ~PageReading() override;

    // nullptr: none. Work under way for the last book is dropped.
    void setBook(std::shared_ptr<OpenBook> book, int pageCount);
    // The page being read: the caret goes to its start, selections go.
    void setPage(int page);
    int page() const { return m_page; }
    int pageCount() const { return m_pageCount; }

    // Something reads the text: from now on the page being read's text,
    // and the next page's, is taken as the reader gets to it.
    void want();
    bool isWanted() const { return m_wanted; }
    // The page being read's text; empty until taken.
    const PageText &text() const;
    bool isTaken() const { return m_texts.contains(m_page); }
    // No work on the text is queued or under way.
    bool isIdle() const { return m_asked.isEmpty(); }

    // "Página N de M"; empty without pages.
    QString name() const;
    // Said of a page taken without text.
    QString description() const;

    int caret() const { return m_caret; }
    // Moving the caret past the page's end turns the page (see turnTo),
    // unless it is the last one: a screen reader reading on reads the book.
    void setCaret(int offset);

    const QList<std::pair<int, int>> &selections() const { return m_selections; }
    void addSelection(int start, int end);
    void removeSelection(int index);
    void setSelection(int index, int start, int end);

Q_SIGNALS:
    // The text of the page being read is now `after` (another page, or its
    // text taken).
    void textChanged(const QString &before, const QString &after);
    void caretMoved(int offset);
    void selectionChanged();
    void nameChanged();
    void descriptionChanged();
    // The caret went past the end: the view goes to `page`.
    void turnTo(int page);

private:
    void take(int page);
    void keep(int page, PageText taken);
    std::pair<int, int> clamped(int start, int end) const;

    std::shared_ptr<OpenBook> m_book;
    StopFlag m_stop;
    int m_pageCount = 0;
    int m_page = -1;
    bool m_wanted = false;
    QHash<int, PageText> m_texts;
    QList<int> m_keptOrder; // oldest first
    QSet<int> m_asked;
    int m_caret = 0;
    QList<std::pair<int, int>> m_selections;
};

} // namespace velira
