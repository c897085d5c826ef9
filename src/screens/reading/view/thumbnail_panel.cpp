/*
 * Lists a book's pages as thumbnails and reports the page the user picks. Page sizes flow from the
 * book model through showPages into the thumbnail model, which fixes the row height. Scrolling,
 * resizing, showing and hiding lead to askForImages, which requests the rows in view; when the
 * cache reports an image, the row is told and the delegate fetches it through the lookup. Picks
 * leave as pageChosen, and the navigator's rowChanged moves the mark through setCurrentPage.
 */
#include "thumbnail_panel.h"

#include "page_thumbnail_model.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/book_link_source.h"
#include "screens/reading/book/page_navigator.h"
#include "screens/reading/pages/page_image_cache.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace velira {

namespace {

// In logical pixels, and shared by rowSize, paint and resizeEvent, which must agree or the frame
// and number no longer fit the row.
constexpr int margin = 8;
constexpr int labelHeight = 18;

// Paints a row as a page frame centred in the slot with the page number below. The panel is its
// parent, so m_panel stays valid.
class ThumbnailDelegate : public QStyledItemDelegate
{
public:
    explicit ThumbnailDelegate(ThumbnailPanel *panel)
        : QStyledItemDelegate(panel)
        , m_panel(panel)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return rowSize(m_panel);
    }

    // Every row the same: the list's uniform sizes take one row for all.
    static QSize rowSize(const ThumbnailPanel *panel)
    {
        // The model counts in device pixels, the view in logical ones. A slot of 300 x 420 at
        // ratio 2 is 150 x 210 here, and the row 166 x 244.
        const QSize slot = panel->thumbnails()->slotSize() / panel->devicePixelRatioF();
        return QSize(slot.width() + 2 * margin, slot.height() + labelHeight + 2 * margin);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The view paints its rows with one painter, so the pen and the bold font must not leak
        // into the next row.
        painter->save();
        const QSize logical = index.data(PageThumbnailModel::ImageSizeRole).toSize() / m_panel->devicePixelRatioF();
        const QSize slot = m_panel->thumbnails()->slotSize() / m_panel->devicePixelRatioF();
        // Pages smaller than the slot are centred in it: a page 150 high in a slot of 210 starts
        // 30 below the margin.
        const QRect frame(option.rect.left() + (option.rect.width() - logical.width()) / 2,
                          option.rect.top() + margin + (slot.height() - logical.height()) / 2, logical.width(),
                          logical.height());
        const QColor gold = QColor::fromRgba(Theme::accentGold);
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect.adjusted(2, 2, -2, -2), QColor(255, 255, 255, 28));
        const QImage image = index.data(Qt::DecorationRole).value<QImage>();
        // The paper first: a page's image leaves its ground clear, as the
        // pages' own view draws it.
        painter->fillRect(frame, m_panel->ground());
        if (!image.isNull())
            painter->drawImage(frame, image);
        const bool current = index.data(PageThumbnailModel::CurrentRole).toBool();
        painter->setPen(current ? QPen(gold, 3) : QPen(QColor(255, 255, 255, 40), 1));
        // Grown by half the gold pen's width of 3, so the line runs outside the page with its
        // inner edge on the page's border.
        painter->drawRect(QRectF(frame).adjusted(-1.5, -1.5, 1.5, 1.5));
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(gold, 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(2, 2, -3, -3));
        }
        painter->setPen(current ? gold : QColor::fromRgba(Theme::dimmedWhite));
        QFont font = option.font;
        font.setBold(current);
        painter->setFont(font);
        // Placed below the slot, not the frame, so the number sits at the same height in every
        // row. It is the position counted from 1, not the book's own label.
        painter->drawText(QRect(option.rect.left(), option.rect.top() + margin + slot.height() + 3,
                                option.rect.width(), labelHeight),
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
    // Setting a model gives the view a new selection model, so this must come before the
    // connection to selectionModel() below.
    setModel(m_model);
    setItemDelegate(new ThumbnailDelegate(this));
    setUniformItemSizes(true);
    // Makes the scroll bar count pixels, which rowsInView relies on when it divides its value by
    // the row height.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(120);
    verticalScrollBar()->setSingleStep(24);
    connect(this, &QListView::clicked, this, &ThumbnailPanel::choose);
    connect(this, &QListView::activated, this, &ThumbnailPanel::choose);
    // The list's own row keeps up with the marked page, so the arrows start from it.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { setCurrentPage(m_model->currentPage()); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ThumbnailPanel::askForImages);
    // A row selected without becoming the current one was selected by
    // assistive technology (its select action); it goes to its page as
    // Enter does. The arrows move both together and only move.
    connect(
        selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] {
            // Runs queued because the selection changes before the current index does; by now an
            // ordinary move has both on the same row and stops here.
            const QModelIndexList selected = selectionModel()->selectedIndexes();
            if (selected.size() != 1 || selected.constFirst() == currentIndex())
                return;
            const QModelIndex row = selected.constFirst();
            // The page being read, selected while the panel was hidden.
            if (row.row() == m_model->currentPage())
                return;
            // NoUpdate leaves the selection alone, so this sets off no further selectionChanged.
            selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
            Q_EMIT pageChosen(row.row());
        },
        Qt::QueuedConnection);
}

