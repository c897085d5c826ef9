#include "page_view.h"

#include "page_keys.h"
#include "page_painter.h"
#include "page_reading.h"
#include "page_view_accessible.h"
#include "screens/reading/book/open_book.h"
#include "screens/reading/book/page_measurer.h"
#include "screens/reading/pages/page_paper.h"
#include "screens/reading/pages/page_tiles.h"
#include "touch_navigation.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace velira {

namespace {

constexpr int lineStep = 48;
// Pages whose images are kept beyond those on screen, on each side.
constexpr int keptAround = 2;

} // namespace

PageView::PageView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_images(new PageImageCache(PageImageCache::defaultBudget, this))
    , m_touch(new TouchNavigation(this))
    , m_measurer(new PageMeasurer(this))
    , m_reading(new PageReading(this))
{
    installPageViewAccessible();
    setObjectName(QStringLiteral("pageView"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Páginas do livro"));
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    connect(m_images, &PageImageCache::imageReady, this, &PageView::onImageReady);
    connect(m_measurer, &PageMeasurer::sizesMeasured, this, &PageView::applyPageSizes);
    connect(m_measurer, &PageMeasurer::turnFound, this, &PageView::pageTurnFound);
    connect(m_touch, &TouchNavigation::panned, this, &PageView::panBy);
    connect(m_touch, &TouchNavigation::pinched, this,
            [this](qreal factor, QPointF centre) { zoomAround(zoom() * factor, centre); });
    connect(m_reading, &PageReading::turnTo, this, &PageView::readOn);
    tellAccessibility(this);
    // Always there, so fitting the width never makes room for it afterwards.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(lineStep);
    horizontalScrollBar()->setSingleStep(lineStep);
}

PageView::~PageView() = default;

void PageView::setBook(std::shared_ptr<OpenBook> book)
{
    m_book = std::move(book);
    if (m_book)
        m_images->setRenderer(pageRenderer(m_book), &m_book->pageWorker());
    else
        m_images->setRenderer({}, nullptr);
    treatImages(); // tiles take their pictures from this book
    m_fresh.clear();
    for (auto &layer : m_marks)
        layer.clear();
    const QList<QSizeF> sizes = m_measurer->setBook(m_book);
    m_layout.setPageSizes(sizes);
    m_reading->setBook(m_book, int(sizes.size()));
    m_zoomMode = ZoomMode::FitWidth;
    m_currentPage = -1;
    relayout(std::nullopt);
    scrollTo(0);
    updateCurrentPage();
    // The first page is drawn now, while the rest of the window settles.
    requestNow();
}

void PageView::applyPageSizes(const QList<QSizeF> &sizes)
{
    bool same = sizes.size() == m_layout.pageCount();
    for (int page = 0; same && page < sizes.size(); ++page)
        same = sizes.at(page) == m_layout.pointSize(page);
    if (same)
        return;
    // The same spot of the same page stays at the top of the view.
    const auto [page, offset] = topOfView();
    const int pinned = m_pinnedPage;
    m_layout.setPageSizes(sizes);
    refit();
    scrollTo(m_layout.pageRect(page).top() + offset * m_layout.pixelsPerPoint(page));
    m_pinnedPage = pinned;
    updateCurrentPage();
    Q_EMIT pageSizesChanged();
}

void PageView::setPaper(Paper paper)
{
    if (paper == m_paper)
        return;
    m_paper = paper;
    m_look.paper = QColor::fromRgba(paperColours(paper).ground);
    treatImages();
    for (PageImageKey &key : m_alsoWanted)
        key.variant = m_images->variant();
    requestVisible();
    viewport()->update();
}

void PageView::treatImages()
{
    // The variant tells the papers' images apart; 0 is the page as drawn.
    if (m_paper == Paper::Original) {
        m_images->setTreatment(0, {});
        return;
    }
    m_images->setTreatment(quint32(m_paper) + 1,
                           [paper = m_paper, book = m_book](QImage image, const PageImageKey &key) {
                               if (key.clip.isNull() || !book)
                                   return onPaper(std::move(image), paper);
                               return tileOnPaper(std::move(image), paper, key.clip, key.size,
                                                  book->picturesOf(key.page));
                           });
}

void PageView::setAlsoWanted(const QList<PageImageKey> &keys)
{
    if (keys == m_alsoWanted)
        return;
    m_alsoWanted = keys;
    requestVisible();
}

std::optional<int> PageView::pageTurn(int page)
{
    return m_measurer->turn(page);
}

bool PageView::hasPageSizes() const
{
    return !m_measurer->sizesPending();
}

bool PageView::isIdle() const
{
    return m_images->isIdle() && m_measurer->isIdle() && m_reading->isIdle();
}

void PageView::setMarks(MarkLayer layer, const QList<PageMark> &marks)
{
    QHash<int, QList<PageMark>> &byPage = m_marks[int(layer)];
    byPage.clear();
    for (const PageMark &mark : marks)
        byPage[mark.page].append(mark);
    viewport()->update();
}

void PageView::setMarksOnPage(MarkLayer layer, int page, const QList<PageMark> &marks)
{
    QHash<int, QList<PageMark>> &byPage = m_marks[int(layer)];
    if (marks.isEmpty())
        byPage.remove(page);
    else
        byPage.insert(page, marks);
    viewport()->update();
}

QList<PageMark> PageView::marks(MarkLayer layer) const
{
    QList<PageMark> all;
    for (const QList<PageMark> &onPage : m_marks[int(layer)])
        all += onPage;
    return all;
}

std::pair<int, qreal> PageView::topOfView() const
{
    return m_layout.spotAt(verticalScrollBar()->value());
}

QRect PageView::markRectInView(const PageMark &mark) const
{
    return m_layout.markRect(mark)
        .translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value())
        .toAlignedRect();
}

void PageView::reveal(const PageMark &mark)
{
    const QRectF box = m_layout.markRect(mark);
    if (box.isNull())
        return;
    const qreal viewTop = verticalScrollBar()->value();
    if (box.top() < viewTop || box.bottom() > viewTop + viewport()->height())
        scrollTo(box.top() - viewport()->height() / 3.0);
    const int viewLeft = horizontalScrollBar()->value();
    if (box.left() < viewLeft || box.right() > viewLeft + viewport()->width())
        horizontalScrollBar()->setValue(int(box.left() - viewport()->width() / 3.0));
    viewport()->update();
}

void PageView::goToPage(int page)
{
    if (m_layout.pageCount() == 0)
        return;
    page = std::clamp(page, 0, m_layout.pageCount() - 1);
    m_pinnedPage = page;
    m_goingToPage = true;
    scrollTo(m_layout.rowRect(page).top() - PageLayout::spacing / 2.0);
    m_goingToPage = false;
    updateCurrentPage();
}

void PageView::readOn(int page)
{
    // A screen reader reading on from the left page of a pair reads the
    // right one where it stands.
    const auto [first, last] = pagesBeingRead();
    if (page >= first && page <= last)
        m_reading->setPage(page);
    else
        goToPage(page);
}

void PageView::setTwoPages(bool wanted)
{
    if (wanted == m_twoPagesWanted)
        return;
    m_twoPagesWanted = wanted;
    refit();
}

void PageView::placeTwoPages()
{
    m_layout.setTwoPages(m_twoPagesWanted && m_layout.twoPagesFit(viewport()->width()));
}

void PageView::setZoom(qreal zoom)
{
    m_zoomMode = ZoomMode::Custom;
    relayout(zoom);
}

void PageView::zoomIn()
{
    setZoom(zoom() * zoomStep);
}

void PageView::zoomOut()
{
    setZoom(zoom() / zoomStep);
}

void PageView::fitWidth()
{
    m_zoomMode = ZoomMode::FitWidth;
    relayout(std::nullopt);
}

void PageView::fitPage()
{
    m_zoomMode = ZoomMode::FitPage;
    placeTwoPages();
    relayout(m_layout.fitPageZoom(std::max(0, m_currentPage), viewport()->size()));
    goToPage(m_currentPage);
}

void PageView::zoomAround(qreal zoom, QPointF at)
{
    if (m_layout.pageCount() == 0) {
        setZoom(zoom);
        return;
    }
    // The spot under `at`, in points of its page, before the zoom changes.
    const QPointF content = at + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int page = m_layout.pageAt(content.y());
    const QPointF onPage = (content - m_layout.pageRect(page).topLeft()) / m_layout.pixelsPerPoint(page);
    setZoom(zoom);
    const QPointF after = m_layout.pageRect(page).topLeft() + onPage * m_layout.pixelsPerPoint(page);
    horizontalScrollBar()->setValue(int(std::round(after.x() - at.x())));
    scrollTo(after.y() - at.y());
}

void PageView::panBy(QPointF delta)
{
    QScrollBar *horizontal = horizontalScrollBar();
    QScrollBar *vertical = verticalScrollBar();
    const int x = horizontal->value();
    const int y = vertical->value();
    horizontal->setValue(int(std::round(x - delta.x())));
    vertical->setValue(int(std::round(y - delta.y())));
    // A glide that meets the end of the book stops there.
    if (m_touch->isGliding() && horizontal->value() == x && vertical->value() == y)
        m_touch->stop();
}

void PageView::setBackdrop(const QColor &colour)
{
    m_look.backdrop = colour;
    viewport()->update();
}

QRect PageView::pageRectInView(int page) const
{
    return m_layout.pageRect(page)
        .translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value())
        .toRect();
}

