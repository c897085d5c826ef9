#pragma once

#include "service/premium_book.h"

#include "ui/hover_button.h"

#include <QMenu>
#include <QPointer>

#include <functional>

namespace velira {

class BookCover;

// A narrow tile of a home shelf: the book's cover over its title (small,
// bold, gold, at most two lines). A tap on the tile calls `onTap`, except on
// a cover that has a picture: that press belongs to the cover, which opens
// the enlarged picture. From the keyboard the tile is one stop: Enter or
// Space taps it, and its menu (the menu key, Shift+F10 or a right click)
// offers "Ampliar capa".
class ShelfBook : public HoverButton
{
    Q_OBJECT

public:
    static constexpr int tileWidth = 132;
    static constexpr int tileHeight = 250;
    static constexpr qreal coverRadius = 14;

    ShelfBook(PremiumBook book, std::function<void()> onTap, QWidget *parent = nullptr);

    const PremiumBook &book() const { return m_book; }
    BookCover *cover() const { return m_cover; }
    // Where the title is drawn, in the tile's coordinates.
    QRect titleRect() const;
    // The title as drawn: up to two lines, the second cut with an ellipsis.
    QStringList titleLines() const;

    QSize sizeHint() const override;

    // Pops up the tile's menu at `pos` (the tile's coordinates); nothing
    // when the cover has no picture to enlarge.
    void showMenu(QPoint pos);
    QMenu *menu() const { return m_menu; }

protected:
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QFont titleFont() const;

    PremiumBook m_book;
    BookCover *m_cover = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace velira
