/*
 * Shows the pages as a list of thumbnails, with a delegate painting what the model gives for each
 * row. The panel's width sets the image width in device pixels, and the delegate divides by the
 * same pixel ratio to get back to logical ones. setCurrentPage() marks the page in the model and
 * moves the list's own row to it. Clicks, Enter and Space only emit pageChosen; the mark moves
 * when setCurrentPage() is called.
 */
#include "thumbnail_panel.h"

#include "page_thumbnail_model.h"
#include "theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace velira {

namespace {

constexpr int margin = 8;
constexpr int labelHeight = 18;

class ThumbnailDelegate : public QStyledItemDelegate
{
public:
    // The panel is both parent and source of the pixel ratio and ground colour, so the pointer
    // stays valid as long as the delegate lives.
    explicit ThumbnailDelegate(ThumbnailPanel *panel)
        : QStyledItemDelegate(panel)
        , m_panel(panel)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // Every row as tall as the first page, so the view never measures the rest.
        const QSize image = index.data(PageThumbnailModel::ImageSizeRole).toSize() / m_panel->devicePixelRatioF();
        // An image of 300 x 400 device pixels at ratio 2 is 150 x 200 logical, which makes a row
        // of 166 x 234 with the margins and the label.
        return QSize(image.width() + 2 * margin, image.height() + labelHeight + 2 * margin);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        const QSize logical = index.data(PageThumbnailModel::ImageSizeRole).toSize() / m_panel->devicePixelRatioF();
        // Centred across the row: an image 150 wide in a row of 180 has 15 on either side.
        const QRect frame(option.rect.left() + (option.rect.width() - logical.width()) / 2,
                          option.rect.top() + margin, logical.width(), logical.height());
        const QColor gold = QColor::fromRgba(Theme::accentGold);
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect.adjusted(2, 2, -2, -2), QColor(255, 255, 255, 28));
        const QImage image = index.data(Qt::DecorationRole).value<QImage>();
        // The frame comes from the model's size, not from the image, so nothing shifts when the
        // image arrives.
        if (image.isNull())
            painter->fillRect(frame, m_panel->ground());
        else
            painter->drawImage(frame, image);
        const bool current = index.data(PageThumbnailModel::CurrentRole).toBool();
        painter->setPen(current ? QPen(gold, 3) : QPen(QColor(255, 255, 255, 40), 1));
        // Half the gold pen's width outwards, so its 3 pixels lie around the image and cover none
        // of it.
        painter->drawRect(QRectF(frame).adjusted(-1.5, -1.5, 1.5, 1.5));
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(gold, 1, Qt::DotLine));
            // An outline drawn with a 1 pixel pen reaches one pixel further right and down than a
            // fill of the same rectangle; the extra pixel taken off makes it end where the
            // selection does.
            painter->drawRect(option.rect.adjusted(2, 2, -3, -3));
        }
        painter->setPen(current ? gold : QColor::fromRgba(Theme::dimmedWhite));
        QFont font = option.font;
        font.setBold(current);
        painter->setFont(font);
        // Rows count from 0, the numbers shown from 1.
        painter->drawText(QRect(option.rect.left(), frame.bottom() + 3, option.rect.width(), labelHeight),
                          Qt::AlignHCenter | Qt::AlignTop, QString::number(index.row() + 1));
        painter->restore();
    }

private:
    ThumbnailPanel *m_panel;
};

} // namespace

ThumbnailPanel::ThumbnailPanel(QWidget *parent)
    : QListView(parent)
    , m_model(new PageThumbnailModel(this))
{
    setObjectName(QStringLiteral("readerThumbnails"));
    setAccessibleName(QStringLiteral("Miniaturas das páginas"));
    setModel(m_model);
    setItemDelegate(new ThumbnailDelegate(this));
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(120);
    verticalScrollBar()->setSingleStep(24);
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) { Q_EMIT pageChosen(index.row()); });
    connect(this, &QListView::activated, this, [this](const QModelIndex &index) { Q_EMIT pageChosen(index.row()); });
    // The list's own row keeps up with the marked page, so the arrows start from it.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { setCurrentPage(m_model->currentPage()); });
}

void ThumbnailPanel::setCurrentPage(int page)
{
    // The model is told even when it has no such row. The handler of its reset then takes the page
    // from the model again and sets the row.
    m_model->setCurrentPage(page);
    const QModelIndex row = m_model->index(page);
    if (!row.isValid())
        return;
    // The keyboard may have moved the list's row away from the marked page; this brings it back
    // and leaves a row already right alone.
    if (currentIndex() != row)
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    // Scrolls no further than needed, and not at all if the row is already in full view.
    scrollTo(row, QAbstractItemView::EnsureVisible);
}

void ThumbnailPanel::setGround(const QColor &colour)
{
    m_ground = colour;
    // Pages without an image are painted in this colour, so the ones on screen must be drawn
    // again.
    viewport()->update();
}

std::pair<int, int> ThumbnailPanel::rowsInView() const
{
    const QModelIndex first = indexAt(QPoint(viewport()->width() / 2, 0));
    const QModelIndex last = indexAt(QPoint(viewport()->width() / 2, viewport()->height() - 1));
    const int from = first.isValid() ? first.row() : 0;
    // No row at the bottom edge means the list ends above it, so the last row counts. An empty
    // list gives { 0, -1 }, a range with nothing in it.
    return { from, last.isValid() ? last.row() : m_model->rowCount() - 1 };
}

void ThumbnailPanel::keyPressEvent(QKeyEvent *event)
{
    // Space goes to the page too; Enter is the list's own "activated".
    if (event->key() == Qt::Key_Space && currentIndex().isValid()) {
        // The list's own row, which the arrows may have moved away from the marked page.
        Q_EMIT pageChosen(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void ThumbnailPanel::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // Thumbnails as wide as the panel allows, in device pixels.
    const int width = viewport()->width() - 2 * margin - verticalScrollBar()->sizeHint().width() / 2;
    // With a viewport 200 wide and a scroll bar hint of 16, the width is 200 - 16 - 8 = 176, or
    // 352 device pixels at ratio 2. The limits of 60 and 220 are logical, so they apply before the
    // ratio.
    m_model->setImageWidth(int(std::max(60, std::min(220, width)) * devicePixelRatioF()));
}

} // namespace velira