void PageView::relayout(std::optional<qreal> zoom)
{
    // Not the reader's own scroll: the page last gone to stays the one read.
    const QScopedValueRollback keepPin(m_goingToPage, true);
    // From pairs to single pages or back, the page being read stays the one
    // read: the first of its pair, or the page that becomes the right one.
    // (Fitting the page places the pairs before it measures them.)
    placeTwoPages();
    if (m_layout.twoPages() != m_toldTwoPages && m_currentPage >= 0)
        m_pinnedPage = m_currentPage;
    // Keep the same spot of the same page at the top of the view: the page
    // gone to while it is pinned, else the page at the top.
    int anchorPage = -1;
    if (m_pinnedPage >= 0 && m_pinnedPage < m_layout.pageCount())
        anchorPage = m_pinnedPage;
    else if (m_layout.pageCount() > 0)
        anchorPage = m_layout.pageAt(verticalScrollBar()->value());
    qreal fraction = 0;
    if (anchorPage >= 0) {
        const QRectF rect = m_layout.pageRect(anchorPage);
        if (rect.height() > 0)
            fraction = (verticalScrollBar()->value() - rect.top()) / rect.height();
    }
    if (zoom)
        m_layout.update(*zoom, viewport()->width());
    else
        m_layout.fitWidth(viewport()->width());
    const QSizeF content = m_layout.contentSize();
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.width())) - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.height())) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    if (anchorPage >= 0) {
        const QRectF rect = m_layout.pageRect(anchorPage);
        scrollTo(rect.top() + fraction * rect.height());
    }
    afterScroll();
    tellZoom();
    if (m_layout.twoPages() != m_toldTwoPages) {
        m_toldTwoPages = m_layout.twoPages();
        Q_EMIT twoPagesShownChanged(m_toldTwoPages);
    }
}

