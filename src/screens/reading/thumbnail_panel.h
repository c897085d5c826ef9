#pragma once

#include <QColor>
#include <QListView>

namespace velira {

class PageThumbnailModel;

// The side panel of page thumbnails: a plain list view whose delegate paints
// the few rows on screen (no widget per page). The current page is framed
// in gold; a click, Enter or Space goes to a page, the arrows move.
class ThumbnailPanel : public QListView
{
    Q_OBJECT
public:
    explicit ThumbnailPanel(QWidget *parent = nullptr);

    PageThumbnailModel *thumbnails() const { return m_model; }

    // Marks `page` and keeps it in view.
    void setCurrentPage(int page);
    // The colour of a page whose image is not there yet.
    void setGround(const QColor &colour);
    QColor ground() const { return m_ground; }

    // The rows drawn now.
    std::pair<int, int> rowsInView() const;

signals:
    void pageChosen(int page);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PageThumbnailModel *m_model = nullptr;
    QColor m_ground { Qt::white };
};

} // namespace velira
