#pragma once

#include "book_outline.h"

#include <QAbstractItemModel>

namespace velira {

// The book's outline as a tree for the outline panel, from entries read
// off the bytes (readBookOutline).
class OutlineModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role { PageRole = Qt::UserRole + 1 };

    explicit OutlineModel(QObject *parent = nullptr);

    void setEntries(QList<OutlineEntry> entries);
    const QList<OutlineEntry> &entries() const { return m_entries; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<OutlineEntry> m_entries;
    // The entries under each entry, and at the top (the last list), by index.
    QList<QList<int>> m_children;
    QList<int> m_row; // each entry's row under its parent
};

} // namespace velira
