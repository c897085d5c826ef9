#include "page_view.h"

#include "page_keys.h"
#include "page_painter.h"
#include "page_view_accessible.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/page_navigator.h"
#include "screens/reading/pages/page_image_cache.h"
#include "screens/reading/pages/page_paper.h"
#include "screens/reading/pages/page_tiles.h"
#include "page_input.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <cmath>

namespace velira {

namespace {

// Pages whose images are kept beyond those on screen, on each side.
constexpr int keptAround = 2;

} // namespace

PageView::PageView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    new PageInput(this);
    installPageViewAccessible();
    setObjectName(QStringLiteral("pageView"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Páginas do livro"));
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    // Always there, so fitting the width never makes room for it afterwards.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(lineStep);
    horizontalScrollBar()->setSingleStep(lineStep);
    setModel(new BookModel(this)); // until the reader's own is given
}

PageView::~PageView() = default;

void PageView::setModel(BookModel *model)
{
    if (m_model) {
        disconnect(m_model, nullptr, this, nullptr);
        disconnect(m_model->images(), nullptr, this, nullptr);
        disconnect(m_model->navigator(), nullptr, this, nullptr);
    }
    m_model = model;
    if (!m_model)
        return;
    connect(m_model, &BookModel::bookChanged, this, &PageView::showBook);
    connect(m_model, &BookModel::pageSizesChanged, this, &PageView::applyPageSizes);
    connect(m_model, &BookModel::paperChanged, this, &PageView::showPaper);
    connect(m_model->images(), &PageImageCache::imageReady, this, &PageView::onImageReady);
    connect(m_model->navigator(), &PageNavigator::goRequested, this, &PageView::goToPage);
    tellAccessibility(this, m_model->reading());
    showPaper(m_model->paper());
    showBook();
}

BookModel *PageView::model() const
{
    return m_model;
}

void PageView::showBook()
{
    m_fresh.clear();
    for (auto &layer : m_marks)
        layer.clear();
    m_layout.setPageSizes(m_model->pageSizes());
    m_zoomMode = openingMode();
    m_currentPage = -1;
    relayout(std::nullopt);
    scrollTo(0);
    updateCurrentPage();
    m_paintAtOnce = m_layout.pageCount() > 0 ? 0 : -1;
    // The first page is drawn now, while the rest of the window settles.
    requestNow();
}

PageView::ZoomMode PageView::openingMode()
{
    if (m_openingFit != ReaderFit::Comfortable)
        return m_openingFit == ReaderFit::Page ? ZoomMode::FitPage : ZoomMode::FitWidth;
    placeTwoPages();
    // A page as printed is as small as comfortable reading goes.
    const int page = std::min(1, int(m_model->pageSizes().size()) - 1);
    if (page < 0)
        return ZoomMode::FitWidth;
    return m_layout.fitPageZoom(page, viewport()->size()) >= 1.0 ? ZoomMode::FitPage : ZoomMode::FitWidth;
}

void PageView::applyPageSizes()
{
    const QList<QSizeF> &sizes = m_model->pageSizes();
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

void PageView::showPaper(Paper paper)
{
    m_look.paper = QColor::fromRgba(paperColours(paper).ground);
    requestVisible();
    viewport()->update();
}

QList<int> PageView::renderedPages() const
{
    return m_model ? m_model->images()->pages() : QList<int>();
}

bool PageView::isIdle() const
{
    return !m_model || m_model->isIdle();
}

std::pair<int, qreal> PageView::topOfView() const
{
    return m_layout.spotAt(verticalScrollBar()->value());
}

void PageView::goToPage(int page)
{
    goToSpot(page, 0);
}

void PageView::goToSpot(int page, qreal down)
{
    if (m_layout.pageCount() == 0)
        return;
    page = std::clamp(page, 0, m_layout.pageCount() - 1);
    const QRectF box = m_layout.pageRect(page);
    const qreal points = m_layout.pointSize(page).height();
    m_pinnedPage = page;
    m_goingToPage = true;
    scrollTo(down > 0 && points > 0 ? box.top() + down * box.height() / points
                                    : m_layout.rowRect(page).top() - PageLayout::spacing / 2.0);
    m_goingToPage = false;
    m_paintAtOnce = page;
    updateCurrentPage();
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

void PageView::fitWidth()
{
    m_zoomMode = ZoomMode::FitWidth;
    relayout(std::nullopt);
}

void PageView::fitPage()
{
    m_zoomMode = ZoomMode::FitPage;
    const QScopedValueRollback own(m_relayingOut, true);
    relayout(std::nullopt);
    goToPage(m_currentPage);
    m_relayingOut = false;
    Q_EMIT relaidOut();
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
    const bool outermost = !m_relayingOut;
    const QScopedValueRollback own(m_relayingOut, true);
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
    else if (m_zoomMode == ZoomMode::FitPage)
        m_layout.fitPages(viewport()->size());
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
    if (outermost)
        Q_EMIT relaidOut();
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
    const bool atEnd = bar->value() >= bar->maximum() && bar->maximum() > 0;
    const int page = m_layout.pageBeingRead(viewInContent(), m_pinnedPage, atEnd);
    const int last = m_layout.rowOf(page).second;
    const bool moved = page != m_currentPage || last != m_currentLast;
    if (moved) {
        m_currentPage = page;
        m_currentLast = last;
        // The screen reader stays on the right page of a pair it reads on to.
        if (m_model)
            m_model->navigator()->showRow(page, last);
        Q_EMIT currentPageChanged(page);
        tellZoom();
    }
    // The last page of the book is the one read when the reader went to it
    // (End) or scrolled to the very end, though it stands on the right.
    const int lastPage = m_layout.pageCount() - 1;
    const bool toLast = m_pinnedPage == lastPage || (m_pinnedPage < 0 && atEnd);
    if (m_model && last == lastPage && toLast && (moved || (atEnd && !m_atEnd)))
        m_model->navigator()->readOn(lastPage);
    m_atEnd = atEnd;
}

bool PageView::isSharp() const
{
    const auto [first, last] = visiblePages();
    const QRectF view = viewInContent();
    if (!m_model)
        return false;
    for (int page = first; page <= last; ++page) {
        for (const PageImageKey &key :
             pageImagesOf(m_layout, page, view, devicePixelRatioF(), m_model->imageVariant())) {
            if (!m_model->images()->find(key))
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
    // Once per pass of the event loop: layouts that follow each other within
    // one pass must not queue images that are stale before they start.
    if (m_requestScheduled)
        return;
    m_requestScheduled = true;
    QMetaObject::invokeMethod(this, &PageView::requestNow, Qt::QueuedConnection);
}

void PageView::requestNow()
{
    m_requestScheduled = false;
    if (!m_model || !m_model->book() || m_layout.pageCount() == 0)
        return;
    const auto [first, last] = visiblePages();
    m_model->wantImages(BookModel::ImageObserver::Pages,
                        pageImagesInView(m_layout, viewInContent(), devicePixelRatioF(), m_model->imageVariant()),
                        { first - keptAround, last + keptAround });
}

void PageView::onImageReady(const PageImageKey &key)
{
    if (!m_fresh.contains(key.page))
        m_fresh.append(key.page);
    if (key.page == m_paintAtOnce && viewport()->isVisible()) {
        m_paintAtOnce = -1;
        viewport()->repaint(pageRectInView(key.page));
        return;
    }
    viewport()->update(pageRectInView(key.page));
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_look.backdrop);
    if (m_layout.pageCount() == 0 || !m_model)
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
            = pageImagesOf(m_layout, page, viewInContent(), devicePixelRatioF(), m_model->imageVariant());
        paintPageImages(painter, *m_model->images(), keys, page, rect, devicePixelRatioF(), m_look.paper);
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
        relayout(std::nullopt);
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

} // namespace velira