// m_chosen is set only while the slots of pageChosen run, so it reaches setCurrentPage only if
// they turn the page directly. With pages 4 and 5 as a pair, a click on 5 leads to
// setCurrentPage(4), which marks both but keeps the current row on 5.
void ThumbnailPanel::choose(const QModelIndex &index)
{
    // The pair it opens is marked, while the keyboard stays on the page chosen.
    m_chosen = index.row();
    Q_EMIT pageChosen(index.row());
    m_chosen = -1;
}

void ThumbnailPanel::setCurrentPage(int page)
{
    int last = page;
    // The pair is known only when `page` is the first of the navigator's row; otherwise the page
    // is marked alone.
    if (m_book && m_book->navigator()->row().first == page)
        last = m_book->navigator()->row().second;
    m_model->setCurrentPage(page, last);
    const QModelIndex row = m_model->index(m_chosen >= page && m_chosen <= last ? m_chosen : page);
    // There is no such row while the model is empty or when the page is out of range.
    if (!row.isValid())
        return;
    if (currentIndex() != row) {
        // Hidden, only the selection follows: a current row takes a screen
        // reader's focus into the list though nobody sees it.
        if (isVisible())
            selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        else
            selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
    }
    scrollTo(row, QAbstractItemView::EnsureVisible);
}

void ThumbnailPanel::setGround(const QColor &colour)
{
    m_ground = colour;
    viewport()->update();
}

// With rows 244 high, a scroll value of 500 and a viewport of 700, first is 500 / 244 = 2 and last
// is 1199 / 244 = 4. The - 1 leaves out a row that starts just below the bottom edge. Without rows
// it gives 0 and -1, so a loop from first to last does nothing.
std::pair<int, int> ThumbnailPanel::rowsInView() const
{
    // Rows are all the same (uniform sizes), so no row is measured.
    const int count = m_model->rowCount();
    const int height = count > 0 ? ThumbnailDelegate::rowSize(this).height() : 0;
    if (height <= 0)
        return { 0, -1 };
    const int first = std::clamp(verticalScrollBar()->value() / height, 0, count - 1);
    const int last = std::clamp((verticalScrollBar()->value() + viewport()->height() - 1) / height, first, count - 1);
    return { first, last };
}

