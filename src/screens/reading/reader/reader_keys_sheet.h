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
    explicit ReaderKeysSheet(QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTreeWidget *m_list = nullptr;
};

} // namespace velira
