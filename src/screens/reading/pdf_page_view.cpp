/*
 * Shows a document as one scrolling column of pages, drawn from images rendered in the background.
 * Scrolling, zooming and resizing end in afterScroll, which updates the current page, asks for a
 * repaint and schedules requestNow. That method drops far images and orders the missing ones;
 * onRendered stores them and repaints their pages. The layout works in pixels at the current zoom
 * and the scroll bars hold the position in it, while image sizes are counted in device pixels.
 * Search hits come in page points and are scaled when drawn.
 */
#include "pdf_page_view.h"

#include "theme.h"

#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfLink>
#include <QPdfPageRenderer>
#include <QPdfSearchModel>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace velira {

namespace {

// In pixels. It is also the strip that stays in view when moving by a screenful.
constexpr int lineStep = 48;
// Pages kept rendered beyond those on screen, on each side.
constexpr int keptAround = 2;

} // namespace

PdfPageView::PdfPageView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_renderer(new QPdfPageRenderer(this))
{
    setObjectName(QStringLiteral("pdfPageView"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Páginas do livro"));
    // Promises Qt that each repaint covers its whole area, so paintEvent must go on filling the
    // background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    m_renderer->setRenderMode(QPdfPageRenderer::RenderMode::MultiThreaded);
    connect(m_renderer, &QPdfPageRenderer::pageRendered, this,
            [this](int page, QSize size, const QImage &image) { onRendered(page, size, image); });
    // Always there, so fitting the width never makes room for it afterwards.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(lineStep);
    horizontalScrollBar()->setSingleStep(lineStep);
}

PdfPageView::~PdfPageView()
{
    // The renderer's thread must stop before the document can go.
    delete m_renderer;
}

// Starts afresh at the top, fitted to the width, and forgets images, pending requests and the
// current hit, which are keyed to the old document. Null leaves an empty view.
void PdfPageView::setDocument(QPdfDocument *document)
{
    m_document = document;
    m_renderer->setDocument(document);
    m_images.clear();
    m_pending.clear();
    m_fresh.clear();
    m_currentHit = -1;
    QList<QSizeF> sizes;
    if (document) {
        for (int page = 0; page < document->pageCount(); ++page)
            sizes.append(document->pagePointSize(page));
    }
    m_layout.setPageSizes(sizes);
    m_zoomMode = ZoomMode::FitWidth;
    // Makes the next updateCurrentPage report the page even when the old document was on the same
    // number.
    m_currentPage = -1;
    relayout(m_layout.fitWidthZoom(viewport()->width()));
    // relayout keeps the old scroll position, which means nothing in a new document, so the view
    // goes to the top.
    scrollTo(0);
    updateCurrentPage();
}

// New hits need only a repaint, since paintEvent reads them from the model. A reset makes the
// stored index meaningless, so it is dropped.
void PdfPageView::setSearchModel(QPdfSearchModel *model)
{
    m_search = model;
    const auto repaint = [this] { viewport()->update(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, repaint);
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_currentHit = -1;
        viewport()->update();
    });
}

// Scrolls only if the hit is not wholly in view, and then puts it a third of the way down. In a
// view 900 high at the top, a hit 300 points down a page that starts at 1000, at 1.5 pixels a
// point, lies at 1450, so the view scrolls to 1150. An index out of range leaves no hit marked.
void PdfPageView::showHit(int index)
{
    m_currentHit = index;
    if (m_search && index >= 0 && index < m_search->rowCount({})) {
        const QPdfLink hit = m_search->resultAtIndex(index);
        const QRectF page = m_layout.pageRect(hit.page());
        QRectF box;
        // A hit that runs over several lines has several boxes; their union is what must be in
        // view.
        for (const QRectF &rect : hit.rectangles())
            box |= rect;
        const qreal scale = m_layout.pixelsPerPoint();
        const qreal top = page.top() + box.top() * scale;
        const qreal bottom = page.top() + box.bottom() * scale;
        const qreal viewTop = verticalScrollBar()->value();
        if (top < viewTop || bottom > viewTop + viewport()->height())
            scrollTo(top - viewport()->height() / 3.0);
        const qreal left = page.left() + box.left() * scale;
        const int viewLeft = horizontalScrollBar()->value();
        if (left < viewLeft || left + box.width() * scale > viewLeft + viewport()->width())
            horizontalScrollBar()->setValue(int(left - viewport()->width() / 3.0));
    }
    viewport()->update();
}

void PdfPageView::goToPage(int page)
{
    if (m_layout.pageCount() == 0)
        return;
    // The arrow keys pass one page before the first or after the last, and this keeps them at the
    // ends.
    page = std::clamp(page, 0, m_layout.pageCount() - 1);
    scrollTo(m_layout.pageRect(page).top() - PageLayout::spacing / 2.0);
    // A page too short to reach the top of the view still counts as the one asked for.
    if (m_currentPage != page && page == m_layout.pageCount() - 1) {
        m_currentPage = page;
        Q_EMIT currentPageChanged(page);
    }
}

void PdfPageView::setZoom(qreal zoom)
{
    // Marks the zoom as chosen by hand, so a later resize keeps it instead of fitting again.
    m_zoomMode = ZoomMode::Custom;
    relayout(zoom);
}

void PdfPageView::zoomIn()
{
    setZoom(m_layout.zoom() * zoomStep);
}

void PdfPageView::zoomOut()
{
    setZoom(m_layout.zoom() / zoomStep);
}

void PdfPageView::fitWidth()
{
    m_zoomMode = ZoomMode::FitWidth;
    relayout(m_layout.fitWidthZoom(viewport()->width()));
}

void PdfPageView::fitPage()
{
    m_zoomMode = ZoomMode::FitPage;
    relayout(m_layout.fitPageZoom(std::max(0, m_currentPage), viewport()->size()));
    // relayout keeps the spot that was at the top of the view, which may be the middle of a page,
    // so the page is then brought to its start.
    goToPage(m_currentPage);
}

void PdfPageView::setBackdrop(const QColor &colour)
{
    m_backdrop = colour;
    viewport()->update();
}

QRect PdfPageView::pageRectInView(int page) const
{
    return m_layout.pageRect(page)
        .translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value())
        .toRect();
}

