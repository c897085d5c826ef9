#pragma once

#include "page_caret.h"
#include "screens/reading/pages/page_text.h"

#include <QList>
#include <QObject>

#include <utility>

namespace velira {

class PageTextSource;

// What a screen reader reads of the book: the text of the page being read,
// asked of the book's PageTextSource (that page first, then the next one),
// with a caret and selections of its own. The text is only asked for once
// something has wanted it, so a reader without assistive technology costs
// the engine nothing. It is never put on the clipboard.
class PageReading : public QObject
{
    Q_OBJECT
public:
    explicit PageReading(PageTextSource &texts, QObject *parent = nullptr);

    // A book of `pageCount` pages (0: none), before its first page is read.
    void setBook(int pageCount);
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
    bool isTaken() const;

    // "Página N de M"; empty without pages.
    QString name() const;
    // Said of a page taken without text.
    QString description() const;

    int caret() const { return m_caret; }
    // Moving the caret past the page's end goes on to the next page (see
    // readOn), unless it is the last one: a screen reader reading on reads
    // the book.
    void setCaret(int offset);
    // Moves the caret by a line or a word, past the page's end on to the
    // next page's start. False while nothing reads the text or it is not
    // there, so the key does what it does without a caret.
    bool stepCaret(PageCaretStep step);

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
    // The caret went past the end: the reading goes on to `page`.
    void readOn(int page);

private:
    void ask();
    void onTextReady(int page);
    std::pair<int, int> clamped(int start, int end) const;

    PageTextSource &m_texts;
    int m_pageCount = 0;
    int m_page = -1;
    bool m_wanted = false;
    int m_caret = 0;
    QList<std::pair<int, int>> m_selections;
};

} // namespace velira
