#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

class QHBoxLayout;

namespace velira {

// A row of items that scrolls sideways: with the scroll bar, with a mouse
// wheel (turned sideways while over the row), with a touchpad, and with the
// keyboard (Tab reaches the items, the arrow keys and Home/End move between
// them and the focused one is kept in view). A wheel turn the row cannot
// follow, because it has reached its end or needs no scrolling, goes on to
// the page around it.
class HorizontalShelf : public QScrollArea
{
    Q_OBJECT

public:
    explicit HorizontalShelf(QWidget *parent = nullptr, int spacing = 12);

    // Appends `item`; the shelf takes it over.
    void addItem(QWidget *item);
    QList<QWidget *> items() const;

    // Pixels moved by one notch of a mouse wheel.
    static constexpr int wheelStep = 120;

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusItem(qsizetype index);

    QHBoxLayout *m_row = nullptr;
    QList<QPointer<QWidget>> m_items;
};

} // namespace velira
