#include "reader_keys_sheet.h"

#include "screens/reading/view/reader_keys.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace velira {

ReaderKeysSheet::ReaderKeysSheet(QWidget *parent)
    : QDialog(parent)
    , m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("readerKeysSheet"));
    setWindowTitle(QStringLiteral("Atalhos do teclado"));
    setAccessibleName(QStringLiteral("Atalhos do teclado"));
    m_list->setObjectName(QStringLiteral("readerKeysList"));
    m_list->setAccessibleName(QStringLiteral("Teclas do leitor, por tarefa"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({ QStringLiteral("Tecla"), QStringLiteral("O que faz") });
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);

    QTreeWidgetItem *group = nullptr;
    bool first = true;
    ReaderTask task {};
    for (const ReaderKey &key : readerKeys()) {
        if (first || key.task != task) {
            first = false;
            task = key.task;
            group = new QTreeWidgetItem(m_list, { readerTaskName(task) });
            group->setFirstColumnSpanned(true);
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
            group->setFlags(Qt::ItemIsEnabled);
        }
        QStringList names;
        for (const QKeySequence &keys : key.keys)
            names.append(keys.toString(QKeySequence::NativeText));
        const QString keysText = names.join(QStringLiteral(" ou "));
        auto *row = new QTreeWidgetItem(group, { keysText, key.what });
        // Read as one sentence: "Ctrl+F: Buscar no livro".
        row->setData(0, Qt::AccessibleTextRole, QStringLiteral("%1: %2").arg(keysText, key.what));
    }
    m_list->expandAll();
    m_list->setItemsExpandable(false);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fechar"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *column = new QVBoxLayout(this);
    column->addWidget(m_list, 1);
    column->addWidget(buttons);
    resize(560, 560);
    m_list->setCurrentItem(m_list->topLevelItem(0)->child(0));
}

void ReaderKeysSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The keyboard starts on the list, at its first key, not on "Fechar".
    m_list->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace velira
