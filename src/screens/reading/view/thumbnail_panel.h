#pragma once

#include <QColor>
#include <QListView>
#include <QPointer>

namespace velira {

class PageThumbnailModel;
class PageView;
struct PageImageKey;

// The side panel of page thumbnails: a plain list view whose delegate paints
// the few rows on screen (no widget per page). The current page is framed
// in gold; a click, Enter or Space goes to a page, the arrows move. Its
// images are the page view's: made by its cache, on its paper, counted in
// its budget, and asked for only for the rows in view while it is shown.
class ThumbnailPanel : public QListView
{
    Q_OBJECT
public:
    explicit ThumbnailPanel(QWidget *parent = nullptr);

    PageThumbnailModel *thumbnails() const { return m_model; }

    // Takes its images from `pages`, for the book it shows now.
    void showPagesOf(PageView *pages);

    // Marks `page`, with the other page of its pair when the pages stand in
    // pairs, and keeps it in view.
    void setCurrentPage(int page);
    // The colour of a page whose image is not there yet.
    void setGround(const QColor &colour);
    QColor ground() const { return m_ground; }

    // The rows drawn now.
    std::pair<int, int> rowsInView() const;

Q_SIGNALS:
    void pageChosen(int page);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    PageImageKey keyOf(int page) const;
    void askForImages();

    PageThumbnailModel *m_model = nullptr;
    QPointer<PageView> m_pages;
    bool m_asking = false;
    QColor m_ground { Qt::white };
};

} // namespace velira
