/*
 * A flat list model with a row for each page, giving its name, its thumbnail and whether it is
 * being read. Sizes come from setPages(), while images are asked of the lookup when a view wants
 * them, so the model stores none; imageReady() tells the view to ask again. The rows share one
 * slot, as wide as the image width and as tall as the tallest page needs, and pages are fitted
 * into it. Labels must follow setPages(), since they are checked against the number of pages.
 */
#include "page_thumbnail_model.h"

#include "screens/reading/pages/page_labels.h"
#include "ui/plain_text.h"

#include <algorithm>
#include <cmath>

namespace velira {

namespace {

// A strip many times taller than wide would make every row as tall; it is
// fitted narrower instead.
constexpr qreal maxRatio = 2.0;

} // namespace

PageThumbnailModel::PageThumbnailModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void PageThumbnailModel::setPages(const QList<QSizeF> &pointSizes)
{
    // The same pages measured again keep their rows, and the list its place.
    const bool samePages = !m_sizes.isEmpty() && pointSizes.size() == m_sizes.size();
    // A reset makes views forget their scroll position and selection, so it is kept for a
    // different number of pages.
    if (!samePages)
        beginResetModel();
    m_sizes = pointSizes;
    m_tallest = 0;
    for (const QSizeF &points : pointSizes) {
        // Empty sizes are skipped, which also avoids dividing by zero. A page of 600 by 900 counts
        // as 1.5, a strip of 100 by 1000 as 2 instead of 10.
        if (!points.isEmpty())
            m_tallest = std::max(m_tallest, std::min(maxRatio, points.height() / points.width()));
    }
    if (samePages) {
        Q_EMIT dataChanged(index(0), index(int(m_sizes.size()) - 1), { ImageSizeRole, Qt::DecorationRole });
        return;
    }
    // The first page, or -1 when there are none.
    m_currentPage = pointSizes.isEmpty() ? -1 : 0;
    m_currentLast = m_currentPage;
    endResetModel();
}

void PageThumbnailModel::setLookup(Lookup lookup)
{
    m_lookup = std::move(lookup);
    // A negative page refreshes the images of all rows.
    imageReady(-1);
}

void PageThumbnailModel::setImageWidth(int width)
{
    if (width == m_imageWidth || width <= 0)
        return;
    m_imageWidth = width;
    imageReady(-1);
}

QSize PageThumbnailModel::slotSize() const
{
    if (m_tallest <= 0)
        return {};
    // At a width of 120 and a tallest ratio of 1.5 the slot is 120 by 180.
    return QSize(m_imageWidth, int(std::lround(m_imageWidth * m_tallest)));
}

QSize PageThumbnailModel::imageSize(int page) const
{
    // A page out of range gives an invalid size, which counts as empty.
    const QSizeF points = m_sizes.value(page);
    if (points.isEmpty())
        return {};
    const QSize slot = slotSize();
    // In a slot of 120 by 180, a page of 800 by 600 becomes 120 by 90. In one of 120 by 240, a
    // strip of 100 by 1000 becomes 24 by 240.
    const QSizeF fitted = points.scaled(QSizeF(slot), Qt::KeepAspectRatio);
    // At least 1 pixel, as a very thin page could round to 0.
    return QSize(std::max(1, int(std::lround(fitted.width()))), std::max(1, int(std::lround(fitted.height()))));
}

void PageThumbnailModel::setCurrentPage(int page, int last)
{
    if (page < 0 || page >= m_sizes.size())
        return;
    // A `last` before `page` means a single page; one past the end stops at the last.
    last = std::clamp(last, page, int(m_sizes.size()) - 1);
    if (page == m_currentPage && last == m_currentLast)
        return;
    const int before = m_currentPage;
    const int beforeLast = m_currentLast;
    m_currentPage = page;
    m_currentLast = last;
    // Rows of the old range lose the mark and those of the new one gain it, so both are announced.
    for (const auto &[from, to] : { std::pair(before, beforeLast), std::pair(page, last) }) {
        if (from >= 0 && to < m_sizes.size())
            Q_EMIT dataChanged(index(from), index(to), { CurrentRole });
    }
}

void PageThumbnailModel::imageReady(int page)
{
    if (m_sizes.isEmpty())
        return;
    if (page < 0)
        Q_EMIT dataChanged(index(0), index(int(m_sizes.size()) - 1), { Qt::DecorationRole });
    else if (page < m_sizes.size())
        Q_EMIT dataChanged(index(page), index(page), { Qt::DecorationRole });
}

int PageThumbnailModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, as a flat list must report.
    return parent.isValid() ? 0 : int(m_sizes.size());
}

QVariant PageThumbnailModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_sizes.size())
        return {};
    const int page = index.row();
    const auto thumbnailName = [&] {
        // The qualified name is needed because the member pageName() hides the free function.
        return m_labels.isEmpty() ? pageName(page) : QStringLiteral("Página ") + velira::pageName(m_labels, page);
    };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return thumbnailName();
    case Qt::ToolTipRole:
        return plainToolTip(thumbnailName()); // a printed number is the book's text
    case Qt::DecorationRole:
        return m_lookup ? m_lookup(page, imageSize(page)) : QImage();
    case CurrentRole:
        // With two pages side by side, say 4 and 5, both rows are current.
        return page >= m_currentPage && page <= m_currentLast;
    case ImageSizeRole:
        return imageSize(page);
    default:
        return {};
    }
}

void PageThumbnailModel::setLabels(const QStringList &labels)
{
    // Used only when there is one label for each page; otherwise the names go back to plain
    // numbers.
    m_labels = hasPrintedNumbers(labels) && labels.size() == m_sizes.size() ? labels : QStringList();
    if (!m_sizes.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_sizes.size()) - 1),
                           { Qt::DisplayRole, Qt::AccessibleTextRole, Qt::ToolTipRole });
}

QString PageThumbnailModel::pageName(int page)
{
    return QStringLiteral("Página %1").arg(page + 1);
}

} // namespace velira
