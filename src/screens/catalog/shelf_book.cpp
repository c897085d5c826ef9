/*
 * Lays out and paints one book tile, with a child cover above a title drawn straight onto the
 * tile. titleRect() anchors both: it is measured up from the bottom edge, resizeEvent() fits the
 * cover into the space left above it, and paintEvent() draws the title lines inside it.
 * hitButton() decides which presses count as a tap on the tile. Right clicks, the menu key and
 * Shift+F10 all end in showMenu().
 */
#include "shelf_book.h"

#include "book_cover.h"
#include "ui/clamped_label.h"
#include "ui/plain_text.h"
#include "ui/theme.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace velira {

namespace {

constexpr int padding = 4;
constexpr int titleGap = 6;
constexpr int titleLineCount = 2;
constexpr qreal tileRadius = 16;
// QRgb is laid out as AARRGGBB: alpha 0x14 is 20 of 255, about 8%, and 0x33 below is 51, or 20%.
// Build the colour with fromRgba(), since QColor's plain QRgb constructor drops the alpha.
constexpr QRgb hoverWash = 0x14E5B95F;
constexpr QRgb pressedWash = 0x33E5B95F;

} // namespace

ShelfBook::ShelfBook(PremiumBook book, std::function<void()> onTap, QWidget *parent)
    : HoverButton(parent)
    , m_book(std::move(book))
{
    setObjectName(QStringLiteral("shelfBook"));
    // Qt holds back a hidden widget's resize event until it is about to be shown, so resizeEvent()
    // finds m_cover set although it is created further down.
    setFixedSize(tileWidth, tileHeight);
    // The title is painted here; as the button's text it would claim an
    // Alt shortcut for any "&" in it.
    setAccessibleName(m_book.title);
    setToolTip(plainToolTip(m_book.title));

    m_cover = new BookCover(m_book, coverRadius, this);
    m_cover->setObjectName(QStringLiteral("shelfBookCover"));
    // One Tab stop a book: the cover's focus is the tile's.
    m_cover->setFocusProxy(this);

    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

QSize ShelfBook::sizeHint() const
{
    return {tileWidth, tileHeight};
}

QFont ShelfBook::titleFont() const
{
    return typeFont(font(), TypeRole::ShelfTitle);
}

// Two lines are reserved even for a one-line title, so the cover's height does not depend on the
// title. With a line spacing of 18 in a 132 by 250 tile, the height is 36, the top 250 - 4 - 36 =
// 210 and the width 132 - 8 = 124.
QRect ShelfBook::titleRect() const
{
    const int lineHeight = QFontMetrics(titleFont()).lineSpacing();
    const int height = titleLineCount * lineHeight;
    return {padding, this->height() - padding - height, width() - 2 * padding, height};
}

QStringList ShelfBook::titleLines() const
{
    return clampedLines(m_book.title, titleFont(), titleRect().width(), titleLineCount);
}

void ShelfBook::resizeEvent(QResizeEvent *event)
{
    HoverButton::resizeEvent(event);
    const QRect title = titleRect();
    // With the title's top at 210 the cover is 210 - 6 - 4 = 200 high: it runs from 4 to 204,
    // leaving the gap of 6.
    m_cover->setGeometry(padding, padding, width() - 2 * padding,
                         title.top() - titleGap - padding);
}

bool ShelfBook::hitButton(const QPoint &pos) const
{
    // A cover with a picture keeps its own tap, even when it lets the press
    // travel on.
    if (m_cover->hasPicture() && m_cover->geometry().contains(pos))
        return false;
    return rect().contains(pos);
}

void ShelfBook::showMenu(QPoint pos)
{
    // m_menu is a QPointer and the menu deletes itself on close, so it is null again once the menu
    // has gone; until then further requests are dropped.
    if (!m_cover->hasPicture() || m_menu)
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("shelfBookMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *enlarge = menu->addAction(QStringLiteral("Ampliar capa"));
    connect(enlarge, &QAction::triggered, m_cover, &BookCover::enlarge);
    m_menu = menu;
    // Not exec(): nothing waits on the menu.
    menu->popup(mapToGlobal(pos));
}

void ShelfBook::keyPressEvent(QKeyEvent *event)
{
    // Windows sends Shift+F10 as a menu request too; the menu opens once.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        showMenu(m_cover->geometry().center());
        event->accept();
        return;
    }
    HoverButton::keyPressEvent(event);
}

void ShelfBook::contextMenuEvent(QContextMenuEvent *event)
{
    // A request from the keyboard has no useful mouse position, so the menu opens at the cover's
    // centre.
    showMenu(event->reason() == QContextMenuEvent::Mouse ? event->pos() : m_cover->geometry().center());
    event->accept();
}

void ShelfBook::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), tileRadius, tileRadius);
    if (isDown())
        painter.fillPath(shape, QColor::fromRgba(pressedWash));
    else if (underMouse())
        painter.fillPath(shape, QColor::fromRgba(hoverWash));
    if (hasFocus()) {
        painter.setPen(QPen(QColor::fromRgba(Theme::accentGold), 2));
        painter.drawPath(shape);
    }

    painter.setFont(titleFont());
    painter.setPen(QColor::fromRgba(Theme::accentGold));
    const QRect area = titleRect();
    const int lineHeight = QFontMetrics(titleFont()).lineSpacing();
    int y = area.top();
    for (const QString &line : titleLines()) {
        painter.drawText(QRect(area.left(), y, area.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

} // namespace velira
