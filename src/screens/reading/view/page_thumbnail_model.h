#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QImage>
#include <QList>
#include <QSizeF>

#include <functional>

namespace velira {

// The pages of a book as a list for the thumbnail panel: each row is named
// "Página N" and shows a small image of its page. Images are looked up only
// for the rows a view paints, so a long book costs no more than the few
// thumbnails on screen.
class PageThumbnailModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { CurrentRole = Qt::UserRole + 1, ImageSizeRole };

    // The held image of `page` at `size` device pixels; when there is none it
    // is asked for, a null image returned, and imageReady() follows.
    using Lookup = std::function<QImage(int page, QSize size)>;

    explicit PageThumbnailModel(QObject *parent = nullptr);

    // The pages' sizes in points; an empty list clears.
    void setPages(const QList<QSizeF> &pointSizes);
    void setLookup(Lookup lookup);
    // The width of the box every thumbnail is fitted in, device pixels.
    void setImageWidth(int width);
    int imageWidth() const { return m_imageWidth; }
    // The box every row holds, whatever its page's shape: a list of rows of
    // one height needs no page measured, and a wide cover or a fold-out
    // fits the same rows as the pages around it.
    QSize slotSize() const;
    // `page`'s image, fitted in the slot.
    QSize imageSize(int page) const;

    int currentPage() const { return m_currentPage; }
    // The pages being read: `page`, or `page` to `last` (a pair).
    void setCurrentPage(int page, int last = -1);

    // A new image of `page` can be looked up; -1: of every page.
    void imageReady(int page);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    static QString pageName(int page);
    // The book's printed page numbers name the pages where it has them.
    void setLabels(const QStringList &labels);

private:
    QList<QSizeF> m_sizes;
    qreal m_tallest = 0; // of the pages' height-to-width ratios, at most maxRatio
    Lookup m_lookup;
    int m_imageWidth = 120;
    int m_currentPage = -1;
    int m_currentLast = -1;
    QStringList m_labels;
};

} // namespace velira
