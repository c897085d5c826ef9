#pragma once

#include <QLayout>
#include <QList>

namespace velira {

// Lays its items out left to right and starts a new line when the width
// runs out, like words in a paragraph. Each item keeps its preferred size,
// shrunk to the line's width only when it is wider than a whole line.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int horizontalSpacing = 10,
                        int verticalSpacing = 10);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    // How many lines the items take at `width`.
    int lineCount(int width) const;

private:
    // Places the items in `rect` (or only measures when `apply` is false);
    // returns the height used and the number of lines.
    QPair<int, int> arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
};

} // namespace velira
