#include "page_thumbnail_model.h"

#include <cmath>

namespace velira {

PageThumbnailModel::PageThumbnailModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void PageThumbnailModel::setPages(const QList<QSizeF> &pointSizes)
{
    beginResetModel();
    m_sizes = pointSizes;
    m_currentPage = pointSizes.isEmpty() ? -1 : 0;
    endResetModel();
}

void PageThumbnailModel::setLookup(Lookup lookup)
{
    m_lookup = std::move(lookup);
    imageReady(-1);
}

void PageThumbnailModel::setImageWidth(int width)
{
    if (width == m_imageWidth || width <= 0)
        return;
    m_imageWidth = width;
    imageReady(-1);
}

QSize PageThumbnailModel::imageSize(int page) const
{
    const QSizeF points = m_sizes.value(page);
    if (points.isEmpty())
        return {};
    return QSize(m_imageWidth, int(std::lround(m_imageWidth * points.height() / points.width())));
}

void PageThumbnailModel::setCurrentPage(int page)
{
    if (page == m_currentPage || page < 0 || page >= m_sizes.size())
        return;
    const int before = m_currentPage;
    m_currentPage = page;
    for (const int row : { before, page }) {
        if (row >= 0 && row < m_sizes.size())
            Q_EMIT dataChanged(index(row), index(row), { CurrentRole });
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
    return parent.isValid() ? 0 : int(m_sizes.size());
}

QVariant PageThumbnailModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_sizes.size())
        return {};
    const int page = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return pageName(page);
    case Qt::DecorationRole:
        return m_lookup ? m_lookup(page, imageSize(page)) : QImage();
    case CurrentRole:
        return page == m_currentPage;
    case ImageSizeRole:
        return imageSize(page);
    default:
        return {};
    }
}

QString PageThumbnailModel::pageName(int page)
{
    return QStringLiteral("Página %1").arg(page + 1);
}

} // namespace velira
