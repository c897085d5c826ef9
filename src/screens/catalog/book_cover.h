#pragma once

#include "cover_addresses.h"
#include "service/premium_book.h"

#include <QWidget>

namespace velira {

class IconBadge;
class NetworkBookImage;

// A book's cover in a rounded dark frame. With a picture (the book has a
// cover address) a press opens the enlarged cover; without one the cover
// ignores presses, so they reach whatever holds it.
class BookCover : public QWidget
{
    Q_OBJECT

public:
    BookCover(PremiumBook book, qreal radius, QWidget *parent = nullptr);

    // Shows another book's cover in the same widgets; nothing of the
    // previous picture stays on screen.
    void setBook(PremiumBook book);
    // The cover leaves the screen: its picture and download are let go.
    void release();

    const PremiumBook &book() const { return m_book; }
    qreal radius() const { return m_radius; }
    bool hasPicture() const;
    const CoverAddresses &addresses() const { return m_addresses; }
    // The picture element; null without a picture.
    NetworkBookImage *image() const { return hasPicture() ? m_image : nullptr; }

    // Opens the enlarged cover (what a press does); nothing without a picture.
    void enlarge();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showBook();

    PremiumBook m_book;
    qreal m_radius;
    CoverAddresses m_addresses;
    NetworkBookImage *m_image = nullptr;
    IconBadge *m_badge = nullptr;
    bool m_pressed = false;
    bool m_focusRing = false; // focus came from the keyboard
};

} // namespace velira