void PageView::tellZoom()
{
    // Fitted to the width, pages of other shapes have other zooms: the one
    // told is the page being read's.
    const qreal now = zoom();
    if (!qFuzzyCompare(now, m_toldZoom)) {
        m_toldZoom = now;
        Q_EMIT zoomChanged(now);
    }
}

void PageView::scrollTo(qreal y)
{
    verticalScrollBar()->setValue(int(std::round(y)));
    afterScroll();
}

void PageView::afterScroll()
{
    if (!m_goingToPage)
        m_pinnedPage = -1;
    updateCurrentPage();
    requestVisible();
    viewport()->update();
}

void PageView::updateCurrentPage()
{
    const QScrollBar *bar = verticalScrollBar();
    const int page = m_layout.pageBeingRead(viewInContent(), m_pinnedPage,
                                            bar->value() >= bar->maximum() && bar->maximum() > 0);
    const int last = m_layout.rowOf(page).second;
    if (page != m_currentPage || last != m_currentLast) {
        m_currentPage = page;
        m_currentLast = last;
        // The screen reader stays on the right page of a pair it reads on to.
        if (m_reading->page() < page || m_reading->page() > last)
            m_reading->setPage(page);
        Q_EMIT currentPageChanged(page);
        tellZoom();
    }
}

bool PageView::isSharp() const
{
    const auto [first, last] = visiblePages();
    const QRectF view = viewInContent();
    for (int page = first; page <= last; ++page) {
        for (const PageImageKey &key :
             pageImagesOf(m_layout, page, view, devicePixelRatioF(), m_images->variant())) {
            if (!m_images->find(key))
                return false;
        }
    }
    return m_layout.pageCount() > 0;
}