QRect PdfPageView::hitRectInView(int index) const
{
    if (!m_search || index < 0 || index >= m_search->rowCount({}))
        return {};
    const QPdfLink hit = m_search->resultAtIndex(index);
    const QRect page = pageRectInView(hit.page());
    const qreal scale = m_layout.pixelsPerPoint();
    QRectF box;
    for (const QRectF &rect : hit.rectangles())
        box |= QRectF(page.topLeft() + rect.topLeft() * scale, rect.size() * scale);
    return box.toRect();
}

// Every change of zoom or size goes through here. The spot is remembered as a share of the page's
// height: a page at 1000, 800 high, scrolled to 1200 gives 0.25, and if it then lies at 2000, 1600
// high, the view goes to 2400.
void PdfPageView::relayout(qreal zoom)
{
    // Keep the same spot of the same page at the top of the view.
    const int anchorPage = m_layout.pageCount() > 0 ? m_layout.pageAt(verticalScrollBar()->value()) : -1;
    qreal fraction = 0;
    if (anchorPage >= 0) {
        const QRectF rect = m_layout.pageRect(anchorPage);
        if (rect.height() > 0)
            fraction = (verticalScrollBar()->value() - rect.top()) / rect.height();
    }
    const qreal before = m_layout.zoom();
    m_layout.update(zoom, viewport()->width());
    const QSizeF content = m_layout.contentSize();
    // Rounded up so the last part of a pixel can be reached. The ranges are set before scrollTo,
    // because a scroll bar clamps its value to the range it has at that moment.
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.width())) - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.height())) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    if (anchorPage >= 0) {
        const QRectF rect = m_layout.pageRect(anchorPage);
        scrollTo(rect.top() + fraction * rect.height());
    }
    // Compares and reports the layout's own zoom, not the one asked for.
    if (!qFuzzyCompare(before, m_layout.zoom()))
        Q_EMIT zoomChanged(m_layout.zoom());
    afterScroll();
}

void PdfPageView::scrollTo(qreal y)
{
    verticalScrollBar()->setValue(int(std::round(y)));
    // Called even though a moved bar already leads here through scrollContentsBy: when the value
    // stays the same, Qt calls nothing, yet the pages under it may have changed size.
    afterScroll();
}

// May run twice for one movement at little cost: the page is reported only when it changes,
// requests are gathered into one, and Qt merges the repaints.
void PdfPageView::afterScroll()
{
    updateCurrentPage();
    requestVisible();
    viewport()->update();
}

