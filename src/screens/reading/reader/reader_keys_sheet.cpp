#include "reader_keys_sheet.h"

#include "screens/reading/view/reader_keys.h"
#include "ui/icons.h"
#include "ui/key_names.h"
#include "ui/theme.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace velira {

namespace {

// Rows as tall as their text wrapped in its column, never cut with "…";
// the second column shows what its row keeps under whatRole.
class SheetRows : public QStyledItemDelegate
{
public:
    explicit SheetRows(QTreeView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The style wraps only within a valid rectangle: the column's width,
        // any height.
        QStyleOptionViewItem wrapped = option;
        if (index.column() > 0)
            wrapped.rect = QRect(0, 0, m_view->columnWidth(index.column()), QWIDGETSIZE_MAX);
        return QStyledItemDelegate::sizeHint(wrapped, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == 1 && index.data(ReaderKeysSheet::whatRole).isValid()) {
            option->text = index.data(ReaderKeysSheet::whatRole).toString();
            option->features |= QStyleOptionViewItem::HasDisplay;
        }
    }

private:
    QTreeView *m_view;
};

} // namespace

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
    m_list->setWordWrap(true);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setItemDelegate(new SheetRows(m_list));
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    // A narrower sheet wraps its rows anew.
    connect(m_list->header(), &QHeaderView::sectionResized, m_list, [this] { m_list->doItemsLayout(); });

    const QFontMetrics metrics = m_list->fontMetrics();
    int widestKeys = 0;
    int widestWhat = 0;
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
            names.append(keyName(keys));
        const QString keysText = names.join(QStringLiteral(" ou "));
        widestKeys = std::max(widestKeys, metrics.horizontalAdvance(keysText));
        widestWhat = std::max(widestWhat, metrics.horizontalAdvance(key.what));
        auto *row = new QTreeWidgetItem(group, { keysText });
        row->setData(1, whatRole, key.what);
        // Read once, as one sentence: "Ctrl+F: Buscar no livro".
        row->setData(0, Qt::AccessibleTextRole, QStringLiteral("%1: %2").arg(keysText, key.what));
    }
    m_list->expandAll();
    m_list->setItemsExpandable(false);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    close->setText(QStringLiteral("Fechar"));
    // The style's own icon is drawn black, unseen on the dark sheet.
    close->setIcon(icon(u"close", QColor::fromRgba(Theme::lightText)));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *column = new QVBoxLayout(this);
    column->addWidget(m_list, 1);
    column->addWidget(buttons);
    // Wide enough for the longest row on one line where the screen allows.
    const int wanted = m_list->indentation() + widestKeys + widestWhat + 120;
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() * 9 / 10 : wanted;
    resize(std::clamp(wanted, 560, std::max(560, room)), 560);
    m_list->setCurrentItem(m_list->topLevelItem(0)->child(0));
}

void ReaderKeysSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The keyboard starts on the list, at its first key, not on "Fechar".
    m_list->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace velira
