#pragma once

#include "page_layout.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointer>

class QPdfDocument;
class QPdfPageRenderer;
class QPdfSearchModel;

namespace velira {

// The pages of a document in one continuous column, drawn from images that
// a renderer thread makes for the pages near the view only; the others are
// dropped, so memory stays bounded whatever the length of the book. Search
// hits of a QPdfSearchModel are marked on their pages.
class PdfPageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class ZoomMode { FitWidth, FitPage, Custom };
    Q_ENUM(ZoomMode)

    static constexpr qreal zoomStep = 1.25;

    explicit PdfPageView(QWidget *parent = nullptr);
    ~PdfPageView() override;

    // Shows `document` from its first page, fit to width. nullptr clears.
    void setDocument(QPdfDocument *document);
    void setSearchModel(QPdfSearchModel *model);
    // Marks search result `index` as the current one and brings it into view.
    void showHit(int index);
    int currentHit() const { return m_currentHit; }

    int pageCount() const { return m_layout.pageCount(); }
    int currentPage() const { return m_currentPage; }
    void goToPage(int page);

    qreal zoom() const { return m_layout.zoom(); }
    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoom(qreal zoom);
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();

    void setBackdrop(const QColor &colour);

    // Where `page` is drawn now, in viewport coordinates.
    QRect pageRectInView(int page) const;
    // Where search result `index` is marked now, in viewport coordinates.
    QRect hitRectInView(int index) const;
    // Every page on screen is drawn from an image of its current size.
    bool isSharp() const;
    // Pages whose rendered image is held in memory now.
    QList<int> renderedPages() const { return m_images.keys(); }

signals:
    void currentPageChanged(int page);
    void zoomChanged(qreal zoom);
    // A freshly rendered image of `page` has just been painted.
    void pagePainted(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void relayout(qreal zoom);
    void scrollTo(qreal y);
    void afterScroll();
    void updateCurrentPage();
    std::pair<int, int> visiblePages() const;
    void requestVisible();
    void requestNow();
    void onRendered(int page, QSize size, const QImage &image);
    QSize wantedSize(int page) const;

    QPointer<QPdfDocument> m_document;
    QPdfPageRenderer *m_renderer = nullptr;
    QPointer<QPdfSearchModel> m_search;
    PageLayout m_layout;
    ZoomMode m_zoomMode = ZoomMode::FitWidth;
    int m_currentPage = 0;
    int m_currentHit = -1;
    QColor m_backdrop { 0x18, 0x18, 0x18 };
    QHash<int, QImage> m_images;
    QHash<int, QSize> m_pending;
    QList<int> m_fresh;
    bool m_requestScheduled = false;
};

} // namespace velira
