#include "scrolling_column.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velira {

ScrollingColumn::ScrollingColumn(QWidget *parent, int maxWidth)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A frame around the page, not a control: Tab goes straight to what is
    // inside, and moving the focus scrolls to it.
    setFocusPolicy(Qt::NoFocus);

    auto *content = new QWidget;
    auto *columnWidget = new QWidget(content);
    columnWidget->setMaximumWidth(maxWidth);
    columnWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_column = new QVBoxLayout(columnWidget);
    m_column->setContentsMargins(18, 18, 18, 24);
    m_column->setSpacing(16);

    // Space beyond the column's width is shared by both sides.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(columnWidget, 1000);
    row->addStretch(1);

    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(row);
    outer->addStretch(1);
    setWidget(content);
}

} // namespace velira