std::pair<int, int> PageView::visiblePages() const
{
    const int top = verticalScrollBar()->value();
    return m_layout.pagesBetween(top, top + viewport()->height());
}

QRectF PageView::viewInContent() const
{
    return QRectF(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
                  viewport()->height());
}

void PageView::requestVisible()
{
    // Once per turn of the event loop: layouts that follow each other within
    // one turn must not queue images that are stale before they start.
    if (m_requestScheduled)
        return;
    m_requestScheduled = true;
    QMetaObject::invokeMethod(this, &PageView::requestNow, Qt::QueuedConnection);
}

void PageView::requestNow()
{
    m_requestScheduled = false;
    if (!m_book || m_layout.pageCount() == 0)
        return;
    const auto [first, last] = visiblePages();
    m_images->dropPagesOutside(first - keptAround, last + keptAround, m_alsoWanted);
    m_images->want(pageImagesInView(m_layout, viewInContent(), devicePixelRatioF(), m_images->variant())
                   + m_alsoWanted);
}

void PageView::onImageReady(const PageImageKey &key)
{
    m_measurer->measureTheRest();
    if (!m_fresh.contains(key.page))
        m_fresh.append(key.page);
    viewport()->update(pageRectInView(key.page));
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_look.backdrop);
    if (m_layout.pageCount() == 0)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPoint offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const auto [first, last] = visiblePages();
    QList<int> painted;
    for (int page = first; page <= last; ++page) {
        const QRectF rect = m_layout.pageRect(page).translated(offset);
        if (!rect.intersects(event->rect()))
            continue;
        const QList<PageImageKey> keys
            = pageImagesOf(m_layout, page, viewInContent(), devicePixelRatioF(), m_images->variant());
        paintPageImages(painter, *m_images, keys, page, rect, devicePixelRatioF(), m_look.paper);
        paintMarks(painter, m_marks, page, rect, m_layout.pointSize(page), m_layout.pixelsPerPoint(page), m_look);
        if (m_fresh.contains(page))
            painted.append(page);
    }
    for (const int page : std::as_const(painted)) {
        m_fresh.removeAll(page);
        Q_EMIT pagePainted(page);
    }
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    refit();
}

void PageView::refit()
{
    switch (m_zoomMode) {
    case ZoomMode::FitWidth:
        relayout(std::nullopt);
        break;
    case ZoomMode::FitPage:
        placeTwoPages();
        relayout(m_layout.fitPageZoom(std::max(0, m_currentPage), viewport()->size()));
        break;
    case ZoomMode::Custom:
        relayout(zoom());
        break;
    }
}

void PageView::scrollContentsBy(int, int)
{
    afterScroll();
}

void PageView::keyPressEvent(QKeyEvent *event)
{
    m_touch->stop();
    QScrollBar *vertical = verticalScrollBar();
    QScrollBar *horizontal = horizontalScrollBar();
    const PageKeyMove move = pageKeyMove(event->key(), event->modifiers(),
                                         std::max(lineStep, viewport()->height() - lineStep), lineStep,
                                         horizontal->maximum() > 0, m_layout.previousRow(m_currentPage),
                                         m_layout.nextRow(m_currentPage), m_layout.pageCount());
    switch (move.kind) {
    case PageKeyMove::Down:
        vertical->setValue(vertical->value() + move.by);
        break;
    case PageKeyMove::Across:
        horizontal->setValue(horizontal->value() + move.by);
        break;
    case PageKeyMove::ToPage:
        goToPage(move.page);
        break;
    case PageKeyMove::None:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PageView::wheelEvent(QWheelEvent *event)
{
    m_touch->stop();
    if (event->modifiers() & Qt::ControlModifier) {
        // A notch of a mouse wheel is one zoom step; a touchpad's pinch comes
        // as many small deltas and zooms smoothly.
        const int delta = event->angleDelta().y();
        if (delta != 0)
            zoomAround(zoom() * std::pow(zoomStep, delta / 120.0), event->position());
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

bool PageView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        m_touch->handle(*static_cast<QTouchEvent *>(event));
        event->accept();
        return true;
    case QEvent::NativeGesture: {
        const auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            zoomAround(zoom() * (1.0 + gesture->value()), gesture->position());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace velira
