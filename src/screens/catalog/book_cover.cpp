/*
 * Draws a book's cover as a rounded panel holding a picture and a zoom badge, and opens the
 * enlarged cover on a click, a key or an accessibility action. The addresses worked out from the
 * book drive the look: a display address turns on picture, badge, focus, cursor and tooltip
 * together, and without one a book icon is painted instead. The child widgets are made once and
 * refilled by setBook(), so one cover can serve many books in turn. The three ways in all end in
 * enlarge().
 */
#include "book_cover.h"

#include "cover_dialog.h"
#include "network_book_image.h"
#include "screens/common/colour_roles.h"
#include "ui/icon_badge.h"
#include "ui/icons.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <mutex>

namespace velira {

namespace {

// Leaves a strip of the dark frame visible round the picture; the picture's corner radius shrinks
// by the same amount.
constexpr int pictureInset = 4;
constexpr int badgeDiameter = 28;
constexpr int badgeIconSize = 18;
constexpr int badgeMargin = 6;
constexpr QRgb badgeDisc = 0xAD000000; // black at 68 %

// A cover with a picture reads as a button that enlarges it; one without
// reads as a plain picture.
class CoverAccessible : public QAccessibleWidget
{
public:
    explicit CoverAccessible(BookCover *cover)
        : QAccessibleWidget(cover, cover->hasPicture() ? QAccessible::Button : QAccessible::Graphic)
    {
    }

    // A recycled cover may change kind after the interface was made.
    QAccessible::Role role() const override
    {
        return cover()->hasPicture() ? QAccessible::Button : QAccessible::Graphic;
    }

    QStringList actionNames() const override
    {
        if (!cover()->hasPicture())
            return QAccessibleWidget::actionNames();
        return { pressAction() };
    }

    void doAction(const QString &actionName) override
    {
        // No picture check is needed here: enlarge() makes its own, so a press asked of a cover
        // that has lost its picture does nothing.
        if (actionName == pressAction())
            cover()->enlarge();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    BookCover *cover() const { return static_cast<BookCover *>(widget()); }
};

// Qt hands this factory objects of other classes too; nullptr tells it to look elsewhere. Qt takes
// over the interface that is returned.
QAccessibleInterface *coverAccessible(const QString &, QObject *object)
{
    if (auto *cover = qobject_cast<BookCover *>(object))
        return new CoverAccessible(cover);
    return nullptr;
}

bool isActivationKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Select;
}

} // namespace

// m_addresses is worked out from m_book, so m_book has to stay declared before it: members are
// initialised in the order of declaration.
BookCover::BookCover(PremiumBook book, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_book(std::move(book))
    , m_radius(radius)
    , m_addresses(coverAddresses(m_book.cover))
{
    static std::once_flag accessibleInstalled;
    // The factory serves the whole process, so the first cover installs it for the later ones.
    std::call_once(accessibleInstalled, [] { QAccessible::installFactory(coverAccessible); });

    // Built once, also without a picture: a recycled cover may need them.
    m_image = new NetworkBookImage(m_addresses.display, m_addresses.full, 540, this);
    m_image->setObjectName(QStringLiteral("coverImage"));
    // Taking the inset off keeps the two curves concentric: a radius of 12 gives 8, while a radius
    // of 3 stops at 0 instead of going negative.
    m_image->setCornerRadius(qMax<qreal>(0, m_radius - pictureInset));
    m_badge = new IconBadge(QStringLiteral("zoom_in"), QColor::fromRgba(roles::accentGold),
                            QColor::fromRgba(badgeDisc), badgeDiameter, badgeIconSize, this);
    m_badge->setObjectName(QStringLiteral("coverZoomBadge"));
    // The badge lies over the picture; mouse events pass through it to what is behind.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    showBook();
}

void BookCover::setBook(PremiumBook book)
{
    m_book = std::move(book);
    // Must come before replace() and showBook(), which both work from the new addresses.
    m_addresses = coverAddresses(m_book.cover);
    // Forgets a press begun on the previous book, whose release would otherwise open the new one.
    m_pressed = false;
    m_image->replace(m_addresses.display, m_addresses.full);
    showBook();
}

void BookCover::release()
{
    // The book and its addresses stay, so hasPicture() goes on answering for the old book until
    // setBook().
    m_image->release();
}

void BookCover::showBook()
{
    setAccessibleName(QStringLiteral("Capa de ") + m_book.title + QStringLiteral(". Toque para ampliar."));
    const bool picture = hasPicture();
    m_image->setVisible(picture);
    m_badge->setVisible(picture);
    if (picture) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Ampliar capa"));
    } else {
        setFocusPolicy(Qt::NoFocus);
        unsetCursor();
        setToolTip(QString());
    }
    update();
}

bool BookCover::hasPicture() const
{
    return m_addresses.hasPicture();
}

// Book and addresses are passed by value, so recycling this cover later does not change the dialog
// already open.
void BookCover::enlarge()
{
    if (!hasPicture())
        return;
    // Its caller does not wait: the dialog runs on its own.
    showBookCover(this, m_book, m_addresses.display, m_addresses.full);
}

void BookCover::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_image->setGeometry(rect().adjusted(pictureInset, pictureInset, -pictureInset, -pictureInset));
    m_badge->move(width() - badgeDiameter - badgeMargin, height() - badgeDiameter - badgeMargin);
}

void BookCover::mousePressEvent(QMouseEvent *event)
{
    if (!hasPicture() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void BookCover::mouseReleaseEvent(QMouseEvent *event)
{
    if (!hasPicture() || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    event->accept();
    // Letting go outside the cover cancels the press.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        enlarge();
}

void BookCover::keyPressEvent(QKeyEvent *event)
{
    // Holding a key down opens the cover once; the repeats go to the base class.
    if (hasPicture() && isActivationKey(event->key()) && !event->isAutoRepeat()) {
        event->accept();
        enlarge();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BookCover::focusInEvent(QFocusEvent *event)
{
    // A ring for keyboard users only; a click or the window's first focus
    // needs none.
    m_focusRing = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason;
    QWidget::focusInEvent(event);
}

void BookCover::focusOutEvent(QFocusEvent *event)
{
    m_focusRing = false;
    QWidget::focusOutEvent(event);
}

void BookCover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(frame, QColor::fromRgba(roles::darkPanel));

    if (!hasPicture()) {
        // Two fifths of the shorter side, kept between 24 and 72: a side of 118 gives 47, 40 gives
        // 24 and 200 gives 72.
        const int side = qBound(24, qMin(width(), height()) * 2 / 5, 72);
        painter.drawPixmap(
            (width() - side) / 2, (height() - side) / 2,
            iconPixmap(u"menu_book", QColor::fromRgba(roles::lightGold), side, devicePixelRatioF()));
    }
    if (m_focusRing && hasFocus()) {
        // Keyboard focus: a gold ring inside the frame.
        painter.setPen(QPen(QColor::fromRgba(roles::accentGold), 2));
        painter.setBrush(Qt::NoBrush);
        // A 2-pixel pen straddles its path, so moving the path in by 1 keeps the whole stroke
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_radius - 1, m_radius - 1);
    }
}

} // namespace velira
