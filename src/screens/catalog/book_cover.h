#pragma once

#include "premium_book.h"

#include <QWidget>

namespace velira {

// A book's cover in a rounded dark frame. With a picture (the book has a
// cover address) a press opens the enlarged cover; without one the cover
// ignores presses, so they reach whatever holds it.
class BookCover : public QWidget
{
    Q_OBJECT

public:
    BookCover(PremiumBook book, qreal radius, QWidget *parent = nullptr);

    const PremiumBook &book() const { return m_book; }
    qreal radius() const { return m_radius; }
    bool hasPicture() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PremiumBook m_book;
    qreal m_radius;
};

} // namespace velira
