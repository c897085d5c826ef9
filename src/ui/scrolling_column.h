#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace velira {

// A vertically scrolling page whose content stands in one column centred
// in the width, so lines stay readable in a wide window.
class ScrollingColumn : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int standardWidth = 760;

    explicit ScrollingColumn(QWidget *parent = nullptr, int maxWidth = standardWidth);

    // Add the page's content here, top to bottom.
    QVBoxLayout *column() const { return m_column; }

private:
    QVBoxLayout *m_column = nullptr;
};

} // namespace velira
