#pragma once

#include "page_painter.h"
#include "reader_look.h"
#include "reader_preferences.h"
#include "screens/reading/pages/page_image_cache.h"
#include "screens/reading/pages/page_layout.h"
#include "screens/reading/pages/page_marks.h"

#include <QAbstractScrollArea>
#include <QHash>

#include <memory>
#include <optional>

namespace velira {

class OpenBook;
class PageMeasurer;
class PageReading;
class TouchNavigation;

// The pages of a book in one continuous column, drawn from the images a
// PageImageCache makes off the user-interface thread for the pages in or
// near the view only; a large page is drawn in tiles of the part in view,
// so memory stays bounded at every zoom. Marks (search hits, the sentence
// read aloud) are laid over the pages here and nowhere else.
class PageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class ZoomMode { FitWidth, FitPage, Custom };
    Q_ENUM(ZoomMode)

    static constexpr qreal zoomStep = 1.25;

    explicit PageView(QWidget *parent = nullptr);
    ~PageView() override;

    // Shows `book` from its first page, fit to width, and starts drawing
    // that page at once. nullptr clears. Only the first pages are measured
    // then; the others are taken to be like them until they are measured,
    // off the user-interface thread, once the first page is drawn.
    void setBook(std::shared_ptr<OpenBook> book);
    // Every page has its measured size.
    bool hasPageSizes() const;
    // Where page images are made and kept: its treatment recolours them.
    PageImageCache *images() const { return m_images; }

    // Pages are drawn on `paper`, recoloured as they are made; the images
    // of another paper are let go, the layout stays.
    void setPaper(Paper paper);
    Paper paper() const { return m_paper; }
    // Images wanted beside those of the pages in view (the thumbnails on
    // screen), within the same budget.
    void setAlsoWanted(const QList<PageImageKey> &keys);

    void setMarks(MarkLayer layer, const QList<PageMark> &marks);
    // Replaces the marks of `layer` on `page` alone.
    void setMarksOnPage(MarkLayer layer, int page, const QList<PageMark> &marks);
    // The turn the book gives `page` (see PageMark::turn) when it is known;
    // else it is looked for, once per page, on a worker, and pageTurnFound
    // tells.
    std::optional<int> pageTurn(int page);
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
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();
    // Zooms to `zoom`, keeping the spot of the page under `at` (viewport
    // coordinates) where it is: pinches and Ctrl+wheel zoom around it.
    void zoomAround(qreal zoom, QPointF at);

    void setBackdrop(const QColor &colour);

    // Where `page` is drawn now, in viewport coordinates.
    QRect pageRectInView(int page) const;
    // The first page in view and how far down it the view begins, in points.
    std::pair<int, qreal> topOfView() const;
    // Every page on screen is drawn from images of its current size.
    bool isSharp() const;
    // Pages with an image held in memory now.
    QList<int> renderedPages() const { return m_images->pages(); }
    // No work on the book is queued or under way.
    bool isIdle() const;
    // What a screen reader reads of the page being read.
    PageReading *reading() const { return m_reading; }

Q_SIGNALS:
    // The page being read changed, or the row it begins.
    void currentPageChanged(int page);
    void twoPagesShownChanged(bool shown);
    void zoomChanged(qreal zoom);
    // A freshly made image of `page` has just been painted.
    void pagePainted(int page);
    // The pages' sizes, first guessed, are now measured and some differ.
    void pageSizesChanged();
    void pageTurnFound(int page, int turn);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // nullopt: each page fitted to the width.
    void relayout(std::optional<qreal> zoom);
    // Lays two pages a row when they are wanted and fit the view.
    void placeTwoPages();
    void tellZoom();
    void readOn(int page);
    void treatImages();
    void refit();
    void applyPageSizes(const QList<QSizeF> &sizes);
    void panBy(QPointF delta);
    void scrollTo(qreal y);
    void afterScroll();
    void updateCurrentPage();
    std::pair<int, int> visiblePages() const;
    QRectF viewInContent() const;
    void requestVisible();
    void requestNow();
    void onImageReady(const PageImageKey &key);

    std::shared_ptr<OpenBook> m_book;
    PageImageCache *m_images = nullptr;
    TouchNavigation *m_touch = nullptr;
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
    bool m_requestScheduled = false;
    Paper m_paper = Paper::Original;
    QList<PageImageKey> m_alsoWanted;
    PageMeasurer *m_measurer = nullptr;
    PageReading *m_reading = nullptr;
};

} // namespace velira
