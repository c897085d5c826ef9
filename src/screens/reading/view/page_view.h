#pragma once

#include "page_painter.h"
#include "reader_look.h"
#include "screens/reading/pages/page_layout.h"
#include "screens/reading/pages/page_marks.h"
#include "screens/reading/pages/paper.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>

namespace velira {

class BookModel;

// The pages of a book (a BookModel) in one continuous column: scrolling,
// zoom, keys, touch and painting. It asks the model for the images of the
// pages in or near the view only; a large page is drawn in tiles of the
// part in view, so memory stays bounded at every zoom. Marks (search hits,
// the sentence read aloud) are laid over the pages here and nowhere else.
class PageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class ZoomMode { FitWidth, FitPage, Custom };
    Q_ENUM(ZoomMode)

    static constexpr qreal zoomStep = 1.25;
    // What a line down or across moves, in pixels.
    static constexpr int lineStep = 48;

    explicit PageView(QWidget *parent = nullptr);
    ~PageView() override;

    // Shows the book of `model`, and each book it opens from its first
    // page, fit to width, drawing that page at once. Only the first pages
    // are measured then; the layout follows the others as the model
    // measures them.
    void setModel(BookModel *model);
    BookModel *model() const;

    void setMarks(MarkLayer layer, const QList<PageMark> &marks);
    // Replaces the marks of `layer` on `page` alone.
    void setMarksOnPage(MarkLayer layer, int page, const QList<PageMark> &marks);
    QList<PageMark> marks(MarkLayer layer) const;
    // Brings `mark` into view (a third down from the top when it was out).
    void reveal(const PageMark &mark);
    // Where `mark` is drawn now, in viewport coordinates.
    QRect markRectInView(const PageMark &mark) const;

    int pageCount() const { return m_layout.pageCount(); }
    QSizeF pagePointSize(int page) const { return m_layout.pointSize(page); }
    // The page being read; with two pages a row, the first of the row.
    int currentPage() const { return m_currentPage; }
    // The first and the last page of the row being read.
    std::pair<int, int> pagesBeingRead() const { return m_layout.rowOf(m_currentPage); }
    void goToPage(int page);

    // Two pages a row, as a printed book opens (see PageLayout), while the
    // view is wide enough to show both readably; narrower, one page, until
    // it widens again.
    void setTwoPages(bool wanted);
    bool twoPagesWanted() const { return m_twoPagesWanted; }
    bool twoPagesShown() const { return m_layout.twoPages(); }

    // The zoom of the page being read (fitted to the width, pages of other
    // shapes have others).
    qreal zoom() const { return m_layout.zoom(std::max(0, m_currentPage)); }
    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoom(qreal zoom);
    void zoomIn() { setZoom(zoom() * zoomStep); }
    void zoomOut() { setZoom(zoom() / zoomStep); }
    void fitWidth();
    void fitPage();
    // Zooms to `zoom`, keeping the spot of the page under `at` (viewport
    // coordinates) where it is: pinches and Ctrl+wheel zoom around it.
    void zoomAround(qreal zoom, QPointF at);

    void setBackdrop(const QColor &colour);
    // Where the pages lie in the column.
    const PageLayout &layout() const { return m_layout; }

    // Where `page` is drawn now, in viewport coordinates.
    QRect pageRectInView(int page) const;
    // The first page in view and how far down it the view begins, in points.
    std::pair<int, qreal> topOfView() const;
    // Every page on screen is drawn from images of its current size.
    bool isSharp() const;
    // Pages with an image held in memory now.
    QList<int> renderedPages() const;
    // No work on the book is queued or under way.
    bool isIdle() const;

Q_SIGNALS:
    // The page being read changed, or the row it begins.
    void currentPageChanged(int page);
    void twoPagesShownChanged(bool shown);
    void zoomChanged(qreal zoom);
    // A freshly made image of `page` has just been painted.
    void pagePainted(int page);
    // The pages' sizes, first guessed, are now measured and some differ.
    void pageSizesChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // nullopt: each page fitted to the width.
    void relayout(std::optional<qreal> zoom);
    // Lays two pages a row when they are wanted and fit the view.
    void placeTwoPages();
    void tellZoom();
    void showBook();
    void showPaper(Paper paper);
    void refit();
    void applyPageSizes();
    void scrollTo(qreal y);
    void afterScroll();
    void updateCurrentPage();
    std::pair<int, int> visiblePages() const;
    QRectF viewInContent() const;
    void requestVisible();
    void requestNow();
    void onImageReady(const PageImageKey &key);

    QPointer<BookModel> m_model;
    PageLayout m_layout;
    ZoomMode m_zoomMode = ZoomMode::FitWidth;
    int m_currentPage = 0;
    int m_currentLast = 0; // the last page of its row
    // The page last gone to by name (keys, field, outline, a hit) while it
    // stays in view: near the end of the book the view cannot bring it to
    // the top, yet it is the one being read.
    int m_pinnedPage = -1;
    bool m_goingToPage = false;
    qreal m_toldZoom = 0;
    bool m_twoPagesWanted = false;
    bool m_toldTwoPages = false;
    ReaderPageLook m_look = readerPageLook();
    PageMarksByLayer m_marks;
    QList<int> m_fresh;
    // The page being waited for after the book opened or a jump: painted
    // the moment it is delivered, not at the next pass; -1: none.
    int m_paintAtOnce = -1;
    bool m_requestScheduled = false;
};

} // namespace velira
