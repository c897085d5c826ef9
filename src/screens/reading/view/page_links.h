#pragma once

#include "screens/reading/links/book_links.h"

#include <QObject>
#include <QPoint>

#include <optional>

class QWidget;

namespace velira {

class PageView;

// The book's own links on the pages of a PageView: a hand over a link, its
// target as the tooltip ("Ir para a página xi", or the address), a click
// goes there. From the keyboard, Tab on the pages reaches the links of the
// pages being read, one by one (each an accessible link naming its target),
// and Enter follows the one reached. Web addresses are handed on, never
// opened here.
class PageLinks : public QObject
{
    Q_OBJECT
public:
    // A child of `view`, which shows a BookModel already.
    explicit PageLinks(PageView &view);

    // The link under `at` (viewport coordinates).
    std::optional<BookLink> linkAt(QPoint at) const;
    // What a link's tooltip and accessible name say.
    QString targetText(const BookLink &link) const;
    // Goes where `link` leads; a web address is handed on.
    void follow(const BookLink &link);
    // The widget that holds the keyboard on a link reached by Tab.
    QWidget *focusedLink() const { return m_focus; }

Q_SIGNALS:
    void webLinkChosen(const QString &address);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Placed
    {
        BookLink link;
        QRect rect;
    };
    QList<Placed> linksInView() const;
    QList<Placed> linksBeingRead() const;
    bool mouse(QEvent *event);
    bool linkKey(QKeyEvent *event);
    void reach(int index);
    void leaveLinks();
    void placeFocus();

    PageView &m_view;
    QWidget *m_focus = nullptr;
    int m_reached = -1; // among linksBeingRead()
    std::optional<BookLink> m_pressed;
};

} // namespace velira