void PdfPageView::updateCurrentPage()
{
    // The page that takes most of the view (the first of equals); at the
    // very end, the last page even when it is short.
    int page = -1;
    if (m_layout.pageCount() > 0) {
        const QScrollBar *bar = verticalScrollBar();
        // The maximum is 0 when the whole document fits in the view. Without that check its last
        // page would always be the current one.
        if (bar->value() >= bar->maximum() && bar->maximum() > 0) {
            page = m_layout.pageCount() - 1;
        } else {
            const auto [first, last] = visiblePages();
            const qreal top = bar->value();
            const qreal bottom = top + viewport()->height();
            qreal best = -1;
            for (int at = first; at <= last; ++at) {
                const QRectF rect = m_layout.pageRect(at);
                const qreal shown = std::min(bottom, rect.bottom()) - std::max(top, rect.top());
                // The half pixel keeps rounding from letting a later page win over an equal one.
                // In a view from 1000 to 1900, a page ending at 1400 shows 400 and one starting at
                // 1416 shows 484, so the second wins.
                if (shown > best + 0.5) {
                    best = shown;
                    page = at;
                }
            }
        }
    }
    if (page != m_currentPage) {
        // Stored before the signal, so a slot that asks for the current page gets the new one.
        m_currentPage = page;
        Q_EMIT currentPageChanged(page);
    }
}

// True when the visible pages have images at exactly the size wanted now. A missing image has an
// empty size and so does not match.
bool PdfPageView::isSharp() const
{
    const auto [first, last] = visiblePages();
    for (int page = first; page <= last; ++page) {
        if (m_images.value(page).size() != wantedSize(page))
            return false;
    }
    return m_layout.pageCount() > 0;
}

std::pair<int, int> PdfPageView::visiblePages() const
{
    const int top = verticalScrollBar()->value();
    return m_layout.pagesBetween(top, top + viewport()->height());
}

QSize PdfPageView::wantedSize(int page) const
{
    // A page of 600 by 800 on a screen of ratio 2 is rendered at 1200 by 1600.
    return (m_layout.pageRect(page).size() * devicePixelRatioF()).toSize();
}

void PdfPageView::requestVisible()
{
    // Once per turn of the event loop: layouts that follow each other within
    // one turn must not queue renders that are stale before they start.
    if (m_requestScheduled)
        return;
    m_requestScheduled = true;
    QMetaObject::invokeMethod(this, &PdfPageView::requestNow, Qt::QueuedConnection);
}

void PdfPageView::requestNow()
{
    // Cleared before the early return below; otherwise no later request would ever be scheduled.
    m_requestScheduled = false;
    if (!m_document || m_layout.pageCount() == 0)
        return;
    const auto [first, last] = visiblePages();
    // With pages 5 and 6 in view, images of pages 3 to 8 stay and the others are freed.
    const int keepFrom = first - keptAround;
    const int keepTo = last + keptAround;
    for (auto it = m_images.begin(); it != m_images.end();) {
        if (it.key() < keepFrom || it.key() > keepTo)
            it = m_images.erase(it);
        else
            ++it;
    }
    // The visible pages first, then one ahead and one behind.
    QList<int> wanted;
    for (int page = first; page <= last; ++page)
        wanted.append(page);
    // For pages 5 and 6 the order is 5, 6, 7, 4. Numbers past either end are skipped in the loop.
    wanted.append({ last + 1, first - 1 });
    for (const int page : std::as_const(wanted)) {
        if (page < 0 || page >= m_layout.pageCount())
            continue;
        const QSize size = wantedSize(page);
        if (size.isEmpty() || m_images.value(page).size() == size || m_pending.value(page) == size)
            continue;
        // Holds the latest size asked for a page, so the same render is not ordered twice and a
        // new zoom replaces the old entry.
        m_pending.insert(page, size);
        m_renderer->requestPage(page, size);
    }
}

void PdfPageView::onRendered(int page, QSize size, const QImage &image)
{
    // A late render of a former size must not clear the entry of a newer request.
    if (m_pending.value(page) == size)
        m_pending.remove(page);
    const auto [first, last] = visiblePages();
    if (page < first - keptAround || page > last + keptAround || image.isNull())
        return;
    // An image of a former zoom is kept only until the right one comes.
    if (size != wantedSize(page) && m_images.contains(page))
        return;
    QImage kept = image;
    // The ratio does not alter size(), which stays in device pixels, so the comparisons with
    // wantedSize still hold.
    kept.setDevicePixelRatio(devicePixelRatioF());
    m_images.insert(page, kept);
    // Notes that this image has not been drawn yet; paintEvent reports the page once it has.
    m_fresh.append(page);
    viewport()->update(pageRectInView(page));
}

void PdfPageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_backdrop);
    if (m_layout.pageCount() == 0)
        return;
    // An image of a former zoom is stretched into the page's new rectangle until the right one
    // arrives.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPoint offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const auto [first, last] = visiblePages();
    const qreal scale = m_layout.pixelsPerPoint();
    const QColor hitFill = QColor::fromRgba(0x66E5B95F);
    const QColor currentFill = QColor::fromRgba(0x99FF9F1A);
    QList<int> painted;
    for (int page = first; page <= last; ++page) {
        const QRectF rect = m_layout.pageRect(page).translated(offset);
        if (!rect.intersects(event->rect()))
            continue;
        // Until an image comes, the page shows as blank paper.
        painter.fillRect(rect, Qt::white);
        const auto image = m_images.constFind(page);
        if (image != m_images.cend()) {
            painter.drawImage(rect, *image);
            if (m_fresh.contains(page))
                painted.append(page);
        }
        if (m_search) {
            const QList<QPdfLink> hits = m_search->resultsOnPage(page);
            const QPdfLink current = m_currentHit >= 0 && m_currentHit < m_search->rowCount({})
                ? m_search->resultAtIndex(m_currentHit)
                : QPdfLink();
            for (const QPdfLink &hit : hits) {
                // resultsOnPage gives links without their index in the model, so the current hit
                // is recognised by its page and boxes.
                const bool isCurrent
                    = current.isValid() && current.page() == page && current.rectangles() == hit.rectangles();
                for (const QRectF &box : hit.rectangles()) {
                    const QRectF mark(rect.topLeft() + box.topLeft() * scale, box.size() * scale);
                    painter.fillRect(mark.adjusted(-1, -1, 1, 1), isCurrent ? currentFill : hitFill);
                    if (isCurrent) {
                        painter.setPen(QPen(QColor::fromRgb(Theme::accentGold), 2));
                        painter.drawRect(mark.adjusted(-2, -2, 2, 2));
                    }
                }
            }
        }
    }
    // Signals go out after the page loop, so a slot that changes the images or the layout cannot
    // upset it. A page is reported once for a new image, not at every repaint.
    for (const int page : std::as_const(painted)) {
        m_fresh.removeAll(page);
        Q_EMIT pagePainted(page);
    }
}

void PdfPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    switch (m_zoomMode) {
    case ZoomMode::FitWidth:
        relayout(m_layout.fitWidthZoom(viewport()->width()));
        break;
    case ZoomMode::FitPage:
        relayout(m_layout.fitPageZoom(std::max(0, m_currentPage), viewport()->size()));
        break;
    case ZoomMode::Custom:
        // The zoom stays, but the layout and the scroll ranges depend on the size of the viewport.
        relayout(m_layout.zoom());
        break;
    }
}

// Qt calls this when a scroll bar moves. The distances are not needed, because the whole viewport
// is repainted.
void PdfPageView::scrollContentsBy(int, int)
{
    afterScroll();
}

void PdfPageView::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *vertical = verticalScrollBar();
    QScrollBar *horizontal = horizontalScrollBar();
    // A view 900 high moves by 852, so the last lines stay in sight. A very low view still moves
    // by one step.
    const int screenful = std::max(lineStep, viewport()->height() - lineStep);
    // Left and right scroll while the content is wider than the view, and turn pages when it is
    // not.
    const bool wide = horizontal->maximum() > 0;
    switch (event->key()) {
    case Qt::Key_PageDown:
        vertical->setValue(vertical->value() + screenful);
        break;
    case Qt::Key_PageUp:
        vertical->setValue(vertical->value() - screenful);
        break;
    case Qt::Key_Space:
        vertical->setValue(vertical->value()
                           + (event->modifiers() & Qt::ShiftModifier ? -screenful : screenful));
        break;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + lineStep);
        break;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - lineStep);
        break;
    case Qt::Key_Right:
        if (wide)
            horizontal->setValue(horizontal->value() + lineStep);
        else
            goToPage(m_currentPage + 1);
        break;
    case Qt::Key_Left:
        if (wide)
            horizontal->setValue(horizontal->value() - lineStep);
        else
            goToPage(m_currentPage - 1);
        break;
    case Qt::Key_Home:
        goToPage(0);
        break;
    case Qt::Key_End:
        goToPage(m_layout.pageCount() - 1);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        // Returns before the accept below, so a key not used here can pass on to the parent.
        return;
    }
    event->accept();
}

void PdfPageView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // One step per event, however large the turn. A sideways turn gives 0 and does not zoom,
        // but is still taken, so Ctrl with the wheel never scrolls.
        const int delta = event->angleDelta().y();
        if (delta > 0)
            zoomIn();
        else if (delta < 0)
            zoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

bool PdfPageView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        const auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture reports its change since the last event, so 0.05 multiplies the current
            // zoom by 1.05.
            setZoom(m_layout.zoom() * (1.0 + gesture->value()));
            return true;
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace velira