// `model` must not be null. Calling again with the same model adds no second set of connections
// and only refreshes the pages.
void ThumbnailPanel::showPagesOf(BookModel *model)
{
    if (m_book != model) {
        if (m_book) {
            // Images, navigator and links are senders of their own, so each needs its own
            // disconnect.
            disconnect(m_book, nullptr, this, nullptr);
            disconnect(m_book->images(), nullptr, this, nullptr);
            disconnect(m_book->navigator(), nullptr, this, nullptr);
            disconnect(m_book->links(), nullptr, this, nullptr);
        }
        m_book = model;
        connect(model, &BookModel::bookChanged, this, &ThumbnailPanel::showPages);
        connect(model, &BookModel::pageSizesChanged, this, &ThumbnailPanel::showPages);
        connect(model, &BookModel::paperChanged, this, &ThumbnailPanel::askForImages);
        connect(model->navigator(), &PageNavigator::rowChanged, this,
                [this](int first) { setCurrentPage(first); });
        connect(model->links(), &BookLinkSource::labelsRead, this,
                [this](const QStringList &labels) { m_model->setLabels(labels); });
        connect(model->images(), &PageImageCache::imageReady, this, [this](const PageImageKey &key) {
            // The cache also reports clips and other sizes; only a whole page at exactly the
            // thumbnail size concerns a row.
            if (key.clip.isNull() && key.size == m_model->imageSize(key.page))
                m_model->imageReady(key.page);
        });
        // Looked up at each call, so the panel keeps no images of its own. A page not in the cache
        // gives a null image, and paint leaves the bare ground.
        m_model->setLookup([this](int page, QSize) {
            const QImage *image = m_book ? m_book->images()->find(keyOf(page)) : nullptr;
            return image ? *image : QImage();
        });
    }
    showPages();
}

void ThumbnailPanel::showPages()
{
    const QList<QSizeF> sizes = m_book->pageSizes();
    // A far page measured late changes no row the reader is looking at.
    const bool remeasured = m_model->rowCount() > 0 && m_model->rowCount() == sizes.size();
    const QSize slot = m_model->slotSize();
    m_model->setPages(sizes);
    // An unchanged page count is taken as a new measurement and leaves the current row alone.
    // Otherwise the mark comes from the navigator, with a negative row raised to 0.
    if (!remeasured)
        setCurrentPage(std::max(0, m_book->navigator()->row().first));
    // The list remembers its uniform row size, so a new slot size needs a new layout.
    if (m_model->slotSize() != slot)
        scheduleDelayedItemsLayout();
    askForImages();
}

// Both the request and the lookup use this key. If they differed in size, clip or variant, a
// finished image would not be found.
PageImageKey ThumbnailPanel::keyOf(int page) const
{
    return PageImageKey { page, m_model->imageSize(page), QRect(), m_book ? m_book->imageVariant() : 0 };
}

void ThumbnailPanel::askForImages()
{
    // Once per pass of the event loop, after scrolling and layout settle.
    if (m_asking || !m_book)
        return;
    m_asking = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so a call made during the work below can queue another pass.
            m_asking = false;
            if (!m_book)
                return;
            QList<PageImageKey> keys;
            // A hidden panel passes an empty list, which withdraws its earlier request.
            if (isVisible()) {
                const auto [first, last] = rowsInView();
                for (int page = first; page <= last; ++page)
                    keys.append(keyOf(page));
            }
            m_book->wantImages(BookModel::ImageObserver::Thumbnails, keys);
            viewport()->update();
        },
        Qt::QueuedConnection);
}

// While hidden, setCurrentPage moves only the selection; here the current row catches up.
void ThumbnailPanel::showEvent(QShowEvent *event)
{
    QListView::showEvent(event);
    // The arrows start from the page being read.
    if (const QModelIndex row = m_model->index(m_model->currentPage()); row.isValid() && currentIndex() != row)
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    askForImages();
}

void ThumbnailPanel::hideEvent(QHideEvent *event)
{
    QListView::hideEvent(event);
    // By the time the queued pass runs the panel is no longer visible, so it asks for nothing.
    askForImages();
}

void ThumbnailPanel::keyPressEvent(QKeyEvent *event)
{
    // Space goes to the page too; Enter is the list's own "activated".
    if (event->key() == Qt::Key_Space && currentIndex().isValid()) {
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
    const QSize slot = m_model->slotSize();
    // Kept between 60 and 220 logical pixels, then scaled to device pixels: a width of 156 at
    // ratio 2 asks for 312.
    m_model->setImageWidth(int(std::max(60, std::min(220, width)) * devicePixelRatioF()));
    if (m_model->slotSize() != slot)
        scheduleDelayedItemsLayout();
    askForImages();
}

} // namespace velira
