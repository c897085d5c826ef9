#pragma once

#include <QDialog>

class QTreeWidget;

namespace velira {

// "Atalhos do teclado": every key of the reader, grouped by task, read from
// the table that binds them. A list a keyboard and a screen reader walk
// row by row; Escape or "Fechar" closes it.
class ReaderKeysSheet : public QDialog
{
    Q_OBJECT
public:
    // What a key does, as its row shows it. The row's keys carry the whole
    // row for a screen reader ("Ctrl+F: Buscar no livro"), so the text shown
    // beside them is kept under this role rather than read a second time.
    static constexpr int whatRole = Qt::UserRole + 1;

    explicit ReaderKeysSheet(QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTreeWidget *m_list = nullptr;
};

} // namespace velira
