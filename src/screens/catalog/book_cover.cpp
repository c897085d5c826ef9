#include "book_cover.h"

#include "colour_roles.h"

#include <QPainter>
#include <QPainterPath>

namespace velira {

BookCover::BookCover(PremiumBook book, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_book(std::move(book))
    , m_radius(radius)
{
    setAccessibleName(QStringLiteral("Capa de ") + m_book.title
                      + QStringLiteral(". Toque para ampliar."));
}

bool BookCover::hasPicture() const
{
    return !m_book.cover.isEmpty();
}

void BookCover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(frame, QColor::fromRgba(roles::darkPanel));
}

} // namespace velira
