/*
 * Lists the results of a search with a line on its progress below. The search's own model feeds
 * the list, and a delegate paints each row from the model's text and roles. A chosen row leaves as
 * resultChosen, while the search's changed signal brings the current row back to the list. Moving
 * that row from code emits neither clicked nor activated, so following the search does not choose
 * a result again.
 */
#include "search_results_panel.h"

#include "screens/reading/book/book_search.h"
#include "ui/make_label.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>

namespace velira {

namespace {

// Paints a result: its page above, its context below, wrapped, the match
// in bold. The context is the book's text: laid out as plain text, the
// bold given as a range, never as markup.
class ResultDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem look = option;
        initStyleOption(&look, index);
        const QString context = look.text;
        // The style draws the row's background and selection from this copy. Left in, the context
        // would be drawn twice, once by the style and once by the layout below.
        look.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &look, painter, widget);

        const bool selected = option.state & QStyle::State_Selected;
        const QColor ink = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        const QRect room = option.rect.adjusted(margin, margin, -margin, -margin);
        // The painter is shared by the rows, so the font and pen set here must not reach the next
        // one.
        painter->save();
        QFont small = option.font;
        small.setPointSizeF(small.pointSizeF() * 0.85);
        painter->setFont(small);
        QColor dim = ink;
        dim.setAlphaF(0.7f);
        painter->setPen(dim);
        const int pageHeight = QFontMetrics(small).height();
        painter->drawText(QRect(room.topLeft(), QSize(room.width(), pageHeight)),
                          Qt::AlignLeft | Qt::AlignVCenter, pageLine(index));
        painter->setPen(ink);
        QTextLayout layout(context, option.font);
        lay(layout, index, room.width());
        // The same 2 pixels between page and context are counted in sizeHint(); change both
        // together.
        layout.draw(painter, QPointF(room.left(), room.top() + pageHeight + 2));
        painter->restore();
    }

    // Every row alike, so a list of thousands is laid out without measuring
    // each: the page, and room for the context's lines.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        QFont small = option.font;
        small.setPointSizeF(small.pointSizeF() * 0.85);
        return { 160,
                 QFontMetrics(small).height() + 2 + contextLines * QFontMetrics(option.font).lineSpacing()
                     + 2 * margin };
    }

private:
    static constexpr int margin = 6;
    static constexpr int contextLines = 3;

    static QString pageLine(const QModelIndex &index)
    {
        // "Página 12": the accessible text's first part, the page as named.
        const QString spoken = index.data(Qt::AccessibleTextRole).toString();
        // Everything before the first colon; a text without a colon is taken whole.
        return spoken.section(u':', 0, 0);
    }

    // Lays the context out in lines of `width`, the match bold.
    static void lay(QTextLayout &layout, const QModelIndex &index, int width)
    {
        QTextLayout::FormatRange bold;
        // Start and length count positions in the display text, so the context must reach the
        // layout whole: cutting its beginning would shift the bold.
        bold.start = index.data(SearchResultsModel::MarkStartRole).toInt();
        bold.length = index.data(SearchResultsModel::MarkLengthRole).toInt();
        bold.format.setFontWeight(QFont::Bold);
        // Set before the lines are made, since bold letters are wider and change where the text
        // wraps.
        layout.setFormats({ bold });
        QTextOption wrap;
        // A word wider than the row is broken rather than left to run past the edge.
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrap);
        qreal height = 0;
        layout.beginLayout();
        // What does not fit the row's lines is left out.
        for (int lines = 0; lines < contextLines; ++lines) {
            // Lines can only be created between beginLayout() and endLayout(). An invalid one
            // means the text is used up, as with a context shorter than three lines.
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
    }
};

} // namespace

SearchResultsPanel::SearchResultsPanel(BookSearch &search, QWidget *parent)
    : QWidget(parent)
    , m_search(search)
{
    setObjectName(QStringLiteral("readerSearchResults"));
    setMinimumWidth(180);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("readerSearchResultsList"));
    m_list->setAccessibleName(QStringLiteral("Resultados da busca"));
    // The view does not take over the model, so the search must outlive this panel.
    m_list->setModel(&search.results());
    // The view does not own its delegate either; the list is made its parent so that it is deleted
    // with it.
    m_list->setItemDelegate(new ResultDelegate(m_list));
    // Holds because sizeHint() ignores the index. If rows ever differ in height, this must go.
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_foot = makeLabel(QString(), TextRole::MutedSmall, {}, this);
    m_foot->setObjectName(QStringLiteral("readerSearchResultsProgress"));
    m_foot->setTextFormat(Qt::PlainText);
    m_foot->setContentsMargins(8, 4, 8, 4);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_list, 1);
    column->addWidget(m_foot);

    // A double click emits clicked and then activated, so whoever receives resultChosen must
    // accept the same row twice in a row.
    connect(m_list, &QListView::activated, this,
            [this](const QModelIndex &index) { Q_EMIT resultChosen(index.row()); });
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { Q_EMIT resultChosen(index.row()); });
    connect(&search.results(), &SearchResultsModel::progressChanged, this, &SearchResultsPanel::showProgress);
    connect(&search, &BookSearch::changed, this, &SearchResultsPanel::showCurrent);
    // Nothing has been signalled yet, so the foot is set once by hand.
    showProgress();
}

void SearchResultsPanel::showProgress()
{
    const SearchResultsModel &results = m_search.results();
    QString text;
    // The foot speaks only while the search is under way or when it ended with nothing. A finished
    // search with results leaves the text empty, as does having no search text.
    if (m_search.text().isEmpty())
        text.clear();
    else if (!results.isComplete())
        text = results.progressText();
    else if (results.rowCount() == 0)
        text = QStringLiteral("Nenhum resultado");
    m_foot->setText(text);
    m_foot->setAccessibleName(text);
    // Hidden when empty, so that its margins take no room from the list.
    m_foot->setVisible(!text.isEmpty());
}

void SearchResultsPanel::showCurrent()
{
    showProgress();
    // The arrows and F3 move the current result; the list follows.
    const int row = m_search.current();
    // Without a current result, or with one the list has no row for, the list's own row stays as
    // it is.
    if (row < 0 || row >= m_search.results().rowCount())
        return;
    const QModelIndex index = m_search.results().index(row);
    // The search can change without its current result changing. Scrolling then would pull the
    // list back from where the reader had scrolled it.
    if (m_list->currentIndex() == index)
        return;
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
}

} // namespace velira
