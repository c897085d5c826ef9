#pragma once

#include <QColor>
#include <QListView>
#include <QPointer>

namespace velira {

class BookModel;
class PageThumbnailModel;
struct PageImageKey;

// The side panel of page thumbnails: a plain list view whose delegate paints
// the few rows on screen (no widget per page). The page being read is
// framed in gold; a click, Enter or Space goes to a page, the arrows move.
// It observes the book model: its images come from the model's cache, on
// its paper, counted in its budget, and are asked for only for the rows in
// view while it is shown.
class ThumbnailPanel : public QListView
{
    Q_OBJECT
public:
    explicit ThumbnailPanel(QWidget *parent = nullptr);

    PageThumbnailModel *thumbnails() const { return m_model; }

    // Shows the pages of `model`'s book, and of each book it opens.
    void showPagesOf(BookModel *model);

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
    void choose(const QModelIndex &index);
    PageImageKey keyOf(int page) const;
    void askForImages();
    void showPages();

    PageThumbnailModel *m_model = nullptr;
    QPointer<BookModel> m_book;
    bool m_asking = false;
    int m_chosen = -1; // the row clicked or entered, while its pair is gone to
    QColor m_ground { Qt::white };
};

} // namespace velira
