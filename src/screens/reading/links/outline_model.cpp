/*
 * Turns a flat list of entries, each naming its parent by index, into a tree that Qt's views can
 * walk. setEntries builds the lookup tables once, and index, parent and rowCount only read them.
 * Each QModelIndex carries its entry's position in the flat list as internal id, which leads data
 * and parent straight to the entry.
 */
#include "outline_model.h"

namespace velira {

OutlineModel::OutlineModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

void OutlineModel::setEntries(QList<OutlineEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    const int count = int(m_entries.size());
    // One list more than there are entries: with 3 entries, list 3 is the top level.
    m_children = QList<QList<int>>(count + 1);
    m_row = QList<int>(count, 0);
    for (int entry = 0; entry < count; ++entry) {
        const int parent = m_entries.at(entry).parent;
        // Entries come each after the one they stand under.
        QList<int> &under = (parent >= 0 && parent < entry) ? m_children[parent] : m_children[count];
        // Read before the append, so the size is the row this entry is about to take.
        m_row[entry] = int(under.size());
        under.append(entry);
    }
    endResetModel();
}

QModelIndex OutlineModel::index(int row, int column, const QModelIndex &parent) const
{
    // Before the first setEntries even the top-level list is absent, and at(owner) would be out of
    // range.
    if (column != 0 || row < 0 || m_children.isEmpty())
        return {};
    const int owner = parent.isValid() ? int(parent.internalId()) : int(m_entries.size());
    const QList<int> &under = m_children.at(owner);
    if (row >= under.size())
        return {};
    return createIndex(row, 0, quintptr(under.at(row)));
}

QModelIndex OutlineModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const int parent = m_entries.at(int(child.internalId())).parent;
    // The same test as in setEntries: an entry listed at the top must report no parent here.
    if (parent < 0 || parent >= int(child.internalId()))
        return {};
    return createIndex(m_row.at(parent), 0, quintptr(parent));
}

int OutlineModel::rowCount(const QModelIndex &parent) const
{
    if (m_children.isEmpty() || parent.column() > 0)
        return 0;
    const int owner = parent.isValid() ? int(parent.internalId()) : int(m_entries.size());
    return int(m_children.at(owner).size());
}

int OutlineModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant OutlineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const OutlineEntry &entry = m_entries.at(int(index.internalId()));
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return entry.title;
    case PageRole:
        return entry.place.page;
    default:
        return {};
    }
}

} // namespace velira
